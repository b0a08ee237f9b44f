// SPDX-License-Identifier: MIT
#include "platform/posix/terminal/terminal_mode.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <iterator>
#include <string>

#include "platform/posix/descriptor_write.h"

namespace platform {

namespace {

// outside: the terminal has the mode it was found in; changing: one thread
// moves it, with the signals below blocked; ended: the process is ending.
enum class State { outside, changing, boxMode, ended };

std::atomic<State> state{State::outside};
std::atomic<bool> resized{false};
std::atomic<bool> continued{false};
static_assert(std::atomic<State>::is_always_lock_free);

// Set once by adoptControllingTerminal, before the signal handlers are
// installed.
int terminal = -1;
int wakePipe[2] = {-1, -1};  // the key reader's: read end, write end
bool takesSequences = false;
termios foundMode;  // written only while `changing` is held
termios boxMode;    // likewise

// Those that end a process by default, SIGABRT (abort()) and the faults
// among them. SIGPIPE is ignored from the start (main/posix.cc).
constexpr int endingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGABRT, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGXFSZ, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Those that stop it: each gives the terminal back first. The terminal's own
// two are taken only in the box mode: outside it they stop the process as
// they stop any, with nothing to give back (a mode change tried from the
// background, which is stopped and tried again until the process is in the
// foreground).
constexpr int stoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int terminalStops[] = {SIGTTIN, SIGTTOU};
bool terminalStopsIgnored[2] = {false, false};  // at the start

// What each ending signal did before its handler was installed: the default,
// or a sanitizer's handler, which then still reports the fault.
struct sigaction foundActions[NSIG];

template <typename Visit>
void forEachEndingSignal(Visit visit) {
    for (const int signalNumber : endingSignals) visit(signalNumber);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        visit(signalNumber);
    }
}

// The signals whose handlers make transitions, and SIGTTOU, which a restore
// from the background would otherwise raise to stop the process for ever.
sigset_t transitionSignals() {
    sigset_t set;
    sigemptyset(&set);
    forEachEndingSignal([&](int signalNumber) { sigaddset(&set, signalNumber); });
    for (const int signalNumber : stoppingSignals) sigaddset(&set, signalNumber);
    return set;
}

// Blocks the transition signals in this thread for its lifetime: no handler
// can then wait for a transition that its own thread has left half done.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t held = transitionSignals();
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Takes the state from one of `from` to `changing`, once no other thread is
// changing it; gives the state it found, or `changing` when that was none
// of `from`.
State beginTransition(std::initializer_list<State> from) {
    for (;;) {
        State current = state.load();
        if (current == State::changing) {
            constexpr timespec aMoment{0, 1'000'000};
            nanosleep(&aMoment, nullptr);
            continue;
        }
        bool wanted = false;
        for (const State s : from) wanted = wanted || s == current;
        if (!wanted) return State::changing;
        if (state.compare_exchange_weak(current, State::changing)) return current;
    }
}

void takeTerminalStops(bool taken);

// False when the terminal refuses the mode. Keys typed before the box was
// drawn must not answer it. Nothing here waits for output, which a Ctrl-S
// could hold up with the signals held.
bool setBoxMode() {
    if (tcsetattr(terminal, TCSANOW, &boxMode) != 0) return false;
    tcflush(terminal, TCIFLUSH);
    if (takesSequences) writeToTerminal("\x1b[?25l");
    return true;
}

// The found mode goes back, unless somebody else has already given the
// terminal a mode with echo or lines (another Asklet on the same terminal
// that found it before this one did). A mode that cannot be read is still
// the box's own.
void giveModeBack(bool freshLine) {
    takeTerminalStops(false);
    termios current;
    if (tcgetattr(terminal, &current) != 0 || (current.c_lflag & (ICANON | ECHO)) == 0) {
        tcsetattr(terminal, TCSANOW, &foundMode);
    }
    if (takesSequences) writeToTerminal("\x1b[0m\x1b[?25h");
    if (freshLine) writeToTerminal("\r\n");
}

void wake() {
    const int saved = errno;
    [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], "", 1);
    errno = saved;
}

// Takes the signal's own action: the end or the stop of the process.
void raiseByDefault(int signalNumber) {
    signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
}

// The terminal as found, then the action that the signal had before: a
// fault that the kernel raised happens again as the handler returns.
void endBySignal(int signalNumber, siginfo_t* info, void*) {
    restoreTerminal();
    sigaction(signalNumber, &foundActions[signalNumber], nullptr);
    const bool fault = signalNumber == SIGSEGV || signalNumber == SIGBUS ||
                       signalNumber == SIGFPE || signalNumber == SIGILL;
    if (fault && info->si_code > 0) return;
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
}

using Handler = void (*)(int, siginfo_t*, void*);

