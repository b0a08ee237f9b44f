#include "platform/posix/terminal_box.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/localized.h"
#include "platform/posix/terminal_box_text.h"
#include "platform/posix/terminal_mode.h"

namespace platform {

namespace {

// How long an Esc waits for the rest of an escape sequence.
constexpr int escapeSequenceWaitMs = 50;

// Set once, before the key reader starts.
int terminal = -1;
int wakeReader[2] = {-1, -1};
bool takesSequences = false;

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
    std::string failure;  // why the terminal could not be opened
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

void wakeKeyReader() {
    [[maybe_unused]] const ssize_t ignored = write(wakeReader[1], "", 1);
}

TerminalShape shapeNow() {
    TerminalShape shape;
    shape.sequences = takesSequences;
    winsize size{};
    if (ioctl(terminal, TIOCGWINSZ, &size) == 0) {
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

enum class Place { belowTheCursor, onAClearedScreen };

// Draws the top box whole: from a fresh line, or after a resize on a cleared
// screen, where nothing drawn before can be left over. A terminal without
// cursor sequences gets it below.
void drawTop(Session& shared, Place place) {
    const OpenBox& top = *shared.boxes.back();
    const TerminalShape shape = shapeNow();
    const Drawing box = renderBox(*top.content, top.focus, shape);
    std::string bytes = "\r\n";
    if (shape.sequences && place == Place::onAClearedScreen) bytes = "\x1b[H\x1b[2J";
    writeToTerminal(bytes + box.bytes);
    shared.drawnRows = box.rows;
    shared.drawnButtonRows = renderButtons(top.content->layout, top.focus, shape).rows;
}

// Draws the top box's buttons again over the drawn ones; without cursor
// sequences over the last row only when they take one, otherwise below.
void drawTopButtons(Session& shared) {
    const OpenBox& top = *shared.boxes.back();
    const TerminalShape shape = shapeNow();
    const Drawing buttons = renderButtons(top.content->layout, top.focus, shape);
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

// Gives the keys to the box on top while the terminal is in the box mode;
// puts the box back when the process is continued in the foreground, and
// draws it again when the terminal is resized. Bytes typed while no box is
// open, or in the background, are left to whoever reads the terminal next.
void readKeys() {
    Session& shared = session();
    std::vector<OpenBox*>& boxes = shared.boxes;
    KeyDecoder decoder;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.changed.wait(lock, [&] { return !boxes.empty(); });
        const bool reading = inBoxMode();
        lock.unlock();
        // Without the box mode the terminal is only watched for its end.
        pollfd sources[2] = {{wakeReader[0], POLLIN, 0},
                             {terminal, static_cast<short>(reading ? POLLIN : 0), 0}};
        const int ready = poll(sources, 2, decoder.pending() ? escapeSequenceWaitMs : -1);
        if (ready > 0 && sources[0].revents != 0) {
            char drained[64];
            [[maybe_unused]] const ssize_t ignored = read(wakeReader[0], drained, sizeof drained);
        }
        lock.lock();
        if (boxes.empty()) continue;
        const bool hungUp = ready > 0 && (sources[1].revents & (POLLHUP | POLLERR | POLLNVAL));
        if (!inBoxMode() && !hungUp) {
            // Continued after a stop: the box comes back in the foreground.
            if (tcgetpgrp(terminal) != getpgrp()) continue;
            const BoxModeEntry entry = enterBoxMode();
            if (entry == BoxModeEntry::ending) return;
            if (entry == BoxModeEntry::entered) {
                takeResize();
                drawTop(shared, Place::belowTheCursor);
            }
            continue;
        }
        if (takeResize()) drawTop(shared, Place::onAClearedScreen);
        std::vector<TypedKey> keys;
        if (ready == 0) {
            keys = decoder.flush();
        } else if (ready > 0 && sources[1].revents != 0) {
            char bytes[256];
            const ssize_t count = hungUp ? 0 : read(terminal, bytes, sizeof bytes);
            if (count <= 0 && !(count < 0 && (errno == EINTR || errno == EAGAIN))) {
                // The terminal is gone: no box can be answered on it.
                shared.usable = false;
                shared.failure = localized("the terminal was closed");
                for (OpenBox* box : boxes) box->answer = 0;
                shared.changed.notify_all();
                return;
            }
            if (count > 0) keys = decoder.feed({bytes, static_cast<size_t>(count)});
        }
        for (const TypedKey& key : keys) {
            OpenBox& top = *boxes.back();
            if (top.answer) break;
            top.answer = applyKey(top.content->layout, top.focus, key);
            if (inBoxMode()) drawTopButtons(shared);
            if (top.answer) shared.changed.notify_all();
        }
    }
}

// Neither TERM=dumb nor a missing TERM gets cursor or colour sequences.
bool terminalTakesSequences() {
    const char* name = getenv("TERM");
    return name && *name && std::string_view(name) != "dumb";
}

void openTerminal() {
    auto fail = [](const char* what) {
        std::lock_guard lock(session().mutex);
        session().failure = std::string(what) + ": " + strerror(errno);
    };
    const int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return fail("/dev/tty");
    termios mode;
    if (tcgetattr(descriptor, &mode) != 0 || pipe2(wakeReader, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail("/dev/tty");
        close(descriptor);
        return;
    }
    terminal = descriptor;
    takesSequences = terminalTakesSequences();
    adoptTerminal(terminal, wakeReader[1], takesSequences);
    try {
        std::thread(readKeys).detach();
    } catch (const std::system_error& error) {
        std::lock_guard lock(session().mutex);
        session().failure = error.what();
        return;
    }
    std::lock_guard lock(session().mutex);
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
    drawTop(shared, Place::belowTheCursor);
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
    if (inBoxMode()) writeToTerminal(takesSequences ? backOver(shared.drawnRows) : "\r\n");
    leaveOnceEmpty(shared, false);
}

}  // namespace platform
