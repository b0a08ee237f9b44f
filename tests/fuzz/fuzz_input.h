// SPDX-License-Identifier: MIT
// Turns a fuzzer's bytes into the texts the targets take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/common/utf8.h"

// Every 16-bit value, lone surrogates and NUL included: two bytes a character.
inline std::u16string rawUnits(const uint8_t* data, size_t size) {
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    return units;
}

// Mostly readable text, as a user would write it.
inline std::u16string utf8Text(const uint8_t* data, size_t size) {
    return platform::decodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Stops the run on a broken invariant, so that the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            __builtin_printf("invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            __builtin_trap();                                                                   \
        }                                                                                       \
    } while (0)
