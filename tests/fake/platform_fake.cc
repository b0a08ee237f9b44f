// SPDX-License-Identifier: MIT
// The fake system library behind fake/platform_fake.h.
#include "fake/platform_fake.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/common/buffer_query.h"
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/module.h"
#include "platform/report_view.h"
#include "platform/shell_execute.h"
#include "platform/start_check.h"
#include "platform/threads.h"
#include "platform/timeout_answer.h"

namespace platform {

const WCHAR pathSeparator = u'\\';
const bool fileNamesIgnoreCase = false;

namespace {

struct FakeThread {
    bool ended = false;
    std::thread thread;
};

struct OpenBox {
    UINT style = 0;
    int answer = 0;
    bool answered = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<fake::Call> calls;
    std::u16string modulePath = u"\\Apps\\Asklet.exe";
    std::deque<int> boxAnswers;
    std::list<OpenBox*> openBoxes;
    std::map<size_t, DWORD> failingCreations;
    std::set<size_t> creationsRunToTheirEnd;
    size_t creations = 0;
    size_t sleepsBegun = 0;
    bool sleepsReleased = false;
    bool shuttingDown = false;
    std::list<FakeThread> threads;
    std::map<std::u16string, DWORD> attributes;
    std::map<std::u16string, std::u16string> shortcutTargets;
    BOOL shellResult = 1;
    std::map<std::u16string, std::u16string> startProblems;
    std::map<std::u16string, std::u16string> startedFiles;
    HWND foregroundWindow = nullptr;
    bool boxesShown = true;
    bool promptShown = false;
    bool hasStandardStreams = true;
    bool streamsReachable = false;
    int32_t timeoutAnswer = 0;
    TimeoutEffect timeoutEffect = TimeoutEffect::answers;
    std::optional<DWORD> timeoutDeadline;
    std::u16string standardOutput;
    std::u16string standardError;
};

State& state() {
    static State* const instance = new State;
    return *instance;
}

thread_local DWORD lastError = 0;

void record(fake::Call call) {
    state().calls.push_back(std::move(call));
}

template <class Ready>
bool waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
    return state().changed.wait_for(lock, std::chrono::seconds(5), ready);
}

std::u16string textOf(const WCHAR* text) {
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

namespace fake {

void endBlockedCalls() {
    {
        std::lock_guard lock(state().mutex);
        state().shuttingDown = true;
        for (OpenBox* box : state().openBoxes) box->answered = true;
    }
    state().changed.notify_all();
}

void reset() {
    endBlockedCalls();
    State& s = state();
    // Handles stay valid for good: a test's run may still hold them.
    for (FakeThread& thread : s.threads) {
        if (thread.thread.joinable()) thread.thread.join();
    }
    std::lock_guard lock(s.mutex);
    s.calls.clear();
    s.modulePath = u"\\Apps\\Asklet.exe";
    s.boxAnswers.clear();
    s.openBoxes.clear();
    s.failingCreations.clear();
    s.creationsRunToTheirEnd.clear();
    s.creations = 0;
    s.sleepsBegun = 0;
    s.sleepsReleased = false;
    s.shuttingDown = false;
    s.attributes.clear();
    s.shortcutTargets.clear();
    s.shellResult = 1;
    s.startProblems.clear();
    s.startedFiles.clear();
    s.foregroundWindow = nullptr;
    s.boxesShown = true;
    s.promptShown = false;
    s.hasStandardStreams = true;
    s.streamsReachable = false;
    s.timeoutAnswer = 0;
    s.timeoutEffect = TimeoutEffect::answers;
    s.timeoutDeadline.reset();
    s.standardOutput.clear();
    s.standardError.clear();
}

std::vector<Call> calls() {
    std::lock_guard lock(state().mutex);
    return state().calls;
}

std::vector<Call> callsOf(CallKind kind) {
    std::vector<Call> selected;
    for (Call& call : calls()) {
        if (call.kind == kind) selected.push_back(std::move(call));
    }
    return selected;
}

std::vector<CallKind> callKinds() {
    std::vector<CallKind> kinds;
    for (const Call& call : calls()) kinds.push_back(call.kind);
    return kinds;
}

void setModulePath(const std::u16string& path) {
    std::lock_guard lock(state().mutex);
    state().modulePath = path;
}

void scriptBoxAnswers(const std::vector<int>& answers) {
    std::lock_guard lock(state().mutex);
    state().boxAnswers.assign(answers.begin(), answers.end());
}

bool waitForOpenBoxes(size_t count) {
    std::unique_lock lock(state().mutex);
    return waitFor(lock, [&] { return state().openBoxes.size() >= count; });
}

bool answerOpenBox(int answer) {
    {
        std::lock_guard lock(state().mutex);
        if (state().openBoxes.empty()) return false;
        OpenBox* box = state().openBoxes.front();
        state().openBoxes.pop_front();
        box->answer = answer;
        box->answered = true;
    }
    state().changed.notify_all();
    return true;
}

bool answerOpenBoxOfStyle(UINT style, int answer) {
    {
        std::unique_lock lock(state().mutex);
        std::list<OpenBox*>& open = state().openBoxes;
        auto ofStyle = [&] {
            return std::find_if(open.begin(), open.end(),
                                [&](const OpenBox* box) { return box->style == style; });
        };
        if (!waitFor(lock, [&] { return ofStyle() != open.end(); })) return false;
        OpenBox* box = *ofStyle();
        open.remove(box);
        box->answer = answer;
        box->answered = true;
    }
    state().changed.notify_all();
    return true;
}

size_t openBoxCount() {
    std::lock_guard lock(state().mutex);
    return state().openBoxes.size();
}

void setBoxesShown(bool shown) {
    std::lock_guard lock(state().mutex);
    state().boxesShown = shown;
    if (!shown) return;
    for (const OpenBox* box : state().openBoxes) {
        state().promptShown = state().promptShown || (box->style & MB_TOPMOST) != 0;
    }
}

void failCreateThread(size_t index, DWORD errorCode) {
    std::lock_guard lock(state().mutex);
    state().failingCreations[index] = errorCode;
}

void runCreatedThreadToItsEnd(size_t index) {
    std::lock_guard lock(state().mutex);
    state().creationsRunToTheirEnd.insert(index);
}

void releaseSleeps() {
    {
        std::lock_guard lock(state().mutex);
        state().sleepsReleased = true;
    }
    state().changed.notify_all();
}

bool waitForSleeps(size_t count) {
    std::unique_lock lock(state().mutex);
    return waitFor(lock, [&] { return state().sleepsBegun >= count; });
}

void setFileAttributes(const std::u16string& path, DWORD attributes) {
    std::lock_guard lock(state().mutex);
    state().attributes[path] = attributes;
}

void setShortcutTarget(const std::u16string& shortcut, const std::u16string& target) {
    std::lock_guard lock(state().mutex);
    state().shortcutTargets[shortcut] = target;
}

void setShellResult(BOOL result) {
    std::lock_guard lock(state().mutex);
    state().shellResult = result;
}

void setStartProblem(const std::u16string& file, const std::u16string& problem) {
    std::lock_guard lock(state().mutex);
    state().startProblems[file] = problem;
}

void setStartedFile(const std::u16string& file, const std::u16string& path) {
    std::lock_guard lock(state().mutex);
    state().startedFiles[file] = path;
}

void setForegroundWindow(HWND window) {
    std::lock_guard lock(state().mutex);
    state().foregroundWindow = window;
}

void setHasStandardStreams(bool has) {
    std::lock_guard lock(state().mutex);
    state().hasStandardStreams = has;
}

void setStreamsReachable(bool reachable) {
    std::lock_guard lock(state().mutex);
    state().streamsReachable = reachable;
}

std::u16string standardOutput() {
    std::lock_guard lock(state().mutex);
    return state().standardOutput;
}

std::u16string standardError() {
    std::lock_guard lock(state().mutex);
    return state().standardError;
}

int32_t toldTimeoutAnswer() {
    std::lock_guard lock(state().mutex);
    return state().timeoutAnswer;
}

TimeoutEffect toldTimeoutEffect() {
    std::lock_guard lock(state().mutex);
    return state().timeoutEffect;
}

std::optional<DWORD> toldTimeoutDeadline() {
    std::lock_guard lock(state().mutex);
    return state().timeoutDeadline;
}

bool waitForTimeoutDeadline() {
    std::unique_lock lock(state().mutex);
    return waitFor(lock, [] { return state().timeoutDeadline.has_value(); });
}

}  // namespace fake

void setTimeoutAnswer(int32_t answerCode, TimeoutEffect effect) {
    std::lock_guard lock(state().mutex);
    state().timeoutAnswer = answerCode;
    state().timeoutEffect = effect;
}

void setTimeoutDeadline(DWORD milliseconds) {
    std::lock_guard lock(state().mutex);
    state().timeoutDeadline = milliseconds;
    state().changed.notify_all();
}

bool hasStandardStreams() {
    std::lock_guard lock(state().mutex);
    return state().hasStandardStreams;
}

bool reachStandardStreams() {
    std::lock_guard lock(state().mutex);
    state().hasStandardStreams = state().hasStandardStreams || state().streamsReachable;
    return state().hasStandardStreams;
}

bool writeStandardOutput(std::u16string_view text) {
    std::lock_guard lock(state().mutex);
    if (!state().hasStandardStreams) return false;
    state().standardOutput += text;
    return true;
}

bool writeStandardError(std::u16string_view text) {
    std::lock_guard lock(state().mutex);
    if (!state().hasStandardStreams) return false;
    state().standardError += text;
    return true;
}

DWORD GetModuleFileNameW(HINSTANCE, WCHAR* buffer, DWORD size) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::moduleFileName});
    const std::u16string& path = state().modulePath;
    if (size == 0) return 0;
    return copyToBuffer(path, buffer, size) ? static_cast<DWORD>(path.size()) : size;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE procedure, void* parameter, DWORD,
                    DWORD*) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    record({.kind = fake::CallKind::createThread});
    const size_t index = s.creations++;
    if (const auto failing = s.failingCreations.find(index); failing != s.failingCreations.end()) {
        lastError = failing->second;
        return nullptr;
    }
    FakeThread& created = s.threads.emplace_back();
    created.thread = std::thread([&created, procedure, parameter] {
        procedure(parameter);
        {
            std::lock_guard lock(state().mutex);
            created.ended = true;
        }
        state().changed.notify_all();
    });
    if (s.creationsRunToTheirEnd.contains(index)) {
        s.changed.wait(lock, [&] { return created.ended; });
    }
    return &created;
}

