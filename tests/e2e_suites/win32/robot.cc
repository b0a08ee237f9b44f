// SPDX-License-Identifier: MIT
// The tests' hands and eyes on the Windows desktop. Every command waits at
// most the given milliseconds for what it looks for; the exit code is 0 when
// it was found or done, 1 when not, 2 for a bad command line.
//
//   robot box MS              prints the open message box as one JSON line,
//                             once its buttons are enabled, with its
//                             countdown's line ("countdown", null without
//                             one), whether its text is in a view that
//                             scrolls ("scrolls", its CR LF read as LF), whether it and its buttons
//                             lie wholly on the work area ("fits"), the pixels of the work area
//                             left beside it, across and down ("room"), the height of a line of the
//                             message font
//                             ("line") and the distance of its tab stops
//                             ("tab")
//   robot press LABEL MS      presses the box's button LABEL ("&" left out)
//                             once it is enabled, and waits until the box
//                             has closed
//   robot guard MS            types at the box as it appears and as it is
//                             activated again, and prints what it saw
//                             (watchGuard)
//   robot gone MS             waits until no message box is open
//   robot boxes               prints the captions of the open message boxes
//   robot window TEXT MS      prints the top-level window whose caption holds
//                             TEXT as one JSON line, then closes it and waits
//                             until it has closed
//   robot run MS COMMANDLINE  starts COMMANDLINE as it stands and waits for
//                             its end; the exit code is the program's. One
//                             still running then is ended and reported
//   robot link FILE TARGET ARGUMENTS [FOLDER SHOW]   saves a shell link to
//                             TARGET, to start in FOLDER with show command SHOW
//   robot beside CAPTION MS   waits until a message box captioned, but not
//                             CAPTION, is open, then watches for MS
//                             milliseconds whether one captioned CAPTION is
//                             open beside it; prints the other's caption and
//                             whether one was ("beside")
//   robot lock FILE OFFSET LENGTH MS   locks LENGTH bytes of FILE from OFFSET
//                             for MS milliseconds; prints {"locked": true}
//                             once it holds the lock
//   robot neighbour MS        opens a window of its own in the foreground and
//                             prints {"foreground": true}; then waits for a
//                             message box of another program and prints
//                             whether the box is owned by that window and
//                             whether the window is still enabled
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "json_line.h"

namespace {

// Milliseconds for another program to answer a message: a loaded machine
// stalls Wine for seconds now and then, and a text read as empty would make
// the box look other than it is.
constexpr UINT replyLimit = 15000;
// Milliseconds for the other box to open: well under a second as a rule, yet
// a loaded machine stalls Wine now and then for over 15 s.
constexpr DWORD otherBoxWait = 45000;
// The control id of the box's countdown line (platform/win32/box_countdown.h).
constexpr int countdownLineId = 0x41C0;

void print(const std::string& line) {
    DWORD written = 0;
    const std::string text = line + "\n";
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, replyLimit,
                             &length)) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, replyLimit, &copied);
    text.resize(copied);
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Tries `done` every 50 milliseconds until it holds or time is up.
template <class Done>
bool waitUntil(DWORD milliseconds, Done done) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(50);
    }
}

// The window that `find` gives within the time, or null.
template <class Find>
HWND waitForWindow(DWORD milliseconds, Find find) {
    HWND window = nullptr;
    waitUntil(milliseconds, [&] { return (window = find()) != nullptr; });
    return window;
}

template <class Accept>
HWND findTopLevel(Accept accept) {
    struct Search {
        Accept& accept;
        HWND found = nullptr;
    } search{accept};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (!IsWindowVisible(window) || !s.accept(window)) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findMessageBox() {
    return findTopLevel([](HWND window) { return className(window) == L"#32770"; });
}

struct Button {
    HWND window;
    int id;
    std::wstring label;
    LONG left;
};

// The box's visible buttons from left to right, their labels without "&".
std::vector<Button> buttonsOf(HWND box) {
    std::vector<Button> buttons;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            if (className(child) != L"Button" || !IsWindowVisible(child)) return TRUE;
            std::wstring label = windowText(child);
            std::erase(label, L'&');
            RECT rect{};
            GetWindowRect(child, &rect);
            reinterpret_cast<std::vector<Button>*>(data)->push_back(
                {child, GetDlgCtrlID(child), label, rect.left});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(),
              [](const Button& a, const Button& b) { return a.left < b.left; });
    return buttons;
}

// The message box's text: its static control that shows no icon, or in the
// program's view of a long text, its edit control.
HWND textControl(HWND box) {
    HWND control = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            const bool text = (className(child) == L"Static" && (style & SS_TYPEMASK) != SS_ICON &&
                               GetDlgCtrlID(child) != countdownLineId) ||
                              className(child) == L"Edit";
            if (!text) return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&control));
    return control;
}

