#include "platform/posix/terminal_box.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/localized.h"
#include "platform/posix/descriptor_write.h"
#include "platform/posix/terminal_box_text.h"

namespace platform {

namespace {

// How long an Esc waits for the rest of an escape sequence.
constexpr int escapeSequenceWaitMs = 50;

// Set once, before the signal handlers are installed.
int terminal = -1;
termios savedMode;
int wakeReader[2] = {-1, -1};

std::atomic<bool> modeChanged{false};
std::atomic<bool> boxOnScreen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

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
};

Session& session() {
    static Session* const instance = new Session;
    return *instance;
}

void writeAll(std::string_view bytes) {
    writeBytes(terminal, bytes);
}

void enterBoxMode() {
    if (modeChanged) return;
    termios mode = savedMode;
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    // Keys typed before the box was drawn must not answer it.
    tcsetattr(terminal, TCSAFLUSH, &mode);
    modeChanged = true;
    writeAll("\x1b[?25l");
}

void restoreAndRaise(int signalNumber) {
    restoreTerminal();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Ctrl-C and the like still end the program, with the terminal restored.
void installSignalHandlers() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current;
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = restoreAndRaise;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
}

// Gives the keys to the box on top. Bytes typed while no box is open are left
// to whoever reads the terminal next.
void readKeys() {
    Session& shared = session();
    std::vector<OpenBox*>& boxes = shared.boxes;
    KeyDecoder decoder;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.changed.wait(lock, [&] { return !boxes.empty(); });
        lock.unlock();
        pollfd sources[2] = {{terminal, POLLIN, 0}, {wakeReader[0], POLLIN, 0}};
        const int ready = poll(sources, 2, decoder.pending() ? escapeSequenceWaitMs : -1);
        if (ready > 0 && sources[1].revents != 0) {
            char drained[64];
            [[maybe_unused]] const ssize_t ignored = read(wakeReader[0], drained, sizeof drained);
        }
        lock.lock();
        if (boxes.empty()) continue;
        std::vector<TypedKey> keys;
        if (ready == 0) {
            keys = decoder.flush();
        } else if (ready > 0 && sources[0].revents != 0) {
            char bytes[256];
            const ssize_t count = read(terminal, bytes, sizeof bytes);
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
            writeAll(renderButtonLine(top.content->layout, top.focus));
            if (top.answer) shared.changed.notify_all();
        }
    }
}

void openTerminal() {
    auto fail = [](const char* what) {
        std::lock_guard lock(session().mutex);
        session().failure = std::string(what) + ": " + strerror(errno);
    };
    const int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return fail("/dev/tty");
    if (tcgetattr(descriptor, &savedMode) != 0 || pipe2(wakeReader, O_CLOEXEC) != 0) {
        fail("/dev/tty");
        close(descriptor);
        return;
    }
    terminal = descriptor;
    installSignalHandlers();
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
    OpenBox box{&content, content.layout.preselected, std::nullopt};
    boxes.push_back(&box);
    enterBoxMode();
    boxOnScreen = true;
    writeAll(renderBox(content, box.focus));
    shared.changed.notify_all();
    shared.changed.wait(lock, [&] { return box.answer.has_value(); });
    boxes.erase(std::find(boxes.begin(), boxes.end(), &box));
    if (!shared.usable) return 0;
    writeAll("\n");
    if (boxes.empty()) {
        boxOnScreen = false;
        restoreTerminal();
        // Lets the key reader stop reading the terminal.
        [[maybe_unused]] const ssize_t ignored = write(wakeReader[1], "", 1);
    } else {
        writeAll(renderBox(*boxes.back()->content, boxes.back()->focus));
    }
    return *box.answer;
}

void restoreTerminal() {
    if (!modeChanged.exchange(false)) return;
    tcsetattr(terminal, TCSANOW, &savedMode);
    constexpr std::string_view showCursor = "\x1b[?25h";
    constexpr std::string_view showCursorOnFreshLine = "\x1b[?25h\r\n";
    const std::string_view reset = boxOnScreen ? showCursorOnFreshLine : showCursor;
    [[maybe_unused]] const ssize_t ignored = write(terminal, reset.data(), reset.size());
}

}  // namespace platform
