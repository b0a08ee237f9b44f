#include "platform/win32/box_fit.h"

#include <algorithm>

namespace platform {

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// Beside the text, a box holds its title bar, its frame, its margins and the
// row of buttons: this many lines of the text's font are kept for them.
constexpr ::LONG linesBesideText = 8;

// Across, the box's icon, margins and frame: this many pixels at 96 dpi.
constexpr ::LONG pixelsBesideText = 160;

// The narrowest a character of a font is taken to be, as a part of its
// average width; it bounds how many characters a line can show.
constexpr ::LONG narrowestPart = 4;

::RECT workAreaOf(::HWND owner) {
    const ::HMONITOR monitor = owner ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                     : ::MonitorFromPoint(::POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ::MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info)) return info.rcWork;
    ::RECT area{0, 0, 640, 480};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

::TEXTMETRICW metricsOf(::HDC dc) {
    ::TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    return metrics;
}

// The size `text` takes when it is wrapped at `width`, or laid out on one
// line.
::RECT measure(::HDC dc, std::wstring_view text, ::LONG width, ::UINT format) {
    ::RECT rect{0, 0, width, 0};
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | format);
    return rect;
}

}  // namespace

BoxFit::BoxFit(::HWND owner) : dc(::CreateCompatibleDC(nullptr)) {
    ::NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    messageFont = ::CreateFontIndirectW(&metrics.lfMessageFont);
    captionFont = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    const ::RECT area = workAreaOf(owner);
    const ::LONG width = area.right - area.left;
    const ::LONG height = area.bottom - area.top;

    originalFont = ::SelectObject(dc, captionFont);
    const ::TEXTMETRICW caption = metricsOf(dc);
    ::SelectObject(dc, messageFont);
    const ::TEXTMETRICW message = metricsOf(dc);
    const ::LONG lineHeight = std::max<::LONG>(1, message.tmHeight + message.tmExternalLeading);

    // Wrapped narrower than a box wraps its text (Wine's at about a third of
    // the screen), so that the height found is never less than the box's. A
    // word that cannot be wrapped makes its line as wide as it is, and
    // widens the box with it.
    textWidth = std::max<::LONG>(1, width / 4);
    textHeight = std::max(lineHeight, height - linesBesideText * lineHeight);
    lineWidth = std::max<::LONG>(
        textWidth, width - ::MulDiv(pixelsBesideText, ::GetDeviceCaps(dc, LOGPIXELSX), 96));
    captionWidth = std::max<::LONG>(1, width / 2);
    const ::LONG narrowest = std::max<::LONG>(1, message.tmAveCharWidth / narrowestPart);
    textLimit = static_cast<size_t>(lineWidth / narrowest + 1) *
                static_cast<size_t>(textHeight / lineHeight + 1);
    const ::LONG narrowestInCaption = std::max<::LONG>(1, caption.tmAveCharWidth / narrowestPart);
    captionLimit = static_cast<size_t>(captionWidth / narrowestInCaption + 1);
}

BoxFit::~BoxFit() {
    ::SelectObject(dc, originalFont);
    ::DeleteObject(messageFont);
    ::DeleteObject(captionFont);
    ::DeleteDC(dc);
}

template <class Fits>
std::wstring BoxFit::cut(std::wstring_view whole, size_t limit, Fits fits) const {
    if (whole.size() <= limit && fits(whole)) return std::wstring(whole);
    // The longest start that fits with the ellipsis after it, found by
    // halving: a longer start never fits where a shorter one does not.
    std::wstring shown(whole.substr(0, std::min(whole.size(), limit)));
    size_t low = 0;
    size_t high = shown.size();
    auto withEllipsis = [&](size_t length) {
        std::wstring candidate(shown, 0, length);
        candidate += ellipsis;
        return candidate;
    };
    while (low < high) {
        const size_t middle = low + (high - low + 1) / 2;
        if (fits(withEllipsis(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // A cut between the two halves of a surrogate pair would leave half a
    // character.
    if (low > 0 && IS_HIGH_SURROGATE(shown[low - 1])) --low;
    return withEllipsis(low);
}

std::wstring BoxFit::text(std::wstring_view text) const {
    ::SelectObject(dc, messageFont);
    return cut(text, textLimit, [&](std::wstring_view shown) {
        const ::RECT size = measure(dc, shown, textWidth, DT_WORDBREAK);
        return size.bottom <= textHeight && size.right <= lineWidth;
    });
}

std::wstring BoxFit::caption(std::wstring_view caption) const {
    ::SelectObject(dc, captionFont);
    return cut(caption, captionLimit, [&](std::wstring_view shown) {
        return measure(dc, shown, captionWidth, DT_SINGLELINE).right <= captionWidth;
    });
}

}  // namespace platform
