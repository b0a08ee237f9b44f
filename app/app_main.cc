#include "app/app_main.h"

#include "app/app_state.h"
#include "app/prompt_threads.h"
#include "launch/command_launcher.h"
#include "platform/buffer_query.h"
#include "platform/module.h"
#include "platform/threads.h"

namespace {

void fetchModulePath(platform::HINSTANCE instance) {
    appState().modulePath = platform::queryWholeText([&](char16_t* buffer, size_t size) {
        platform::GetModuleFileNameW(instance, buffer, static_cast<platform::DWORD>(size));
    });
}

int runPrepared() {
    AppState& state = appState();
    state.answerCode = defaultAnswer();
    startPromptThread();
    startTimeoutThread();
    const platform::HANDLE threads[2] = {state.promptThread, state.timeoutThread};
    platform::WaitForMultipleObjects(2, threads, false, platform::INFINITE);
    platform::CloseHandle(state.timeoutThread);
    platform::CloseHandle(state.promptThread);
    runCommand(selectCommand(state.parser.parameters, state.answerCode));
    return 0;
}

}  // namespace

bool prepareRun(platform::HINSTANCE instance, const char16_t* commandLine) {
    fetchModulePath(instance);
    AppState& state = appState();
    const TokenList tokens = splitTokens(commandLine ? commandLine : u"", u" ", u"\"'");
    return state.parser.parseParameters(state.modulePath, tokens);
}

int appMain(platform::HINSTANCE instance, platform::HINSTANCE, const char16_t* commandLine, int) {
    if (!prepareRun(instance, commandLine)) return 0;
    return runPrepared();
}

int appMainWithTokens(platform::HINSTANCE instance, const TokenList& tokens) {
    fetchModulePath(instance);
    AppState& state = appState();
    if (!state.parser.parseParameters(state.modulePath, tokens)) return 0;
    return runPrepared();
}

int defaultAnswer() {
    using namespace platform;
    const Parameters& parameters = appState().parser.parameters;
    const int32_t d = parameters.defaultButton;
    if (parameters.buttonType == MB_OK || parameters.buttonType == MB_OKCANCEL) {
        return d == MB_DEFBUTTON1 ? IDOK : IDCANCEL;
    }
    if (d == MB_DEFBUTTON1) return IDYES;
    if (d == static_cast<int32_t>(MB_DEFBUTTON2)) return IDNO;
    return IDCANCEL;
}

std::u16string selectCommand(const Parameters& parameters, int32_t answerCode) {
    switch (answerCode) {
        case platform::IDOK:
        case platform::IDYES: return parameters.command1;
        case platform::IDNO: return parameters.command2;
        default: return {};
    }
}
