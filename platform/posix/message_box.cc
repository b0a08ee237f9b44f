// SPDX-License-Identifier: MIT
// Message boxes: a GTK dialog where a display is at hand, otherwise a box on
// the controlling terminal; with neither, the box's caption and text go to
// standard error, after a line that says why.
#include "platform/message_box.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/common/filled_in.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/localized.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/terminal/terminal_box.h"
#include "platform/posix/timeout_end.h"
#include "platform/withdraw_boxes.h"

namespace platform {

namespace {

constexpr const char* displayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY"};

std::atomic<bool> promptOnScreen = false;

// Bytes from the environment or the command line as a message quotes them.
std::string visibleBytes(const char* bytes) {
    return encodeUtf8(visibleExcerpt(decodeUtf8(bytes)));
}

// The display variables that are set, as NAME=value.
std::string namedDisplays() {
    std::string named;
    for (const char* variable : displayVariables) {
        const char* value = getenv(variable);
        if (!value || !*value) continue;
        named += (named.empty() ? "" : " ") + std::string(variable) + "=" + visibleBytes(value);
    }
    return named;
}

// The desktop module with a GTK that opened the display; null without a
// display, so that a terminal run never loads GTK. Otherwise `failure` says
// why there is no GTK box.
const DesktopModule* gtkBoxes(std::string& failure) {
    const std::string named = namedDisplays();
    if (named.empty()) {
        failure = localized("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
    std::string moduleFailure;
    const DesktopModule* desktop = desktopModule(moduleFailure);
    if (!desktop) {
        failure = filledIn(localized("no desktop module for the display (%s: %s)"),
                           {named, moduleFailure});
        return nullptr;
    }
    std::string threadFailure;
    if (desktop->gtkDisplayAvailable(threadFailure)) return desktop;
    failure = threadFailure.empty()
                  ? filledIn(localized("no display that GTK can open (%s)"), {named})
                  : filledIn(localized("no thread could be created for GTK (%s)"), {threadFailure});
    return nullptr;
}

// The box as it would have been shown, caption first; the first one after
// the reason why none can be shown.
void writeUnshownBox(const BoxContent& box, const std::string& displayFailure,
                     const std::string& terminalFailure) {
    static std::mutex order;
    static bool reasonWritten = false;
    std::lock_guard lock(order);
    std::string out;
    if (!reasonWritten) {
        out = filledIn(localized("%s: no message box can be shown: %s, and %s\n"),
                       {programName(), visibleLine(displayFailure), visibleLine(terminalFailure)});
        reasonWritten = true;
    }
    if (!box.caption.empty()) out += encodeUtf8(visibleText(box.caption, false)) + "\n";
    out += encodeUtf8(visibleText(box.text, true)) + "\n";
    writeStandardErrorBytes(out);
}

// What a screen reader says for the box's icon.
std::string iconNameOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return localized("Error");
        case BoxIcon::question: return localized("Question");
        case BoxIcon::warning: return localized("Warning");
        case BoxIcon::information: return localized("Information");
        case BoxIcon::none: break;
    }
    return "";
}

}  // namespace

int MessageBoxW(HWND, const WCHAR* text, const WCHAR* caption, UINT style) {
    BoxContent box{text ? text : u"", caption ? caption : u"", layoutOfStyle(style)};
    box.iconName = iconNameOf(box.layout.icon);
    // The prompt, the one topmost box, counts down to the run's timeout.
    const char* timeoutAnswerLabel = answerLabel(timeoutAnswer());
    if (box.layout.topmost && timeoutAnswerLabel) {
        box.countdown = Countdown{&timeoutEnd(), timeoutAnswerLabel, timeoutEffect()};
    }
    if (box.layout.topmost) box.shown = &promptOnScreen;
    std::string displayFailure;
    if (const DesktopModule* desktop = gtkBoxes(displayFailure)) {
        return desktop->showGtkMessageBox(box);
    }
    std::string terminalFailure;
    if (terminalBoxesAvailable(terminalFailure)) return showTerminalMessageBox(box);
    writeUnshownBox(box, displayFailure, terminalFailure);
    return 0;
}

bool promptShown() {
    return promptOnScreen;
}

void withdrawOtherThreadsBoxes() {
    withdrawTerminalMessageBoxes();
    std::string displayFailure;
    if (const DesktopModule* desktop = gtkBoxes(displayFailure)) {
        desktop->withdrawOtherThreadsGtkBoxes();
    }
}

// Boxes have no owner window here: each is a window of its own.
HWND GetForegroundWindow() {
    return nullptr;
}

}  // namespace platform
