#include "services/terminal_console.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "services/key_decoder.hpp"

namespace helpview {

namespace {

//============================================================================
// Escape sequences: the only ones the console ever sends
//============================================================================

// ESC [ 0 m: select graphic rendition 0, default colours and no attributes,
// so the blanks of the clear are the terminal's plain background.
constexpr std::string_view sgr_reset = "\x1b[0m";
// ESC [ H: cursor to row 1, column 1.
constexpr std::string_view cursor_home = "\x1b[H";
// ESC [ 2 J: erase the whole display (the cursor stays where it is).
constexpr std::string_view erase_display = "\x1b[2J";
// ESC [ row ; column H: cursor to that row and column, counted from 1.
constexpr std::string_view cursor_position_start = "\x1b[";
constexpr char cursor_position_separator = ';';
constexpr char cursor_position_end = 'H';
// No alternate screen (the last screen stays after exit) and nothing that
// makes the terminal answer: its answers would arrive as keys.

constexpr KeyCode escape_key = 27;
constexpr char esc_byte = 0x1B;
constexpr KeyCode enter_key = 13;
constexpr std::size_t max_line = 127;
constexpr ScreenGeometry fallback_geometry{80, 25};

//============================================================================
// Low-level I/O: complete writes, interrupted calls retried
//============================================================================

// Waits until fd is readable (or hung up); false when timeout_ms (-1 for
// none) ran out first.
bool wait_readable(int fd, int timeout_ms) {
    struct timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, timeout_ms);
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return true;  // let the read report what is wrong
        if (timeout_ms > 0) {
            struct timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long long spent = (now.tv_sec - start.tv_sec) * 1000LL +
                                    (now.tv_nsec - start.tv_nsec) / 1000000;
            timeout_ms = static_cast<int>(std::max(0LL, timeout_ms - spent));
            start = now;
        }
    }
}

// All of it, or as much as the file takes: a failed write is not reported.
void write_all(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (fd >= 0 && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n > 0) {
            data += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};  // someone made it non-blocking
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
        } else {
            return;
        }
    }
}

// One read; 0 at the end of input (or on an error, which ends it as well).
ssize_t read_some(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_readable(fd, -1);
            continue;
        }
        return 0;
    }
}

long long now_ms() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void append_number(std::string& out, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out.push_back(digits[--count]);
}

//============================================================================
// Terminal modes: the state found at start, and the two the viewer uses
//============================================================================

enum Mode : int { as_found = 0, key_mode = 1, line_mode = 2 };

// Everything a signal handler needs to give the terminal back. Written
// before the handlers are installed; afterwards only `mode` changes.
struct TerminalState {
    int input_fd = -1;   // the keyboard's terminal, when input is one
    int output_fd = -1;  // the screen's, when it is another device
    termios input_found{};
    termios output_found{};
    termios keys{};
    termios line{};
    termios output_running{};
    volatile sig_atomic_t mode = as_found;
    volatile sig_atomic_t resized = 0;
};

TerminalState the_terminal;

// Only the foreground may set a terminal's modes; a process that has been
// put in the background leaves them to the shell.
bool owns_terminal(int fd) {
    const pid_t foreground = tcgetpgrp(fd);
    return foreground == -1 || foreground == getpgrp();
}

const termios& input_modes(int mode) {
    const TerminalState& t = the_terminal;
    return mode == key_mode ? t.keys : mode == line_mode ? t.line : t.input_found;
}

// Async-signal-safe: tcsetattr, tcgetpgrp and getpgrp only.
void apply_mode(int mode, int when, bool only_in_foreground) {
    const TerminalState& t = the_terminal;
    if (t.input_fd >= 0 && (!only_in_foreground || owns_terminal(t.input_fd)))
        tcsetattr(t.input_fd, when, &input_modes(mode));
    if (t.output_fd >= 0 && (!only_in_foreground || owns_terminal(t.output_fd))) {
        tcsetattr(t.output_fd, when, mode == as_found ? &t.output_found : &t.output_running);
    }
}

