// SPDX-License-Identifier: MIT
// Keys from a terminal: sequences decoded, lines by the console's own editor.
// Keys typed ahead wait in order for the next wait, whichever it is.
#pragma once

#include <string>

#include "posix/key_input.hpp"
#include "posix/terminal_screen.hpp"
#include "services/line_editor.hpp"

namespace helpview {

class TerminalInput final : public KeyInput {
public:
    TerminalInput(int fd, const EditingKeys& keys, TerminalScreen& screen, int wake_fd, WakeHandler on_wake);

    // Keys typed before the start came through the shell's modes, each Enter
    // made a line feed: taken now, with each Enter a CR again.
    void take_keys_typed_before();

    KeyCode key() override;
    LineOrKey line(std::span<const KeyCode> keys) override;
    RowLine row_line(int last_column, const Text& typed) override;
    bool esc_typed() override;

private:
    enum class Got { Bytes, Nothing, End };
    Got wait_for_bytes(int timeout_ms);
    int idle_ms() const;
    // Feeds the editor until its line ends, or one of `keys` on an empty line.
    LineOrKey edit(LineEditor& editor, std::span<const KeyCode> keys);

    int fd_;
    EditingKeys keys_;
    TerminalScreen& screen_;
    int wake_fd_;
    WakeHandler on_wake_;
    std::string pending_;  // read, not yet taken
    long long last_byte_ms_ = 0;
};

}  // namespace helpview
