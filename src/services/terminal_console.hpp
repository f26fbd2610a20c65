// The console on a POSIX terminal: termios modes, signals, glyphs and key
// sequences all live behind this class. Constructing it takes over the
// terminal (keys unechoed, no output post-processing, signal handlers that put
// the terminal back); destroying it, or any signal that ends the program,
// gives the terminal back as it was found.
//
// Only one may exist at a time: the signal handlers share its state.
#pragma once

#include <string>

#include "services/console.hpp"
#include "services/glyphs.hpp"

namespace helpview {

// What the console reads and writes. The defaults are the program's own.
struct TerminalFiles {
    int input = 0;
    int output = 1;
    // Opened for screen control when `output` is not a terminal; nullptr for none.
    const char* terminal = "/dev/tty";
};

class TerminalConsole final : public Console {
public:
    TerminalConsole();
    explicit TerminalConsole(const TerminalFiles& files);
    ~TerminalConsole() override;

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    ScreenGeometry screen_geometry() override;
    void clear_screen() override;
    void place_cursor(std::int16_t row, std::int16_t column) override;
    void write_text(const Text& text) override;
    void write_name(const Text& name) override;
    KeyCode poll_key() override;
    Text read_key_line() override;

private:
    void refresh_geometry();
    void refresh_geometry_if_resized();
    void send_text(const std::string& bytes, bool is_name);

    KeyCode terminal_key();
    KeyCode stream_key();
    Text terminal_line();
    Text stream_line();
    bool take_typed_ahead(Text& line);
    void drain_typed_lines();
    bool read_ready_bytes();
    int idle_ms() const;
    int next_stream_byte();

    int input_fd_;
    int text_fd_;
    int screen_fd_ = -1;  // where clear and placement go; -1 for nowhere
    bool own_screen_fd_ = false;
    bool input_is_terminal_;
    bool text_is_screen_;  // text goes to the terminal: glyphs and wrapping apply

    Charset charset_ = Charset::Ascii;
    ScreenGeometry geometry_;
    CursorColumn cursor_;

    std::string pending_;       // terminal bytes read but not yet taken as keys
    long long last_byte_ms_ = 0;
    bool skip_line_feed_ = false;  // a CR just ended a line read from a stream
};

}  // namespace helpview
