// The console against a real pseudo-terminal: the modes it sets, the exact
// bytes it sends, the keys and lines it reads, and what signals do to it.
#include "posix/terminal_console.hpp"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace helpview {
namespace {

using Clock = std::chrono::steady_clock;

// Everything fd has to give, waiting up to quiet_ms for each next piece.
std::string drain(int fd, int quiet_ms = 30) {
    std::string out;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, quiet_ms) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

bool eventually(const std::function<bool()>& condition, int limit_ms = 3000) {
    const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

void set_size(int fd, unsigned short columns, unsigned short rows) {
    winsize ws{};
    ws.ws_col = columns;
    ws.ws_row = rows;
    ioctl(fd, TIOCSWINSZ, &ws);
}

struct Pty {
    int master = -1;
    int slave = -1;
    std::string slave_path;
    termios original{};

    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave_path = ptsname(master);
        slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
        set_size(master, 80, 25);
        tcgetattr(slave, &original);  // a new pty is cooked: canonical, echo, CR to LF, LF to CR LF
    }
    ~Pty() {
        close(slave);
        close(master);
    }

    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    bool canonical() const { return (modes().c_lflag & ICANON) != 0; }
    bool as_found() const {
        const termios t = modes();
        return t.c_iflag == original.c_iflag && t.c_oflag == original.c_oflag &&
               t.c_lflag == original.c_lflag && t.c_cc[VMIN] == original.c_cc[VMIN] &&
               t.c_cc[VTIME] == original.c_cc[VTIME];
    }
    void type(const std::string& keys) const { ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size())); }
    std::string output() const { return drain(master); }

    // Typed while the viewer was busy: queued at the terminal before it reads.
    void type_ahead(const std::string& keys) const {
        type(keys);
        eventually([&] {
            int queued = 0;
            return ioctl(slave, FIONREAD, &queued) == 0 && queued >= static_cast<int>(keys.size());
        });
    }

    // Types once the console has switched to line input, as a user would.
    std::thread type_at_prompt(std::string keys) const {
        return std::thread([this, keys] {
            eventually([this] { return canonical(); });
            type(keys);
        });
    }
};

class ConsoleOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        alarm(20);  // a key that never comes ends the run instead of hanging it
    }
    void TearDown() override {
        alarm(0);
        std::setlocale(LC_CTYPE, "C");
    }
    Pty pty;
};

TEST_F(ConsoleOnPty, TakesTheModesOverAndGivesThemBack) {
    {
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        const termios t = pty.modes();
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_NE(t.c_lflag & ISIG, 0u);
        EXPECT_EQ(t.c_iflag & ICRNL, 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
    EXPECT_TRUE(pty.as_found());
}

TEST_F(ConsoleOnPty, SendsExactlyTheseBytes) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string expected;
    };
    const std::string x80(80, 'x');
    const std::vector<Step> steps = {
        {"clear", [&] { console.clear_screen(); }, "\x1b[0m\x1b[H\x1b[2J"},
        {"placement", [&] { console.place_cursor(24, 1); }, "\x1b[24;1H"},
        {"below 1 is 1", [&] { console.place_cursor(0, -5); }, "\x1b[1;1H"},
        {"low 8 bits", [&] { console.place_cursor(300, 257); }, "\x1b[44;1H"},
        {"wrap after the last column",
         [&] {
             console.place_cursor(2, 79);
             console.write_text("abc");
         },
         "\x1b[2;79Hab\r\nc"},
        {"80 characters take two rows",
         [&] {
             console.place_cursor(5, 1);
             console.write_line(x80);
         },
         "\x1b[5;1H" + x80 + "\r\n\r\n"},
        {"placed past the edge: the terminal stops at the last column",
         [&] {
             console.place_cursor(6, 200);
             console.write_text("ab");
         },
         "\x1b[6;200Ha\r\nb"},
        {"no control gets through", [&] { console.write_text("\x1b]0;t\x07\x9b"); }, "\u2190]0;t\u2022\u00A2"},
        {"a name as typed", [&] { console.write_name("caf\xc3\xa9\x1b"); }, "caf\xc3\xa9\u2190"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(pty.output(), step.expected) << step.what;
    }
}

TEST_F(ConsoleOnPty, OtherLocalesGetPlaceholders) {
    setenv("LC_ALL", "C", 1);
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.write_text("\xb0\x1b|");
    console.write_name("caf\xc3\xa9");
    EXPECT_EQ(pty.output(), "??|caf??");
}

TEST_F(ConsoleOnPty, GeometryFollowsTheWindow) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    EXPECT_EQ(console.screen_geometry().columns, 80);
    EXPECT_EQ(console.screen_geometry().rows, 25);

    set_size(pty.master, 100, 40);
    EXPECT_EQ(console.screen_geometry().columns, 80);  // not until told
    raise(SIGWINCH);
    EXPECT_EQ(console.screen_geometry().columns, 100);
    EXPECT_EQ(console.screen_geometry().rows, 40);

    set_size(pty.master, 40, 50);
    console.clear_screen();  // taken afresh
    EXPECT_EQ(console.screen_geometry().rows, 50);
    pty.output();
    console.write_text(std::string(41, 'y'));
    EXPECT_EQ(pty.output(), std::string(40, 'y') + "\r\ny");
}

