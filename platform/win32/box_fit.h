// How much of a message box's text and caption fits on the screen.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace platform {

// A message box grows with its text until its buttons leave the screen and
// no key answers it. This measures, in the box's fonts, what keeps the box
// on the work area of the monitor it opens on; what is cut ends in "…".
class BoxFit {
public:
    explicit BoxFit(::HWND owner);
    ~BoxFit();
    BoxFit(const BoxFit&) = delete;
    BoxFit& operator=(const BoxFit&) = delete;

    std::wstring text(std::wstring_view text) const;
    std::wstring caption(std::wstring_view caption) const;

private:
    // The longest start of `whole` that `fits`, with "…" where it is cut.
    template <class Fits>
    std::wstring cut(std::wstring_view whole, size_t limit, Fits fits) const;

    ::HDC dc;
    ::HFONT messageFont;
    ::HFONT captionFont;
    ::HGDIOBJ originalFont;
    ::LONG textWidth;
    ::LONG textHeight;
    ::LONG lineWidth;  // the widest a line of the text may be
    ::LONG captionWidth;
    size_t textLimit;     // more characters than the text's room could ever show
    size_t captionLimit;  // the same for the caption
};

}  // namespace platform
