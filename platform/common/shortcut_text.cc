// SPDX-License-Identifier: MIT
#include "platform/common/shortcut_text.h"

#include "platform/common/buffer_query.h"
#include "platform/common/text_file.h"

namespace platform {

std::u16string shortcutTargetOfFile(const std::u16string& path) {
    std::u16string text;
    if (!readTextFile(path, 1, 1, text)) return {};
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    if (digits == 0 || digits >= text.size() || text[digits] != u'#') return {};
    // Cut in place: the text of a large file is not copied.
    const size_t lineEnd = text.find(u'\r', digits + 1);
    if (lineEnd != std::u16string::npos) text.resize(lineEnd);
    text.erase(0, digits + 1);
    return text;
}

BOOL writeShortcutTarget(std::u16string_view target, WCHAR* buffer, int size) {
    if (target.empty() || size <= 0) return false;
    copyToBuffer(target, buffer, static_cast<size_t>(size));
    return true;
}

}  // namespace platform