// Keys one at a time, unechoed; Enter gives CR; Ctrl+C, Ctrl+\ and Ctrl+Z
// still signal.
termios keys_from(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// The terminal's own line editing with echo. ECHOCTL so that a typed ESC is
// echoed as ^[ and never reaches the screen as a control.
termios line_from(termios t, bool utf8) {
    t.c_lflag |= ICANON | ECHO | ECHOCTL | ISIG;
    t.c_iflag |= ICRNL;
    t.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
    t.c_cc[VEOL] = _POSIX_VDISABLE;  // only Enter and Ctrl+D end a line
    t.c_cc[VEOL2] = _POSIX_VDISABLE;
#ifdef IUTF8
    // Erase takes back a whole UTF-8 character, not its last byte.
    if (utf8) t.c_iflag |= IUTF8;
#endif
    return t;
}

// LF straight down, as on the PC: no LF to CR LF, no other processing.
termios raw_output_from(termios t) {
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return t;
}

// Once what was written has gone out; never flushing what was typed.
void set_attributes(int fd, const termios& wanted) {
    while (fd >= 0 && tcsetattr(fd, TCSADRAIN, &wanted) != 0 && errno == EINTR) {
    }
}

void set_mode(Mode mode) {
    the_terminal.mode = mode;
    // Applied at every wait, not only on a change: it also takes the modes
    // back from a shell that set its own while the viewer was stopped.
    set_attributes(the_terminal.input_fd, input_modes(mode));
}

bool same_device(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

//============================================================================
// Signals: handlers only restore modes or record; the viewer acts later
//============================================================================

constexpr std::array ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct SavedAction {
    int signal;
    struct sigaction action;
};

std::array<SavedAction, ending_signals.size() + crash_signals.size() + 4> saved_actions{};
std::size_t saved_count = 0;

void die_by(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Pending until the handler returns, then the default action: the exit
    // status is the signal's. A fault simply happens again.
    raise(sig);
}

// On resume the viewer's modes are set even from the background: that stops
// it there (SIGTTOU) until fg, which continues only a stopped job. Left
// running in the background instead, it would be brought to the foreground
// with the shell's modes and no signal to tell it.
void take_modes_back() {
    apply_mode(the_terminal.mode, TCSANOW, false);
}

void on_ending_signal(int sig) {
    const int saved_errno = errno;
    apply_mode(as_found, TCSANOW, true);
    die_by(sig);
    errno = saved_errno;
}

// Ctrl+Z: the shell gets the modes it gave, the default action stops the
// program here, and after SIGCONT the viewer's modes come back.
void on_stop_signal(int sig) {
    const int saved_errno = errno;
    apply_mode(as_found, TCSANOW, true);
    struct sigaction ours {};
    sigaction(sig, nullptr, &ours);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &just_this, nullptr);
    sigaction(sig, &ours, nullptr);
    take_modes_back();
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    take_modes_back();
    errno = saved_errno;
}

void on_resize(int) {
    the_terminal.resized = 1;
}

// A stack of its own for the crash handlers, so that even a stack overflow
// gives the terminal back.
alignas(16) char crash_stack[64 * 1024];
stack_t saved_stack{};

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

void install_signal_handlers() {
    saved_count = 0;
    stack_t ours{};
    ours.ss_sp = crash_stack;
    ours.ss_size = sizeof crash_stack;
    sigaltstack(&ours, &saved_stack);
    for (const int s : ending_signals) replace_action(s, on_ending_signal, true);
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
    sigaltstack(&saved_stack, nullptr);
}

// The last character, with all its bytes in a UTF-8 locale.
void erase_character(Text& line) {
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) line.pop_back();
    if (!line.empty()) line.pop_back();
}

// Special keys typed at a line prompt come into the line as their escape
// sequences; they are left out, as they are from keys typed ahead of it, so
// that an arrow key does not turn "3" into no number.
void append_without_key_sequences(Text& line, std::string_view typed) {
    while (!typed.empty()) {
        const DecodedKey d = decode_key(typed, escape_timeout_ms);
        if (d.status != DecodeStatus::Key || d.length == 0) {
            line.append(typed);
            return;
        }
        if (typed.front() == esc_byte) {
            // ESC and a character is Alt+key only when typed fast; in a line
            // it is an Esc, which means nothing, and then the character.
            if (d.length == 2 && typed[1] != '[' && typed[1] != 'O') line.push_back(typed[1]);
        } else if (d.key > 0 && d.length == 1) {
            line.push_back(typed.front());
        }
        typed.remove_prefix(d.length);
    }
}

