// SPDX-License-Identifier: MIT
// The PC character set (code page 437): the Unicode character of each
// byte's glyph, the control range's and 127's included.
#pragma once

namespace helpview {

// The Unicode character of a byte's code page 437 glyph; 0 shows as a blank.
char32_t cp437_glyph(unsigned char byte);

// Whether the character is the glyph of some byte: every glyph takes one cell.
bool is_cp437_glyph(char32_t code_point);

// The byte from 128 up whose glyph the character is, or 0 for none: what a
// conversion of UTF-8 text to code page 437 can turn it into. The glyphs of
// the control bytes and of 127 do not count: converters map those bytes to
// the controls themselves.
unsigned char cp437_upper_byte(char32_t code_point);

}  // namespace helpview