DWORD GetLastError() {
    return lastError;
}

// A null handle ends the wait at once, as an invalid handle does on Windows.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    std::unique_lock lock(state().mutex);
    record({.kind = fake::CallKind::wait,
            .milliseconds = milliseconds,
            .count = count,
            .waitAll = waitAll,
            .handles = std::vector<HANDLE>(handles, handles + count)});
    for (DWORD i = 0; i < count; ++i) {
        if (!handles[i]) return 0xFFFFFFFF;
    }
    auto ended = [&](DWORD i) { return static_cast<FakeThread*>(handles[i])->ended; };
    auto done = [&] {
        bool any = false, all = true;
        for (DWORD i = 0; i < count; ++i) {
            any = any || ended(i);
            all = all && ended(i);
        }
        return waitAll ? all : any;
    };
    if (milliseconds == INFINITE) {
        state().changed.wait(lock, done);
    } else if (!state().changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done)) {
        return WAIT_TIMEOUT;
    }
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::closeHandle, .handles = {handle}});
    return handle != nullptr;
}

void Sleep(DWORD milliseconds) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    record({.kind = fake::CallKind::sleep, .milliseconds = milliseconds});
    ++s.sleepsBegun;
    s.changed.notify_all();
    s.changed.wait(
        lock, [&] { return s.shuttingDown || (s.sleepsReleased && milliseconds != INFINITE); });
}

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    record({.kind = fake::CallKind::messageBox,
            .owner = owner,
            .text = textOf(text),
            .caption = textOf(caption),
            .style = style});
    const bool prompt = (style & MB_TOPMOST) != 0;
    if (!s.boxAnswers.empty()) {
        const int answer = s.boxAnswers.front();
        s.boxAnswers.pop_front();
        s.promptShown = s.promptShown || (prompt && answer != 0);
        return answer;
    }
    OpenBox box{.style = style};
    s.promptShown = s.promptShown || (prompt && s.boxesShown);
    s.openBoxes.push_back(&box);
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return box.answered; });
    s.openBoxes.remove(&box);
    return box.answer;
}

