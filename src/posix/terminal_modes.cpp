// SPDX-License-Identifier: MIT
#include "posix/terminal_modes.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "posix/ending_signals.hpp"
#include "posix/fd_io.hpp"

namespace helpview {

namespace {

// Everything a signal handler needs. Written before the handlers are
// installed; afterwards only the flags change.
struct TerminalState {
    int input_fd = -1;   // the keyboard's terminal, when input is one
    int output_fd = -1;  // the screen's, when it is another device
    int screen_fd = -1;  // the screen, when it is a terminal
    // The screen's device opened again, non-blocking, for the handlers: a
    // terminal that reads nothing must not hold a signal that ends the
    // program. Its own open file, so the flag touches no one else's.
    int signal_screen_fd = -1;
    termios input_found{};
    termios output_found{};
    termios input_keys{};
    termios output_running{};
    int wake_read = -1;
    int wake_write = -1;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t interrupt_stops_scan = 0;
    volatile sig_atomic_t scan_interrupted = 0;
    int (*output_queued)(int fd) = queued_output;
};

TerminalState the_terminal;

// Keys one at a time, unechoed; Enter gives CR; Ctrl+S and Ctrl+Q are keys;
// Ctrl+C, Ctrl+\ and Ctrl+Z still signal.
termios key_mode_from(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // Ctrl+C that stops a walk must not throw away the keys typed ahead.
    t.c_lflag |= ISIG | NOFLSH;
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// LF straight down, as on the PC: no LF to CR LF, no other processing.
termios raw_output_from(termios t) {
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return t;
}

bool same_device(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// Only the foreground may set a terminal's modes; a process that has been
// put in the background leaves them to the shell.
bool owns_terminal(int fd) {
    const pid_t foreground = tcgetpgrp(fd);
    return foreground == -1 || foreground == getpgrp();
}

// Async-signal-safe: tcsetattr, tcgetpgrp and getpgrp only. Never
// TCSAFLUSH: keys typed ahead stay.
void apply(bool running, bool only_in_foreground) {
    const TerminalState& t = the_terminal;
    if (t.input_fd >= 0 && (!only_in_foreground || owns_terminal(t.input_fd)))
        tcsetattr(t.input_fd, TCSANOW, running ? &t.input_keys : &t.input_found);
    if (t.output_fd >= 0 && (!only_in_foreground || owns_terminal(t.output_fd)))
        tcsetattr(t.output_fd, TCSANOW, running ? &t.output_running : &t.output_found);
}

// Written by a handler as it is: back to column 1, one row down.
constexpr std::string_view next_row = "\r\n";

// A fresh row for the shell's word on the signal, so it does not overwrite
// the viewer's; never waiting on a terminal that reads nothing. Async-signal-safe.
void start_next_row() {
    const TerminalState& t = the_terminal;
    if (t.signal_screen_fd < 0 || !owns_terminal(t.screen_fd)) return;
    std::string_view rest = next_row;
    while (!rest.empty()) {
        const ssize_t n = write(t.signal_screen_fd, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // full (EAGAIN), or gone
        }
    }
}

// The screen's device opened afresh and non-blocking, by name or through
// /proc (a container's terminal); -1 when neither works.
int open_for_signals(int screen_fd) {
    char names[2][256];
    int count = 0;
    if (ttyname_r(screen_fd, names[count], sizeof names[count]) == 0) ++count;
    std::string_view proc = "/proc/self/fd/";
    proc.copy(names[count], proc.size());
    const int digits = snprintf(names[count] + proc.size(), sizeof names[count] - proc.size(), "%d", screen_fd);
    if (digits > 0) ++count;
    int error = ENOTTY;
    for (int i = 0; i < count; ++i) {
        int fd;
        do {
            fd = open(names[i], O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // The name may have been taken by another terminal meanwhile.
        if (same_device(fd, screen_fd)) return fd;
        close(fd);
    }
    errno = error;
    return -1;
}

void wake_console() {
    const char c = 0;
    const ssize_t n = write(the_terminal.wake_write, &c, 1);  // full: already awake
    (void)n;
}

//============================================================================
// Signal handlers
//============================================================================

constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct SavedAction {
    int signal;
    struct sigaction action;
};

std::array<SavedAction, ending_signals.size() + crash_signals.size() + 4> saved_actions{};
std::size_t saved_count = 0;

void on_ending_signal(int sig) {
    // During a long walk Ctrl+C only stops the walk.
    if (sig == SIGINT && the_terminal.interrupt_stops_scan) {
        const int saved_errno = errno;
        the_terminal.scan_interrupted = 1;
        wake_console();
        errno = saved_errno;
        return;
    }
    // After Ctrl+C's signal the shells start a fresh row themselves.
    if (sig != SIGINT) start_next_row();
    apply(false, true);
    // A fault simply happens again once the handler returns.
    raise_with_default_action(sig);
}

// On resume the modes are set even from the background, which stops the
// viewer there (SIGTTOU) until fg brings it back with its own modes.
void take_modes_back() {
    apply(true, false);
    the_terminal.continued = 1;
    wake_console();
}

// Ctrl+Z: the shell gets the modes it gave, the default action stops the
// program here, and after SIGCONT the viewer's modes come back.
void on_stop_signal(int sig) {
    const int saved_errno = errno;
    apply(false, true);
    struct sigaction ours {};
    sigaction(sig, nullptr, &ours);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    raise_with_default_action(sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    sigaction(sig, &ours, nullptr);
    take_modes_back();
    errno = saved_errno;
}

// Stopped by a signal no handler sees (SIGSTOP, SIGTTIN): the shell may have
// set its own modes meanwhile.
void on_continue(int) {
    const int saved_errno = errno;
    take_modes_back();
    errno = saved_errno;
}

void on_resize(int) {
    const int saved_errno = errno;
    the_terminal.resized = 1;
    wake_console();
    errno = saved_errno;
}

// A stack of its own for the crash handlers, so that even a stack overflow
// gives the terminal back.
alignas(16) char crash_stack[64 * 1024];
stack_t saved_stack{};
bool on_crash_stack = false;  // saved_stack is then the one to give back

// A feature lost at the start, said once on standard error.
void say_lost(const char* what, int error, const char* cost) {
    std::string message = "helpview: ";
    message += what;
    message += " (";
    message += std::strerror(error);
    message += "): ";
    message += cost;
    message += "\n";
    write_all(STDERR_FILENO, message);
}

void replace_action(int sig, void (*handler)(int), bool keep_if_ignored) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    // A signal ignored at start (nohup, a background job) stays ignored.
    if (keep_if_ignored && old.sa_handler == SIG_IGN) return;
    struct sigaction act {};
    act.sa_handler = handler;
    act.sa_flags = SA_RESTART | SA_ONSTACK;
    // Block the other handled signals meanwhile, but never SIGTTOU: with it
    // blocked a background process could set the shell's terminal modes.
    sigemptyset(&act.sa_mask);
    for (const int s : ending_signals) sigaddset(&act.sa_mask, s);
    sigaddset(&act.sa_mask, SIGTSTP);
    sigaddset(&act.sa_mask, SIGCONT);
    sigaddset(&act.sa_mask, SIGWINCH);
    if (sigaction(sig, &act, nullptr) == 0) saved_actions[saved_count++] = {sig, old};
}

void install_signal_handlers(const ModeCalls& calls) {
    saved_count = 0;
    stack_t ours{};
    ours.ss_sp = crash_stack;
    ours.ss_size = sizeof crash_stack;
    // Without it the handlers run on the program's stack, which serves all
    // but a stack overflow.
    on_crash_stack = calls.set_signal_stack(&ours, &saved_stack) == 0;
    if (!on_crash_stack)
        say_lost("no stack for the crash handlers", errno,
                 "after a stack overflow the terminal is left in the viewer's modes");
    // SIGPIPE is the one ending signal the viewer ignores, below.
    for (const int s : ending_signals)
        if (s != SIGPIPE) replace_action(s, on_ending_signal, true);
    for (const int s : crash_signals) replace_action(s, on_ending_signal, false);
    replace_action(SIGTSTP, on_stop_signal, true);
    replace_action(SIGCONT, on_continue, false);
    replace_action(SIGWINCH, on_resize, false);
    // A reader that went away is a failed write like any other: not reported.
    replace_action(SIGPIPE, SIG_IGN, true);
}

void restore_signal_handlers() {
    while (saved_count > 0) {
        const SavedAction& s = saved_actions[--saved_count];
        sigaction(s.signal, &s.action, nullptr);
    }
    if (on_crash_stack) sigaltstack(&saved_stack, nullptr);
    on_crash_stack = false;
}

unsigned char editing_key(const termios& t, int which) {
    return t.c_cc[which] == _POSIX_VDISABLE ? 0 : t.c_cc[which];
}

}  // namespace

int queued_output(int fd) {
    int queued = 0;
    return ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : -1;
}

void take_terminal(int input_fd, int output_fd, const ModeCalls& calls) {
    TerminalState& t = the_terminal;
    t = TerminalState{};
    t.output_queued = calls.output_queued ? calls.output_queued : queued_output;
    int wake[2];
    if (calls.make_pipe(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        t.wake_read = wake[0];
        t.wake_write = wake[1];
    } else {
        // The handlers still restore the modes; only the console's waits
        // never hear of a signal.
        say_lost("no pipe to wake the console", errno,
                 "the screen is not drawn again after the window is resized or after fg");
    }
    const bool input_is_terminal = isatty(input_fd) == 1;
    const bool output_is_terminal = output_fd >= 0 && isatty(output_fd) == 1;
    const bool shared = input_is_terminal && output_is_terminal && same_device(input_fd, output_fd);
    if (input_is_terminal && tcgetattr(input_fd, &t.input_found) == 0) {
        t.input_fd = input_fd;
        t.input_keys = key_mode_from(t.input_found);
        if (shared) t.input_keys = raw_output_from(t.input_keys);
    }
    if (output_is_terminal) {
        t.screen_fd = output_fd;
        t.signal_screen_fd = open_for_signals(output_fd);
        if (t.signal_screen_fd < 0)
            say_lost("no second descriptor for the terminal", errno,
                     "ended by a signal, the viewer leaves the cursor on its last row");
    }
    if (output_is_terminal && !shared && tcgetattr(output_fd, &t.output_found) == 0) {
        t.output_fd = output_fd;
        t.output_running = raw_output_from(t.output_found);
    }
    install_signal_handlers(calls);
    // Set once, when what was written has gone out.
    for (const int fd : {t.output_fd, t.input_fd}) {
        const termios& wanted = fd == t.input_fd ? t.input_keys : t.output_running;
        while (fd >= 0 && tcsetattr(fd, TCSADRAIN, &wanted) != 0 && errno == EINTR) {
        }
    }
}

void give_terminal_back() {
    TerminalState& t = the_terminal;
    for (const int fd : {t.input_fd, t.output_fd}) {
        if (fd < 0) continue;
        // Never TCSADRAIN: a terminal that reads nothing would hold the exit
        // for ever. Never TCSAFLUSH: keys typed ahead stay for the shell.
        const long long give_up = monotonic_ms() + 1000;
        while (t.output_queued(fd) > 0 && monotonic_ms() < give_up) poll(nullptr, 0, 10);
        const termios& found = fd == t.input_fd ? t.input_found : t.output_found;
        while (tcsetattr(fd, TCSANOW, &found) != 0 && errno == EINTR) {
        }
    }
    restore_signal_handlers();
    t.input_fd = -1;
    t.output_fd = -1;
    t.screen_fd = -1;
    if (t.signal_screen_fd >= 0) close(t.signal_screen_fd);
    t.signal_screen_fd = -1;
    if (t.wake_read >= 0) close(t.wake_read);
    if (t.wake_write >= 0) close(t.wake_write);
    t.wake_read = t.wake_write = -1;
}

EditingKeys terminal_editing_keys() {
    const TerminalState& t = the_terminal;
    EditingKeys keys;
    if (t.input_fd < 0) return keys;
    keys.erase = editing_key(t.input_found, VERASE);
    keys.word_erase = editing_key(t.input_found, VWERASE);
    keys.kill = editing_key(t.input_found, VKILL);
    keys.literal_next = editing_key(t.input_found, VLNEXT);
    keys.end_of_file = editing_key(t.input_found, VEOF);
    return keys;
}

void set_interrupt_stops_scan(bool on) {
    the_terminal.scan_interrupted = 0;
    the_terminal.interrupt_stops_scan = on ? 1 : 0;
}

bool take_scan_interrupt() {
    const bool came = the_terminal.scan_interrupted != 0;
    the_terminal.scan_interrupted = 0;
    return came;
}

int terminal_wake_fd() {
    return the_terminal.wake_read;
}

TerminalEvents take_terminal_events() {
    TerminalState& t = the_terminal;
    char drained[64];
    while (t.wake_read >= 0 && read(t.wake_read, drained, sizeof drained) > 0) {
    }
    TerminalEvents events;
    events.continued = t.continued != 0;
    events.resized = t.resized != 0;
    t.continued = 0;
    t.resized = 0;
    return events;
}

}  // namespace helpview
