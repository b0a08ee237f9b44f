// SPDX-License-Identifier: MIT
#include "platform/common/filled_in.h"

namespace platform {

std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    const std::string_view* value = values.begin();
    for (size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s")) {
        filled.append(text.substr(0, at));
        if (value != values.end()) filled.append(*value++);
        text.remove_prefix(at + 2);
    }
    return filled.append(text);
}

}  // namespace platform
