// SPDX-License-Identifier: MIT
#include "platform/common/unicode_properties.h"

#include <algorithm>
#include <iterator>

#include "unicode_tables.h"

namespace platform {

namespace {

// The range of the sorted `ranges` that holds `c`, or null.
template <class Ranges>
const auto* rangeOf(const Ranges& ranges, char32_t c) {
    const auto* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), c,
                         [](char32_t value, const auto& r) { return value < r.first; });
    return after != std::begin(ranges) && c <= (after - 1)->last ? after - 1 : nullptr;
}

}  // namespace

GraphemeBreak graphemeBreakOf(char32_t c) {
    const auto* range = rangeOf(unicode::graphemeBreaks, c);
    return range ? range->kind : GraphemeBreak::Other;
}

bool isExtendedPictographic(char32_t c) {
    return rangeOf(unicode::extendedPictographics, c) != nullptr;
}

bool isDefaultIgnorable(char32_t c) {
    return rangeOf(unicode::defaultIgnorables, c) != nullptr;
}

}  // namespace platform
