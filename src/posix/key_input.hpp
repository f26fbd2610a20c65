// Where the console's keys come from: a terminal, or a pipe or a file.
#pragma once

#include <functional>

#include "services/text.hpp"

namespace helpview {

class KeyInput {
public:
    virtual ~KeyInput() = default;
    // One key (Console::poll_key).
    virtual KeyCode key() = 0;
    // One typed line, echoed (Console::read_key_line).
    virtual Text line() = 0;
};

// What a wait does when a signal wakes it: the console repaints.
using WakeHandler = std::function<void()>;

}  // namespace helpview
