// SPDX-License-Identifier: MIT
// Keys from a pipe or a file, lines echoed as if typed; CR LF is one line
// end. The input's end ends every wait: Esc for a key, an empty line.
#pragma once

#include "posix/key_input.hpp"
#include "posix/terminal_screen.hpp"

namespace helpview {

class StreamInput final : public KeyInput {
public:
    StreamInput(int fd, TerminalScreen& screen, int wake_fd, WakeHandler on_wake);

    KeyCode key() override;
    LineOrKey line(std::span<const KeyCode> keys) override;
    RowLine row_line(int last_column, const Text& typed) override;

private:
    int next_byte();
    Text read_line();

    int fd_;
    TerminalScreen& screen_;
    int wake_fd_;
    WakeHandler on_wake_;
    bool skip_line_feed_ = false;  // a CR just ended a line
};

}  // namespace helpview
