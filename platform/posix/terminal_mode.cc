#include "platform/posix/terminal_mode.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

#include "platform/posix/descriptor_write.h"

namespace platform {

namespace {

// outside: the terminal has the mode it was found in; changing: one thread
// moves it, with the signals below blocked; ended: the process is ending.
enum class State { outside, changing, boxMode, ended };

std::atomic<State> state{State::outside};
std::atomic<bool> resized{false};
static_assert(std::atomic<State>::is_always_lock_free);

// Set once by adoptTerminal, before the signal handlers are installed.
int terminal = -1;
int wakeDescriptor = -1;
bool takesSequences = false;
termios foundMode;  // written only while `changing` is held

// Those that end a process by default, SIGABRT (abort()) among them; not the
// faults, whose handlers the sanitizers own.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGPIPE, SIGABRT, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// The signals whose handlers make transitions, and SIGTTOU, which a restore
// from the background would otherwise raise to stop the process for ever.
sigset_t transitionSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : endingSignals) sigaddset(&set, signalNumber);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGTTOU);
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

// The found mode goes back, unless somebody else has already given the
// terminal a mode with echo or lines (another Asklet on the same terminal
// that found it before this one did).
void giveModeBack(bool freshLine) {
    termios current;
    if (tcgetattr(terminal, &current) == 0 && (current.c_lflag & (ICANON | ECHO)) == 0) {
        tcsetattr(terminal, TCSANOW, &foundMode);
    }
    if (takesSequences) writeToTerminal("\x1b[0m\x1b[?25h");
    if (freshLine) writeToTerminal("\r\n");
}

void wake() {
    const int saved = errno;
    [[maybe_unused]] const ssize_t ignored = write(wakeDescriptor, "", 1);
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

void endBySignal(int signalNumber) {
    restoreTerminal();
    raiseByDefault(signalNumber);
}

void install(int signalNumber, void (*handler)(int));

// Ctrl-Z: the terminal as found, the cursor shown, then the stop; the key
// reader puts the box back once the process is continued in the foreground.
void stopBySignal(int) {
    const int saved = errno;
    leaveBoxMode(true);
    raiseByDefault(SIGTSTP);
    install(SIGTSTP, stopBySignal);
    wake();
    errno = saved;
}

void noteResize(int) {
    resized = true;
    wake();
}

void noteContinue(int) {
    wake();
}

void install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = transitionSignals();
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

// A signal that was ignored or handled at the start stays so.
void installUnlessTaken(int signalNumber, void (*handler)(int)) {
    struct sigaction current;
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        install(signalNumber, handler);
    }
}

}  // namespace

void writeToTerminal(std::string_view bytes) {
    writeBytes(terminal, bytes);
}

void adoptTerminal(int descriptor, int wakeWrite, bool sequences) {
    terminal = descriptor;
    wakeDescriptor = wakeWrite;
    takesSequences = sequences;
    for (const int signalNumber : endingSignals) installUnlessTaken(signalNumber, endBySignal);
    installUnlessTaken(SIGTSTP, stopBySignal);
    installUnlessTaken(SIGWINCH, noteResize);
    installUnlessTaken(SIGCONT, noteContinue);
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
        tcgetattr(terminal, &foundMode);
        termios mode = foundMode;
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        // Keys typed before the box was drawn must not answer it. Nothing here
        // waits for output, which a Ctrl-S could hold up with the signals held.
        tcsetattr(terminal, TCSANOW, &mode);
        tcflush(terminal, TCIFLUSH);
        if (takesSequences) writeToTerminal("\x1b[?25l");
        state = State::boxMode;
        return BoxModeEntry::entered;
    }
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
