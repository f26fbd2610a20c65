// SPDX-License-Identifier: MIT
#include "posix/terminal_console.hpp"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <unistd.h>

#include "posix/fd_io.hpp"
#include "posix/posix_locale.hpp"
#include "posix/stream_input.hpp"
#include "posix/terminal_input.hpp"
#include "posix/terminal_modes.hpp"

namespace helpview {

namespace {

// A closed standard stream would be the next file opened (the help file read
// as keys, the terminal written as a redirection): /dev/null fills it.
void open_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);  // the lowest free: fd itself
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace

TerminalConsole::TerminalConsole()
    : TerminalConsole((open_closed_standard_streams(), TerminalFiles{})) {}

TerminalConsole::TerminalConsole(const TerminalFiles& files) {
    const Charset charset = charset_from_locale();
    const bool text_is_screen = isatty(files.output) == 1;
    if (text_is_screen) {
        screen_fd_ = files.output;
    } else if (files.terminal != nullptr) {
        screen_fd_ = ::open(files.terminal, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        own_screen_fd_ = screen_fd_ >= 0;
    }
    take_terminal(files.input, text_is_screen ? files.output : -1);
    // A failed constructor runs no destructor: the terminal goes back here.
    try {
        screen_ = std::make_unique<TerminalScreen>(files.output, screen_fd_, text_is_screen, charset);
        auto wake = [this] { on_wake(); };
        if (isatty(files.input) == 1) {
            auto keys = std::make_unique<TerminalInput>(files.input, terminal_editing_keys(), *screen_,
                                                        terminal_wake_fd(), wake);
            keys->take_keys_typed_before();
            input_ = std::move(keys);
        } else {
            input_ = std::make_unique<StreamInput>(files.input, *screen_, terminal_wake_fd(), wake);
        }
    } catch (...) {
        give_terminal_back();
        if (own_screen_fd_) ::close(screen_fd_);
        throw;
    }
}

TerminalConsole::~TerminalConsole() {
    // Left from the pause: the shell's prompt goes below the viewer's.
    screen_->flush();
    if (at_key_wait_) screen_->leave_row();
    give_terminal_back();
    if (own_screen_fd_) ::close(screen_fd_);
}

void TerminalConsole::leave_on_a_fresh_row() {
    at_key_wait_ = false;  // the row is left here, not again at the end
    write_all(screen_fd_, "\r\n");
}

// A signal woke a wait: the screen may have a new size, or have been written
// over by the shell while the viewer was stopped.
void TerminalConsole::on_wake() {
    const TerminalEvents events = take_terminal_events();
    if (events.resized) screen_->resized();
    if (events.continued) screen_->continued();
}

ScreenGeometry TerminalConsole::screen_geometry() {
    return screen_->geometry();
}

void TerminalConsole::clear_screen() {
    at_key_wait_ = false;
    screen_->clear();
}

void TerminalConsole::place_cursor(std::int16_t row, std::int16_t column) {
    at_key_wait_ = false;
    screen_->place_cursor(row, column);
}

void TerminalConsole::write_text(const Text& text) {
    at_key_wait_ = false;
    screen_->write(text, false);
}

void TerminalConsole::set_encoding(Encoding encoding) {
    screen_->set_encoding(encoding);
}

void TerminalConsole::write_name(const Text& name) {
    at_key_wait_ = false;
    screen_->write(name, true);
}

// A signal that came while the viewer was drawing is dealt with before the
// wait, even when a key typed ahead ends it at once.
void TerminalConsole::before_wait() {
    if (wait_readable(terminal_wake_fd(), -1, 0) == Ready::Input) on_wake();
    screen_->flush();
}

KeyCode TerminalConsole::poll_key() {
    before_wait();
    const KeyCode key = input_->key();
    at_key_wait_ = true;
    return key;
}

Text TerminalConsole::read_key_line() {
    at_key_wait_ = false;
    before_wait();
    return input_->line({}).line;
}

RowLine TerminalConsole::read_row_line(int last_column, const Text& typed) {
    at_key_wait_ = false;
    before_wait();
    return input_->row_line(last_column, typed);
}

void TerminalConsole::set_scan_running(bool on) {
    set_interrupt_stops_scan(on);
}

bool TerminalConsole::stop_asked() {
    screen_->flush();  // the progress shown so far
    if (take_scan_interrupt()) return true;
    return input_->esc_typed();
}

bool TerminalConsole::put_back_row() {
    at_key_wait_ = false;
    return screen_->put_back_row();
}

bool TerminalConsole::put_back_screen() {
    at_key_wait_ = false;
    return screen_->put_back_screen();
}

LineOrKey TerminalConsole::read_key_line_or_key(std::span<const KeyCode> keys) {
    at_key_wait_ = false;
    before_wait();
    LineOrKey got = input_->line(keys);
    // A key leaves the cursor in the wait's place, as at the pause.
    at_key_wait_ = got.key.has_value();
    return got;
}

int out_of_memory_status(int errors) {
    write_all(errors, "helpview: out of memory\n");
    return 2;
}

int run_on_terminal(const TerminalFiles& files, const std::function<int(Console&)>& viewer) {
    try {
        TerminalConsole console(files);
        try {
            return viewer(console);
        } catch (const std::bad_alloc&) {
            console.leave_on_a_fresh_row();
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Said once the terminal has its modes back, on the shell's screen.
        return out_of_memory_status(files.errors);
    }
}

int run_on_terminal(const std::function<int(Console&)>& viewer) {
    open_closed_standard_streams();
    return run_on_terminal(TerminalFiles{}, viewer);
}

}  // namespace helpview
