// SPDX-License-Identifier: MIT
#include "services/key_decoder.hpp"

#include <array>
#include <cstdint>

#include "services/key_codes.hpp"
#include "services/key_sequences.hpp"

namespace helpview {

namespace {

using namespace key_tables;

constexpr char esc = static_cast<char>(keys::esc);

constexpr char bel = 0x07;

// Longer than this without its final byte, a sequence is dropped as it comes.
constexpr std::size_t max_sequence = 32;

//============================================================================
// Modifiers
//============================================================================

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

// Drops a long sequence's bytes but the last `keep`, from which the wait for
// the rest still counts.
DecodedKey drop_all_but(std::string_view bytes, std::size_t keep, int idle_ms) {
    if (bytes.size() > keep) return {DecodeStatus::Discard, 0, bytes.size() - keep};
    return incomplete(bytes, idle_ms);
}

// The rest of a CSI or SS3 sequence too long to hold, up to its final byte;
// any other byte breaks it off and is read anew.
DecodedKey long_sequence(std::string_view bytes, std::size_t at, int idle_ms) {
    while (at < bytes.size() && in_range(bytes[at], 0x20, 0x3F)) ++at;
    if (at == bytes.size()) return drop_all_but(bytes, 1, idle_ms);
    return key(unknown_key, in_range(bytes[at], 0x40, 0x7E) ? at + 1 : at);
}

// The rest of a string sequence up to its BEL or ST; the last byte (and an
// ESC, half an ST) is kept while more may come.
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

// Whether ESC, `introducer` and `next` begin a terminal's reply rather than
// an Alt key: replies begin with their parameters, Alt keys never do.
bool starts_string(char introducer, char next) {
    switch (introducer) {
    // xterm reports the window's title as ESC ] l and its icon's as ESC ] L.
    case ']': return in_range(next, '0', '9') || next == 'l' || next == 'L';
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

// CSI M with no parameters is such a report, its raw bytes taken with it as
// one unknown key; a control byte among them ends it and is read anew.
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
    // Any other byte breaks the sequence off and is read anew.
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
    return idle_ms >= escape_timeout_ms ? key(keys::esc, 1) : DecodedKey{DecodeStatus::NeedMore, 0, 0};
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
        if (bytes[0] == '\0') return key(keys::special(ctrl_2_scan), 1);
        return key(static_cast<KeyCode>(static_cast<unsigned char>(bytes[0])), 1);
    }
    if (bytes.size() == 1) return lone_escape(idle_ms);

    const char second = bytes[1];
    if (second == esc) {
        // ESC ESC [ ... is rxvt's Alt with a special key; any other ESC ESC
        // is the Esc key followed by whatever the second ESC begins.
        if (bytes.size() == 2) return lone_escape(idle_ms);
        if (!starts_sequence(bytes[2])) return key(keys::esc, 1);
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
