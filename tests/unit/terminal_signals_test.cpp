// SPDX-License-Identifier: MIT
// The console and signals: the viewer runs as a shell would start it, as the
// foreground job of a session on a pty, under a session leader that
// reports its states and moves it between foreground and background.
#include "posix/terminal_console.hpp"
#include "posix/terminal_modes.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>

#include "pty.hpp"

namespace helpview {
namespace {

using testing::eventually;
using testing::held_writing;
using testing::process_state;
using testing::Pty;
using testing::waits_without_end;

// What the viewer does with its console; the exit status is its result.
using Viewer = std::function<int(TerminalConsole&)>;

int wait_for_a_key(TerminalConsole& console) {
    return console.poll_key() & 0xFF;
}

struct Job {
    pid_t leader = -1;
    pid_t viewer = -1;
    int events = -1;    // wait statuses of the viewer, as the leader sees them
    int commands = -1;  // to the leader: see start_job

    void command(char c) const { ASSERT_EQ(write(commands, &c, 1), 1); }

    int next_event() const {
        pollfd p{events, POLLIN, 0};
        int status = -1;
        if (poll(&p, 1, 20000) <= 0 || read(events, &status, sizeof status) != sizeof status) return -1;
        return status;
    }
    ~Job() {
        close(commands);
        // A failed test may leave the viewer running; the leader waits for it.
        if (leader > 0 && waitpid(leader, nullptr, WNOHANG) == 0) {
            if (viewer > 0) kill(viewer, SIGKILL);
            waitpid(leader, nullptr, 0);
        }
        close(events);
    }
};

// The leader's commands: 'b' and 'f' do what a shell's bg and fg do; 'a'
// only takes the terminal away from the viewer, as a shell does for a job
// started with &.
void start_job(const std::string& slave_path, Job& job, const Viewer& run = wait_for_a_key) {
    int ready[2];
    int events[2];
    int commands[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(events), 0);
    ASSERT_EQ(pipe(commands), 0);
    job.leader = fork();
    ASSERT_GE(job.leader, 0);
    if (job.leader == 0) {
        setsid();
        const int tty = open(slave_path.c_str(), O_RDWR);  // becomes the controlling terminal
        int go[2];
        if (tty < 0 || pipe(go) != 0) _exit(1);
        const pid_t viewer = fork();
        if (viewer == 0) {
            setpgid(0, 0);
            char c = 0;
            if (read(go[0], &c, 1) != 1) _exit(1);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            dup2(tty, 0);
            dup2(tty, 1);
            int result = 0;
            {
                TerminalConsole console;
                const pid_t self = getpid();
                if (write(ready[1], &self, sizeof self) != sizeof self) _exit(1);
                result = run(console);
            }
            _exit(result);
        }
        setpgid(viewer, viewer);
        tcsetpgrp(tty, viewer);
        signal(SIGTTOU, SIG_IGN);  // as a shell does, to hand the terminal on from the background
        if (write(go[1], "g", 1) != 1) _exit(1);
        bool stopped = false;
        for (;;) {
            pollfd p{commands[0], POLLIN, 0};
            char c = 0;
            if (poll(&p, 1, 5) > 0 && read(commands[0], &c, 1) == 1) {
                // fg continues only a job that is stopped.
                if (c == 'b') {
                    tcsetpgrp(tty, getpgrp());
                    kill(viewer, SIGCONT);
                } else if (c == 'f') {
                    tcsetpgrp(tty, viewer);
                    if (stopped) kill(viewer, SIGCONT);
                } else if (c == 'a') {
                    tcsetpgrp(tty, getpgrp());
                }
            }
            int status = 0;
            const pid_t r = waitpid(viewer, &status, WNOHANG | WUNTRACED | WCONTINUED);
            if (r == 0 || (r < 0 && errno == EINTR)) continue;
            if (r < 0 || write(events[1], &status, sizeof status) != sizeof status) _exit(1);
            stopped = WIFSTOPPED(status);
            if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
        }
    }
    close(ready[1]);
    close(events[1]);
    close(commands[0]);
    job.events = events[0];
    job.commands = commands[1];
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 20000), 0);
    ASSERT_EQ(read(ready[0], &job.viewer, sizeof job.viewer), ssize_t(sizeof job.viewer));
    close(ready[0]);
}