TEST_F(ConsoleOnPty, SpecialKeysAndSequencesSplitAcrossReads) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    pty.type_ahead("\x1b[AM\r\x1b[1;5D\x1bOM");
    for (const KeyCode k : {KeyCode{-72}, KeyCode{77}, KeyCode{13}, KeyCode{-0x73}, KeyCode{13}})
        EXPECT_EQ(console.poll_key(), k);

    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pty.type("B");
    });
    pty.type("\x1b[");
    EXPECT_EQ(console.poll_key(), -80);
    rest.join();

    pty.type("\x1b");
    const auto start = Clock::now();
    EXPECT_EQ(console.poll_key(), 27);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_EQ(pty.output(), "");  // nothing echoed
}

TEST_F(ConsoleOnPty, LinesUseTheTerminalsEditing) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    std::thread user = pty.type_at_prompt("12\x7f" "3\r");
    EXPECT_EQ(console.read_key_line(), "13");
    user.join();
    const std::string shown = pty.output();
    // The echo of Enter went straight down; a CR brings the cursor to column 1.
    EXPECT_EQ(shown.substr(0, 2), "12");
    EXPECT_EQ(shown.substr(shown.size() - 3), "3\n\r");
    EXPECT_FALSE(pty.canonical());  // keys unechoed again between prompts

    user = pty.type_at_prompt(std::string(200, 'a') + "\r");
    EXPECT_EQ(console.read_key_line(), std::string(127, 'a'));
    user.join();

    pty.output();
    user = pty.type_at_prompt("\x04");  // Ctrl+D on an empty line
    EXPECT_EQ(console.read_key_line(), "");
    user.join();
    EXPECT_EQ(pty.output(), "\r\n");
}

TEST_F(ConsoleOnPty, KeysTypedAheadKeepTheirOrder) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});

    // Typed while a screen was drawn: a key, then a whole line.
    pty.type_ahead("x7\r");
    EXPECT_EQ(console.poll_key(), 'x');
    EXPECT_EQ(console.read_key_line(), "7");
    EXPECT_EQ(pty.output(), "7\r\n");  // echoed when taken, as if typed then

    // The start of a line typed ahead, the rest at the prompt.
    pty.type_ahead("4");
    std::thread user = pty.type_at_prompt("2\r");
    EXPECT_EQ(console.read_key_line(), "42");
    user.join();
    EXPECT_EQ(pty.output().substr(0, 1), "4");

    // Two lines at once at a prompt: the second one waits for the next keys.
    user = pty.type_at_prompt("5\r6\r");
    EXPECT_EQ(console.read_key_line(), "5");
    user.join();
    EXPECT_EQ(console.poll_key(), '6');
    EXPECT_EQ(console.poll_key(), 13);
}

TEST(ConsoleOnStreams, PipedKeysAndRedirectedText) {
    Pty pty;
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string keys("2\r\nx\r\n\0H", 9);
    ASSERT_EQ(write(in[1], keys.data(), keys.size()), ssize_t(keys.size()));
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], pty.slave_path.c_str()});
        EXPECT_EQ(console.read_key_line(), "2");
        for (const KeyCode k : {KeyCode{'x'}, KeyCode{13}, KeyCode{-72}, KeyCode{27}, KeyCode{27}})
            EXPECT_EQ(console.poll_key(), k);
        EXPECT_EQ(console.read_key_line(), "");
        console.clear_screen();
        console.place_cursor(3, 4);
        console.write_text("\x1b[31m\x80");
        EXPECT_EQ(pty.output(), "\x1b[0m\x1b[H\x1b[2J\x1b[3;4H");  // control only to the terminal
    }
    close(out[1]);
    EXPECT_EQ(drain(out[0]), "2\r\n\r\n\x1b[31m\x80");  // echoes, then the text unchanged
    close(in[0]);
    close(out[0]);
    EXPECT_TRUE(pty.as_found());  // neither input nor text was the terminal
}