// The metrics of the message font, which the boxes' texts are in. (A font
// of another process cannot be selected here.)
TEXTMETRICW messageFontMetrics() {
    NONCLIENTMETRICSW fonts{};
    fonts.cbSize = sizeof(fonts);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(fonts), &fonts, 0);
    HFONT font = CreateFontIndirectW(&fonts.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ original = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, original);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return metrics;
}

std::wstring labelOf(const std::vector<Button>& buttons, HWND window) {
    for (const Button& button : buttons) {
        if (button.window == window) return button.label;
    }
    return {};
}

RECT workArea(HWND box) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Whether the rectangle lies wholly on the work area of the box's monitor.
bool onWorkArea(HWND box, const RECT& rect) {
    const RECT area = workArea(box);
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right &&
           rect.bottom <= area.bottom;
}

// The countdown's line as JSON, null without one.
std::string countdownOf(HWND box) {
    HWND line = GetDlgItem(box, countdownLineId);
    return line ? jsonString(windowText(line)) : "null";
}

bool buttonsEnabled(HWND box, bool enabled) {
    const std::vector<Button> buttons = buttonsOf(box);
    return !buttons.empty() && std::all_of(buttons.begin(), buttons.end(), [&](const Button& b) {
        return (IsWindowEnabled(b.window) != FALSE) == enabled;
    });
}

std::string describeBox(HWND box) {
    const std::vector<Button> buttons = buttonsOf(box);
    RECT rect{};
    GetWindowRect(box, &rect);
    const RECT area = workArea(box);
    const LONG across = (area.right - area.left) - (rect.right - rect.left);
    const LONG down = (area.bottom - area.top) - (rect.bottom - rect.top);
    bool fits = onWorkArea(box, rect);
    for (const Button& button : buttons) {
        GetWindowRect(button.window, &rect);
        fits = fits && onWorkArea(box, rect);
    }
    HWND defaultButton = nullptr;
    for (const Button& button : buttons) {
        if ((GetWindowLongW(button.window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            defaultButton = button.window;
        }
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);

    HWND text = textControl(box);
    const bool scrolls = text && className(text) == L"Edit";
    std::wstring shownText = text ? windowText(text) : L"";
    if (scrolls) {
        for (size_t at; (at = shownText.find(L"\r\n")) != std::wstring::npos;)
            shownText.erase(at, 1);
    }
    const TEXTMETRICW font = messageFontMetrics();
    std::string line = "{\"caption\": " + jsonString(windowText(box)) +
                       ", \"text\": " + jsonString(shownText) +
                       ", \"countdown\": " + countdownOf(box) +
                       ", \"scrolls\": " + (scrolls ? "true" : "false") + ", \"buttons\": [";
    for (size_t i = 0; i < buttons.size(); ++i) {
        line += (i ? ", " : "") + jsonString(buttons[i].label);
    }
    line += "], \"default\": " + jsonString(labelOf(buttons, defaultButton)) +
            ", \"focus\": " + jsonString(labelOf(buttons, thread.hwndFocus)) +
            ", \"fits\": " + (fits ? "true" : "false") + ", \"room\": [" + std::to_string(across) +
            ", " + std::to_string(down) +
            "], \"line\": " + std::to_string(font.tmHeight + font.tmExternalLeading) +
            ", \"tab\": " + std::to_string(8 * font.tmAveCharWidth) + "}";
    return line;
}

// Handles this thread's messages for the given milliseconds, or until `done`
// holds.
template <class Done>
bool pumpUntil(DWORD milliseconds, Done done) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min<ULONGLONG>(50, deadline - now)),
                                  QS_ALLINPUT);
    }
}

int waitUntilClosed(HWND window, DWORD milliseconds) {
    return waitUntil(milliseconds, [&] { return !IsWindow(window); }) ? 0 : 1;
}

int showBox(DWORD milliseconds) {
    HWND box = waitForWindow(milliseconds, findMessageBox);
    if (!box) return 1;
    waitUntil(milliseconds, [&] { return !IsWindow(box) || buttonsEnabled(box, true); });
    print(describeBox(box));
    return 0;
}

int pressButton(const std::wstring& label, DWORD milliseconds) {
    HWND box = waitForWindow(milliseconds, findMessageBox);
    if (!box) return 1;
    // The labels are read from the box's thread: looked for until they are
    // read, however long a stall of that thread lasts.
    Button pressed{};
    const bool found = waitUntil(milliseconds, [&] {
        for (const Button& button : buttonsOf(box)) {
            if (button.label == label) pressed = button;
        }
        return pressed.window || !IsWindow(box);
    });
    if (!found || !pressed.window) return 1;
    waitUntil(milliseconds, [&] { return IsWindowEnabled(pressed.window) != FALSE; });
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(pressed.id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(pressed.window));
    return waitUntilClosed(box, milliseconds);
}

