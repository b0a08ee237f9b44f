#include "app/replace_all.h"

std::u16string replaceAll(std::u16string_view source, std::u16string_view marker,
                          std::u16string_view replacement) {
    std::u16string result(source);
    size_t position = 0;
    while ((position = result.find(marker, position)) != std::u16string::npos) {
        result.replace(position, marker.size(), replacement);
        position += replacement.size();
    }
    return result;
}
