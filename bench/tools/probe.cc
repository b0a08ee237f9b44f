// SPDX-License-Identifier: MIT
// Starts one program and times it: until its first top-level window is mapped
// (--x11), or until sway maps its first window (--sway), or until a compositor tells on a FIFO
// the moment it mapped a window (--mapped), or its prompt is complete on a pseudo-terminal
// (--pty; --no-prompt runs it there without waiting for one), until the program it starts runs
// (--mark), and from the answer (--answer) to that.
// Prints key=value lines; every wait is bounded by --limit.
//
//   probe [options] -- PROGRAM ARGS... [--then PROGRAM ARGS...]
//
// --then starts a follow-up program once the first has ended (with status 0
// unless --then-always), as a shell script would run "a && b" or "a; b".
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "clock.h"
#include "mark_fifo.h"
#include "pseudo_terminal.h"
#include "sway_watch.h"
#include "x_watch.h"

namespace {

using bench::msBetween;
using bench::nowNs;

struct Options {
    bool x11 = false;
    bool sway = false;
    bool pty = false;
    bool answer = false;
    bool thenAlways = false;
    bool noPrompt = false;
    int quietMs = 300;
    int settleMs = 300;
    int limitMs = 15000;
    std::string markFifo;
    std::string mappedFifo;
    std::vector<std::string> program;
    std::vector<std::string> followUp;
};

[[noreturn]] void usage(const char* problem) {
    std::fprintf(
        stderr,
        "probe: %s\n"
        "usage: probe [--x11] [--sway] [--mapped=FIFO] [--pty] [--no-prompt] [--answer] "
        "[--mark=FIFO] [--quiet=MS] [--settle=MS] [--limit=MS] [--then-always] -- PROGRAM ARGS... "
        "[--then PROGRAM ARGS...]\n",
        problem);
    std::exit(2);
}

int milliseconds(const char* text) {
    char* end;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 600000) usage("bad milliseconds");
    return static_cast<int>(value);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t length = std::strlen(name);
            return arg.compare(0, length, name) == 0 ? argv[i] + length : nullptr;
        };
        if (arg == "--x11")
            options.x11 = true;
        else if (arg == "--sway")
            options.sway = true;
        else if (arg == "--pty")
            options.pty = true;
        else if (arg == "--answer")
            options.answer = true;
        else if (arg == "--then-always")
            options.thenAlways = true;
        else if (arg == "--no-prompt")
            options.noPrompt = true;
        else if (const char* v = value("--mark="))
            options.markFifo = v;
        else if (const char* v = value("--mapped="))
            options.mappedFifo = v;
        else if (const char* v = value("--quiet="))
            options.quietMs = milliseconds(v);
        else if (const char* v = value("--settle="))
            options.settleMs = milliseconds(v);
        else if (const char* v = value("--limit="))
            options.limitMs = milliseconds(v);
        else
            usage(("unknown option " + arg).c_str());
    }
    std::vector<std::string>* target = &options.program;
    for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "--then") == 0)
            target = &options.followUp;
        else
            target->push_back(argv[i]);
    }
    if (options.program.empty()) usage("no program");
    const bool mapped = !options.mappedFifo.empty();
    if (options.x11 + options.sway + mapped + options.pty > 1)
        usage("--x11, --sway, --mapped and --pty exclude each other");
    if (options.answer && (options.sway || mapped))
        usage("--answer does not go with --sway or --mapped");
    if (options.answer && !(options.x11 || options.pty)) usage("--answer needs --x11 or --pty");
    if (options.answer && options.noPrompt) usage("--answer needs a prompt");
    return options;
}

// Everything the probe listens to, served by one poll loop.
class Watch {
public:
    explicit Watch(const Options& options) : options_(options) {
        if (options.x11) x_ = std::make_unique<bench::XWatch>();
        if (options.sway) sway_ = std::make_unique<bench::SwayWatch>();
        if (options.pty) terminal_ = std::make_unique<bench::PseudoTerminal>();
        if (!options.markFifo.empty()) mark_ = std::make_unique<bench::MarkFifo>(options.markFifo);
        if (!options.mappedFifo.empty())
            mapped_ = std::make_unique<bench::MarkFifo>(options.mappedFifo);
    }

    void start() {
        startNs_ = nowNs();
        child_ = std::make_unique<bench::ChildProcess>(
            options_.program, terminal_ ? terminal_->slavePath() : std::string());
    }

    // Serves events until done() holds or ms have passed; true when it held.
    // done() is asked again after each event and at the moment recheckNs()
    // gives (0: no such moment).
    template <typename Done, typename Recheck>
    bool pumpUntil(int ms, Done done, Recheck recheckNs) {
        const int64_t deadline = nowNs() + int64_t{ms} * 1000000;
        while (!done()) {
            const int64_t now = nowNs();
            if (now >= deadline) return false;
            const int64_t recheck = recheckNs();
            const int64_t wake = recheck > now && recheck < deadline ? recheck : deadline;
            serve(static_cast<int>((wake - now + 999999) / 1000000));
        }
        return true;
    }
    template <typename Done>
    bool pumpUntil(int ms, Done done) {
        return pumpUntil(ms, done, [] { return int64_t{0}; });
    }
    void pumpFor(int ms) {
        pumpUntil(ms, [] { return false; });
    }
    // The prompt on the terminal is complete when its output has been quiet
    // for --quiet.
    bool pumpUntilPromptComplete() {
        const int64_t quietNs = int64_t{options_.quietMs} * 1000000;
        auto completeAt = [&] {
            const int64_t last = terminal_->lastOutputNs();
            return last ? last + quietNs : 0;
        };
        return pumpUntil(
            options_.limitMs, [&] { return completeAt() && nowNs() >= completeAt(); }, completeAt);
    }

