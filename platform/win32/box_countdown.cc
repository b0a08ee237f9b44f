// SPDX-License-Identifier: MIT
// (The system library's names, before windows.h takes them as macros.)
#include "platform/common/countdown_words.h"
#include "platform/win32/timeout_told.h"

#include "platform/win32/box_countdown.h"

#include <algorithm>
#include <string_view>

#include "platform/common/utf8.h"
#include "platform/win32/box_children.h"
#include "platform/win32/box_fit.h"

namespace platform {

namespace {

constexpr ::UINT_PTR countdownTimer = 0x41A7;
// While the end is not told yet, how often it is looked at again.
constexpr ::UINT unknownEndPoll = 100;

::HFONT fontOf(::HWND control) {
    return reinterpret_cast<::HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
}

// The size of `text` on one line in `font`.
::SIZE lineSize(::HWND window, ::HFONT font, std::wstring_view text) {
    const ::HDC dc = ::GetDC(window);
    const ::HGDIOBJ original = ::SelectObject(dc, font);
    ::TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, original);
    ::ReleaseDC(window, dc);
    return {rect.right, metrics.tmHeight + metrics.tmExternalLeading};
}

// A child's rectangle in its box's client coordinates.
::RECT placeIn(::HWND box, ::HWND child) {
    ::RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<::POINT*>(&rect), 2);
    return rect;
}

// The label of the answer's button as the box shows it, without its "&".
std::string answerLabel(::HWND box, int answer) {
    wchar_t label[64] = {};
    ::GetDlgItemTextW(box, answer, label, 64);
    std::u16string shown(reinterpret_cast<const char16_t*>(label));
    std::erase(shown, u'&');
    return encodeUtf8(shown);
}

// The line as it reads now, and when it changes next; empty once the time
// is up or with an infinite timeout (no next change then).
struct Reading {
    std::wstring words;
    ::UINT nextChange;
};

Reading readNow(::HWND box) {
    const std::optional<int64_t> end = toldTimeoutEnd();
    if (!end) return {L"", unknownEndPoll};
    const auto now = static_cast<int64_t>(::GetTickCount64());
    if (*end == timeoutNeverPasses || *end <= now) return {L"", 0};
    const int64_t seconds = (*end - now + 999) / 1000;
    const std::u16string words = decodeUtf8(
        countdownWords(toldTimeoutEffect(), answerLabel(box, toldTimeoutAnswer()), seconds));
    // Just past the change, so that the new second is the one shown.
    const auto intoSecond = static_cast<::UINT>((*end - now) % 1000);
    return {std::wstring(reinterpret_cast<const wchar_t*>(words.data()), words.size()),
            (intoSecond == 0 ? 1000 : intoSecond) + 1};
}

}  // namespace

bool BoxCountdown::wanted(bool runHasDecided) {
    if (runHasDecided || !toldTimeoutAnswer() || timeoutTellingThread() == ::GetCurrentThreadId()) {
        return false;
    }
    const std::optional<int64_t> end = toldTimeoutEnd();
    return !end || *end != timeoutNeverPasses;
}

::LONG BoxCountdown::addedHeight(::HWND box) {
    const ::HWND text = textControlOf(box);
    if (!text) return 0;
    const ::LONG height = lineSize(box, fontOf(text), L"").cy;
    return height + height / 2;
}

void BoxCountdown::add(::HWND box) {
    const ::HWND text = textControlOf(box);
    if (!text) return;
    const ::HFONT font = fontOf(text);
    const Reading reading = readNow(box);
    // Room for the longest reading likely: the one at the start.
    const ::SIZE words = lineSize(box, font, reading.words);
    const ::LONG added = addedHeight(box);
    const ::RECT textPlace = placeIn(box, text);
    ::RECT client{};
    ::GetClientRect(box, &client);
    const ::LONG room = client.right - 2 * textPlace.left;
    const ::LONG widened = std::max<::LONG>(0, words.cx - room);

    // The box grows about its centre, kept on the work area; the buttons
    // move down under the line, and across by half the widening.
    ::RECT boxRect{};
    ::GetWindowRect(box, &boxRect);
    const ::RECT area = workAreaAround(box);
    const ::LONG width = boxRect.right - boxRect.left + widened;
    const ::LONG height = boxRect.bottom - boxRect.top + added;
    const ::LONG left =
        std::max(area.left, std::min(boxRect.left - widened / 2, area.right - width));
    const ::LONG top = std::max(area.top, std::min(boxRect.top - added / 2, area.bottom - height));
    forEachChildOfClass(box, L"Button", [&](::HWND button) {
        const ::RECT place = placeIn(box, button);
        ::SetWindowPos(button, nullptr, place.left + widened / 2, place.top + added, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    ::SetWindowPos(box, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    line = ::CreateWindowExW(
        0, L"Static", reading.words.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        textPlace.left, textPlace.bottom + added - words.cy, std::max(room, words.cx), words.cy,
        box, reinterpret_cast<::HMENU>(countdownLineId), ::GetModuleHandleW(nullptr), nullptr);
    if (!line) return;
    ::SendMessageW(line, WM_SETFONT, reinterpret_cast<::WPARAM>(font), FALSE);
    // Behind the box's own controls, so that the text is still the first
    // static control that shows no icon.
    ::SetWindowPos(line, static_cast<::HWND>(HWND_BOTTOM), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    shown = reading.words;
    if (reading.nextChange) ::SetTimer(box, countdownTimer, reading.nextChange, nullptr);
}

bool BoxCountdown::holdsBack(::HWND box, ::UINT message, ::WPARAM wParam) {
    if (message != WM_TIMER || wParam != countdownTimer) return false;
    update(box);
    return true;
}

void BoxCountdown::update(::HWND box) {
    const Reading reading = readNow(box);
    if (reading.words != shown) {
        shown = reading.words;
        ::SetWindowTextW(line, shown.c_str());
    }
    if (reading.nextChange) {
        ::SetTimer(box, countdownTimer, reading.nextChange, nullptr);
    } else {
        ::KillTimer(box, countdownTimer);
    }
}

}  // namespace platform
