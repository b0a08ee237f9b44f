// SPDX-License-Identifier: MIT
#include "platform/posix/terminal/terminal_box.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/common/filled_in.h"
#include "platform/localized.h"
#include "platform/posix/terminal/terminal_box_text.h"
#include "platform/posix/terminal/terminal_mode.h"
#include "platform/posix/timeout_end.h"

namespace platform {

namespace {

// How long an Esc waits for the rest of an escape sequence.
constexpr int escapeSequenceWaitMs = 50;

struct OpenBox {
    const BoxContent* content;
    size_t focus;
    std::optional<int> answer;
};

// The boxes on the terminal. The mutex guards them and all drawing. Never
// destroyed: a box may still be open while the process exits.
struct Session {
    std::mutex mutex;
    std::condition_variable changed;
    bool usable = false;
    std::string failure;          // why the terminal could not be opened
    std::vector<OpenBox*> boxes;  // the last one is on top and gets the keys
    // The thread that withdrew the boxes; from then on it alone shows boxes.
    std::optional<std::thread::id> decider;
    // The top box as drawn, the cursor at the end of its buttons.
    size_t drawnRows = 0;
    size_t drawnButtonRows = 0;
};

Session& session() {
    static Session* const instance = new Session;
    return *instance;
}

TerminalShape shapeNow() {
    TerminalShape shape;
    shape.sequences = terminalTakesSequences();
    winsize size{};
    if (ioctl(terminalDescriptor(), TIOCGWINSZ, &size) == 0) {
        shape.columns = size.ws_col;
        shape.rows = size.ws_row;
    }
    return shape;
}

// From the cursor at the end of `rows` rows to the first of them, cleared
// from there on.
std::string backOver(size_t rows) {
    std::string back = "\r";
    if (rows > 1) back += "\x1b[" + std::to_string(rows - 1) + "A";
    return back + "\x1b[J";
}

// The box's countdown as it reads now; empty without one.
std::string countdownOf(const OpenBox& box) {
    const std::optional<Countdown>& countdown = box.content->countdown;
    if (!countdown) return "";
    const std::optional<int64_t> seconds = secondsLeft(*countdown, monotonicMilliseconds());
    return seconds ? countdownText(*countdown, localized(countdown->answerLabel), *seconds) : "";
}

// How long the key reader may wait before the box's countdown changes; -1
// for ever.
int countdownWait(const OpenBox& box) {
    const std::optional<Countdown>& countdown = box.content->countdown;
    if (!countdown) return -1;
    return millisecondsToNextChange(*countdown, monotonicMilliseconds()).value_or(-1);
}

enum class Place { belowTheCursor, onAClearedScreen };

// Draws the top box whole: from a fresh line, or after a resize on a cleared
// screen, where nothing drawn before can be left over. A terminal without
// cursor sequences gets it below. False when the terminal took not all of it.
bool drawTop(Session& shared, Place place) {
    const OpenBox& top = *shared.boxes.back();
    const TerminalShape shape = shapeNow();
    const std::string countdown = countdownOf(top);
    const Drawing box = renderBox(*top.content, top.focus, shape, countdown);
    std::string bytes = "\r\n";
    if (shape.sequences && place == Place::onAClearedScreen) bytes = "\x1b[H\x1b[2J";
    const bool drawn = writeToTerminal(bytes + box.bytes);
    shared.drawnRows = box.rows;
    shared.drawnButtonRows = renderButtons(top.content->layout, top.focus, shape, countdown).rows;
    return drawn;
}

// Draws the top box's buttons again over the drawn ones; without cursor
// sequences over the last row only when they take one, otherwise below.
void drawTopButtons(Session& shared) {
    const OpenBox& top = *shared.boxes.back();
    const TerminalShape shape = shapeNow();
    const Drawing buttons = renderButtons(top.content->layout, top.focus, shape, countdownOf(top));
    std::string bytes = "\n";
    if (shape.sequences) {
        bytes = backOver(shared.drawnButtonRows);
    } else if (shared.drawnButtonRows == 1 && buttons.rows == 1) {
        bytes = "\r";
    }
    writeToTerminal(bytes + buttons.bytes);
    shared.drawnRows = shared.drawnRows - shared.drawnButtonRows + buttons.rows;
    shared.drawnButtonRows = buttons.rows;
}

// What one wait of the key reader brought.
struct Wakening {
    bool timedOut = false;  // no more bytes of an escape sequence came, or a tick
    bool bytesReady = false;
    bool hungUp = false;
};

// Waits for bytes, the terminal's end, a wake-up, or at most `tickMs` (-1:
// no limit) for the countdown; without the box mode the terminal is only
// watched for its end.
Wakening waitForTerminal(bool reading, bool escapePending, int tickMs) {
    const int terminal = terminalDescriptor();
    pollfd sources[2] = {{keyReaderWakeDescriptor(), POLLIN, 0},
                         {terminal, static_cast<short>(reading ? POLLIN : 0), 0}};
    const int ready = poll(sources, 2, escapePending ? escapeSequenceWaitMs : tickMs);
    if (ready > 0 && sources[0].revents != 0) {
        char drained[64];
        [[maybe_unused]] const ssize_t ignored =
            read(keyReaderWakeDescriptor(), drained, sizeof drained);
    }
    Wakening wakening;
    wakening.timedOut = ready == 0;
    wakening.bytesReady = ready > 0 && sources[1].revents != 0;
    wakening.hungUp = ready > 0 && (sources[1].revents & (POLLHUP | POLLERR | POLLNVAL));
    return wakening;
}

// Continued after a stop: the box comes back once the process is in the
// foreground. False once the process ends.
bool resumeAfterStop(Session& shared) {
    if (tcgetpgrp(terminalDescriptor()) != getpgrp()) return true;
    const BoxModeEntry entry = enterBoxMode();
    if (entry == BoxModeEntry::ending) return false;
    if (entry == BoxModeEntry::entered) {
        takeResize();
        takeContinue();  // this continuation, which is drawn here
        drawTop(shared, Place::belowTheCursor);
    }
    return true;
}

// The keys in the bytes that the terminal has; false when it is gone.
bool readTypedKeys(bool hungUp, KeyDecoder& decoder, std::vector<TypedKey>& keys) {
    char bytes[256];
    const ssize_t count = hungUp ? 0 : read(terminalDescriptor(), bytes, sizeof bytes);
    if (count > 0) keys = decoder.feed({bytes, static_cast<size_t>(count)});
    return count > 0 || (count < 0 && (errno == EINTR || errno == EAGAIN));
}

// The terminal is gone: no box can be answered on it.
void answerAllOnHangUp(Session& shared) {
    shared.usable = false;
    shared.failure =
        filledIn(localized("no terminal (%s)"), {localized("the terminal was closed")});
    for (OpenBox* box : shared.boxes) box->answer = 0;
    shared.changed.notify_all();
}

void giveKeysToTopBox(Session& shared, const std::vector<TypedKey>& keys) {
    for (const TypedKey& key : keys) {
        OpenBox& top = *shared.boxes.back();
        if (top.answer) break;
        top.answer = applyKey(top.content->layout, top.focus, key);
        if (inBoxMode()) drawTopButtons(shared);
        if (top.answer) shared.changed.notify_all();
    }
}

// Gives the keys to the box on top while the terminal is in the box mode;
// puts the box back when the process is continued in the foreground, and
// draws it again when the terminal is resized. Bytes typed while no box is
// open, or in the background, are left to whoever reads the terminal next.
void readKeys() {
    Session& shared = session();
    KeyDecoder decoder;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.changed.wait(lock, [&] { return !shared.boxes.empty(); });
        const bool reading = inBoxMode();
        const int tick = countdownWait(*shared.boxes.back());
        lock.unlock();
        const Wakening wakening = waitForTerminal(reading, decoder.pending(), tick);
        lock.lock();
        if (shared.boxes.empty()) continue;
        const bool continued = takeContinue();
        if (!inBoxMode() && !wakening.hungUp) {
            if (!resumeAfterStop(shared)) return;
            continue;
        }
        // Continued in the foreground after a stop that left the box mode
        // on: the shell may have given the terminal its own mode and drawn
        // over the box.
        if (continued && tcgetpgrp(terminalDescriptor()) == getpgrp() && renewBoxMode()) {
            takeResize();
            drawTop(shared, Place::belowTheCursor);
            continue;
        }
        if (takeResize()) drawTop(shared, Place::onAClearedScreen);
        std::vector<TypedKey> keys;
        if (wakening.timedOut) {
            keys = decoder.flush();
            // Redrawn in place: below it only once, where it takes more rows.
            const bool inPlace = terminalTakesSequences() || shared.drawnButtonRows == 1;
            if (reading && inPlace && shared.boxes.back()->content->countdown) {
                drawTopButtons(shared);
            }
        } else if (wakening.bytesReady && !readTypedKeys(wakening.hungUp, decoder, keys)) {
            answerAllOnHangUp(shared);
            return;
        }
        giveKeysToTopBox(shared, keys);
    }
}

void openTerminal() {
    std::string failure;
    const bool adopted = adoptControllingTerminal(failure);
    std::lock_guard lock(session().mutex);
    if (!adopted) {
        session().failure = filledIn(localized("no terminal (%s)"), {failure});
        return;
    }
    try {
        std::thread(readKeys).detach();
    } catch (const std::system_error& error) {
        session().failure =
            filledIn(localized("no thread could be created to read the terminal's keys (%s)"),
                     {error.code().message()});
        return;
    }
    session().usable = true;
}

// Takes the box off the list of open boxes; false when it is no longer on
// it, as the run's decision withdrew it.
bool takeOff(std::vector<OpenBox*>& boxes, const OpenBox* box) {
    const auto found = std::find(boxes.begin(), boxes.end(), box);
    if (found == boxes.end()) return false;
    boxes.erase(found);
    return true;
}

// Blocks the calling thread for good: its box is dead.
[[noreturn]] void waitForever(std::unique_lock<std::mutex>& lock) {
    for (;;) session().changed.wait(lock);
}

// Leaves the box mode once no box is open, so that the key reader stops
// reading the terminal.
void leaveOnceEmpty(Session& shared, bool freshLine) {
    if (!shared.boxes.empty()) return;
    leaveBoxMode(freshLine);
    wakeKeyReader();
}

}  // namespace

