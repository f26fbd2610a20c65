// SPDX-License-Identifier: MIT
// Where the console's keys come from: a terminal, or a pipe or a file.
#pragma once

#include <functional>
#include <span>

#include "services/console.hpp"
#include "services/text.hpp"

namespace helpview {

class KeyInput {
public:
    virtual ~KeyInput() = default;
    // One key (Console::poll_key).
    virtual KeyCode key() = 0;
    // One typed line, echoed, or one of `keys` on an empty line where the
    // input can tell keys apart (Console::read_key_line_or_key).
    virtual LineOrKey line(std::span<const KeyCode> keys) = 0;
    // A line that stays on the cursor's row (Console::read_row_line).
    virtual RowLine row_line(int last_column, const Text& typed) = 0;
    // Without waiting: Esc typed (and taken out of what is kept), where the
    // input can tell it from the other keys (Console::stop_asked).
    virtual bool esc_typed() { return false; }
};

// What a wait does when a signal wakes it: the console repaints.
using WakeHandler = std::function<void()>;

}  // namespace helpview