class ConsoleSignals : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
};

TEST_F(ConsoleSignals, EndingSignalsGiveTheModesBackAndKeepTheirStatus) {
    struct Case {
        const char* what;
        std::string typed;  // sent as keys, else `sent` by kill
        int sent;
        int expected;
    };
    const Case cases[] = {
        {"Ctrl+C", "\x03", 0, SIGINT},    {"Ctrl+\\", "\x1c", 0, SIGQUIT}, {"kill", "", SIGTERM, SIGTERM},
        {"hangup", "", SIGHUP, SIGHUP},   {"crash", "", SIGSEGV, SIGSEGV}, {"abort", "", SIGABRT, SIGABRT},
        {"user signal", "", SIGUSR1, SIGUSR1}, {"alarm", "", SIGALRM, SIGALRM}, {"CPU limit", "", SIGXCPU, SIGXCPU},
    };
    for (const auto& c : cases) {
        Pty pty;
        Job job;
        start_job(pty.slave_path, job);
        ASSERT_FALSE(pty.canonical()) << c.what;
        if (!c.typed.empty()) pty.type(c.typed);
        if (c.sent != 0) kill(job.viewer, c.sent);
        const int status = job.next_event();
        EXPECT_TRUE(WIFSIGNALED(status)) << c.what;
        EXPECT_EQ(WTERMSIG(status), c.expected) << c.what;
        EXPECT_TRUE(pty.as_found()) << c.what;
        // A fresh row for the shell's message; after Ctrl+C the shell starts one.
        EXPECT_EQ(pty.output(), c.expected == SIGINT ? "" : "\r\n") << c.what;
    }
}

// A terminal that reads nothing (a stalled connection) while a long text is
// written to it: each ending signal still ends the viewer within a second,
// with the modes given back, and Ctrl+Z's signal still stops it.
TEST_F(ConsoleSignals, SignalsActWhileTheTerminalReadsNothing) {
    const struct {
        const char* what;
        int sent;
    } cases[] = {{"kill", SIGTERM}, {"hangup", SIGHUP}, {"interrupt", SIGINT}, {"quit", SIGQUIT}, {"suspend", SIGTSTP}};
    // Whether a write would wait depends on how the terminal's buffer was
    // left: twice each, so that a handler that waits is caught.
    for (int round = 1; round <= 2; ++round)
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
        Pty pty;
        Job job;
        start_job(pty.slave_path, job, [](TerminalConsole& console) {
            console.clear_screen();
            for (int i = 0; i < 100000; ++i) console.write_line(Text(79, 'x'));
            return 0;
        });
        // Until the terminal's buffer is full and the viewer waits in a write.
        ASSERT_TRUE(eventually([&] { return held_writing(job.viewer); }));
        const auto sent_at = testing::Clock::now();
        kill(job.viewer, c.sent);
        const int status = job.next_event();
        // A handler held by the full terminal never ends; the rest is a busy machine's.
        EXPECT_LT(testing::Clock::now() - sent_at, std::chrono::seconds(5));
        if (c.sent == SIGTSTP) {
            EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sent) << status;
        }
        EXPECT_TRUE(pty.as_found());
    }
}

volatile int depth_limit = 1 << 30;

int deeper(int n) {
    volatile char frame[512];
    frame[0] = static_cast<char>(n);
    return n < depth_limit ? deeper(n + 1) + frame[0] : 0;
}

// A stack overflow leaves no stack for a handler: it runs on one of its own.
TEST_F(ConsoleSignals, AStackOverflowStillGivesTheModesBack) {
    Pty pty;
    Job job;
    start_job(pty.slave_path, job, [](TerminalConsole&) { return deeper(0); });
    const int status = job.next_event();
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_TRUE(pty.as_found());
    EXPECT_EQ(pty.output(), "\r\n");
}

int draw_then_wait(TerminalConsole& console) {
    console.clear_screen();
    console.write_text("screen");
    console.place_cursor(24, 1);
    return wait_for_a_key(console);
}

