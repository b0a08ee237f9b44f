// SPDX-License-Identifier: MIT
// A text shown whole on Windows: in a message box where it fits one, else in
// a dialog of the same look whose read-only text scrolls. (asklet.exe is a
// GUI program: a console that started it has its prompt back at once, and
// what it wrote would land among what the user types next.)
#include "platform/report_view.h"

#include <algorithm>
#include <string>

#include "platform/win32/whole_box.h"

#include <windows.h>

namespace platform {

namespace {

constexpr int textId = 100;

// An in-memory dialog template without controls; they are made as the
// dialog is initialised, in the message font.
struct alignas(4) EmptyDialog {
    ::DLGTEMPLATE dialog;
    ::WORD menu;
    ::WORD windowClass;
    ::WORD title;
};

struct View {
    std::wstring text;  // with CR LF line ends, as the edit control wants
    const wchar_t* caption;
    ::UINT style;
    ::HFONT font = nullptr;
};

std::wstring withCarriageReturns(std::wstring_view text) {
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) lines += L'\r';
        lines += text[i];
    }
    return lines;
}

const wchar_t* iconOf(::UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR: return IDI_ERROR;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONWARNING: return IDI_WARNING;
        case MB_ICONINFORMATION: return IDI_INFORMATION;
        default: return nullptr;
    }
}

::HWND child(::HWND dialog, const wchar_t* className, const wchar_t* text, ::DWORD style, int id) {
    return ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                             reinterpret_cast<::HMENU>(static_cast<::INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

void place(::HWND window, ::LONG x, ::LONG y, ::LONG width, ::LONG height) {
    ::SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the dialog out on the work area: the icon, the text as wide as its
// longest line and as high as it all (each at most what the work area
// leaves), the OK button under it on the right.
void layOut(::HWND dialog, View& view) {
    ::NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    view.font = ::CreateFontIndirectW(&metrics.lfMessageFont);

    const ::HWND text =
        child(dialog, L"Edit", view.text.c_str(),
              WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, textId);
    const ::HWND ok = child(dialog, L"Button", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    ::SendMessageW(text, WM_SETFONT, reinterpret_cast<::WPARAM>(view.font), FALSE);
    ::SendMessageW(ok, WM_SETFONT, reinterpret_cast<::WPARAM>(view.font), FALSE);
    const wchar_t* iconName = iconOf(view.style);
    const ::HWND icon = iconName ? child(dialog, L"Static", nullptr, SS_ICON, -1) : nullptr;
    if (icon) {
        ::SendMessageW(icon, STM_SETICON,
                       reinterpret_cast<::WPARAM>(::LoadIconW(nullptr, iconName)), 0);
    }

    const ::HDC dc = ::GetDC(dialog);
    const ::HGDIOBJ original = ::SelectObject(dc, view.font);
    ::TEXTMETRICW font{};
    ::GetTextMetricsW(dc, &font);
    const ::LONG lineHeight = font.tmHeight + font.tmExternalLeading;
    const ::LONG margin = lineHeight;
    const ::LONG iconSize = icon ? ::GetSystemMetrics(SM_CXICON) : 0;
    const ::LONG textLeft = margin + (icon ? iconSize + margin : 0);
    const ::LONG scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const ::LONG edges = 2 * ::GetSystemMetrics(SM_CXEDGE) + 8;  // the edit's border and margins
    const ::LONG buttonWidth = std::max<::LONG>(10 * font.tmAveCharWidth, 75);
    const ::LONG buttonHeight = lineHeight * 7 / 4;

    ::MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(::POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const ::RECT area = monitor.rcWork;
    ::RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, ::GetWindowLongW(dialog, GWL_STYLE), FALSE,
                         ::GetWindowLongW(dialog, GWL_EXSTYLE));
    const ::LONG frameWidth = frame.right - frame.left;
    const ::LONG frameHeight = frame.bottom - frame.top;

    // Beside the text: the margins, the icon, the frame; under it the button.
    const ::LONG mostWidth = (area.right - area.left) - frameWidth - textLeft - margin;
    const ::LONG mostHeight = (area.bottom - area.top) - frameHeight - 3 * margin - buttonHeight;
    ::RECT natural{0, 0, 0, 0};
    ::DrawTextW(dc, view.text.c_str(), static_cast<int>(view.text.size()), &natural,
                DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    const ::LONG textWidth = std::min(natural.right + edges + scrollBar, mostWidth);
    ::RECT wrapped{0, 0, textWidth - edges - scrollBar, 0};
    ::DrawTextW(dc, view.text.c_str(), static_cast<int>(view.text.size()), &wrapped,
                DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
    const ::LONG textHeight = std::min(wrapped.bottom + edges + lineHeight, mostHeight);
    ::SelectObject(dc, original);
    ::ReleaseDC(dialog, dc);

    const ::LONG clientWidth = textLeft + textWidth + margin;
    const ::LONG clientHeight = margin + textHeight + margin + buttonHeight + margin;
    if (icon) place(icon, margin, margin, iconSize, iconSize);
    place(text, textLeft, margin, textWidth, textHeight);
    ::SetWindowLongW(text, GWL_EXSTYLE, ::GetWindowLongW(text, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    ::SetWindowPos(text, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    place(ok, clientWidth - margin - buttonWidth, margin + textHeight + margin, buttonWidth,
          buttonHeight);
    const ::LONG width = clientWidth + frameWidth;
    const ::LONG height = clientHeight + frameHeight;
    place(dialog, area.left + (area.right - area.left - width) / 2,
          area.top + (area.bottom - area.top - height) / 2, width, height);
}

::INT_PTR CALLBACK handleView(::HWND dialog, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            View& view = *reinterpret_cast<View*>(lParam);
            ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            ::SetWindowTextW(dialog, view.caption);
            layOut(dialog, view);
            // The text has the focus, so that the keys scroll it; Return and
            // Escape still close the dialog.
            const ::HWND text = ::GetDlgItem(dialog, textId);
            ::SetFocus(text);
            ::SendMessageW(text, EM_SETSEL, 0, 0);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY: {
            auto* view = reinterpret_cast<View*>(::GetWindowLongPtrW(dialog, DWLP_USER));
            if (view && view->font) ::DeleteObject(view->font);
            return FALSE;
        }
        default: return FALSE;
    }
}

void showScrollingView(const wchar_t* text, const wchar_t* caption, ::UINT style) {
    View view{withCarriageReturns(text ? text : L""), caption ? caption : L"", style};
    EmptyDialog empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    empty.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), &empty.dialog, nullptr, handleView,
                              reinterpret_cast<::LPARAM>(&view));
}

}  // namespace

void showWholeText(const WCHAR* text, const WCHAR* caption, UINT style) {
    const auto* wideText = reinterpret_cast<const wchar_t*>(text);
    const auto* wideCaption = reinterpret_cast<const wchar_t*>(caption);
    if (showBoxIfWhole(wideText, wideCaption, MB_OK | style) != notWhole) return;
    showScrollingView(wideText, wideCaption, style);
}

}  // namespace platform