// Shown as a message box, so that the tests read it as one.
void showWholeText(const WCHAR* text, const WCHAR* caption, UINT style) {
    MessageBoxW(nullptr, text, caption, MB_OK | style);
}

bool promptShown() {
    std::lock_guard lock(state().mutex);
    return state().promptShown;
}

HWND GetForegroundWindow() {
    std::lock_guard lock(state().mutex);
    return state().foregroundWindow;
}

DWORD GetFileAttributesW(const WCHAR* path) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::fileAttributes, .text = textOf(path)});
    const auto found = state().attributes.find(textOf(path));
    return found == state().attributes.end() ? INVALID_FILE_ATTRIBUTES : found->second;
}

BOOL SHGetShortcutTarget(const WCHAR* shortcut, WCHAR* target, int size) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::shortcutTarget, .text = textOf(shortcut)});
    const auto found = state().shortcutTargets.find(textOf(shortcut));
    if (found == state().shortcutTargets.end() || size <= 0) return 0;
    copyToBuffer(found->second, target, static_cast<size_t>(size));
    return 1;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request) {
    std::lock_guard lock(state().mutex);
    const SHELLEXECUTEINFO& r = *request;
    const bool otherFieldsZero = r.fMask == 0 && !r.hwnd && !r.lpVerb && !r.lpDirectory &&
                                 r.nShow == 0 && !r.hInstApp && !r.lpIDList && !r.lpClass &&
                                 !r.hkeyClass && r.dwHotKey == 0 && !r.hIcon && !r.hProcess;
    record({.kind = fake::CallKind::shellExecute,
            .cbSize = request->cbSize,
            .file = textOf(request->lpFile),
            .parameters = textOf(request->lpParameters),
            .parametersNull = request->lpParameters == nullptr,
            .otherFieldsZero = otherFieldsZero});
    return state().shellResult;
}

void reportUnstartedCommand(const WCHAR* command, const WCHAR* reason) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::unstartedCommand,
            .file = textOf(command),
            .parameters = textOf(reason)});
}

std::u16string startProblem(const SHELLEXECUTEINFO& request) {
    std::lock_guard lock(state().mutex);
    record({.kind = fake::CallKind::startCheck,
            .cbSize = request.cbSize,
            .file = textOf(request.lpFile),
            .parameters = textOf(request.lpParameters)});
    const auto found = state().startProblems.find(textOf(request.lpFile));
    return found == state().startProblems.end() ? std::u16string() : found->second;
}

std::u16string startedFile(const SHELLEXECUTEINFO& request) {
    std::lock_guard lock(state().mutex);
    const auto found = state().startedFiles.find(textOf(request.lpFile));
    return found == state().startedFiles.end() ? std::u16string() : found->second;
}

}  // namespace platform
