// SPDX-License-Identifier: MIT
#include "services/key_decoder.hpp"

#include <array>
#include <cstdint>

namespace helpview {

namespace {

constexpr char esc = 0x1B;

constexpr char bel = 0x07;

// A sequence that runs longer than this without its final byte is no key:
// rather than held without end, its bytes are dropped as they come, up to
// its final byte.
constexpr std::size_t max_sequence = 32;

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

constexpr PcKey up_key{0x48, 0, 0x8D, 0x98};
constexpr PcKey down_key{0x50, 0, 0x91, 0xA0};
constexpr PcKey left_key{0x4B, 0, 0x73, 0x9B};
constexpr PcKey right_key{0x4D, 0, 0x74, 0x9D};
constexpr PcKey home_key{0x47, 0, 0x77, 0x97};
constexpr PcKey end_key{0x4F, 0, 0x75, 0x9F};
constexpr PcKey page_up_key{0x49, 0, 0x84, 0x99};
constexpr PcKey page_down_key{0x51, 0, 0x76, 0xA1};
constexpr PcKey insert_key{0x52, 0, 0x92, 0xA2};
constexpr PcKey delete_key{0x53, 0, 0x93, 0xA3};  // Ctrl+Del's -147 reads as 'm', as on the PC
constexpr PcKey center_key{0x4C, 0, 0x8F, 0};     // keypad 5 without Num Lock
constexpr PcKey back_tab_key{0x0F, 0, 0, 0};      // Shift+Tab

constexpr PcKey function_key(int n) {  // F1..F12
    if (n <= 10) {
        const auto i = static_cast<std::uint8_t>(n - 1);
        return {static_cast<std::uint8_t>(0x3B + i), static_cast<std::uint8_t>(0x54 + i),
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

// xterm's modifier parameter is 1 + a bit mask.
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

constexpr int shift_parameter = 2;
constexpr int ctrl_parameter = 5;
constexpr int ctrl_shift_parameter = 6;

Modifiers modifiers_from(int parameter, bool alt_prefix) {
    const int mask = parameter > 1 ? parameter - 1 : 0;
    // Meta (8) counts as Alt: the PC keyboard has only the one.
    return {(mask & 1) != 0, alt_prefix || (mask & 2) != 0 || (mask & 8) != 0, (mask & 4) != 0};
}

// As the PC BIOS ranks them: Alt before Ctrl before Shift.
KeyCode scan_key(PcKey key, Modifiers mods) {
    std::uint8_t code = key.plain;
    if (mods.alt && key.alt != 0) {
        code = key.alt;
    } else if (mods.ctrl && key.ctrl != 0) {
        code = key.ctrl;
    } else if (mods.shift && key.shift != 0) {
        code = key.shift;
    }
    return static_cast<KeyCode>(-code);
}

//============================================================================
// Sequence tables
//============================================================================

struct FinalKey {
    char final;
    PcKey key;
};

// CSI [params] letter.
constexpr std::array csi_letter_keys{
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
constexpr std::array csi_shifted_keys{
    FinalKey{'a', up_key},     // rxvt, urxvt
    FinalKey{'b', down_key},   // "
    FinalKey{'c', right_key},  // "
    FinalKey{'d', left_key},   // "
};

// SS3 letter: application cursor and keypad mode, the VT100's PF1-PF4.
constexpr std::array ss3_letter_keys{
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
constexpr std::array ss3_ctrl_keys{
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

constexpr std::array ss3_keypad_keys{
    KeypadKey{'M', '\r'},  // Enter: xterm, VT100 and followers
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

constexpr std::array csi_number_keys{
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
constexpr std::array linux_function_keys{
    FinalKey{'A', function_key(1)}, FinalKey{'B', function_key(2)}, FinalKey{'C', function_key(3)},
    FinalKey{'D', function_key(4)}, FinalKey{'E', function_key(5)},
};

// ESC + character: the character typed with Alt (xterm's metaSendsEscape,
// gnome-terminal, konsole, tmux, the Linux console), as the PC's Alt scan codes.
struct AltKey {
    char character;
    std::uint8_t scan;
};

constexpr std::array alt_keys{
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
constexpr std::uint8_t ctrl_2_scan = 0x03;

template <typename Table>
const auto* find_final(const Table& table, char final) {
    for (const auto& entry : table)
        if (entry.final == final) return &entry;
    return static_cast<decltype(&table[0])>(nullptr);
}

//============================================================================
// Parsing
//============================================================================

bool in_range(char c, int low, int high) {
    const auto b = static_cast<unsigned char>(c);
    return b >= low && b <= high;
}

// Parameters "n;m;..." of a key sequence; false for anything else
// (private markers, sub-parameters), which no key uses.
struct Parameters {
    std::array<int, 2> values{};
    std::size_t count = 0;
    int operator[](std::size_t i) const { return i < count ? values[i] : 0; }
};

bool parse_parameters(std::string_view text, Parameters& out) {
    if (text.empty()) return true;
    int value = 0;
    for (const char c : text) {
        if (c == ';') {
            if (out.count == out.values.size()) return false;
            out.values[out.count++] = value;
            value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value > 9999 ? value : value * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (out.count == out.values.size()) return false;
    out.values[out.count++] = value;
    return true;
}

KeyCode csi_key(std::string_view params, std::string_view intermediates, char final, bool alt) {
    Parameters p;
    if (!intermediates.empty() || !parse_parameters(params, p)) return unknown_key;

    if (const auto* k = find_final(csi_letter_keys, final)) {
        // CSI 1;m A from xterm; CSI m A from xterm with modifyCursorKeys=1.
        const int modifier = p.count == 2 ? p[1] : p[0];
        return scan_key(k->key, modifiers_from(modifier, alt));
    }
    if (const auto* k = find_final(csi_shifted_keys, final)) {
        return p.count == 0 ? scan_key(k->key, modifiers_from(shift_parameter, alt)) : unknown_key;
    }

    int modifier = 0;
    switch (final) {
    case '~': modifier = p[1]; break;                   // xterm: CSI n;m ~
    case '^': modifier = ctrl_parameter; break;         // rxvt: Ctrl
    case '$': modifier = shift_parameter; break;        // rxvt: Shift
    case '@': modifier = ctrl_shift_parameter; break;   // rxvt: Ctrl+Shift
    default: return unknown_key;
    }
    if (p.count == 0 || (final != '~' && p.count != 1)) return unknown_key;
    for (const auto& entry : csi_number_keys)
        if (entry.number == p[0]) return scan_key(entry.key, modifiers_from(modifier, alt));
    return unknown_key;
}

KeyCode ss3_key(std::string_view params, char final, bool alt) {
    Parameters p;
    if (!parse_parameters(params, p) || p.count > 1) return unknown_key;
    // Old xterm and konsole put the modifier alone after the O: ESC O 5 A.
    const Modifiers mods = modifiers_from(p[0], alt);
    if (const auto* k = find_final(ss3_letter_keys, final)) return scan_key(k->key, mods);
    if (const auto* k = find_final(ss3_ctrl_keys, final))
        return p.count == 0 ? scan_key(k->key, modifiers_from(ctrl_parameter, alt)) : unknown_key;
    for (const auto& entry : ss3_keypad_keys)
        if (entry.final == final) return static_cast<KeyCode>(entry.character);
    return unknown_key;
}

DecodedKey key(KeyCode code, std::size_t length) {
    return {DecodeStatus::Key, code, length};
}

// Bytes that end before the sequence does: wait for the rest, or once the
// wait is over take them whole as an unknown key.
DecodedKey incomplete(std::string_view bytes, int idle_ms) {
    if (idle_ms >= escape_timeout_ms) return key(unknown_key, bytes.size());
    return {DecodeStatus::NeedMore, 0, 0};
}

// The bytes of a long sequence, all but the last `keep`: those are the
// decoder's to drop. The bytes kept stand for the sequence in the caller's
// buffer, so that the wait for the rest still counts from them.
DecodedKey drop_all_but(std::string_view bytes, std::size_t keep, int idle_ms) {
    if (bytes.size() > keep) return {DecodeStatus::Discard, 0, bytes.size() - keep};
    return incomplete(bytes, idle_ms);
}

// The rest of a CSI or SS3 sequence too long to hold, from `at`: parameter
// and intermediate bytes up to the final byte. Any other byte breaks it off
// and is read anew.
DecodedKey long_sequence(std::string_view bytes, std::size_t at, int idle_ms) {
    while (at < bytes.size() && in_range(bytes[at], 0x20, 0x3F)) ++at;
    if (at == bytes.size()) return drop_all_but(bytes, 1, idle_ms);
    return key(unknown_key, in_range(bytes[at], 0x40, 0x7E) ? at + 1 : at);
}

// The rest of a string sequence, from `at`, up to its BEL or ST. The last
// byte is kept while more may come, and an ESC with it: the first half of an
// ST. So a string broken off always leaves bytes of its own to end with.
DecodedKey string_sequence(std::string_view bytes, std::size_t at, int idle_ms) {
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == bel) return key(unknown_key, at + 1);
        if (c == esc) {
            if (at + 1 == bytes.size()) break;
            return key(unknown_key, bytes[at + 1] == '\\' ? at + 2 : at);
        }
        if (in_range(c, 0x00, 0x1F)) return key(unknown_key, at);
    }
    return drop_all_but(bytes, bytes.back() == esc ? 2 : 1, idle_ms);
}

// Whether ESC, `introducer` and `next` begin a string sequence rather than
// an Alt key and the key after it. Terminals begin their replies with the
// parameters: an OSC with its number, a DCS with digits or marks ("1$r",
// "!|", ">|"); APC, PM and SOS carry text.
bool starts_string(char introducer, char next) {
    switch (introducer) {
    case ']': return in_range(next, '0', '9');
    case 'P': return in_range(next, 0x20, 0x3F);
    case '_':
    case '^':
    case 'X': return in_range(next, 0x20, 0x7E);
    default: return false;
    }
}

bool introduces_string(char c) {
    return starts_string(c, '0');
}

// The bytes a report from the oldest mouse mode carries after its CSI M:
// button, column and row, each 32 + its value.
constexpr std::size_t x10_report_bytes = 3;
constexpr int x10_lowest_byte = 0x20;

// CSI M with no parameters is such a report. Its raw bytes may be any
// printable character (column 45 is 'M'), so they are taken with it as one
// unknown key, never as keys of their own. A control byte among them ends
// the report there and is read anew.
DecodedKey x10_mouse_report(std::string_view bytes, std::size_t begin, int idle_ms) {
    const std::size_t report = begin + 3;
    for (std::size_t i = report; i < report + x10_report_bytes; ++i) {
        if (i >= bytes.size()) return incomplete(bytes, idle_ms);
        if (!in_range(bytes[i], x10_lowest_byte, 0xFF)) return key(unknown_key, i);
    }
    return key(unknown_key, report + x10_report_bytes);
}

// The sequence whose ESC is at `begin`, '[' or 'O' after it; `alt` when an
// extra ESC came before. Lengths count from the start of `bytes`.
DecodedKey decode_sequence(std::string_view bytes, std::size_t begin, int idle_ms, bool alt) {
    const bool csi = bytes[begin + 1] == '[';
    std::size_t i = begin + 2;

    if (csi && i < bytes.size() && bytes[i] == '[') {
        if (i + 1 >= bytes.size()) return incomplete(bytes, idle_ms);
        const auto* k = find_final(linux_function_keys, bytes[i + 1]);
        return key(k ? scan_key(k->key, modifiers_from(0, alt)) : unknown_key, i + 2);
    }

    const std::size_t params_begin = i;
    while (i < bytes.size() && in_range(bytes[i], 0x30, 0x3F)) ++i;
    const std::string_view params = bytes.substr(params_begin, i - params_begin);
    if (i - begin >= max_sequence) return long_sequence(bytes, i, idle_ms);
    if (csi && i < bytes.size() && bytes[i] == '$')  // rxvt ends Shift keys with it
        return key(csi_key(params, {}, '$', alt), i + 1);
    const std::size_t intermediates_begin = i;
    while (csi && i < bytes.size() && in_range(bytes[i], 0x20, 0x2F)) ++i;
    const std::string_view intermediates = bytes.substr(intermediates_begin, i - intermediates_begin);

    if (i - begin >= max_sequence) return long_sequence(bytes, i, idle_ms);
    if (i >= bytes.size()) return incomplete(bytes, idle_ms);
    const char final = bytes[i];
    if (csi && final == 'M' && i == begin + 2) return x10_mouse_report(bytes, begin, idle_ms);
    // Any other byte breaks the sequence off: what came before is one
    // unknown key, and that byte is read anew.
    if (!in_range(final, 0x40, 0x7E)) return key(unknown_key, i);
    return key(csi ? csi_key(params, intermediates, final, alt) : ss3_key(params, final, alt),
               i + 1);
}

KeyCode alt_key(char c) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const auto& entry : alt_keys)
        if (entry.character == lower) return static_cast<KeyCode>(-entry.scan);
    return unknown_key;
}

DecodedKey lone_escape(int idle_ms) {
    return idle_ms >= escape_timeout_ms ? key(27, 1) : DecodedKey{DecodeStatus::NeedMore, 0, 0};
}

bool starts_sequence(char c) {
    return c == '[' || c == 'O';
}

}  // namespace

DecodedKey KeyDecoder::went_on(DecodedKey d, Inside inside) {
    if (d.status == DecodeStatus::Discard) inside_ = inside;
    if (d.status == DecodeStatus::Key) inside_ = Inside::Nothing;
    return d;
}

DecodedKey KeyDecoder::decode(std::string_view bytes, int idle_ms) {
    if (bytes.empty()) return {};
    switch (inside_) {
    case Inside::Sequence: return went_on(long_sequence(bytes, 0, idle_ms), Inside::Sequence);
    case Inside::String: return went_on(string_sequence(bytes, 0, idle_ms), Inside::String);
    case Inside::Nothing: break;
    }
    if (bytes[0] != esc) {
        if (bytes[0] == '\0') return key(static_cast<KeyCode>(-ctrl_2_scan), 1);
        return key(static_cast<KeyCode>(static_cast<unsigned char>(bytes[0])), 1);
    }
    if (bytes.size() == 1) return lone_escape(idle_ms);

    const char second = bytes[1];
    if (second == esc) {
        // ESC ESC [ ... is rxvt's Alt with a special key; any other ESC ESC
        // is the Esc key followed by whatever the second ESC begins.
        if (bytes.size() == 2) return lone_escape(idle_ms);
        if (!starts_sequence(bytes[2])) return key(27, 1);
        return went_on(decode_sequence(bytes, 1, idle_ms, true), Inside::Sequence);
    }
    if (starts_sequence(second)) {
        if (bytes.size() == 2) return incomplete(bytes, idle_ms);
        return went_on(decode_sequence(bytes, 0, idle_ms, false), Inside::Sequence);
    }
    if (introduces_string(second)) {
        // Alt and that character, unless a string's first byte follows.
        if (bytes.size() == 2 && idle_ms < escape_timeout_ms) return {DecodeStatus::NeedMore, 0, 0};
        if (bytes.size() > 2 && starts_string(second, bytes[2]))
            return went_on(string_sequence(bytes, 2, idle_ms), Inside::String);
    }
    return key(alt_key(second), 2);
}

}  // namespace helpview
