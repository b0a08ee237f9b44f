// SPDX-License-Identifier: MIT
#include "platform/win32/box_fit.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/common/grapheme.h"
#include "platform/win32/box_children.h"

namespace platform {

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// The last place at or before `length` where a cut leaves no part of a
// character: of a surrogate pair, or of a letter and its marks.
size_t cutBetweenCharacters(std::wstring_view text, size_t length) {
    return graphemeCut({reinterpret_cast<const char16_t*>(text.data()), text.size()}, length);
}

// Where the text may go: lines break at `wrap`; the text may be at most
// `width` wide and `height` high.
struct Room {
    ::LONG wrap;
    ::LONG width;
    ::LONG height;
};

::RECT workAreaOf(::HMONITOR monitor) {
    ::MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info)) return info.rcWork;
    ::RECT area{0, 0, 640, 480};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The primary monitor's work area, which the system keeps at hand: under
// Wine each question about a monitor or its work area costs several calls
// to wineserver.
bool primaryWorkArea(::RECT& area) {
    return ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
}

// The work area that a box of `owner` opens on: a box without an owner
// opens on the primary monitor.
::RECT workAreaFor(::HWND owner) {
    ::RECT area{};
    if (!owner && primaryWorkArea(area)) return area;
    return workAreaOf(owner ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                            : ::MonitorFromPoint(::POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

::NONCLIENTMETRICSW systemFonts() {
    ::NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics;
}

// A device context with a font selected, that measures text as it is drawn:
// a memory one, or that of the window that draws it (`window`). Under Wine a
// text with tabs in a linked font wraps differently in the two.
class Measure {
public:
    explicit Measure(::HFONT font, ::HWND window = nullptr)
        : window(window),
          dc(window ? ::GetDC(window) : ::CreateCompatibleDC(nullptr)),
          original(::SelectObject(dc, font)) {}
    ~Measure() {
        ::SelectObject(dc, original);
        if (window) {
            ::ReleaseDC(window, dc);
        } else {
            ::DeleteDC(dc);
        }
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The advance of the narrowest printable ASCII character, and the
    // height of a line.
    ::SIZE narrowestCharacter() const {
        ::INT widths['~' - ' ' + 1] = {};
        ::LONG narrowest = 0;
        if (::GetCharWidth32W(dc, ' ', '~', widths)) {
            narrowest = *std::min_element(std::begin(widths), std::end(widths));
        }
        ::TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        return {narrowest, metrics.tmHeight};
    }

    ::RECT operator()(std::wstring_view text, ::LONG width, ::UINT format) const {
        ::RECT rect{0, 0, width, 0};
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, DT_CALCRECT | format);
        return rect;
    }

private:
    ::HWND window;
    ::HDC dc;
    ::HGDIOBJ original;
};

// A font made from a description, deleted with this object.
class OwnFont {
public:
    explicit OwnFont(const ::LOGFONTW& font) : handle(::CreateFontIndirectW(&font)) {}
    ~OwnFont() { ::DeleteObject(handle); }
    OwnFont(const OwnFont&) = delete;
    OwnFont& operator=(const OwnFont&) = delete;
    ::HFONT get() const { return handle; }

private:
    ::HFONT handle;
};

// The length of the longest start of `text` that `fits` as startOf() shows
// it: a longer start never fits where a shorter one does not. Found by
// doubling, then halving, so that a huge text costs no more than what fits.
template <class Fits>
size_t longestStart(std::wstring_view text, Fits fits) {
    auto fitsUpTo = [&](size_t length) { return fits(startOf(text, length)); };
    size_t low = 0;   // fits, or shows "…" alone
    size_t high = 1;  // does not fit, once the doubling has stopped
    while (high < text.size() && fitsUpTo(high)) {
        low = high;
        high *= 2;
    }
    if (high >= text.size()) {
        if (fitsUpTo(text.size())) return text.size();
        high = text.size();
    }
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        (fitsUpTo(middle) ? low : high) = middle;
    }
    return cutBetweenCharacters(text, low);
}

// How a static control draws its text, by its style.
::UINT drawingFormatOf(::HWND control) {
    const ::LONG style = ::GetWindowLongW(control, GWL_STYLE);
    ::UINT format = 0;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: format = DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK; break;
        case SS_RIGHT: format = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK; break;
        case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
        case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_EXPANDTABS; break;
        default: format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    return format;
}

size_t startInRoom(const Measure& measure, std::wstring_view text, Room room, ::UINT format) {
    return longestStart(text, [&](std::wstring_view shown) {
        const ::RECT size = measure(shown, room.wrap, format);
        return size.bottom <= room.height && size.right <= room.width;
    });
}

// Whether `text` is so short that no measuring is needed: each of its lines
// would fit across `width` pixels, and all of them down `height`, even if
// each character were two em wide (a tab eight) and each line two em high.
// The run's usual short prompt thus never realises a font of its own.
bool surelyWithin(std::wstring_view text, const ::LOGFONTW& font, ::LONG width, ::LONG height) {
    constexpr size_t longest = 1024;
    if (text.size() > longest) return false;
    const ::LONG em = font.lfHeight ? std::abs(font.lfHeight) : 16;
    ::LONG lines = 1;
    ::LONG across = 0;
    for (const wchar_t c : text) {
        if (c == L'\n') {
            ++lines;
            across = 0;
            continue;
        }
        across += (c == L'\t' ? 8 : 2) * em;
        if (across > width) return false;
    }
    return lines * 2 * em <= height;
}

}  // namespace

::RECT workAreaAround(::HWND box) {
    // Monitors do not overlap: a box within the primary monitor's work area
    // is on that monitor.
    ::RECT boxRect{};
    ::RECT area{};
    if (::GetWindowRect(box, &boxRect) && primaryWorkArea(area) && boxRect.left >= area.left &&
        boxRect.top >= area.top && boxRect.right <= area.right && boxRect.bottom <= area.bottom) {
        return area;
    }
    return workAreaOf(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST));
}

