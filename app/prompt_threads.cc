// SPDX-License-Identifier: MIT
#include "app/prompt_threads.h"

#include <string>
#include <vector>

#include "app/answers.h"
#include "app/app_state.h"
#include "app/replace_all.h"
#include "platform/message_box.h"
#include "platform/threads.h"
#include "platform/wide_text.h"

namespace {

void startThread(platform::LPTHREAD_START_ROUTINE procedure, platform::HANDLE& handle,
                 const char16_t* failureFormat) {
    AppState& state = appState();
    handle = platform::CreateThread(nullptr, 0, procedure, nullptr, 0, nullptr);
    if (handle) return;
    const auto error = static_cast<int>(platform::GetLastError());
    char16_t message[256];
    platform::wsprintfW(message, failureFormat, error, error);
    state.reporter.notify(message, platform::MB_ICONERROR);
}

// How often a wait for an unseen prompt looks whether it is on screen.
constexpr platform::DWORD shownPollMilliseconds = 10;

// Until the prompt is on screen, waits for its thread's own answer.
void awaitUnseenPrompt(platform::HANDLE promptThread) {
    while (!platform::promptShown() &&
           platform::WaitForMultipleObjects(1, &promptThread, false, shownPollMilliseconds) ==
               platform::WAIT_TIMEOUT) {
    }
}

}  // namespace

platform::UINT promptStyle(const Parameters& parameters) {
    return static_cast<platform::UINT>(parameters.buttonType | parameters.defaultButton |
                                       parameters.icon) |
           platform::MB_TOPMOST;
}

void startPromptThread() {
    startThread(messageBoxThreadProc, appState().promptThread,
                u"CreateThread() messageBoxThreadProc failed: GetLastError()=%d(0x%08x)");
}

void startTimeoutThread() {
    startThread(timeoutThreadProc, appState().timeoutThread,
                u"CreateThread() failed: GetLastError()=%d(0x%08x)");
}

RaceResult raceForAnswer(platform::TimeoutEffect withoutButton, UnseenPrompt unseen) {
    AppState& state = appState();
    const Parameters& parameters = state.parser.parameters;
    state.answerCode = defaultAnswerOf(parameters);
    platform::setTimeoutAnswer(state.answerCode, answerHasButton(parameters, state.answerCode)
                                                     ? platform::TimeoutEffect::answers
                                                     : withoutButton);
    startPromptThread();
    startTimeoutThread();
    if (state.timeoutThread) platform::setTimeoutDeadline(parameters.timeout);
    // Only the threads that exist are waited for: a wait that a null handle
    // ended at once would take the default answer with nobody asked and
    // nobody waiting.
    std::vector<platform::HANDLE> threads;
    for (platform::HANDLE thread : {state.promptThread, state.timeoutThread}) {
        if (thread) threads.push_back(thread);
    }
    if (threads.empty()) return {state.answerCode, false, false};
    platform::WaitForMultipleObjects(static_cast<platform::DWORD>(threads.size()), threads.data(),
                                     false, platform::INFINITE);
    if (unseen == UnseenPrompt::awaited && state.promptThread) {
        awaitUnseenPrompt(state.promptThread);
    }
    platform::CloseHandle(state.timeoutThread);
    platform::CloseHandle(state.promptThread);
    return {state.answerCode, state.promptThread != nullptr, true};
}

platform::DWORD messageBoxThreadProc(void*) {
    AppState& state = appState();
    const Parameters& parameters = state.parser.parameters;
    // The thread's own copy of the text is made only where a marker is
    // replaced: the parameters stay as they are while it runs, and a text
    // may be most of the memory the run has.
    const bool marked = !parameters.newline.empty() &&
                        parameters.text.find(parameters.newline) != std::u16string::npos;
    const std::u16string replaced =
        marked ? replaceAll(parameters.text, parameters.newline, u"\n") : std::u16string();
    const std::u16string& text = marked ? replaced : parameters.text;
    const int answer = platform::MessageBoxW(state.ownerWindow, text.c_str(),
                                             parameters.caption.c_str(), promptStyle(parameters));
    state.answerCode = answer;
    return 0;
}

platform::DWORD timeoutThreadProc(void*) {
    platform::Sleep(appState().parser.parameters.timeout);
    return 0;
}
