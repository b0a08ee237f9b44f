// SPDX-License-Identifier: MIT
// A scriptable stand-in for the system library, for the tests: it records
// every call, answers message boxes from a script or when the test says so,
// and lets a test decide when sleeps end and which thread creations fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/timeout_answer.h"
#include "platform/types.h"

namespace platform::fake {

enum class CallKind {
    moduleFileName,
    createThread,
    messageBox,
    sleep,
    wait,
    closeHandle,
    fileAttributes,
    shortcutTarget,
    shellExecute,
    unstartedCommand,
    startCheck,
};

struct Call {
    CallKind kind;
    // messageBox
    HWND owner = nullptr;
    std::u16string text{};  // also the path of fileAttributes and shortcutTarget
    std::u16string caption{};
    UINT style = 0;
    // shellExecute and startCheck; unstartedCommand: the command and the reason
    DWORD cbSize = 0;
    std::u16string file{};
    std::u16string parameters{};
    bool parametersNull = false;
    bool otherFieldsZero = false;
    // sleep: the milliseconds; wait: the count and the time limit
    DWORD milliseconds = 0;
    DWORD count = 0;
    BOOL waitAll = 0;
    // wait and closeHandle
    std::vector<HANDLE> handles{};
};

// Ends every open box (answer 0) and every sleep, now and from now on.
void endBlockedCalls();
// endBlockedCalls(), then joins every thread the fake started and clears the
// script and the record. A test's run must have returned before.
void reset();

std::vector<Call> calls();
std::vector<Call> callsOf(CallKind kind);
std::vector<CallKind> callKinds();

void setModulePath(const std::u16string& path);

// Answers for the next boxes, in the order they open; a box opened after the
// script has run out stays open until answerOpenBox().
void scriptBoxAnswers(const std::vector<int>& answers);
// Waits, at most five seconds, until `count` boxes are open at once.
bool waitForOpenBoxes(size_t count);
// Answers the box that opened first of those still open; false if none is.
bool answerOpenBox(int answer);
size_t openBoxCount();
// Waits, at most five seconds, for an open box of exactly this style and
// answers it; false if none opens.
bool answerOpenBoxOfStyle(UINT style, int answer);
// Whether a box that opens is on screen (true by default). A box opened while
// this is false is one still being built: it counts as shown once this is set
// again, and answering it 0 is a box that could not be shown. A scripted
// answer other than 0 is a box shown and answered.
void setBoxesShown(bool shown);

// Creation number `index` (counted from 0) fails with `errorCode`.
void failCreateThread(size_t index, DWORD errorCode);
// Creation number `index` returns only once its thread has ended, as if the
// new thread ran at once and the creator resumed after it.
void runCreatedThreadToItsEnd(size_t index);

// Sleeps block until released; from now on every finite sleep returns, the
// ones running and the ones to come. INFINITE sleeps never return.
void releaseSleeps();
// Waits, at most five seconds, until `count` sleeps have begun.
bool waitForSleeps(size_t count);

void setFileAttributes(const std::u16string& path, DWORD attributes);
void setShortcutTarget(const std::u16string& shortcut, const std::u16string& target);
void setShellResult(BOOL result);
// What startProblem() says of a request for this file (the file browser's
// name for a folder); nothing for any other.
void setStartProblem(const std::u16string& file, const std::u16string& problem);
// What startedFile() says of a request for this file; nothing for any other.
void setStartedFile(const std::u16string& file, const std::u16string& path);
void setForegroundWindow(HWND window);

// Standard streams: true by default, as a console program has them.
void setHasStandardStreams(bool has);
// Whether reachStandardStreams() gives a program without them the streams,
// as a console or pipe does asklet.exe; false by default.
void setStreamsReachable(bool reachable);
// The answer that the run last told the platform its timeout gives (0
// before), what that does to the box, and the timeout told as it began.
int32_t toldTimeoutAnswer();
TimeoutEffect toldTimeoutEffect();
std::optional<DWORD> toldTimeoutDeadline();
// Waits until the run has told the timeout: it tells it after starting the
// threads, so a box may be open before.
bool waitForTimeoutDeadline();
// What was written to each stream, UTF-16 as handed over.
std::u16string standardOutput();
std::u16string standardError();

}  // namespace platform::fake
