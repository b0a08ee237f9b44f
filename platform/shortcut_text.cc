#include "platform/shortcut_text.h"

#include "platform/buffer_query.h"
#include "platform/text_file.h"

namespace platform {

std::u16string shortcutTargetOfFile(const std::u16string& path) {
    std::u16string text;
    if (!readTextFile(path, 1, 1, text)) return {};
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    if (digits == 0 || digits >= text.size() || text[digits] != u'#') return {};
    std::u16string_view target = std::u16string_view(text).substr(digits + 1);
    const size_t lineEnd = target.find(u'\r');
    if (lineEnd != std::u16string_view::npos) target = target.substr(0, lineEnd);
    return std::u16string(target);
}

BOOL writeShortcutTarget(std::u16string_view target, WCHAR* buffer, int size) {
    if (target.empty() || size <= 0) return false;
    copyToBuffer(target, buffer, static_cast<size_t>(size));
    return true;
}

}  // namespace platform
