// SPDX-License-Identifier: MIT
// The keys the program acts on or reads sequences for, by name: an ordinary
// key is its byte, a special key minus its PC scan code, as the console
// gives them. Every file that compares or makes a key code takes it from
// here.
#pragma once

#include <cstdint>

#include "services/text.hpp"

namespace helpview::keys {

inline constexpr KeyCode none = 0;       // nothing typed
inline constexpr KeyCode backspace = 8;  // Ctrl+H, what some terminals send for Backspace
inline constexpr KeyCode tab = 9;
inline constexpr KeyCode line_feed = 10;  // Ctrl+J; a pipe's line end
inline constexpr KeyCode enter = 13;
inline constexpr KeyCode esc = 27;
inline constexpr KeyCode space = 32;
inline constexpr KeyCode rubout = 127;  // DEL: what most terminals send for Backspace

// Special keys: minus the PC scan code of the key alone.
constexpr KeyCode special(std::uint8_t scan) {
    return static_cast<KeyCode>(-scan);
}

inline constexpr KeyCode f1 = special(0x3B);
inline constexpr KeyCode home = special(0x47);
inline constexpr KeyCode up = special(0x48);
inline constexpr KeyCode page_up = special(0x49);
inline constexpr KeyCode left = special(0x4B);
inline constexpr KeyCode center = special(0x4C);  // keypad 5 without Num Lock
inline constexpr KeyCode right = special(0x4D);
inline constexpr KeyCode end = special(0x4F);
inline constexpr KeyCode down = special(0x50);
inline constexpr KeyCode page_down = special(0x51);
inline constexpr KeyCode insert = special(0x52);
inline constexpr KeyCode del = special(0x53);
inline constexpr KeyCode back_tab = special(0x0F);  // Shift+Tab
inline constexpr KeyCode alt_left = special(0x9B);

// The PC scan code of a special key.
constexpr std::uint8_t scan_code(KeyCode key) {
    return static_cast<std::uint8_t>(-key);
}

}  // namespace helpview::keys
