// SPDX-License-Identifier: MIT
#include "services/key_decoder.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace helpview {
namespace {

// The first key of bytes that begin outside any sequence.
DecodedKey decode_key(std::string_view bytes, int idle_ms) {
    return KeyDecoder{}.decode(bytes, idle_ms);
}

struct KeyCase {
    std::string bytes;
    KeyCode key;
};

// Every form a terminal sends for a key, and the PC key code it stands for.
const std::vector<KeyCase>& known_sequences() {
    static const std::vector<KeyCase> cases = {
        // cursor keys, normal and application mode
        {"\x1b[A", -72}, {"\x1b[B", -80}, {"\x1b[D", -75}, {"\x1b[C", -77},
        {"\x1bOA", -72}, {"\x1bOB", -80}, {"\x1bOD", -75}, {"\x1bOC", -77},
        // Home and End in their many forms
        {"\x1b[H", -71}, {"\x1b[F", -79}, {"\x1bOH", -71}, {"\x1bOF", -79},
        {"\x1b[1~", -71}, {"\x1b[7~", -71}, {"\x1b[4~", -79}, {"\x1b[8~", -79},
        // editing keys
        {"\x1b[2~", -82}, {"\x1b[3~", -83}, {"\x1b[5~", -73}, {"\x1b[6~", -81},
        // F1-F4: SS3, old xterm/rxvt, Linux console
        {"\x1bOP", -59}, {"\x1bOQ", -60}, {"\x1bOR", -61}, {"\x1bOS", -62},
        {"\x1b[11~", -59}, {"\x1b[12~", -60}, {"\x1b[13~", -61}, {"\x1b[14~", -62},
        {"\x1b[[A", -59}, {"\x1b[[B", -60}, {"\x1b[[C", -61}, {"\x1b[[D", -62}, {"\x1b[[E", -63},
        // F5-F12
        {"\x1b[15~", -63}, {"\x1b[17~", -64}, {"\x1b[18~", -65}, {"\x1b[19~", -66},
        {"\x1b[20~", -67}, {"\x1b[21~", -68}, {"\x1b[23~", -133}, {"\x1b[24~", -134},
        // xterm modifiers: 2 Shift, 3 Alt, 5 Ctrl (Alt ranks first, then Ctrl)
        {"\x1b[1;5A", -0x8D}, {"\x1b[1;5B", -0x91}, {"\x1b[1;5D", -0x73}, {"\x1b[1;5C", -0x74},
        {"\x1b[1;3A", -0x98}, {"\x1b[1;3B", -0xA0}, {"\x1b[1;3D", -0x9B}, {"\x1b[1;3C", -0x9D},
        {"\x1b[1;2A", -72}, {"\x1b[1;7A", -0x98}, {"\x1b[1;9A", -0x98},
        {"\x1b[1;5H", -0x77}, {"\x1b[1;5F", -0x75}, {"\x1b[1;3H", -0x97}, {"\x1b[1;3F", -0x9F},
        {"\x1b[5;5~", -0x84}, {"\x1b[6;5~", -0x76}, {"\x1b[5;3~", -0x99}, {"\x1b[6;3~", -0xA1},
        {"\x1b[2;5~", -0x92}, {"\x1b[3;5~", -0x93}, {"\x1b[2;3~", -0xA2}, {"\x1b[3;3~", -0xA3},
        {"\x1b[5;2~", -73},
        {"\x1b[1;2P", -0x54}, {"\x1b[1;5P", -0x5E}, {"\x1b[1;3P", -0x68}, {"\x1b[1;2S", -0x57},
        {"\x1b[15;2~", -0x58}, {"\x1b[21;5~", -0x67}, {"\x1b[21;3~", -0x71},
        {"\x1b[23;2~", -0x87}, {"\x1b[24;2~", -0x88}, {"\x1b[23;5~", -0x89}, {"\x1b[24;5~", -0x8A},
        {"\x1b[23;3~", -0x8B}, {"\x1b[24;3~", -0x8C},
        {"\x1b[5A", -0x8D}, {"\x1bO5A", -0x8D}, {"\x1bO2P", -0x54},
        // rxvt modifiers
        {"\x1b[5^", -0x84}, {"\x1b[3^", -0x93}, {"\x1b[11^", -0x5E}, {"\x1b[2$", -82}, {"\x1b[7@", -0x77},
        {"\x1b[a", -72}, {"\x1bOa", -0x8D}, {"\x1bOd", -0x73},
        // Linux console and rxvt F13 and up: Shift+F3 and up
        {"\x1b[25~", -0x56}, {"\x1b[34~", -0x5D},
        // keypad
        {"\x1bOM", 13}, {"\x1bOp", '0'}, {"\x1bOy", '9'}, {"\x1bOm", '-'}, {"\x1b[E", -76}, {"\x1b[G", -76},
        {"\x1b[Z", -15},
        // Alt+character, and rxvt's Alt prefix on a special key
        {"\x1bx", -0x2D}, {"\x1bM", -0x32}, {"\x1bm", -0x32}, {"\x1b" "1", -0x78}, {"\x1b=", -0x83},
        {"\x1b\x7f", -0x0E}, {"\x1b\x1b[A", -0x98}, {"\x1b\x1b[5~", -0x99},
        // what begins a string sequence, but with no string after it
        {"\x1b]", -0x1B}, {"\x1bP", -0x19},
    };
    return cases;
}

TEST(KeyDecoder, KnownSequencesAreReadWhole) {
    for (const auto& c : known_sequences()) {
        const DecodedKey d = decode_key(c.bytes + "z", 0);
        EXPECT_EQ(d.status, DecodeStatus::Key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(d.key, c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(d.length, c.bytes.size()) << testing::PrintToString(c.bytes);
    }
}

// A sequence split across reads is still one key: every proper prefix
// waits for more, and once the wait is over is dropped whole.
TEST(KeyDecoder, PrefixesWaitThenGoAsOneUnknownKey) {
    for (const auto& c : known_sequences()) {
        for (std::size_t n = 2; n < c.bytes.size(); ++n) {
            const std::string prefix = c.bytes.substr(0, n);
            EXPECT_EQ(decode_key(prefix, escape_timeout_ms - 1).status, DecodeStatus::NeedMore)
                << testing::PrintToString(prefix);
            const DecodedKey late = decode_key(prefix, escape_timeout_ms);
            if (prefix == "\x1b\x1b") {
                EXPECT_EQ(late.key, 27);
                EXPECT_EQ(late.length, 1u);
            } else {
                EXPECT_EQ(late.key, unknown_key) << testing::PrintToString(prefix);
                EXPECT_EQ(late.length, prefix.size()) << testing::PrintToString(prefix);
            }
        }
    }
}

TEST(KeyDecoder, EscapeAloneAfterTheDelay) {
    EXPECT_EQ(decode_key("\x1b", 0).status, DecodeStatus::NeedMore);
    EXPECT_EQ(decode_key("\x1b", 49).status, DecodeStatus::NeedMore);
    const DecodedKey d = decode_key("\x1b", 50);
    EXPECT_EQ(d.status, DecodeStatus::Key);
    EXPECT_EQ(d.key, 27);
    EXPECT_EQ(d.length, 1u);
}

TEST(KeyDecoder, EscapeEscapeIsEscThenWhatFollows) {
    const DecodedKey first = decode_key("\x1b\x1bx", 0);
    EXPECT_EQ(first.key, 27);
    EXPECT_EQ(first.length, 1u);
    EXPECT_EQ(decode_key("\x1bx", 0).key, -0x2D);
    EXPECT_EQ(decode_key("\x1b\x1b\x1b", 0).key, 27);
}

TEST(KeyDecoder, PlainBytes) {
    const std::vector<KeyCase> cases = {
        {"\r", 13}, {"M", 77}, {"m", 109}, {"\n", 10}, {"\x7f", 127}, {"\xe9", 233},
        {std::string(1, '\0'), -3},  // Ctrl+@ as the PC's Ctrl+2
    };
    for (const auto& c : cases) {
        const DecodedKey d = decode_key(c.bytes + "\x1b", 0);
        EXPECT_EQ(d.key, c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(d.length, 1u);
    }
    EXPECT_EQ(decode_key("", 1000).status, DecodeStatus::Empty);
}

TEST(KeyDecoder, UnknownAndBrokenSequences) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"\x1b[99~", 5}, {"\x1b[?1;2c", 7}, {"\x1b[1;5X", 6}, {"\x1b[200~", 6}, {"\x1b[1:5A", 6},
        {"\x1b[1;5;7A", 8}, {"\x1b[1 q", 5}, {"\x1bOz", 3}, {"\x1b[[Z", 4}, {"\x1b[2a", 4},
        {"\x1b!", 2}, {"\x1b\x01", 2}, {"\x1b\xc3", 2},
        {"\x1b[1\r", 3},   // a control byte breaks the sequence off; it is a key of its own
        {"\x1b[1\x1b", 3},
    };
    for (const auto& [bytes, length] : cases) {
        const DecodedKey d = decode_key(bytes, 0);
        EXPECT_EQ(d.status, DecodeStatus::Key) << testing::PrintToString(bytes);
        EXPECT_EQ(d.key, unknown_key) << testing::PrintToString(bytes);
        EXPECT_EQ(d.length, length) << testing::PrintToString(bytes);
    }
}

// Decodes `bytes` key by key as they stand, `idle_ms` after they arrived;
// stops where the decoder waits for more.
std::vector<KeyCode> keys_of(std::string bytes, int idle_ms) {
    KeyDecoder decoder;
    std::vector<KeyCode> keys;
    for (DecodedKey d = decoder.decode(bytes, idle_ms);
         d.status == DecodeStatus::Key || d.status == DecodeStatus::Discard;
         d = decoder.decode(bytes, idle_ms)) {
        if (d.status == DecodeStatus::Key) keys.push_back(d.key);
        bytes.erase(0, d.length);
    }
    return keys;
}

struct Taken {
    std::vector<KeyCode> keys;
    std::size_t most_held = 0;  // bytes left waiting for more, at most
    std::size_t left = 0;       // bytes never taken
};

// The keys of `bytes` read in pieces of `piece` bytes (0: all at once) as a
// console reads them: decoded as they come, and once more when the wait is
// over.
Taken keys_as_read(std::string_view bytes, std::size_t piece) {
    KeyDecoder decoder;
    std::string pending;
    Taken out;
    const auto take = [&](int idle_ms) {
        for (;;) {
            const DecodedKey d = decoder.decode(pending, idle_ms);
            if (d.status == DecodeStatus::Key) {
                EXPECT_GT(d.length, 0u) << "a key of no bytes";
                out.keys.push_back(d.key);
            } else if (d.status != DecodeStatus::Discard) {
                break;
            }
            pending.erase(0, d.length);
        }
        out.most_held = std::max(out.most_held, pending.size());
    };
    for (std::size_t sent = 0; sent < bytes.size();) {
        const std::size_t n = piece == 0 ? bytes.size() : std::min(piece, bytes.size() - sent);
        pending.append(bytes.substr(sent, n));
        sent += n;
        take(0);
    }
    take(escape_timeout_ms);
    out.left = pending.size();
    return out;
}

// A sequence however long, and the strings terminals send in reply (a
// colour, the clipboard, a version), are one unknown key: never a key typed.
// The decoder holds no more than the first 32 bytes of one, and a key typed
// with Alt stays a key.
TEST(KeyDecoder, LongSequencesAndStringsAreOneUnknownKey) {
    const KeyCode u = unknown_key;
    const std::string ones(300, '1');
    const std::vector<std::pair<std::string, std::vector<KeyCode>>> cases = {
        {"\x1b[" + ones.substr(0, 32) + "~5", {u, '5'}},
        {"\x1b[" + ones + "~5", {u, '5'}},
        {"\x1b[?" + ones + ";1 q5", {u, '5'}},
        {"\x1bO" + ones + "P5", {u, '5'}},
        {"\x1b\x1b[" + ones + "A5", {u, '5'}},
        {"\x1b[" + ones + "\r5", {u, 13, '5'}},  // broken off by a control, read anew
        {"\x1b[" + ones + "\x1b[A", {u, -72}},
        {"\x1b[" + ones, {u}},  // cut short, and nothing more comes
        {"\x1b]11;rgb:0000/0000/0000\x07" "5", {u, '5'}},
        {"\x1b]11;rgb:0/0/0\x1b\\5", {u, '5'}},
        {"\x1b]52;c;" + std::string(300, 'Q') + "\x1b\\5", {u, '5'}},
        {"\x1b]2;caf\xc3\xa9\x07", {u}},
        {"\x1bP1$r0m\x1b\\5", {u, '5'}},
        {"\x1bP!|00000000\x1b\\", {u}},
        {"\x1bP>|term 1.0\x1b\\", {u}},
        {"\x1b_Gi=1;OK\x1b\\5", {u, '5'}},
        {"\x1b^note\x1b\\", {u}},
        {"\x1bXnote\x1b\\", {u}},
        // xterm's title and icon reports: the 'm' of "my" must not open the menu
        {"\x1b]lmy term\x1b\\", {u}},
        {"\x1b]ltitle\x1b\\3", {u, '3'}},
        {"\x1b]Lmy icon\x07m", {u, 'm'}},
        {"\x1b]11;rgb:0/0/0", {u}},        // cut short
        {"\x1b]11;rgb:0/0/0\x1b", {u}},    // cut after the first half of its ST
        {"\x1b]11;rgb\x1b[A", {u, -72}},   // broken off by another sequence
        {"\x1b]11;rgb\r5", {u, 13, '5'}},   // by a control
        {"\x1b]", {-0x1B}},                  // Alt+] alone
        {"\x1b]a", {-0x1B, 'a'}},
        {"\x1bPa", {-0x19, 'a'}},
        {"\x1bX\r", {-0x2D, 13}},
    };
    for (const auto& [bytes, keys] : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " in pieces of " + std::to_string(piece));
            const Taken t = keys_as_read(bytes, piece);
            EXPECT_EQ(t.keys, keys);
            EXPECT_EQ(t.left, 0u);
            EXPECT_LE(t.most_held, 32u);
        }
    }
}

