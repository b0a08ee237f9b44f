// SPDX-License-Identifier: MIT
#include "app/report/message_text.h"

#include "platform/common/utf8.h"
#include "platform/localized.h"

std::u16string messageText(const char* english, std::initializer_list<TextValue> values) {
    return messageText(english, std::span<const TextValue>(values.begin(), values.size()));
}

std::u16string messageText(const char* english, std::span<const TextValue> values) {
    // The names are looked for in the translated text, so a translation may put them in another
    // order than the English.
    const std::u16string format = platform::decodeUtf8(platform::localized(english));
    std::u16string text;
    size_t copied = 0;
    for (size_t open = format.find(u'{'); open != std::u16string::npos;
         open = format.find(u'{', open + 1)) {
        const size_t close = format.find(u'}', open);
        if (close == std::u16string::npos) break;
        const std::u16string_view name(format.data() + open + 1, close - open - 1);
        for (const auto& [key, value] : values) {
            if (key != name) continue;
            text.append(format, copied, open - copied);
            text += value;
            copied = close + 1;
            // The search goes on behind the closing brace. A name without a value leaves open and
            // copied where they were, so its braces are copied later as plain text, as is a brace
            // that is never closed.
            open = close;
            break;
        }
    }
    text.append(format, copied);
    return text;
}
