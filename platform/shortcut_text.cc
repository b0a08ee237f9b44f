#include "platform/shortcut_text.h"

#include "params/text_decoding.h"

namespace platform {

std::u16string shortcutTargetOfText(std::string_view fileBytes) {
    const std::u16string text = decodeText(fileBytes);
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    if (digits == 0 || digits >= text.size() || text[digits] != u'#') return {};
    std::u16string_view target = std::u16string_view(text).substr(digits + 1);
    const size_t lineEnd = target.find_first_of(u"\r\n");
    if (lineEnd != std::u16string_view::npos) target = target.substr(0, lineEnd);
    return std::u16string(target);
}

}  // namespace platform