    bench::XWatch* x() { return x_.get(); }
    bench::SwayWatch* sway() { return sway_.get(); }
    bench::PseudoTerminal* terminal() { return terminal_.get(); }
    bench::MarkFifo* mark() { return mark_.get(); }
    bench::MarkFifo* mapped() { return mapped_.get(); }
    bench::ChildProcess& child() { return *child_; }
    int64_t startNs() const { return startNs_; }

    void endAll() {
        child_->end(2000);
        if (followUp_) followUp_->end(2000);
    }

private:
    void serve(int timeoutMs) {
        if (x_) x_->handleEvents();  // Xlib may hold events already read
        std::vector<pollfd> fds;
        if (x_) fds.push_back({x_->fd(), POLLIN, 0});
        if (sway_) fds.push_back({sway_->fd(), POLLIN, 0});
        if (terminal_) fds.push_back({terminal_->fd(), POLLIN, 0});
        if (mark_) fds.push_back({mark_->fd(), POLLIN, 0});
        if (mapped_) fds.push_back({mapped_->fd(), POLLIN, 0});
        if (!child_->reaped()) fds.push_back({child_->exitFd(), POLLIN, 0});
        if (followUp_ && !followUp_->reaped()) fds.push_back({followUp_->exitFd(), POLLIN, 0});
        if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
        if (x_) x_->handleEvents();
        if (sway_) sway_->handleEvents();
        if (terminal_) terminal_->handleOutput();
        if (mark_) mark_->handleInput();
        if (mapped_) mapped_->handleInput();
        for (const pollfd& p : fds) {
            if (!(p.revents & POLLIN)) continue;
            if (p.fd == child_->exitFd())
                childEnded();
            else if (followUp_ && p.fd == followUp_->exitFd())
                followUp_->reap();
        }
    }

    void childEnded() {
        child_->reap();
        const bool succeeded = WIFEXITED(child_->status()) && WEXITSTATUS(child_->status()) == 0;
        if (!options_.followUp.empty() && !followUp_ && (succeeded || options_.thenAlways))
            followUp_ = std::make_unique<bench::ChildProcess>(options_.followUp, std::string());
    }

    const Options& options_;
    std::unique_ptr<bench::XWatch> x_;
    std::unique_ptr<bench::SwayWatch> sway_;
    std::unique_ptr<bench::PseudoTerminal> terminal_;
    std::unique_ptr<bench::MarkFifo> mark_;
    std::unique_ptr<bench::MarkFifo> mapped_;
    std::unique_ptr<bench::ChildProcess> child_;
    std::unique_ptr<bench::ChildProcess> followUp_;
    int64_t startNs_ = 0;
};

void printMs(const char* key, int64_t fromNs, int64_t toNs) {
    std::printf("%s=%.3f\n", key, msBetween(fromNs, toNs));
}

int run(const Options& options) {
    Watch watch(options);
    watch.start();

    const bool prompt =
        (options.x11 || options.sway || watch.mapped() || options.pty) && !options.noPrompt;
    if (prompt && options.x11) {
        if (!watch.pumpUntil(options.limitMs, [&] { return watch.x()->mapped(); }))
            throw std::runtime_error("no top-level window was mapped");
        printMs("spawn_to_map_ms", watch.startNs(), watch.x()->firstMapNs());
    } else if (prompt && options.sway) {
        if (!watch.pumpUntil(options.limitMs, [&] { return watch.sway()->mapped(); }))
            throw std::runtime_error("sway mapped no window");
        printMs("spawn_to_map_ms", watch.startNs(), watch.sway()->firstMapNs());
    } else if (prompt && watch.mapped()) {
        if (!watch.pumpUntil(options.limitMs, [&] { return watch.mapped()->marked(); }))
            throw std::runtime_error("the compositor told of no mapped window");
        printMs("spawn_to_map_ms", watch.startNs(), watch.mapped()->markNs());
    } else if (prompt) {
        if (!watch.pumpUntilPromptComplete()) throw std::runtime_error("no prompt on the terminal");
        printMs("spawn_to_output_ms", watch.startNs(), watch.terminal()->lastOutputNs());
    }

    int64_t answerNs = 0;
    if (options.answer) {
        if (options.x11) watch.x()->focusMapped();
        watch.pumpFor(options.settleMs);
        answerNs = options.x11 ? watch.x()->pressReturn() : watch.terminal()->type("\r");
    } else if (prompt) {
        watch.pumpFor(options.settleMs);  // the prompt stays up a while, as a user reads it
    }

    if (watch.mark()) {
        if (!watch.pumpUntil(options.limitMs, [&] { return watch.mark()->marked(); }))
            throw std::runtime_error("the started program never ran");
        printMs("spawn_to_mark_ms", watch.startNs(), watch.mark()->markNs());
        if (answerNs) printMs("answer_to_mark_ms", answerNs, watch.mark()->markNs());
    }

    watch.endAll();
    const rusage& usage = watch.child().usage();
    std::printf("maxrss_kib=%ld\n", usage.ru_maxrss);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    std::printf("cpu_ms=%.3f\n", ms(usage.ru_utime) + ms(usage.ru_stime));
    if (std::getenv("PROBE_SHOW_OUTPUT") && watch.terminal())
        std::fprintf(stderr, "%s", watch.terminal()->output().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    const Options options = parseOptions(argc, argv);
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::printf("error=%s\n", e.what());
        return 1;
    }
}
