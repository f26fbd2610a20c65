// SPDX-License-Identifier: MIT
// The console on a POSIX terminal. Constructing it takes over the terminal
// for the whole run (see terminal_modes.hpp); destroying it, or any signal
// that ends the program, gives the terminal back as it was found.
//
// Only one may exist at a time: the signal handlers share its state.
#pragma once

#include <functional>
#include <memory>

#include "posix/key_input.hpp"
#include "posix/terminal_screen.hpp"
#include "services/console.hpp"

namespace helpview {

// What the console reads and writes. The defaults are the program's own.
struct TerminalFiles {
    int input = 0;
    int output = 1;
    // Opened for screen control when `output` is not a terminal; nullptr for none.
    const char* terminal = "/dev/tty";
    // Where a message that ends the program goes.
    int errors = 2;
};

class TerminalConsole final : public Console {
public:
    TerminalConsole();
    explicit TerminalConsole(const TerminalFiles& files);
    ~TerminalConsole() override;

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    ScreenGeometry screen_geometry() override;
    ScreenGeometry window_geometry() override { return screen_->window(); }
    void clear_screen() override;
    void place_cursor(std::int16_t row, std::int16_t column) override;
    void write_text(const Text& text) override;
    void set_encoding(Encoding encoding) override;
    void write_name(const Text& name) override;
    KeyCode poll_key() override;
    Text read_key_line() override;
    LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) override;
    RowLine read_row_line(int last_column, const Text& typed) override;
    Charset typed_charset() override { return screen_->charset(); }
    bool keeps_scrolled_text() override { return !screen_->text_is_screen(); }
    void set_scan_running(bool on) override;
    bool stop_asked() override;
    void set_reverse(bool on) override { screen_->set_reverse(on); }
    void keep_row(std::int16_t row) override { screen_->keep_row(row); }
    bool put_back_row() override;
    void keep_screen() override { screen_->keep_screen(); }
    void show_rows_from(std::int16_t row) override { screen_->show_rows_from(row); }
    bool put_back_screen() override;

    // Before a message that ends the program (out of memory): the cursor to
    // the start of a fresh row, the screen as it is. Allocates nothing.
    void leave_on_a_fresh_row();

private:
    void on_wake();
    void before_wait();

    int screen_fd_ = -1;  // where clear and placement go; -1 for nowhere
    bool own_screen_fd_ = false;
    std::unique_ptr<TerminalScreen> screen_;
    std::unique_ptr<KeyInput> input_;
    bool at_key_wait_ = false;  // nothing since the last poll_key
};

// Runs `viewer` on a console of these files (by default the standard
// streams) and gives its status. Out of memory ends it without aborting:
// the modes restored, the cursor on a fresh row, a message, status 2.
int run_on_terminal(const TerminalFiles& files, const std::function<int(Console&)>& viewer);
int run_on_terminal(const std::function<int(Console&)>& viewer);

// The message of that last resort, written without allocating; gives 2.
int out_of_memory_status(int errors = 2);

}  // namespace helpview