bool terminalBoxesAvailable(std::string& failure) {
    static std::once_flag opened;
    std::call_once(opened, openTerminal);
    Session& shared = session();
    std::lock_guard lock(shared.mutex);
    failure = shared.failure;
    return shared.usable;
}

int showTerminalMessageBox(const BoxContent& content) {
    std::string failure;
    if (!terminalBoxesAvailable(failure)) return 0;
    Session& shared = session();
    std::vector<OpenBox*>& boxes = shared.boxes;
    std::unique_lock lock(shared.mutex);
    if (!shared.usable) return 0;
    // A box that comes too late, once the process ends or the run has decided
    // elsewhere, is never drawn: it waits with its thread.
    const bool late = shared.decider && *shared.decider != std::this_thread::get_id();
    const BoxModeEntry entry = late ? BoxModeEntry::ending : enterBoxMode();
    if (entry == BoxModeEntry::unusable) return 0;
    if (entry == BoxModeEntry::ending) waitForever(lock);
    OpenBox box{&content, content.layout.preselected, std::nullopt};
    boxes.push_back(&box);
    // A box the terminal did not take whole was never seen: it is not shown,
    // and nobody answers a question they could not read.
    if (!drawTop(shared, Place::belowTheCursor)) {
        takeOff(boxes, &box);
        if (boxes.empty()) leaveOnceEmpty(shared, false);
        return 0;
    }
    if (content.shown) *content.shown = true;
    shared.changed.notify_all();
    shared.changed.wait(lock, [&] { return box.answer.has_value(); });
    // A key may have answered the box just before the run decided on another
    // thread and withdrew it: withdrawn, it is dead all the same.
    if (!takeOff(boxes, &box)) waitForever(lock);
    if (!shared.usable) return 0;
    if (inBoxMode()) writeToTerminal("\n");
    if (boxes.empty()) {
        leaveOnceEmpty(shared, false);
    } else if (inBoxMode()) {
        drawTop(shared, Place::belowTheCursor);
    }
    return *box.answer;
}

void withdrawTerminalMessageBoxes() {
    Session& shared = session();
    std::lock_guard lock(shared.mutex);
    shared.decider = std::this_thread::get_id();
    if (shared.boxes.empty()) return;
    // Their threads wait on, and get no answer.
    shared.boxes.clear();
    if (inBoxMode()) {
        writeToTerminal(terminalTakesSequences() ? backOver(shared.drawnRows) : "\r\n");
    }
    leaveOnceEmpty(shared, false);
}

}  // namespace platform
