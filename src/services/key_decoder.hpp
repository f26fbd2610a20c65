// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends for its keys into PC key codes (a special
// key as minus its scan code: Up -72, F1 -59). Pure: bytes and the time since
// the last one arrived go in, one key comes out. Every sequence is taken
// whole, never in parts: one the tables do not know, a terminal's reply
// (OSC, DCS, APC, PM, SOS strings) or an old mouse report is unknown_key;
// ESC alone for escape_timeout_ms is Esc, ESC and a character is that key
// with Alt.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/text.hpp"

namespace helpview {

inline constexpr int escape_timeout_ms = 50;
inline constexpr KeyCode unknown_key = -1;  // its low byte, 255, is no key the viewer acts on

enum class DecodeStatus {
    Empty,     // no bytes
    NeedMore,  // the bytes begin a sequence: wait, up to escape_timeout_ms
    Key,       // `key` decoded from the first `length` bytes
    Discard,   // the first `length` bytes are of a sequence too long to hold: drop them
};

struct DecodedKey {
    DecodeStatus status = DecodeStatus::Empty;
    KeyCode key = 0;
    std::size_t length = 0;
};

// Decodes one key at a time. It remembers only that a sequence too long to
// hold goes on, so the caller never holds more than a few dozen bytes of one.
class KeyDecoder {
public:
    // The first key in `bytes`, the last of which arrived `idle_ms` ago.
    DecodedKey decode(std::string_view bytes, int idle_ms);

private:
    enum class Inside : unsigned char { Nothing, Sequence, String };
    DecodedKey went_on(DecodedKey d, Inside inside);
    Inside inside_ = Inside::Nothing;
};

}  // namespace helpview