::HWND textControlOf(::HWND box) {
    return childOfClass(box, L"Static", [](::HWND control) {
        return (::GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON;
    });
}

std::wstring startOf(std::wstring_view text, size_t length) {
    if (length >= text.size()) return std::wstring(text);
    std::wstring start(text.substr(0, cutBetweenCharacters(text, length)));
    start += ellipsis;
    return start;
}

size_t mostThatCouldFit(::HWND owner, std::wstring_view text) {
    // No box shows more than the work area holds of the message font's
    // narrowest character, in lines of the font's height, whatever it does
    // with tabs and words; the box itself then says how much it holds.
    const ::RECT area = workAreaFor(owner);
    const ::LOGFONTW messageFont = systemFonts().lfMessageFont;
    if (surelyWithin(text, messageFont, area.right - area.left, area.bottom - area.top)) {
        return text.size();
    }
    const OwnFont font(messageFont);
    const Measure measure(font.get());
    const ::SIZE character = measure.narrowestCharacter();
    const size_t perLine = (area.right - area.left) / std::max<::LONG>(1, character.cx) + 1;
    const size_t lines = (area.bottom - area.top) / std::max<::LONG>(1, character.cy) + 1;
    if (text.size() / perLine >= lines) return cutBetweenCharacters(text, perLine * lines);
    return text.size();
}

size_t startThatFits(::HWND box, std::wstring_view text, size_t shown, bool mayGrowUnmeasured,
                     ::LONG addedHeight, ::LONG column) {
    const ::HWND control = textControlOf(box);
    if (!control) return shown;
    ::RECT boxRect{};
    ::GetWindowRect(box, &boxRect);
    ::RECT textRect{};
    ::GetClientRect(control, &textRect);
    const ::RECT area = workAreaAround(box);
    const ::LONG boxWidth = boxRect.right - boxRect.left;
    const ::LONG boxHeight = boxRect.bottom - boxRect.top + addedHeight;
    const ::LONG areaWidth = area.right - area.left;
    const ::LONG areaHeight = area.bottom - area.top;
    const bool fits = boxWidth <= areaWidth && boxHeight <= areaHeight;
    if (fits && shown >= text.size()) return shown;

    // What the box needs beside its text stays; the text gets the rest of
    // the work area, wrapped where the box wraps it: in its column.
    Room room{0, areaWidth - (boxWidth - textRect.right),
              areaHeight - (boxHeight - textRect.bottom)};
    room.wrap = std::max<::LONG>(1, std::min(column > 0 ? column : textRect.right, room.width));
    const auto font = reinterpret_cast<::HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    const Measure measure(font, control);
    const ::UINT format = drawingFormatOf(control);
    const size_t measured = startInRoom(measure, text, room, format);
    // The box's own lines, scaled to the room, let a box that fits grow
    // where a later box will be measured again. (A twentieth is kept back,
    // as lines do not break evenly.)
    const size_t lines = shown * static_cast<size_t>(room.height) /
                         static_cast<size_t>(std::max<::LONG>(1, textRect.bottom));
    const size_t byTheBox = cutBetweenCharacters(text, std::min(text.size(), lines - lines / 20));
    const size_t guessed = mayGrowUnmeasured && fits ? byTheBox : 0;
    const size_t wanted = std::max(measured, guessed);
    return (fits ? wanted <= shown : wanted >= shown) ? shown : wanted;
}

std::wstring fittedCaption(::HWND owner, std::wstring_view caption) {
    const ::RECT area = workAreaFor(owner);
    const ::LONG width = std::max<::LONG>(1, (area.right - area.left) / 2);
    const ::LOGFONTW captionFont = systemFonts().lfCaptionFont;
    if (caption.find(L'\n') == caption.npos && surelyWithin(caption, captionFont, width, width)) {
        return std::wstring(caption);
    }
    const OwnFont font(captionFont);
    const Measure measure(font.get());
    return startOf(caption, longestStart(caption, [&](std::wstring_view shown) {
                       return measure(shown, width, DT_SINGLELINE | DT_NOPREFIX).right <= width;
                   }));
}

}  // namespace platform