// Mouse reports of the oldest mode carry three raw bytes after CSI M; a
// click at column 45, row 77 sends 'M' and 'm', which must never act.
TEST(KeyDecoder, OldMouseReportsAreOneUnknownKey) {
    struct StreamCase {
        std::string bytes;
        int idle_ms;
        std::vector<KeyCode> keys;
    };
    const int late = escape_timeout_ms;
    const std::vector<StreamCase> cases = {
        {"\x1b[M Mm", 0, {unknown_key}},
        {"\x1b[M MmM", 0, {unknown_key, 'M'}},          // the key after it stands
        {"\x1b[M#mM\x1b[A", 0, {unknown_key, -72}},    // a release, then Up
        {"\x1b[M \xff\xff", 0, {unknown_key}},         // far corner of a wide screen
        {"\x1b\x1b[M Mm", 0, {unknown_key}},          // with rxvt's Alt prefix
        {"\x1b[M", 0, {}},                             // split: wait for the rest
        {"\x1b[M ", 0, {}},
        {"\x1b[M M", late - 1, {}},
        {"\x1b[M", late, {unknown_key}},               // cut short: dropped as it stands
        {"\x1b[M M", late, {unknown_key}},
        {"\x1b[M M\r", 0, {unknown_key, 13}},          // a control byte ends it
        {"\x1b[M\x1b[A", 0, {unknown_key, -72}},
        // CSI M with parameters is an ordinary sequence: what follows is read anew
        {"\x1b[1MM", 0, {unknown_key, 'M'}},
        {"\x1b[<0;45;77MMm", 0, {unknown_key, 'M', 'm'}},
        {"\x1b[<0;45;77mM", 0, {unknown_key, 'M'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(c.bytes, c.idle_ms), c.keys)
            << testing::PrintToString(c.bytes) << " at " << c.idle_ms << " ms";

    // Split at every byte, the report still waits and then goes whole.
    const std::string report = "\x1b[M Mm";
    for (std::size_t n = 1; n < report.size(); ++n) {
        const std::string prefix = report.substr(0, n);
        EXPECT_EQ(decode_key(prefix, late - 1).status, DecodeStatus::NeedMore)
            << testing::PrintToString(prefix);
    }
}

// At the pause only Enter, M, m and Esc act, by the low 8 bits of the code.
// Of all the sequences a terminal may send, only keypad Enter and Ctrl+Del
// (whose PC code -147 reads as 'm', as it does on the PC) may act.
TEST(KeyDecoder, NoSequenceActsByAccident) {
    auto acts = [](KeyCode k) {
        const int low = k & 0xFF;
        return low == 13 || low == 27 || low == 77 || low == 109;
    };
    std::vector<std::string> sequences;
    for (int c = 0; c < 256; ++c) {
        if (c == 0x1b || c == '[' || c == 'O') continue;
        sequences.push_back(std::string("\x1b") + static_cast<char>(c));
    }
    for (int final = 0x40; final <= 0x7E; ++final) {
        const std::string f(1, static_cast<char>(final));
        sequences.push_back("\x1bO" + f);
        sequences.push_back("\x1b[[" + f);
        for (int n = 0; n <= 40; ++n)
            for (int m = 0; m <= 16; ++m)
                sequences.push_back("\x1b[" + std::to_string(n) + ";" + std::to_string(m) + f);
    }
    for (const std::string& s : sequences) {
        const DecodedKey d = decode_key(s, escape_timeout_ms);
        ASSERT_EQ(d.status, DecodeStatus::Key) << testing::PrintToString(s);
        EXPECT_EQ(d.length, s.size()) << testing::PrintToString(s);
        if (!acts(d.key)) continue;
        const bool keypad_enter = s == "\x1bOM" && d.key == 13;
        const bool ctrl_delete = d.key == -0x93 && s.rfind("\x1b[3;", 0) == 0;
        EXPECT_TRUE(keypad_enter || ctrl_delete) << testing::PrintToString(s) << " gives " << d.key;
    }
}

}  // namespace
}  // namespace helpview
