// SPDX-License-Identifier: MIT
#include "posix/stream_input.hpp"

#include <algorithm>

#include "posix/fd_io.hpp"
#include "services/key_codes.hpp"
#include "services/line_editor.hpp"

namespace helpview {

StreamInput::StreamInput(int fd, TerminalScreen& screen, int wake_fd, WakeHandler on_wake)
    : fd_(fd), screen_(screen), wake_fd_(wake_fd), on_wake_(std::move(on_wake)) {}

// One byte at a time, so nothing past the last key taken is consumed.
int StreamInput::next_byte() {
    while (wait_readable(fd_, wake_fd_, -1) == Ready::Woken) on_wake_();
    char c = 0;
    if (read_some(fd_, &c, 1) != 1) return -1;
    return static_cast<unsigned char>(c);
}

KeyCode StreamInput::key() {
    for (;;) {
        const int b = next_byte();
        if (b < 0) return keys::esc;  // every wait ends with the input
        if (skip_line_feed_) {
            skip_line_feed_ = false;
            if (b == keys::line_feed) continue;
        }
        if (b == keys::enter) {
            skip_line_feed_ = true;
            return keys::enter;
        }
        if (b == keys::line_feed) return keys::enter;
        if (b == 0) {
            // As the keyboard reports a special key: 0, then the scan code.
            const int scan = next_byte();
            return scan < 0 ? keys::esc : static_cast<KeyCode>(-scan);
        }
        return static_cast<KeyCode>(b);
    }
}

// A pipe's bytes are no keys to tell apart: every wait gives a line.
LineOrKey StreamInput::line(std::span<const KeyCode>) {
    Text line = read_line();
    screen_.write(line + "\r\n", false);  // shown as if typed
    return {line, {}};
}

// The cursor stays on the row after what fits, one cell a byte; no line end.
RowLine StreamInput::row_line(int last_column, const Text& typed) {
    const Text line = (typed + read_line()).substr(0, max_line_bytes);
    const CursorColumn at = screen_.cursor();
    const int from = at.known ? at.column : 1;
    const auto room = static_cast<std::size_t>(std::max(0, last_column - from + 1));
    screen_.write(line.substr(0, room), true);
    return {line, false};
}

Text StreamInput::read_line() {
    Text line;
    for (;;) {
        const int b = next_byte();
        if (b < 0) break;
        if (skip_line_feed_) {
            skip_line_feed_ = false;
            if (b == keys::line_feed) continue;
        }
        if (b == keys::enter) {
            skip_line_feed_ = true;  // CR LF is one line end; no waiting to see
            break;
        }
        if (b == keys::line_feed) break;
        if (line.size() < max_line_bytes) line.push_back(static_cast<char>(b));
    }
    return line;
}

}  // namespace helpview
