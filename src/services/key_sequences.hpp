// SPDX-License-Identifier: MIT
// What each terminal sends for its keys, and the PC key each stands for:
// the tables the key decoder's parser looks sequences up in. Each entry says
// which terminals send it.
#pragma once

#include <array>
#include <cstdint>

#include "services/key_codes.hpp"
#include "services/text.hpp"

namespace helpview::key_tables {

//============================================================================
// PC scan codes
//============================================================================

// A PC key's scan codes alone and with each modifier; 0 where the PC has no
// code of its own for that combination, so the plain key's code stands.
struct PcKey {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

inline constexpr PcKey up_key{keys::scan_code(keys::up), 0, 0x8D, 0x98};
inline constexpr PcKey down_key{keys::scan_code(keys::down), 0, 0x91, 0xA0};
inline constexpr PcKey left_key{keys::scan_code(keys::left), 0, 0x73, 0x9B};
inline constexpr PcKey right_key{keys::scan_code(keys::right), 0, 0x74, 0x9D};
inline constexpr PcKey home_key{keys::scan_code(keys::home), 0, 0x77, 0x97};
inline constexpr PcKey end_key{keys::scan_code(keys::end), 0, 0x75, 0x9F};
inline constexpr PcKey page_up_key{keys::scan_code(keys::page_up), 0, 0x84, 0x99};
inline constexpr PcKey page_down_key{keys::scan_code(keys::page_down), 0, 0x76, 0xA1};
inline constexpr PcKey insert_key{keys::scan_code(keys::insert), 0, 0x92, 0xA2};
// Ctrl+Del's -147 reads as 'm', as on the PC.
inline constexpr PcKey delete_key{keys::scan_code(keys::del), 0, 0x93, 0xA3};
inline constexpr PcKey center_key{keys::scan_code(keys::center), 0, 0x8F, 0};
inline constexpr PcKey back_tab_key{keys::scan_code(keys::back_tab), 0, 0, 0};

constexpr PcKey function_key(int n) {  // F1..F12
    if (n <= 10) {
        const auto i = static_cast<std::uint8_t>(n - 1);
        return {static_cast<std::uint8_t>(keys::scan_code(keys::f1) + i), static_cast<std::uint8_t>(0x54 + i),
                static_cast<std::uint8_t>(0x5E + i), static_cast<std::uint8_t>(0x68 + i)};
    }
    const auto i = static_cast<std::uint8_t>(n - 11);
    return {static_cast<std::uint8_t>(0x85 + i), static_cast<std::uint8_t>(0x87 + i),
            static_cast<std::uint8_t>(0x89 + i), static_cast<std::uint8_t>(0x8B + i)};
}

// A key the terminal sends only with Shift held (F13 and up stand for
// Shift+F3 and up on the Linux console and rxvt).
constexpr PcKey shifted(PcKey key) {
    return {key.shift, key.shift, key.ctrl, key.alt};
}

//============================================================================
// Sequence tables
//============================================================================

struct FinalKey {
    char final;
    PcKey key;
};

// CSI [params] letter.
inline constexpr std::array csi_letter_keys{
    FinalKey{'A', up_key},      // ANSI cursor keys: xterm, VT100, Linux console, tmux, screen
    FinalKey{'B', down_key},    // "
    FinalKey{'C', right_key},   // "
    FinalKey{'D', left_key},    // "
    FinalKey{'H', home_key},    // xterm, gnome-terminal, konsole, tmux, st
    FinalKey{'F', end_key},     // "
    FinalKey{'E', center_key},  // xterm keypad 5
    FinalKey{'G', center_key},  // Linux console keypad 5
    FinalKey{'P', function_key(1)},  // xterm F1-F4 with modifiers: CSI 1;m P
    FinalKey{'Q', function_key(2)},  // "
    FinalKey{'R', function_key(3)},  // "
    FinalKey{'S', function_key(4)},  // "
    FinalKey{'Z', back_tab_key},     // back tab: xterm and all that follow it
};

// CSI letter, rxvt's Shift+cursor keys.
inline constexpr std::array csi_shifted_keys{
    FinalKey{'a', up_key},     // rxvt, urxvt
    FinalKey{'b', down_key},   // "
    FinalKey{'c', right_key},  // "
    FinalKey{'d', left_key},   // "
};

// SS3 letter: application cursor and keypad mode, the VT100's PF1-PF4.
inline constexpr std::array ss3_letter_keys{
    FinalKey{'A', up_key},           // any terminal in application cursor mode
    FinalKey{'B', down_key},         // "
    FinalKey{'C', right_key},        // "
    FinalKey{'D', left_key},         // "
    FinalKey{'H', home_key},         // xterm, gnome-terminal, konsole in application mode
    FinalKey{'F', end_key},          // "
    FinalKey{'E', center_key},       // xterm keypad 5 in application mode
    FinalKey{'P', function_key(1)},  // xterm, VT100, gnome-terminal, konsole, tmux, st
    FinalKey{'Q', function_key(2)},  // "
    FinalKey{'R', function_key(3)},  // "
    FinalKey{'S', function_key(4)},  // "
};

// SS3 letter, rxvt's Ctrl+cursor keys.
inline constexpr std::array ss3_ctrl_keys{
    FinalKey{'a', up_key},     // rxvt, urxvt
    FinalKey{'b', down_key},   // "
    FinalKey{'c', right_key},  // "
    FinalKey{'d', left_key},   // "
};

// SS3 letter for the keypad in application mode: the character on the key.
struct KeypadKey {
    char final;
    char character;
};

inline constexpr std::array ss3_keypad_keys{
    KeypadKey{'M', static_cast<char>(keys::enter)},  // Enter: xterm, VT100 and followers
    KeypadKey{'X', '='},   // "
    KeypadKey{'j', '*'}, KeypadKey{'k', '+'}, KeypadKey{'l', ','}, KeypadKey{'m', '-'},
    KeypadKey{'n', '.'}, KeypadKey{'o', '/'},
    KeypadKey{'p', '0'}, KeypadKey{'q', '1'}, KeypadKey{'r', '2'}, KeypadKey{'s', '3'},
    KeypadKey{'t', '4'}, KeypadKey{'u', '5'}, KeypadKey{'v', '6'}, KeypadKey{'w', '7'},
    KeypadKey{'x', '8'}, KeypadKey{'y', '9'},
};

// CSI number ~ (and rxvt's CSI number ^ $ @): the VT220's editing and
// function keys.
struct NumberKey {
    int number;
    PcKey key;
};

inline constexpr std::array csi_number_keys{
    NumberKey{1, home_key},        // Linux console, screen, tmux, PuTTY
    NumberKey{2, insert_key},      // VT220 and all that follow it
    NumberKey{3, delete_key},      // "
    NumberKey{4, end_key},         // Linux console, screen, tmux, PuTTY
    NumberKey{5, page_up_key},     // VT220 and all that follow it
    NumberKey{6, page_down_key},   // "
    NumberKey{7, home_key},        // rxvt, urxvt
    NumberKey{8, end_key},         // rxvt, urxvt
    NumberKey{11, function_key(1)},   // rxvt, urxvt, old xterm, PuTTY
    NumberKey{12, function_key(2)},   // "
    NumberKey{13, function_key(3)},   // "
    NumberKey{14, function_key(4)},   // "
    NumberKey{15, function_key(5)},   // xterm and all that follow it
    NumberKey{17, function_key(6)},   // "
    NumberKey{18, function_key(7)},   // "
    NumberKey{19, function_key(8)},   // "
    NumberKey{20, function_key(9)},   // "
    NumberKey{21, function_key(10)},  // "
    NumberKey{23, function_key(11)},  // " (also Shift+F1 on the Linux console and rxvt)
    NumberKey{24, function_key(12)},  // " (also Shift+F2 on the Linux console and rxvt)
    NumberKey{25, shifted(function_key(3))},   // Linux console, rxvt: F13 is Shift+F3
    NumberKey{26, shifted(function_key(4))},   // "
    NumberKey{28, shifted(function_key(5))},   // "
    NumberKey{29, shifted(function_key(6))},   // "
    NumberKey{31, shifted(function_key(7))},   // "
    NumberKey{32, shifted(function_key(8))},   // "
    NumberKey{33, shifted(function_key(9))},   // "
    NumberKey{34, shifted(function_key(10))},  // "
};

// CSI [ letter: the Linux console's F1-F5.
inline constexpr std::array linux_function_keys{
    FinalKey{'A', function_key(1)}, FinalKey{'B', function_key(2)}, FinalKey{'C', function_key(3)},
    FinalKey{'D', function_key(4)}, FinalKey{'E', function_key(5)},
};

// ESC + character: the character typed with Alt (xterm's metaSendsEscape,
// gnome-terminal, konsole, tmux, the Linux console), as the PC's Alt scan codes.
struct AltKey {
    char character;
    std::uint8_t scan;
};

inline constexpr std::array alt_keys{
    AltKey{'q', 0x10}, AltKey{'w', 0x11}, AltKey{'e', 0x12}, AltKey{'r', 0x13},
    AltKey{'t', 0x14}, AltKey{'y', 0x15}, AltKey{'u', 0x16}, AltKey{'i', 0x17},
    AltKey{'o', 0x18}, AltKey{'p', 0x19}, AltKey{'a', 0x1E}, AltKey{'s', 0x1F},
    AltKey{'d', 0x20}, AltKey{'f', 0x21}, AltKey{'g', 0x22}, AltKey{'h', 0x23},
    AltKey{'j', 0x24}, AltKey{'k', 0x25}, AltKey{'l', 0x26}, AltKey{'z', 0x2C},
    AltKey{'x', 0x2D}, AltKey{'c', 0x2E}, AltKey{'v', 0x2F}, AltKey{'b', 0x30},
    AltKey{'n', 0x31}, AltKey{'m', 0x32},
    AltKey{'1', 0x78}, AltKey{'2', 0x79}, AltKey{'3', 0x7A}, AltKey{'4', 0x7B},
    AltKey{'5', 0x7C}, AltKey{'6', 0x7D}, AltKey{'7', 0x7E}, AltKey{'8', 0x7F},
    AltKey{'9', 0x80}, AltKey{'0', 0x81}, AltKey{'-', 0x82}, AltKey{'=', 0x83},
    AltKey{']', 0x1B}, AltKey{';', 0x27}, AltKey{'\'', 0x28}, AltKey{'`', 0x29},
    AltKey{'\\', 0x2B}, AltKey{',', 0x33}, AltKey{'.', 0x34}, AltKey{'/', 0x35},
    AltKey{'\x7F', 0x0E}, AltKey{'\b', 0x0E},  // Alt+Backspace
    AltKey{'\r', 0x1C},                        // Alt+Enter
    AltKey{'\t', 0xA5},                        // Alt+Tab
};

// The Ctrl+@ (Ctrl+Space) NUL is the PC's Ctrl+2, an extended key.
inline constexpr std::uint8_t ctrl_2_scan = 0x03;

template <typename Table>
const auto* find_final(const Table& table, char final) {
    for (const auto& entry : table)
        if (entry.final == final) return &entry;
    return static_cast<decltype(&table[0])>(nullptr);
}

}  // namespace helpview::key_tables
