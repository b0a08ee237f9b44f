// SPDX-License-Identifier: MIT
#include "platform/posix/desktop/program_texts.h"

#include <atomic>

#include "platform/localized.h"

namespace platform {

namespace {

std::atomic<const char* (*)(const char*)> programTexts{nullptr};

}  // namespace

void useLocalized(const char* (*programLocalized)(const char* english)) {
    programTexts = programLocalized;
}

// The module's localized(): the program's, once it has been handed over.
const char* localized(const char* english) {
    const auto translate = programTexts.load();
    return translate ? translate(english) : english;
}

}  // namespace platform
