// SPDX-License-Identifier: MIT
// The characters of a document as a help file can hold them: composed (NFC)
// so that an accent finds its code page 437 glyph, the unwritable left out,
// and the rest in the file's encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/utf8.hpp"

namespace helpview::builder {

// NFC of checked UTF-8; ASCII, most of Markdown, goes without a library call.
std::string to_nfc(std::string_view utf8);

// Whether a help file can show the character as itself: no control, no
// invisible character, nothing the width tables do not know as printable.
bool is_writable(char32_t code_point);

// The code page 437 byte of a writable character, or 0 when it has none.
unsigned char cp437_byte(char32_t code_point);

// The control byte (1 to 31, or 127) whose glyph the character is, or 0:
// never written, since other programs take such bytes for controls.
unsigned char cp437_control_byte(char32_t code_point);

struct CleanText {
    std::string text;    // NFC, only writable characters
    bool dropped = false;
};

// Everything unwritable goes but TAB, line feed and carriage return, the caller's to treat.
CleanText clean_text(std::string_view utf8);

// Clean text in the help file's encoding, as the layout measures it.
std::string encode(std::string_view clean, Encoding encoding);

// The cells of text in the help file's encoding.
int text_cells(std::string_view text, Encoding encoding);

// "1B": a byte in hexadecimal, as reports name bytes.
std::string byte_hex(unsigned char byte);

// "U+00E9", as authors look characters up.
std::string code_point_name(char32_t code_point);

// "U+00E9 (é)" for a character that shows on its own; the name alone for
// anything else, a combining mark included (it would sit on the parenthesis).
std::string code_point_quoted(char32_t code_point);

}  // namespace helpview::builder