// A standard stream that was closed would be the next file opened: the help
// file read as keys, or the terminal written to raw as if it were a
// redirected stream. /dev/null stands in for it.
void open_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);  // the lowest free: fd itself
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace

//============================================================================
// Start and end
//============================================================================

TerminalConsole::TerminalConsole()
    : TerminalConsole((open_closed_standard_streams(), TerminalFiles{})) {}

TerminalConsole::TerminalConsole(const TerminalFiles& files)
    : input_fd_(files.input),
      text_fd_(files.output),
      input_is_terminal_(isatty(files.input) == 1),
      text_is_screen_(isatty(files.output) == 1) {
    charset_ = charset_from_locale();

    if (text_is_screen_) {
        screen_fd_ = text_fd_;
    } else if (files.terminal != nullptr) {
        screen_fd_ = ::open(files.terminal, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        own_screen_fd_ = screen_fd_ >= 0;
    }

    TerminalState& t = the_terminal;
    t = TerminalState{};
    const bool shared = input_is_terminal_ && text_is_screen_ && same_device(input_fd_, text_fd_);
    if (input_is_terminal_ && tcgetattr(input_fd_, &t.input_found) == 0) {
        t.input_fd = input_fd_;
        t.keys = keys_from(t.input_found);
        t.line = line_from(t.input_found, charset_ == Charset::Utf8);
        if (shared) {
            t.keys = raw_output_from(t.keys);
            t.line = raw_output_from(t.line);
        }
    }
    if (text_is_screen_ && !shared && tcgetattr(text_fd_, &t.output_found) == 0) {
        t.output_fd = text_fd_;
        t.output_running = raw_output_from(t.output_found);
    }

    install_signal_handlers();
    set_attributes(t.output_fd, t.output_running);
    // Keys typed while the viewer draws wait unechoed for the next prompt.
    set_mode(key_mode);
    // Keys typed before the program started had Enter made a line feed by
    // the shell's modes: take them now, each Enter a CR again.
    if (t.input_fd >= 0) drain_typed_lines();
    refresh_geometry();
}

TerminalConsole::~TerminalConsole() {
    TerminalState& t = the_terminal;
    set_mode(as_found);
    set_attributes(t.output_fd, t.output_found);
    restore_signal_handlers();
    t.input_fd = -1;
    t.output_fd = -1;
    if (own_screen_fd_) ::close(screen_fd_);
}

//============================================================================
// Screen
//============================================================================

void TerminalConsole::refresh_geometry() {
    the_terminal.resized = 0;
    winsize ws{};
    if (screen_fd_ >= 0 && ioctl(screen_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        geometry_ = {ws.ws_col, ws.ws_row};
    } else {
        geometry_ = fallback_geometry;
    }
}

void TerminalConsole::refresh_geometry_if_resized() {
    if (the_terminal.resized != 0) refresh_geometry();
}

ScreenGeometry TerminalConsole::screen_geometry() {
    refresh_geometry_if_resized();
    return geometry_;
}

void TerminalConsole::clear_screen() {
    refresh_geometry();
    std::string out;
    out += sgr_reset;
    out += cursor_home;
    out += erase_display;
    write_all(screen_fd_, out);
    cursor_ = {1, true};
}

void TerminalConsole::place_cursor(std::int16_t row, std::int16_t column) {
    refresh_geometry_if_resized();
    // Below 1 is taken as 1; then, as the PC's video service does, only the
    // low 8 bits of the zero-based value count.
    const int r = ((std::max<int>(row, 1) - 1) & 0xFF) + 1;
    const int c = ((std::max<int>(column, 1) - 1) & 0xFF) + 1;
    std::string out(cursor_position_start);
    append_number(out, r);
    out.push_back(cursor_position_separator);
    append_number(out, c);
    out.push_back(cursor_position_end);
    write_all(screen_fd_, out);
    // The terminal keeps the cursor on the screen.
    cursor_ = {std::min<int>(c, geometry_.columns), true};
}

void TerminalConsole::send_text(const std::string& bytes, bool is_name) {
    refresh_geometry_if_resized();
    if (!text_is_screen_) {
        write_all(text_fd_, bytes);  // redirected: the bytes as they are
        return;
    }
    std::string out;
    out.reserve(bytes.size() * 3);
    if (is_name) {
        render_name(out, bytes, charset_, geometry_.columns, cursor_);
    } else {
        render_text(out, bytes, charset_, geometry_.columns, cursor_);
    }
    write_all(text_fd_, out);
}

void TerminalConsole::write_text(const Text& text) {
    send_text(text, false);
}

void TerminalConsole::write_name(const Text& name) {
    send_text(name, true);
}

//============================================================================
// Keys from a terminal
//============================================================================

int TerminalConsole::idle_ms() const {
    return static_cast<int>(std::min(now_ms() - last_byte_ms_, 1000000LL));
}

// Adds what the terminal has to the pending bytes; false at the end of input.
bool TerminalConsole::read_ready_bytes() {
    char buffer[256];
    const ssize_t n = read_some(input_fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    last_byte_ms_ = now_ms();
    return true;
}

KeyCode TerminalConsole::terminal_key() {
    set_mode(key_mode);
    for (;;) {
        const DecodedKey d = decode_key(pending_, idle_ms());
        if (d.status == DecodeStatus::Key) {
            pending_.erase(0, d.length);
            return d.key;
        }
        const int timeout =
            d.status == DecodeStatus::NeedMore ? std::max(0, escape_timeout_ms - idle_ms()) : -1;
        if (wait_readable(input_fd_, timeout) && !read_ready_bytes()) {
            // The terminal is gone: what is left is decided as it stands, and
            // then Esc ends the wait.
            const DecodedKey last = decode_key(pending_, escape_timeout_ms);
            pending_.clear();
            return last.status == DecodeStatus::Key ? last.key : escape_key;
        }
    }
}

// The keys typed before the line prompt, taken as the line's start: erase and
// kill act on them, special keys are dropped. True when a line end was among
// them (Enter, or Ctrl+D).
bool TerminalConsole::take_typed_ahead(Text& line) {
    const termios& found = the_terminal.input_found;
    const auto is = [&](unsigned char c, int which) {
        return found.c_cc[which] != _POSIX_VDISABLE && c == found.c_cc[which];
    };
    bool literal = false;  // after the literal-next key (Ctrl+V)
    for (;;) {
        while (wait_readable(input_fd_, 0))
            if (!read_ready_bytes()) return true;
        const DecodedKey d = decode_key(pending_, idle_ms());
        if (d.status == DecodeStatus::Empty) return false;
        if (d.status == DecodeStatus::NeedMore) {
            wait_readable(input_fd_, std::max(0, escape_timeout_ms - idle_ms()));
            continue;
        }
        // As in a typed line: ESC and a character is an Esc, then the character.
        const bool esc_then_char = d.key < 0 && d.length == 2 && pending_[0] == esc_byte &&
                                   pending_[1] != '[' && pending_[1] != 'O';
        const KeyCode k = esc_then_char ? static_cast<unsigned char>(pending_[1]) : d.key;
        pending_.erase(0, d.length);
        if (k < 0) continue;
        const auto c = static_cast<unsigned char>(k);
        if (literal) {
            literal = false;
            line.push_back(static_cast<char>(c));
        } else if (c == '\r' || c == '\n' || is(c, VEOF)) {
            return true;
        } else if (is(c, VERASE)) {
            erase_character(line);
        } else if (is(c, VWERASE)) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            while (!line.empty() && line.back() != ' ') line.pop_back();
        } else if (is(c, VKILL)) {
            line.clear();
        } else if (is(c, VLNEXT)) {
            literal = true;
        } else if (c != escape_key) {  // Esc alone means nothing in a line
            line.push_back(static_cast<char>(c));
        }
    }
}

// Whole lines typed after the one just read, before the keys mode is back:
// kept for the next waits in order, each Enter again a CR.
void TerminalConsole::drain_typed_lines() {
    char buffer[4096];
    while (wait_readable(input_fd_, 0)) {
        const ssize_t n = read_some(input_fd_, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) pending_.push_back(buffer[i] == '\n' ? '\r' : buffer[i]);
        last_byte_ms_ = now_ms();
    }
}

Text TerminalConsole::terminal_line() {
    set_mode(key_mode);
    Text line;
    char buffer[4096];
    ssize_t held = 0;  // a typed line already read into buffer
    bool typed_ahead_line = false;
    for (;;) {
        typed_ahead_line = take_typed_ahead(line);
        if (typed_ahead_line) break;
        set_mode(line_mode);
        if (!wait_readable(input_fd_, 0)) break;
        // Something is there at once. Bytes that came between the look above
        // and the switch are handed over as a "line" of raw, unechoed keys
        // with no line feed at its end: take them as typed ahead too, or a
        // raw CR would count as an answer. A line typed since the switch has
        // been echoed by the terminal and ends with its line feed.
        held = read_some(input_fd_, buffer, sizeof buffer);
        if (held <= 0) {
            typed_ahead_line = true;  // the terminal is gone
            held = 0;
            break;
        }
        if (buffer[held - 1] == '\n') break;
        pending_.append(buffer, static_cast<std::size_t>(held));
        held = 0;
        last_byte_ms_ = now_ms();
        set_mode(key_mode);
    }
    if (!line.empty() || typed_ahead_line) {
        // Those keys were never echoed: show them now, as they would have been.
        std::string echo;
        render_name(echo, line, charset_, geometry_.columns, cursor_);
        write_all(screen_fd_, echo);
    }
    bool newline = false;
    if (!typed_ahead_line) {
        for (;;) {
            const ssize_t n = held > 0 ? held : read_some(input_fd_, buffer, sizeof buffer);
            held = 0;
            if (n <= 0) break;  // Ctrl+D on an empty line, or the terminal is gone
            const std::string_view chunk(buffer, static_cast<std::size_t>(n));
            // A canonical read gives one line, ended by its last byte; a line
            // feed before that was typed literally (Ctrl+V Ctrl+J).
            const std::size_t end = chunk.back() == '\n' ? chunk.size() - 1 : std::string_view::npos;
            append_without_key_sequences(line, chunk.substr(0, end));
            if (end != std::string_view::npos) {
                newline = true;
                break;
            }
            if (static_cast<std::size_t>(n) < sizeof buffer) break;  // Ctrl+D after some text
        }
        drain_typed_lines();
        set_mode(key_mode);
    }
    // The echo of Enter has already taken the cursor down (straight down:
    // no output processing), so a CR is all that is missing.
    write_all(screen_fd_, newline ? "\r" : "\r\n");
    cursor_ = {1, true};
    if (line.size() > max_line) line.resize(max_line);
    return line;
}

//============================================================================
// Keys from a pipe or a file
//============================================================================

// One byte at a time, so that nothing past the last key taken is consumed.
int TerminalConsole::next_stream_byte() {
    char c = 0;
    if (read_some(input_fd_, &c, 1) != 1) return -1;
    return static_cast<unsigned char>(c);
}

KeyCode TerminalConsole::stream_key() {
    for (;;) {
        const int b = next_stream_byte();
        if (b < 0) return escape_key;  // every wait ends with the input
        if (skip_line_feed_) {
            skip_line_feed_ = false;
            if (b == '\n') continue;
        }
        if (b == '\r') {
            skip_line_feed_ = true;
            return enter_key;
        }
        if (b == '\n') return enter_key;
        if (b == 0) {
            // As the keyboard reports a special key: 0, then the scan code.
            const int scan = next_stream_byte();
            return scan < 0 ? escape_key : static_cast<KeyCode>(-scan);
        }
        return static_cast<KeyCode>(b);
    }
}

Text TerminalConsole::stream_line() {
    Text line;
    for (;;) {
        const int b = next_stream_byte();
        if (b < 0) break;
        if (skip_line_feed_) {
            skip_line_feed_ = false;
            if (b == '\n') continue;
        }
        if (b == '\r') {
            skip_line_feed_ = true;  // CR LF is one line end; no waiting to see
            break;
        }
        if (b == '\n') break;
        if (line.size() < max_line) line.push_back(static_cast<char>(b));
    }
    write_text(line + "\r\n");  // shown as if typed
    return line;
}

//============================================================================
// Keyboard
//============================================================================

KeyCode TerminalConsole::poll_key() {
    return input_is_terminal_ ? terminal_key() : stream_key();
}

Text TerminalConsole::read_key_line() {
    refresh_geometry_if_resized();
    return input_is_terminal_ ? terminal_line() : stream_line();
}

}  // namespace helpview