constexpr std::string_view repainted = "\x1b[0m\x1b[H\x1b[2J\x1b[1;1Hscreen\x1b[24;1H";

TEST_F(ConsoleSignals, SuspendGivesTheModesBackAndResumeTakesThemAgain) {
    Pty pty;
    Job job;
    start_job(pty.slave_path, job, draw_then_wait);
    ASSERT_TRUE(eventually([&] { return pty.output().ends_with("\x1b[24;1H"); }));

    pty.type("\x1a");  // Ctrl+Z
    int status = job.next_event();
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_TRUE(pty.as_found());

    kill(job.viewer, SIGCONT);
    EXPECT_TRUE(WIFCONTINUED(job.next_event()));
    EXPECT_TRUE(eventually([&] { return !pty.canonical(); }));
    EXPECT_EQ(pty.output(), repainted);  // over whatever the shell wrote

    pty.type("q");  // and keys work again
    status = job.next_event();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    EXPECT_TRUE(pty.as_found());
}

// Stopped by a signal it cannot see coming, the viewer finds the shell's
// modes when it is continued: the continue handler takes its own back.
TEST_F(ConsoleSignals, ContinuedAfterAStopItCouldNotSee) {
    Pty pty;
    Job job;
    start_job(pty.slave_path, job, draw_then_wait);
    ASSERT_TRUE(eventually([&] { return pty.output().ends_with("\x1b[24;1H"); }));

    kill(job.viewer, SIGSTOP);
    ASSERT_TRUE(WIFSTOPPED(job.next_event()));
    tcsetattr(pty.slave, TCSANOW, &pty.original);  // as a shell restores its own
    kill(job.viewer, SIGCONT);
    EXPECT_TRUE(WIFCONTINUED(job.next_event()));
    EXPECT_TRUE(eventually([&] { return !pty.canonical(); }));
    EXPECT_EQ(pty.output(), repainted);

    pty.type("q");
    const int status = job.next_event();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    EXPECT_TRUE(pty.as_found());
}

// Put in the background, the viewer must leave the modes to the shell even
// as it ends: setting them from there would stop it instead.
TEST_F(ConsoleSignals, EndedInTheBackgroundLeavesTheShellsModes) {
    Pty pty;
    Job job;
    start_job(pty.slave_path, job);
    job.command('a');
    // The master side may ask for the foreground of a terminal it does not control.
    ASSERT_TRUE(eventually([&] {
        pid_t foreground = -1;
        return ioctl(pty.master, TIOCGPGRP, &foreground) == 0 && foreground == job.leader;
    }));
    termios shells = pty.original;
    shells.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(pty.slave, TCSANOW, &shells);

    kill(job.viewer, SIGTERM);
    const int status = job.next_event();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(pty.modes().c_lflag, shells.c_lflag);
    EXPECT_EQ(pty.output(), "");  // nor the screen
}

// bg then fg: continued in the background, the viewer must not keep running
// with the shell's modes, since fg continues no job that is running.
TEST_F(ConsoleSignals, ResumedInTheBackgroundTakesItsModesAtFg) {
    Pty pty;
    Job job;
    start_job(pty.slave_path, job);

    pty.type("\x1a");  // Ctrl+Z
    ASSERT_TRUE(WIFSTOPPED(job.next_event()));
    job.command('b');
    // Setting its modes from the background stops it, as for any full-screen program.
    // It may stop again before the leader has seen it continue; the stop by
    // SIGTTOU then stands for both.
    int status = job.next_event();
    if (status != -1 && WIFCONTINUED(status)) status = job.next_event();
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTTOU);
    EXPECT_TRUE(pty.as_found());

    job.command('f');
    EXPECT_TRUE(eventually([&] { return !pty.canonical(); }));
    pty.type("q");
    int last = job.next_event();
    while (last != -1 && WIFCONTINUED(last)) last = job.next_event();
    ASSERT_TRUE(WIFEXITED(last));
    EXPECT_EQ(WEXITSTATUS(last), 'q');
    EXPECT_TRUE(pty.as_found());
}

