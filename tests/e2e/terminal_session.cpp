// SPDX-License-Identifier: MIT
#include "terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cwchar>
#include <cstring>
#include <fstream>
#include <sstream>

#include <vterm.h>

// Runs a program on a pseudo-terminal and feeds what it writes to a libvterm screen, so a test can
// type keys and examine the result as rows of text. The constructor prepares descriptors,
// arguments and environment, then forks. Nothing is read in the background: pump takes bytes from
// the master, and the waits and drain call it, so row_text, cursor and dump show just what has
// been pumped so far. reap collects the exit status once, after which wait_exit gives up the slave
// and reads the remaining output. The free functions at the end compare terminal modes and scan
// raw output.
extern char** environ;

namespace e2e {

namespace {

// Whether a character takes two cells, by the C library's UTF-8 tables.
bool wide_character(std::uint32_t c) {
    // Made once and kept. uselocale switches the calling thread alone, and the previous locale is
    // put back, so the width lookup leaves the test's own locale as it was.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(utf8);
    const bool wide = wcwidth(static_cast<wchar_t>(c)) == 2;
    uselocale(previous);
    return wide;
}

// The lead byte carries the length and the top bits, each later byte six more bits. U+00E9 takes
// the second branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The child gets the caller's environment less anything that would pick its
// locale or terminal, then exactly these.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        // Dropped rather than just followed by a second entry, because a lookup such as getenv
        // usually stops at the first match. The LC_ prefix covers LC_ALL too.
        if (entry.starts_with("LANG=") || entry.starts_with("LC_") || entry.starts_with("TERM=") ||
            entry.starts_with("COLUMNS=") || entry.starts_with("LINES="))
            continue;
        env.emplace_back(entry);
    }
    env.emplace_back("LANG=C.UTF-8");
    env.emplace_back("LC_ALL=C.UTF-8");
    env.emplace_back("TERM=xterm");
    return env;
}

// The result points into the given strings, so they must outlive it and stay unchanged. execve
// finds the end of the list by the null pointer.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Reads errno, so it has to be called before anything else can overwrite the failed call's value.
std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The system call a process is in while it does not run, and its arguments;
// empty while it runs or once it is gone.
std::vector<unsigned long long> system_call(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::vector<unsigned long long> call;
    // Base 0 takes both the decimal call number and the 0x arguments after it. A process blocked
    // outside a system call shows -1 and two more words, which is fewer than the four that
    // waits_without_end asks for.
    for (std::string word; in >> word && word != "running";) call.push_back(std::stoull(word, nullptr, 0));
    return call;
}

// A wait for input with no end set: poll with no timeout, or a plain read.
bool waits_without_end(pid_t pid) {
    const std::vector<unsigned long long> call = system_call(pid);
    if (call.size() < 4) return false;
    if (call[0] == SYS_read) return true;
    // Index 0 is the call number, so index 3 is the third argument. The timeout is an int in a
    // wider register: a value of 0xffffffff there is -1 once cut to 32 bits.
    if (call[0] == SYS_poll) return static_cast<int>(call[3] & 0xffffffff) == -1;
    // Here the third argument is a pointer to the timeout, and a null pointer means no timeout.
    if (call[0] == SYS_ppoll) return call[3] == 0;
    return false;
}

// The processes started by pid, and by them in turn, that started none:
// the ones that do the work, a shell waiting on them left out.
void add_leaves(pid_t pid, std::vector<pid_t>& leaves) {
    // A process that has gone has no such file, so it counts as a leaf itself; system_call then
    // returns nothing for it and it is not taken for a waiting one.
    const std::string p = std::to_string(pid);
    std::ifstream in("/proc/" + p + "/task/" + p + "/children");
    bool any = false;
    for (pid_t child; in >> child; any = true) add_leaves(child, leaves);
    if (!any) leaves.push_back(pid);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "row " << p.row << " column " << p.column;
}

