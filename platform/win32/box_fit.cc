#include "platform/win32/box_fit.h"

#include <algorithm>

namespace platform {

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// As a message box draws its text: wrapped between words, tabs expanded,
// "&" shown as it is.
constexpr ::UINT textFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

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

// The work area that a box of `owner` opens on.
::RECT workAreaFor(::HWND owner) {
    return workAreaOf(owner ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                            : ::MonitorFromPoint(::POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

::NONCLIENTMETRICSW systemFonts() {
    ::NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics;
}

// A device context with a font selected, that measures text as it is drawn.
class Measure {
public:
    explicit Measure(::HFONT font)
        : dc(::CreateCompatibleDC(nullptr)), original(::SelectObject(dc, font)) {}
    ~Measure() {
        ::SelectObject(dc, original);
        ::DeleteDC(dc);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    ::RECT operator()(std::wstring_view text, ::LONG width, ::UINT format) const {
        ::RECT rect{0, 0, width, 0};
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, DT_CALCRECT | format);
        return rect;
    }

private:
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
    // A cut between the two halves of a surrogate pair would leave half a
    // character.
    if (low > 0 && IS_HIGH_SURROGATE(text[low - 1])) --low;
    return low;
}

size_t startInRoom(const Measure& measure, std::wstring_view text, Room room) {
    return longestStart(text, [&](std::wstring_view shown) {
        const ::RECT size = measure(shown, room.wrap, textFormat);
        return size.bottom <= room.height && size.right <= room.width;
    });
}

// The box's text: its static control that shows no icon.
::HWND textControlOf(::HWND box) {
    for (::HWND child = ::GetWindow(box, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        const ::LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (::_wcsicmp(name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) return child;
    }
    return nullptr;
}

}  // namespace

std::wstring startOf(std::wstring_view text, size_t length) {
    if (length >= text.size()) return std::wstring(text);
    std::wstring start(text.substr(0, length));
    start += ellipsis;
    return start;
}

size_t mostThatCouldFit(::HWND owner, std::wstring_view text) {
    const ::RECT area = workAreaFor(owner);
    const ::LONG width = area.right - area.left;
    const OwnFont font(systemFonts().lfMessageFont);
    return startInRoom(Measure(font.get()), text, {width, width, area.bottom - area.top});
}

size_t startThatFits(::HWND box, std::wstring_view text, size_t shown) {
    const ::HWND control = textControlOf(box);
    if (!control) return shown;
    ::RECT boxRect{};
    ::GetWindowRect(box, &boxRect);
    ::RECT textRect{};
    ::GetClientRect(control, &textRect);
    const ::RECT area = workAreaOf(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST));
    const ::LONG boxWidth = boxRect.right - boxRect.left;
    const ::LONG boxHeight = boxRect.bottom - boxRect.top;
    const ::LONG areaWidth = area.right - area.left;
    const ::LONG areaHeight = area.bottom - area.top;
    const bool fits = boxWidth <= areaWidth && boxHeight <= areaHeight;
    if (fits && shown >= text.size()) return shown;

    // What the box needs beside its text stays; the text gets the rest of
    // the work area, wrapped where the box wraps it.
    Room room{0, areaWidth - (boxWidth - textRect.right),
              areaHeight - (boxHeight - textRect.bottom)};
    room.wrap = std::max<::LONG>(1, std::min(textRect.right, room.width));
    const auto font = reinterpret_cast<::HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    const size_t wanted = startInRoom(Measure(font), text, room);
    return (fits ? wanted <= shown : wanted >= shown) ? shown : wanted;
}

std::wstring fittedCaption(::HWND owner, std::wstring_view caption) {
    const ::RECT area = workAreaFor(owner);
    const ::LONG width = std::max<::LONG>(1, (area.right - area.left) / 2);
    const OwnFont font(systemFonts().lfCaptionFont);
    const Measure measure(font.get());
    return startOf(caption, longestStart(caption, [&](std::wstring_view shown) {
                       return measure(shown, width, DT_SINGLELINE | DT_NOPREFIX).right <= width;
                   }));
}

}  // namespace platform