void install(int signalNumber, Handler handler) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_mask = transitionSignals();
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(signalNumber, &action, nullptr);
}

// Ctrl-Z, or a read or a mode change from the background in the box mode:
// the terminal as found, the cursor shown, then the stop; the key reader
// puts the box back once the process is continued in the foreground.
void stopBySignal(int signalNumber, siginfo_t*, void*) {
    const int saved = errno;
    leaveBoxMode(true);
    raiseByDefault(signalNumber);
    if (signalNumber == SIGTSTP) install(signalNumber, stopBySignal);
    wake();
    errno = saved;
}

// The terminal's stops, taken while the box mode lasts.
void takeTerminalStops(bool taken) {
    for (size_t i = 0; i < std::size(terminalStops); ++i) {
        if (terminalStopsIgnored[i]) continue;
        if (taken) {
            install(terminalStops[i], stopBySignal);
        } else {
            signal(terminalStops[i], SIG_DFL);
        }
    }
}

void noteResize(int, siginfo_t*, void*) {
    resized = true;
    wake();
}

void noteContinue(int, siginfo_t*, void*) {
    continued = true;
    wake();
}

// A signal that was ignored at the start stays so.
void installUnlessIgnored(int signalNumber, Handler handler) {
    struct sigaction current;
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        install(signalNumber, handler);
    }
}

void installEnding(int signalNumber) {
    struct sigaction& found = foundActions[signalNumber];
    if (sigaction(signalNumber, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) {
        install(signalNumber, endBySignal);
    }
}

// Neither TERM=dumb nor a missing TERM gets cursor or colour sequences.
bool terminalNameTakesSequences() {
    const char* name = getenv("TERM");
    return name && *name && std::string_view(name) != "dumb";
}

}  // namespace

bool writeToTerminal(std::string_view bytes) {
    return writeBytes(terminal, bytes);
}

bool adoptControllingTerminal(std::string& failure) {
    const int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode;
    if (descriptor < 0 || tcgetattr(descriptor, &mode) != 0 ||
        pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        failure = std::string("/dev/tty: ") + strerror(errno);
        if (descriptor >= 0) close(descriptor);
        return false;
    }
    terminal = descriptor;
    takesSequences = terminalNameTakesSequences();
    forEachEndingSignal(installEnding);
    installUnlessIgnored(SIGTSTP, stopBySignal);
    for (size_t i = 0; i < std::size(terminalStops); ++i) {
        struct sigaction found;
        terminalStopsIgnored[i] =
            sigaction(terminalStops[i], nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
    }
    installUnlessIgnored(SIGWINCH, noteResize);
    installUnlessIgnored(SIGCONT, noteContinue);
    return true;
}

int terminalDescriptor() {
    return terminal;
}

int keyReaderWakeDescriptor() {
    return wakePipe[0];
}

void wakeKeyReader() {
    wake();
}

bool terminalTakesSequences() {
    return takesSequences;
}

BoxModeEntry enterBoxMode() {
    for (;;) {
        const State current = state.load();
        if (current == State::boxMode) return BoxModeEntry::entered;
        if (current == State::ended) return BoxModeEntry::ending;
        // Setting the mode it has stops a process in the background (SIGTTOU)
        // before anything is changed; fails when the terminal is gone.
        termios found;
        if (tcgetattr(terminal, &found) != 0 || tcsetattr(terminal, TCSANOW, &found) != 0) {
            return BoxModeEntry::unusable;
        }
        const SignalsHeld held;
        if (beginTransition({State::outside}) != State::outside) continue;
        if (tcgetattr(terminal, &foundMode) != 0) {
            state = State::outside;
            return BoxModeEntry::unusable;
        }
        boxMode = foundMode;
        boxMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        boxMode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
        boxMode.c_cc[VMIN] = 1;
        boxMode.c_cc[VTIME] = 0;
        if (!setBoxMode()) {
            state = State::outside;
            return BoxModeEntry::unusable;
        }
        takeTerminalStops(true);
        state = State::boxMode;
        return BoxModeEntry::entered;
    }
}

bool renewBoxMode() {
    const SignalsHeld held;
    if (beginTransition({State::boxMode}) != State::boxMode) return false;
    setBoxMode();
    state = State::boxMode;
    return true;
}

bool takeContinue() {
    return continued.exchange(false);
}

void leaveBoxMode(bool freshLine) {
    const SignalsHeld held;
    if (beginTransition({State::boxMode}) != State::boxMode) return;
    giveModeBack(freshLine);
    state = State::outside;
}

bool inBoxMode() {
    return state == State::boxMode;
}

bool takeResize() {
    return resized.exchange(false);
}

void restoreTerminal() {
    const SignalsHeld held;
    if (beginTransition({State::outside, State::boxMode}) == State::boxMode) giveModeBack(true);
    state = State::ended;
}

}  // namespace platform
