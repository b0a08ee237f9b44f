// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// `source` with every occurrence of `marker` replaced, left to right; the
// search goes on behind each replacement and never looks into it.
std::u16string replaceAll(std::u16string_view source, std::u16string_view marker,
                          std::u16string_view replacement);