TEST(ConsoleOnStreams, NoTerminalAtAll) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], nullptr});
        EXPECT_EQ(console.screen_geometry().columns, 80);
        EXPECT_EQ(console.screen_geometry().rows, 25);
        console.clear_screen();
        console.place_cursor(24, 1);
        console.write_text("text");
        EXPECT_EQ(console.poll_key(), 27);
    }
    close(out[1]);
    EXPECT_EQ(drain(out[0]), "text");
    close(in[0]);
    close(out[0]);
}

//============================================================================
// Signals: the viewer runs as a shell would start it, as the foreground job
// of a session on the pty, under a session leader that reports its states.
//============================================================================

struct Job {
    pid_t leader = -1;
    pid_t viewer = -1;
    int events = -1;    // wait statuses of the viewer, as the leader sees them
    int commands = -1;  // 'b' and 'f': the leader puts the job in the background, or the foreground

    void command(char c) const { ASSERT_EQ(write(commands, &c, 1), 1); }

    int next_event() const {
        pollfd p{events, POLLIN, 0};
        int status = -1;
        if (poll(&p, 1, 5000) <= 0 || read(events, &status, sizeof status) != sizeof status) return -1;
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

void start_job(const std::string& slave_path, Job& job) {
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
            KeyCode key = 0;
            {
                TerminalConsole console;
                const pid_t self = getpid();
                if (write(ready[1], &self, sizeof self) != sizeof self) _exit(1);
                key = console.poll_key();
            }
            _exit(key & 0xFF);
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
                // What bg and fg do: fg continues only a job that is stopped.
                if (c == 'b') {
                    tcsetpgrp(tty, getpgrp());
                    kill(viewer, SIGCONT);
                } else if (c == 'f') {
                    tcsetpgrp(tty, viewer);
                    if (stopped) kill(viewer, SIGCONT);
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
    ASSERT_GT(poll(&p, 1, 5000), 0);
    ASSERT_EQ(read(ready[0], &job.viewer, sizeof job.viewer), ssize_t(sizeof job.viewer));
    close(ready[0]);
}

TEST(ConsoleSignals, EndingSignalsGiveTheModesBackAndKeepTheirStatus) {
    setenv("LC_ALL", "C.UTF-8", 1);
    struct Case {
        const char* what;
        std::string typed;  // sent as keys, else `sent` by kill
        int sent;
        int expected;
    };
    const Case cases[] = {
        {"Ctrl+C", "\x03", 0, SIGINT},    {"Ctrl+\\", "\x1c", 0, SIGQUIT}, {"kill", "", SIGTERM, SIGTERM},
        {"hangup", "", SIGHUP, SIGHUP},   {"crash", "", SIGSEGV, SIGSEGV}, {"abort", "", SIGABRT, SIGABRT},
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
    }
}

TEST(ConsoleSignals, SuspendGivesTheModesBackAndResumeTakesThemAgain) {
    setenv("LC_ALL", "C.UTF-8", 1);
    Pty pty;
    Job job;
    start_job(pty.slave_path, job);

    pty.type("\x1a");  // Ctrl+Z
    int status = job.next_event();
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_TRUE(pty.as_found());

    kill(job.viewer, SIGCONT);
    EXPECT_TRUE(WIFCONTINUED(job.next_event()));
    EXPECT_TRUE(eventually([&] { return !pty.canonical(); }));

    pty.type("q");  // and keys work again
    status = job.next_event();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    EXPECT_TRUE(pty.as_found());
}

// bg then fg: continued in the background, the viewer must not keep running
// with the shell's modes, since fg continues no job that is running.
TEST(ConsoleSignals, ResumedInTheBackgroundTakesItsModesAtFg) {
    setenv("LC_ALL", "C.UTF-8", 1);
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

}  // namespace
}  // namespace helpview
