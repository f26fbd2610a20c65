// SPDX-License-Identifier: MIT
// The characters of a Markdown document as a help file can hold them: NFC
// first, so that a decomposed accent finds its code page 437 glyph; then
// what is written (a character shown as itself) and what is never written
// (controls and the invisible characters the viewer would show by their
// bytes); then widths in display cells and the bytes of each encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/utf8.hpp"

namespace helpview::builder {

// NFC of well-formed UTF-8 (the caller has checked it). ASCII is returned
// as it is, without a library call: most Markdown is ASCII.
std::string to_nfc(std::string_view utf8);

// Whether the character can be shown as itself in a help file at all;
// false for the controls, C1, the invisible characters and whatever the
// width source does not know as printable.
bool is_writable(char32_t code_point);

// The code page 437 byte of a writable character, or 0 when it has none.
unsigned char cp437_byte(char32_t code_point);

// The control byte (1 to 31, or 127) whose code page 437 glyph the
// character is, or 0. Such bytes are never written: editors, terminals and
// other programs take them for controls, and some (TAB, line end, 26) mean
// something in a help file.
unsigned char cp437_control_byte(char32_t code_point);

struct CleanText {
    std::string text;    // NFC, only writable characters
    bool dropped = false;
};

// TAB, line feed and carriage return are kept for the caller, which treats
// them as white space or expands them. Everything else not writable goes.
CleanText clean_text(std::string_view utf8);

// Clean text in the help file's encoding: what the layout measures and the
// file holds.
std::string encode(std::string_view clean, Encoding encoding);

// The cells of text in the help file's encoding.
int text_cells(std::string_view text, Encoding encoding);

// "1B": a byte in hexadecimal, as reports name bytes.
std::string byte_hex(unsigned char byte);

// "U+00E9", as authors look characters up.
std::string code_point_name(char32_t code_point);

// The name with the character after it, "U+00E9 (é)", when it shows
// by itself in a cell or two; the name alone for a control, a C1 character,
// a combining mark (it would sit on the parenthesis) or one the tables do
// not know as printable. The message is still the terminal's to render.
std::string code_point_quoted(char32_t code_point);

}  // namespace helpview::builder
