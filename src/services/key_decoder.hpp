// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends for its keys into PC key codes. Pure: bytes
// and the time since the last of them arrived go in, one key comes out; the
// console does the reading and the waiting.
//
// A special key gives minus its PC scan code (Up -72, F1 -59, Ctrl+Left -115),
// so the viewer compares keys the way it would on the PC. Every sequence is
// consumed whole, and no part of one is ever a key of its own:
//   ESC alone (nothing after it for escape_timeout_ms)  27
//   ESC ESC                                            27, then the second ESC anew
//   ESC ESC + a CSI or SS3 sequence (rxvt's Alt)       that key with Alt
//   ESC + letter, digit, one of "-=];'`\,./", BS, CR, TAB (Alt): minus the PC's Alt code
//   ESC + any other byte                               unknown_key
//   a CSI or SS3 sequence no table knows               unknown_key
//   an old-style mouse report, ESC [ M and three bytes  unknown_key
//   a sequence broken off by a byte that cannot be in it, or still
//   incomplete after escape_timeout_ms                 unknown_key
//   a CSI or SS3 sequence longer than 32 bytes         unknown_key, once its final byte comes
//   a string sequence: ESC ] and a digit, l or L (OSC), ESC P and a byte
//   0x20-0x3F (DCS), ESC _, ^ or X and a printable character (APC, PM,
//   SOS), up to BEL or ST (ESC \)                         unknown_key
// Terminals begin their replies that way (a colour is ESC ] 11;rgb:...,
// xterm's window title ESC ] l title ESC \, its icon's ESC ] L ...); a
// key typed with Alt is ESC and the character, and nothing after it at once.
// A control byte, or an ESC that begins no ST, breaks a string off before
// that byte, which is read anew; escape_timeout_ms with nothing more ends it
// as it stands. Either way it is one unknown_key.
// unknown_key is -1: its low 8 bits (255) match no key the viewer acts on.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/text.hpp"

namespace helpview {

inline constexpr int escape_timeout_ms = 50;
inline constexpr KeyCode unknown_key = -1;

enum class DecodeStatus {
    Empty,     // no bytes
    NeedMore,  // the bytes so far begin a sequence; wait for more, at most
               // escape_timeout_ms after the last byte arrived
    Key,       // `key` decoded from the first `length` bytes
    Discard,   // the first `length` bytes belong to a sequence that goes on
               // past them: drop them, and decode on
};

struct DecodedKey {
    DecodeStatus status = DecodeStatus::Empty;
    KeyCode key = 0;
    std::size_t length = 0;
};

// Decodes the keys at the front of the bytes still to be taken, one at a
// time. It remembers only that a sequence too long to hold goes on: its
// bytes are dropped as they come (Discard), so that the caller never holds
// more than a few dozen bytes of one, and the key comes with its end. After
// a Key it is outside any sequence again.
class KeyDecoder {
public:
    // The first key in `bytes`; `idle_ms` is how long ago the last of them
    // arrived. A sequence still incomplete once idle_ms reaches
    // escape_timeout_ms is decided as it stands.
    DecodedKey decode(std::string_view bytes, int idle_ms);

private:
    enum class Inside : unsigned char { Nothing, Sequence, String };
    DecodedKey went_on(DecodedKey d, Inside inside);
    Inside inside_ = Inside::Nothing;
};

}  // namespace helpview