bool ExitStatus::exited() const { return WIFEXITED(raw); }
// -1 for a program that did not exit by itself, so that a killed one is not mistaken for an exit
// with 0.
int ExitStatus::code() const { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
bool ExitStatus::signaled() const { return WIFSIGNALED(raw); }
int ExitStatus::signal() const { return WIFSIGNALED(raw) ? WTERMSIG(raw) : 0; }

std::string ExitStatus::describe() const {
    if (exited()) return "exited with " + std::to_string(code());
    if (signaled()) return std::string("killed by signal ") + strsignal(signal());
    return "status " + std::to_string(raw);
}

// A failure is kept in start_error_ instead of thrown, and no child is started then. A failed
// chdir or execve happens after the fork and shows as exit code 127 instead.
TerminalSession::TerminalSession(const Launch& launch)
    : rows_(launch.rows), columns_(launch.columns) {
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vterm_, &TerminalSession::answer_terminal, this);
    // Goes straight to the emulator, before the pseudo-terminal is opened, so it sets up the
    // screen and cursor without being counted in output_.
    if (!launch.screen_before.empty())
        vterm_input_write(vterm_, launch.screen_before.data(), launch.screen_before.size());

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        start_error_ = errno_text("openpty");
        return;
    }
    // Without these flags the program would inherit extra descriptors for both ends, and the
    // terminal would stay held after its own streams were closed. The copies dup2 makes for 0, 1
    // and 2 do not carry the flag.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Taken before the program starts, as the state its final modes can be compared with.
    tcgetattr(slave_, &modes_before_);

    int in_fd = -1;
    int out_fd = -1;
    int pipe_fds[2] = {-1, -1};
    // The path wins over the data, and with neither the input is the terminal. Empty data still
    // makes a pipe, which reads as end of input at once.
    if (!launch.stdin_path.empty()) {
        in_fd = open(launch.stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (in_fd < 0) start_error_ = errno_text(launch.stdin_path.c_str());
    } else if (launch.stdin_data) {
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
            start_error_ = errno_text("pipe");
        } else {
            // Small enough to sit in the pipe's buffer until the program reads it.
            const std::string& data = *launch.stdin_data;
            if (write(pipe_fds[1], data.data(), data.size()) != static_cast<ssize_t>(data.size()))
                start_error_ = errno_text("pipe write");
            in_fd = pipe_fds[0];
        }
    }
    if (!launch.stdout_path.empty()) {
        out_fd = open(launch.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out_fd < 0) start_error_ = errno_text(launch.stdout_path.c_str());
    }

    // Built before the fork, since allocating memory is not async-signal-safe and the child must
    // not do it.
    std::vector<std::string> argv_strings{launch.program};
    argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env_strings = child_environment();
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);

    const char* directory = launch.directory.empty() ? nullptr : launch.directory.c_str();

    if (start_error_.empty()) {
        child_ = fork();
        if (child_ < 0) start_error_ = errno_text("fork");
    }
    // After an earlier error child_ still has its initial value, which must not be 0, or the test
    // process itself would enter this branch.
    if (child_ == 0) {
        // Only async-signal-safe calls from here on.
        setsid();
        // Needs the new session from setsid, whose leader has no controlling terminal yet. With
        // it, control keys and size changes raise signals, and /dev/tty opens even when input and
        // output are redirected.
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(in_fd >= 0 ? in_fd : slave_, 0);
        dup2(out_fd >= 0 ? out_fd : slave_, 1);
        dup2(slave_, 2);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        // Ignored signals and the blocked mask survive execve, so the test runner's settings would
        // otherwise change how the program reacts.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGHUP, SIGTERM, SIGCHLD})
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Done in the child, so the test's own directory stays put. A relative stdin_path or
        // stdout_path was opened earlier, against the test's directory, while a relative program
        // path is looked up after this change.
        if (directory && chdir(directory) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    // As long as a write end is open here, the program would wait for more after reading the data
    // instead of seeing the end of input.
    if (pipe_fds[1] >= 0) close(pipe_fds[1]);
}

TerminalSession::~TerminalSession() {
    // Once the child is reaped its number may belong to another process, so the kill depends on
    // status_ being empty. The blocking reap leaves no zombie behind.
    if (child_ > 0 && !status_) {
        kill(child_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    vterm_free(vterm_);
}

// libvterm calls this from within vterm_input_write, so an answer is sent while pump is still
// handling the query. It arrives through the master, just like typed keys.
void TerminalSession::answer_terminal(const char* bytes, std::size_t length, void* self) {
    // What the emulator would type back (answers to queries) goes to the program.
    auto* session = static_cast<TerminalSession*>(self);
    if (session->master_ < 0) return;
    const ssize_t written = write(session->master_, bytes, length);
    (void)written;
}

void TerminalSession::send(std::string_view bytes) {
    // A write may take just part of the bytes, so the loop goes on with the rest. On an error
    // other than EINTR the remainder is dropped without a report.
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TerminalSession::resize(int rows, int columns) {
    // Output written for the old size must be laid out at the old size. The emulator is then
    // resized before the kernel is told, so the redraw meets a screen of the new size.
    drain();
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows_, columns_);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel signals the foreground
}

void TerminalSession::signal(int sig) {
    if (child_ > 0 && !status_) kill(child_, sig);
}

// These bytes bypass the pseudo-terminal and output_. Draining first keeps them after what the
// program had already written.
void TerminalSession::show_from_elsewhere(std::string_view bytes) {
    drain();
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// True means bytes arrived. False covers a timeout, an interrupted or failed read and the end
// alike, so it does not tell that the program has finished.
bool TerminalSession::pump(std::chrono::milliseconds timeout) {
    if (master_ < 0) return false;
    if (read_out_) {
        // Nothing more can come: only the wait is left.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
        // A failed read counts as the end only after this process has closed its own slave; an
        // interrupted read is simply tried again later.
        read_out_ = slave_ < 0 && !(n < 0 && errno == EINTR);
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    vterm_input_write(vterm_, buffer, static_cast<std::size_t>(n));
    return true;
}

void TerminalSession::drain() {
    // A pseudo-terminal hands written bytes to its master a little later, so
    // wait until it has been quiet for a moment.
    while (pump(50ms)) {
    }
}

// Bytes reach the master late, even after the writer's exit, so a quiet
// moment proves nothing; with our hold on the slave let go, the master's
// read fails only once every byte is read and no process holds the slave.
void TerminalSession::read_to_the_end(std::chrono::milliseconds timeout) {
    if (slave_ < 0 || master_ < 0) return;
    // The modes are read through the slave, so they must be saved before it is closed; modes_now
    // returns this copy from then on.
    tcgetattr(slave_, &modes_at_end_);
    close(slave_);
    slave_ = -1;
    // The deadline matters when a process left behind by the program still holds the slave, as the
    // master's end is not reached then.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!read_out_ && std::chrono::steady_clock::now() < deadline) pump(100ms);
}

void TerminalSession::reap(bool block) {
    // A status is collected once. While the child runs, WNOHANG makes waitpid return 0, which is
    // not child_, so status_ stays empty.
    if (child_ <= 0 || status_) return;
    int raw = 0;
    pid_t r;
    do {
        r = waitpid(child_, &raw, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == child_) status_ = ExitStatus{raw};
}

bool TerminalSession::wait_until(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so the condition is checked at least once even with a zero
        // timeout, and once more after the last pump.
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Slices of at most 20 ms let conditions that produce no output, such as an exit or
        // changed modes, be noticed soon.
        if (!pump(std::min<std::chrono::milliseconds>(left, 20ms))) reap(false);
    }
}

bool TerminalSession::wait_for_row(int row, std::string_view text,
                                   std::chrono::milliseconds timeout) {
    return wait_until([&] { return row_text(row) == text; }, timeout);
}

int TerminalSession::unread_input() const {
    if (slave_ < 0) return 0;
    // A poll hands on what the terminal still holds back, so the count is whole.
    pollfd p{slave_, POLLIN, 0};
    poll(&p, 1, 0);
    int queued = 0;
    return ioctl(slave_, FIONREAD, &queued) == 0 ? queued : 0;
}

bool TerminalSession::wait_until_idle(std::chrono::milliseconds timeout) {
    // Input read and a wait with no end begun after it: nothing more is
    // coming from those keys. A woken program runs, so an earlier wait
    // cannot be mistaken for it.
    const bool idle = wait_until(
        [this] {
            // A program that has ended counts as idle, so true does not mean it is still there to
            // take keys.
            if (!running()) return true;
            if (unread_input() != 0) return false;
            std::vector<pid_t> leaves;
            add_leaves(child_, leaves);
            return std::ranges::all_of(leaves, waits_without_end);
        },
        timeout);
    if (idle) {
        // What it wrote before it began to wait.
        while (pump(0ms)) {
        }
    }
    return idle;
}

// Does not pump, unlike wait_until: reading the master would make room and let the held write
// finish. It looks at child_ itself, not at processes started by it.
bool TerminalSession::wait_until_held_writing(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::vector<unsigned long long> call = system_call(child_);
        if (!call.empty() && (call[0] == SYS_write || call[0] == SYS_writev)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        poll(nullptr, 0, 1);
    }
}

void TerminalSession::keep_reading(std::chrono::milliseconds duration) {
    // The condition is never met, so the full duration passes while output is still taken in, and
    // false is the expected result.
    wait_until([] { return false; }, duration);
}

std::string TerminalSession::row_text(int row, Trim trim) const {
    std::string text;
    // Rows count from 1. One outside the screen gives the same empty text as a blank row does
    // after trimming.
    if (row < 1 || row > rows_) return text;
    for (int col = 0; col < columns_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
        // libvterm leaves the other half of a wide character that was written
        // over half-way: a right half with no left one, a left half whose
        // right one is gone. Terminals blank that other half; so does this.
        const bool wide = cell.chars[0] != static_cast<std::uint32_t>(-1) && cell.chars[0] != 0 &&
                          wide_character(cell.chars[0]);
        if (cell.chars[0] == static_cast<std::uint32_t>(-1) || cell.chars[0] == 0 || (wide && cell.width != 2)) {
            text += ' ';
            continue;
        }
        // A cell may hold combining characters after its base character, up to a zero or the
        // array's end.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            append_utf8(text, cell.chars[i]);
        // Steps over the right half, so a wide character adds one character to the text though it
        // fills two cells. Offsets in the text are therefore not always columns.
        if (wide) ++col;
    }
    if (trim == Trim::trailing) {
        const auto end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
    return text;
}

std::string TerminalSession::reverse_cells(int row) const {
    std::string mask;
    if (row < 1 || row > rows_) return mask;
    for (int col = 0; col < columns_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
        mask.push_back(cell.attrs.reverse ? 'R' : '.');
    }
    // With no reverse cell the search gives npos, and npos + 1 wraps to 0, so the mask becomes
    // empty, which dump relies on. "..RR...." has its last R at 3 and is cut from 4 on, leaving
    // "..RR".
    mask.erase(mask.find_last_not_of('.') + 1);
    return mask;
}

std::vector<std::string> TerminalSession::screen() const {
    std::vector<std::string> rows;
    // Untrimmed, so trailing blanks take part when two screens are compared. Attributes do not: a
    // change in reverse video alone leaves the result equal.
    for (int r = 1; r <= rows_; ++r) rows.push_back(row_text(r, Trim::none));
    return rows;
}

Position TerminalSession::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return {pos.row + 1, pos.col + 1};
}

std::string TerminalSession::dump() const {
    std::ostringstream out;
    const Position c = cursor();
    out << "screen " << rows_ << "x" << columns_ << ", cursor at row " << c.row << " column "
        << c.column << ":\n";
    for (int r = 1; r <= rows_; ++r) {
        out << (r < 10 ? " " : "") << r << "|" << row_text(r) << "\n";
        if (const std::string mask = reverse_cells(r); !mask.empty()) out << "  R|" << mask << "\n";
    }
    return out.str();
}

termios TerminalSession::modes_now() const {
    if (slave_ < 0) return modes_at_end_;
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

bool TerminalSession::key_mode() const {
    const termios now = modes_now();
    // The first test holds only with line editing and echo both off. ISIG stays on so Ctrl-C still
    // raises a signal, ICRNL is off so Enter arrives as CR, and IXON is off so Ctrl-S and Ctrl-Q
    // arrive as keys.
    return !(now.c_lflag & (ICANON | ECHO)) && (now.c_lflag & ISIG) && !(now.c_iflag & (ICRNL | IXON));
}

bool TerminalSession::running() {
    // Reaping first matters, since an ended child stays a zombie until its status is collected and
    // would otherwise count as running.
    reap(false);
    return child_ > 0 && !status_;
}

bool TerminalSession::stopped() const {
    std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the name, which is in parentheses and may hold any byte.
    const std::size_t name_end = line.rfind(')');
    // After the last parenthesis come a blank and the state letter, hence the offset of 2: in "81
    // (a) b) T 1" the search from the right skips the one inside the name. T is a job-control
    // stop, t a stop by a tracer.
    return name_end != std::string::npos && name_end + 2 < line.size() &&
           (line[name_end + 2] == 'T' || line[name_end + 2] == 't');
}

std::optional<ExitStatus> TerminalSession::wait_exit(std::chrono::milliseconds timeout) {
    wait_until([this] { return !running(); }, timeout);
    // Comes after the status is known, since it closes the slave. It has a time limit of its own,
    // so the call can outlast timeout; if the program is still running, the result is empty.
    if (status_) read_to_the_end(default_timeout);
    return status_;
}

// Empty when the four flag words and the control characters agree. Line speeds are not compared.
std::string mode_difference(const termios& before, const termios& after) {
    std::ostringstream out;
    auto flags = [&](const char* name, tcflag_t a, tcflag_t b) {
        if (a != b) out << name << " " << std::hex << a << " -> " << b << std::dec << "; ";
    };
    flags("c_iflag", before.c_iflag, after.c_iflag);
    flags("c_oflag", before.c_oflag, after.c_oflag);
    flags("c_cflag", before.c_cflag, after.c_cflag);
    flags("c_lflag", before.c_lflag, after.c_lflag);
    for (int i = 0; i < NCCS; ++i) {
        if (before.c_cc[i] != after.c_cc[i])
            out << "c_cc[" << i << "] " << int(before.c_cc[i]) << " -> " << int(after.c_cc[i]) << "; ";
    }
    return out.str();
}

// Returns an empty string when it finds nothing to report. A listed sequence is reported at its
// first place only, while the UTF-8 scan reports each position it objects to.
std::string unsafe_output(std::string_view bytes) {
    struct Forbidden {
        std::string_view bytes;
        const char* what;
    };
    static constexpr Forbidden forbidden[] = {
        {"\x1b]", "OSC (title, clipboard)"},
        {"\x1bP", "DCS"},
        {"\x1b_", "APC"},
        {"\x1b^", "PM"},
        {"\x1bX", "SOS"},
        {"\x1b[?1049h", "alternate screen"},
        {"\x1b[?1047h", "alternate screen"},
        {"\x1b[?47h", "alternate screen"},
        {"\x1b[6n", "cursor position query"},
        {"\x1b[?6n", "cursor position query"},
        {"\x1b[c", "device attributes query"},
        {"\x1b[0c", "device attributes query"},
        {"\x1b[>c", "device attributes query"},
        {"\x1b[18t", "window size query"},
    };
    std::ostringstream out;
    for (const auto& f : forbidden) {
        const auto at = bytes.find(f.bytes);
        if (at != std::string_view::npos) out << f.what << " at byte " << at << "; ";
    }
    // Strict UTF-8: a raw byte 128..255 outside a well-formed sequence could be
    // read as an 8-bit control, and the code points 128..159 are C1 controls.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        std::uint32_t c = b;
        if (b >= 0x80) {
            // 0xC0 and 0xC1 could begin only overlong forms, 0xF5 and up would pass U+10FFFF, and
            // 0x80 to 0xBF cannot begin a character, so all of these fall through to the raw byte
            // report.
            if (b >= 0xC2 && b <= 0xDF) {
                length = 2;
                c = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                length = 3;
                c = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                length = 4;
                c = b & 0x07;
            } else {
                out << "raw byte " << int(b) << " at byte " << i << "; ";
                ++i;
                continue;
            }
            // A sequence cut off by the end of the input fails here, before the loop could read
            // past it.
            bool ok = i + length <= bytes.size();
            for (std::size_t k = 1; ok && k < length; ++k) {
                const auto t = static_cast<unsigned char>(bytes[i + k]);
                ok = (t & 0xC0) == 0x80;
                c = (c << 6) | (t & 0x3F);
            }
            // Indexed by length: the smallest code point that needs that many bytes. 0xE0 0x80
            // 0x80 decodes to 0, below 0x800, so it is overlong.
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                out << "malformed UTF-8 at byte " << i << "; ";
                // One byte is skipped, not the whole length, so the bytes after a bad lead are
                // judged by themselves. In the example above the two 0x80 bytes are then reported
                // as raw bytes 128.
                ++i;
                continue;
            }
            // Well-formed, yet still a control: 0xC2 0x9B gives 2 << 6 | 0x1B, which is 155.
            if (c >= 0x80 && c <= 0x9F) out << "C1 control " << c << " at byte " << i << "; ";
        }
        i += length;
    }
    return out.str();
}

}  // namespace e2e
