// SPDX-License-Identifier: MIT
#include "app/replace_all.h"

std::u16string replaceAll(std::u16string_view source, std::u16string_view marker,
                          std::u16string_view replacement) {
    // Behind each replacement the result goes on as the source does, so the
    // search goes on in the source; the result is built once, in order.
    if (marker.empty()) return std::u16string(source);
    std::u16string result;
    // Room for a result no longer than the source, so that it grows without a
    // second copy.
    if (replacement.size() <= marker.size()) result.reserve(source.size());
    size_t copied = 0;
    for (size_t found = source.find(marker); found != std::u16string_view::npos;
         found = source.find(marker, copied)) {
        result.append(source.substr(copied, found - copied));
        result.append(replacement);
        copied = found + marker.size();
    }
    result.append(source.substr(copied));
    return result;
}
