// SPDX-License-Identifier: MIT
// The text and number conversions that take lines apart. Counts and positions
// are 16-bit: the help file rules depend on their wrap-around.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace helpview {

// A byte string, one byte per character; positions count from 1.
using Text = std::string;

// Key code: 0 no key, 1..255 an ordinary character, minus the scan code for
// an extended key.
using KeyCode = std::int16_t;

// The first n bytes, or the whole text when n is at least its length.
Text left_text(const Text& text, std::uint16_t n);

// At most count bytes from position start (1-based); start 0 or past the end
// gives the empty text.
Text mid_text(const Text& text, std::uint16_t start, std::uint16_t count);

// Position (from 1) of the first occurrence of pattern, 0 when none; an empty
// pattern is found at 1, even in an empty text.
std::uint16_t find_text(const Text& text, const Text& pattern);

// Leading blanks skipped, one "-" taken, blanks among the digits passed over,
// any other character ends the number; arithmetic modulo 2^32.
std::int32_t text_to_number(std::string_view text);

// The low 16 bits of a number, read as signed: how the viewer keeps numbers.
std::int16_t low_16(std::int32_t value);

// Decimal digits, "-" in front when negative, no padding.
Text number_to_text(std::int16_t n);

Text repeat_char(std::uint16_t count, char c);

// The one-byte text of the low 8 bits of code.
Text char_text(std::int16_t code);

// Length in bytes, as the viewer's 16-bit arithmetic sees it.
std::uint16_t text_length(const Text& text);

}  // namespace helpview