int listBoxes() {
    std::vector<std::wstring> captions;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            if (IsWindowVisible(window) && className(window) == L"#32770") {
                reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(windowText(window));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&captions));
    std::string line = "{\"captions\": [";
    for (size_t i = 0; i < captions.size(); ++i) line += (i ? ", " : "") + jsonString(captions[i]);
    print(line + "]}");
    return 0;
}

int watchBeside(const std::wstring& caption, DWORD milliseconds) {
    // A box is captioned only once it has been created: one without a
    // caption yet is neither.
    auto boxCaptioned = [&](bool same) {
        return findTopLevel([&](HWND window) {
            if (className(window) != L"#32770") return false;
            const std::wstring text = windowText(window);
            return !text.empty() && (text == caption) == same;
        });
    };
    HWND other = waitForWindow(otherBoxWait, [&] { return boxCaptioned(false); });
    if (!other) return 1;
    const bool beside = waitUntil(milliseconds, [&] { return boxCaptioned(true) != nullptr; });
    print("{\"other\": " + jsonString(windowText(other)) +
          ", \"beside\": " + (beside ? "true" : "false") + "}");
    return 0;
}

int lockRange(const std::wstring& file, DWORD offset, DWORD length, DWORD milliseconds) {
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 1;
    OVERLAPPED range{};
    range.Offset = offset;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length, 0,
                    &range)) {
        CloseHandle(handle);
        return 1;
    }
    print("{\"locked\": true}");
    Sleep(milliseconds);
    UnlockFileEx(handle, 0, length, 0, &range);
    CloseHandle(handle);
    return 0;
}

int waitUntilNoBox(DWORD milliseconds) {
    return waitUntil(milliseconds, [] { return !findMessageBox(); }) ? 0 : 1;
}

int showAndCloseWindow(const std::wstring& part, DWORD milliseconds) {
    HWND window = waitForWindow(milliseconds, [&] {
        return findTopLevel([&](HWND w) { return windowText(w).find(part) != std::wstring::npos; });
    });
    if (!window) return 1;
    print("{\"caption\": " + jsonString(windowText(window)) +
          ", \"class\": " + jsonString(className(window)) + "}");
    PostMessageW(window, WM_CLOSE, 0, 0);
    return waitUntilClosed(window, milliseconds);
}

int runProgram(std::wstring commandLine, DWORD milliseconds) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 1;
    }
    CloseHandle(process.hThread);
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        print("{\"running\": true}");
    }
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

int saveShellLink(const wchar_t* file, const wchar_t* target, const wchar_t* arguments,
                  const wchar_t* folder, int show) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    bool saved =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->SetArguments(arguments)) &&
        (!folder || SUCCEEDED(link->SetWorkingDirectory(folder))) &&
        (!folder || SUCCEEDED(link->SetShowCmd(show))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Save(file, TRUE));
    if (persist) persist->Release();
    if (link) link->Release();
    CoUninitialize();
    return saved ? 0 : 1;
}

// A plain window of the robot's own, shown and put in the foreground.
HWND openOwnWindow(const wchar_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RobotWindow";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                        40, 320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window) SetForegroundWindow(window);
    return window;
}

int neighbour(DWORD milliseconds) {
    HWND window = openOwnWindow(L"Neighbour");
    if (!window) return 1;
    if (!pumpUntil(milliseconds, [&] { return GetForegroundWindow() == window; })) return 1;
    print("{\"foreground\": true}");
    HWND box = nullptr;
    if (!pumpUntil(milliseconds, [&] { return (box = findMessageBox()) != nullptr; })) return 1;
    // Time for the box to disable its owner, as it does when it opens.
    pumpUntil(500, [] { return false; });
    const bool owned = GetWindow(box, GW_OWNER) == window;
    print(std::string("{\"owned\": ") + (owned ? "true" : "false") +
          ", \"enabled\": " + (IsWindowEnabled(window) ? "true" : "false") + "}");
    DestroyWindow(window);
    return 0;
}

void typeKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// Milliseconds since `start`.
long long since(ULONGLONG start) {
    return static_cast<long long>(GetTickCount64() - start);
}