// Started under nohup, the viewer must not be ended by the hangup it was
// told to ignore.
TEST_F(ConsoleSignals, AHangupIgnoredAtTheStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction found {};
    sigaction(SIGHUP, &ignore, &found);  // inherited by the job, as from nohup
    Pty pty;
    Job job;
    start_job(pty.slave_path, job);
    sigaction(SIGHUP, &found, nullptr);
    kill(job.viewer, SIGHUP);
    // Woken by a hangup it took, it would run and end; it waits on instead.
    eventually([&] { return waits_without_end(job.viewer) || process_state(job.viewer) == 'Z'; });
    pty.type("q");
    const int status = job.next_event();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    EXPECT_TRUE(pty.as_found());
}

// A terminal set to strip the eighth bit would turn every UTF-8 byte into
// ASCII: the key mode takes all eight, and the setting comes back after.
TEST_F(ConsoleSignals, EightBitKeysOnATerminalThatStripsThem) {
    Pty pty;
    termios stripping = pty.original;
    stripping.c_iflag |= ISTRIP;
    tcsetattr(pty.slave, TCSANOW, &stripping);
    pty.original = stripping;
    Job job;
    start_job(pty.slave_path, job);
    pty.type("\xe9");
    const int status = job.next_event();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0xE9);
    EXPECT_TRUE(pty.as_found());
}

int no_pipe(int*, int) {
    errno = EMFILE;
    return -1;
}

int no_signal_stack(const stack_t*, stack_t*) {
    errno = ENOMEM;
    return -1;
}

// What cannot be set up is said on standard error before anything reaches
// the screen, and the viewer goes on with its modes, given back as usual.
TEST_F(ConsoleSignals, AFailedSetUpIsSaidAndTheViewerGoesOn) {
    const struct {
        ModeCalls calls;
        std::string said;
    } cases[] = {
        {{no_pipe, ::sigaltstack},
         "helpview: no pipe to wake the console (Too many open files): the screen is not drawn again "
         "after the window is resized or after fg\n"},
        {{::pipe2, no_signal_stack},
         "helpview: no stack for the crash handlers (Cannot allocate memory): after a stack overflow the "
         "terminal is left in the viewer's modes\n"},
    };
    for (const auto& c : cases) {
        Pty pty;
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        const int standard_error = dup(STDERR_FILENO);
        dup2(said[1], STDERR_FILENO);
        take_terminal(pty.slave, pty.slave, c.calls);
        dup2(standard_error, STDERR_FILENO);
        close(standard_error);
        close(said[1]);
        EXPECT_EQ(testing::drain(said[0]), c.said);
        close(said[0]);
        EXPECT_FALSE(pty.canonical());
        EXPECT_EQ(pty.output(), "");
        give_terminal_back();
        EXPECT_TRUE(pty.as_found());
    }
}

int never_taken(int) { return 4096; }

std::atomic<int> queue_asked{0};
int taken_after_three_looks(int) { return ++queue_asked <= 3 ? 100 : 0; }

// Leaving waits while the terminal takes what was written, but a terminal
// that takes nothing holds it only a moment; either way the modes come back
// and a key typed ahead is still there for the shell.
TEST_F(ConsoleSignals, GivingBackWaitsOnlyForATerminalThatTakesItsOutput) {
    const struct {
        const char* what;
        int (*queued)(int);
        int looks;  // -1: as many as a second allows
    } cases[] = {{"draining", taken_after_three_looks, 4}, {"stalled", never_taken, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        queue_asked = 0;
        Pty pty;
        take_terminal(pty.slave, pty.slave, {::pipe2, ::sigaltstack, c.queued});
        pty.type("k");
        const auto start = testing::Clock::now();
        give_terminal_back();
        const auto took = testing::Clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(3));
        if (c.looks > 0) {
            EXPECT_EQ(queue_asked, c.looks);
        }
        EXPECT_TRUE(pty.as_found());
        pollfd typed{pty.slave, POLLIN, 0};
        char key = 0;
        ASSERT_EQ(poll(&typed, 1, 5000), 1);
        EXPECT_EQ(read(pty.slave, &key, 1), 1);
        EXPECT_EQ(key, 'k');
    }
}

}  // namespace
}  // namespace helpview
