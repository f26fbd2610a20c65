// SPDX-License-Identifier: MIT
// Runs a program on a pseudo-terminal whose screen is kept by a real terminal
// emulator, so tests can type keys and read back cells, the cursor, the raw
// bytes that went out, the terminal's modes and the exit status.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

// Long enough for a sanitizer build on two busy cores: a wait that is met
// returns at once, so only a failing test waits this long.
inline constexpr std::chrono::milliseconds default_timeout = 20s;

struct Launch {
    std::string program;
    std::vector<std::string> args;  // after the program's name
    int rows = 25;
    int columns = 80;
    std::string stdin_path;                // empty: the terminal
    std::optional<std::string> stdin_data;  // a pipe carrying these bytes, then its end
    std::string stdout_path;               // empty: the terminal
    std::string directory;                 // empty: the test's own
    // Shown on the emulator before the program starts, as a shell's earlier
    // output would be; never part of output().
    std::string screen_before;
};

struct Position {
    int row = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p);

struct ExitStatus {
    int raw = 0;
    bool exited() const;
    int code() const;
    bool signaled() const;
    int signal() const;
    std::string describe() const;
};

enum class Trim { trailing, none };

class TerminalSession {
public:
    explicit TerminalSession(const Launch& launch);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Empty when the program was started; otherwise what went wrong.
    const std::string& start_error() const { return start_error_; }

    void send(std::string_view bytes);

    // A new window size, as a terminal sets it: the program gets SIGWINCH.
    void resize(int rows, int columns);
    // A signal to the program, as kill(1) sends it.
    void signal(int sig);
    // Shown on the emulator as if another program had written it (a shell's
    // "Stopped" line); never part of output().
    void show_from_elsewhere(std::string_view bytes);

    // Reads the program's output until done() holds or the time is up.
    bool wait_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = default_timeout);
    bool wait_for_row(int row, std::string_view text,
                      std::chrono::milliseconds timeout = default_timeout);

    // Reads output until the program (each process of a pipeline) has taken
    // every byte sent to it and waits for more with no time set, so that all
    // the keys or signals made it do is done and read; or until it has ended.
    // False if neither came in time.
    bool wait_until_idle(std::chrono::milliseconds timeout = default_timeout);
    // Reads nothing until the program is held writing to the terminal.
    bool wait_until_held_writing(std::chrono::milliseconds timeout = default_timeout);
    // Bytes sent that no process has read yet.
    int unread_input() const;

    // Reads output for a fixed time: only for tests that show nothing happens.
    void keep_reading(std::chrono::milliseconds duration);

    // Rows count from 1; the text is UTF-8, an empty cell a blank.
    std::string row_text(int row, Trim trim = Trim::trailing) const;
    std::vector<std::string> screen() const;
    // One character a cell of the row: 'R' where the cell is in reverse
    // video, '.' where not, trailing '.' cut.
    std::string reverse_cells(int row) const;
    Position cursor() const;
    std::string dump() const;

    // Every byte the program sent to the terminal.
    const std::string& output() const { return output_; }

    // The terminal's modes as the program found them, and as they are now.
    const termios& modes_before() const { return modes_before_; }
    termios modes_now() const;
    // The viewer's key mode: keys unechoed one by one, none of the
    // terminal's own line editing.
    bool key_mode() const;

    bool running();
    // Stopped by a signal, as the system shows the program's state.
    bool stopped() const;
    // The program's process (the launched program's, after an exec).
    pid_t pid() const { return child_; }
    // Once the program has exited, reads what is left on the terminal until
    // every process that held it has let go (a pipeline's last writer too).
    std::optional<ExitStatus> wait_exit(std::chrono::milliseconds timeout = default_timeout);

private:
    bool pump(std::chrono::milliseconds timeout);
    void drain();
    void read_to_the_end(std::chrono::milliseconds timeout);
    void reap(bool block);
    static void answer_terminal(const char* bytes, std::size_t length, void* self);

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    std::optional<ExitStatus> status_;
    std::string start_error_;
    std::string output_;
    termios modes_before_{};
    termios modes_at_end_{};
    bool read_out_ = false;  // every holder of the slave let go, every byte read
    int rows_ = 0;
    int columns_ = 0;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

// What differs between two sets of terminal modes; empty when none does.
std::string mode_difference(const termios& before, const termios& after);

// Bytes a program must never send to a terminal it does not own: string
// controls (window title, clipboard), the alternate screen, reports the
// terminal would type back, raw 8-bit controls and malformed UTF-8.
// Empty when there are none.
std::string unsafe_output(std::string_view bytes);

}  // namespace e2e
