// SPDX-License-Identifier: MIT
// What a shell would have expanded in a path that nothing expands here.
#pragma once

#include <string_view>

namespace platform {

// Whether `path` begins with ~ or holds $NAME or ${NAME}, which a shell would
// have replaced by a home folder or a variable's value.
template <typename Character>
constexpr bool holdsShellExpansion(std::basic_string_view<Character> path) {
    if (path.starts_with(Character('~'))) return true;
    for (size_t dollar = path.find(Character('$')); dollar != path.npos;
         dollar = path.find(Character('$'), dollar + 1)) {
        const Character next = dollar + 1 < path.size() ? path[dollar + 1] : Character(0);
        if (next == Character('{') || next == Character('_') ||
            (next >= Character('A') && next <= Character('Z')) ||
            (next >= Character('a') && next <= Character('z'))) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