// As the box appears: whether its buttons are disabled ("disabled"), a
// Return typed and a close request sent at once, when the buttons are enabled ("enabled_ms") and
// whether the box is still open ("open"); its countdown line, then again
// 1.2 s later ("countdown"). Then another window in the foreground and the
// box activated again with Return held down: whether the buttons are
// disabled again and when enabled, whether the box is still open after a
// repeat of the held Return ("open_while_held"), and whether a new press
// after its release answers it ("answered_after_release").
int watchGuard(DWORD milliseconds) {
    HWND box = nullptr;
    if (!waitUntil(milliseconds, [&] { return (box = findMessageBox()) != nullptr; })) return 1;
    const ULONGLONG appeared = GetTickCount64();
    const bool disabled = buttonsEnabled(box, false);
    typeKey(VK_RETURN, true);
    typeKey(VK_RETURN, false);
    PostMessageW(box, WM_CLOSE, 0, 0);
    waitUntil(milliseconds, [&] { return !IsWindow(box) || buttonsEnabled(box, true); });
    const long long enabledMs = since(appeared);
    Sleep(300);
    const bool open = IsWindow(box);
    std::string line = std::string("{\"disabled\": ") + (disabled ? "true" : "false") +
                       ", \"enabled_ms\": " + std::to_string(enabledMs) +
                       ", \"open\": " + (open ? "true" : "false");
    if (!open) {
        print(line + "}");
        return 0;
    }
    const std::string firstCountdown = countdownOf(box);
    Sleep(1200);
    line += ", \"countdown\": [" + firstCountdown + ", " + countdownOf(box) + "]";

    HWND other = openOwnWindow(L"Elsewhere");
    pumpUntil(2000, [&] { return GetForegroundWindow() == other && buttonsEnabled(box, true); });
    pumpUntil(300, [] { return false; });
    SetForegroundWindow(box);
    typeKey(VK_RETURN, true);
    const ULONGLONG activated = GetTickCount64();
    const bool disabledAgain = pumpUntil(300, [&] { return buttonsEnabled(box, false); });
    pumpUntil(milliseconds, [&] { return !IsWindow(box) || buttonsEnabled(box, true); });
    const long long enabledAgainMs = since(activated);
    typeKey(VK_RETURN, true);  // as the key repeats
    pumpUntil(400, [] { return false; });
    const bool openWhileHeld = IsWindow(box);
    typeKey(VK_RETURN, false);
    pumpUntil(200, [] { return false; });
    typeKey(VK_RETURN, true);
    typeKey(VK_RETURN, false);
    const bool answered = pumpUntil(3000, [&] { return !IsWindow(box); });
    DestroyWindow(other);
    print(line + ", \"disabled_again\": " + (disabledAgain ? "true" : "false") +
          ", \"enabled_again_ms\": " + std::to_string(enabledAgainMs) +
          ", \"open_while_held\": " + (openWhileHeld ? "true" : "false") +
          ", \"answered_after_release\": " + (answered ? "true" : "false") + "}");
    return 0;
}

}  // namespace

int wmain(int count, wchar_t** argv) {
    const std::vector<std::wstring> args(argv, argv + count);
    auto milliseconds = [](const std::wstring& text) {
        return static_cast<DWORD>(wcstoul(text.c_str(), nullptr, 10));
    };
    const std::wstring command = count > 1 ? args[1] : L"";
    if (command == L"box" && count == 3) return showBox(milliseconds(args[2]));
    if (command == L"press" && count == 4) return pressButton(args[2], milliseconds(args[3]));
    if (command == L"gone" && count == 3) return waitUntilNoBox(milliseconds(args[2]));
    if (command == L"boxes" && count == 2) return listBoxes();
    if (command == L"window" && count == 4)
        return showAndCloseWindow(args[2], milliseconds(args[3]));
    if (command == L"run" && count == 4) return runProgram(args[3], milliseconds(args[2]));
    if (command == L"link" && count == 5) {
        return saveShellLink(args[2].c_str(), args[3].c_str(), args[4].c_str(), nullptr, 0);
    }
    if (command == L"link" && count == 7) {
        return saveShellLink(args[2].c_str(), args[3].c_str(), args[4].c_str(), args[5].c_str(),
                             static_cast<int>(wcstol(args[6].c_str(), nullptr, 10)));
    }
    if (command == L"beside" && count == 4) return watchBeside(args[2], milliseconds(args[3]));
    if (command == L"lock" && count == 6) {
        return lockRange(args[2], milliseconds(args[3]), milliseconds(args[4]),
                         milliseconds(args[5]));
    }
    if (command == L"neighbour" && count == 3) return neighbour(milliseconds(args[2]));
    if (command == L"guard" && count == 3) return watchGuard(milliseconds(args[2]));
    print("usage: robot box|press|gone|boxes|beside|window|run|link|lock|neighbour|guard ...");
    return 2;
}
