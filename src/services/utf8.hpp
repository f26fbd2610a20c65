// SPDX-License-Identifier: MIT
// UTF-8 as a help file can hold it: how its bytes decode, which characters may
// be shown as themselves and how many terminal cells each takes. Pure logic
// shared by the console, the layout and the checker; no terminal here.
#pragma once

#include <cstdint>
#include <string_view>

namespace helpview {

// How a help file's bytes are shown: each as its code page 437 glyph, or as
// UTF-8 (a file that begins with the byte-order mark).
enum class Encoding : std::uint8_t { Cp437, Utf8 };

// The byte-order mark. A help file that begins with it is a UTF-8 help file;
// no code page 437 file does (it would show as three glyphs before its title).
inline constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

bool starts_with_utf8_mark(std::string_view text);

enum class Utf8Status : std::uint8_t {
    Valid,    // a well-formed sequence
    Invalid,  // no character starts at this byte
    Cut,      // a well-formed start that the end of the text cuts short
};

struct Utf8Sequence {
    Utf8Status status = Utf8Status::Invalid;
    std::uint8_t size = 0;  // bytes of a valid sequence; 1 otherwise, 0 for no text
    char32_t code_point = 0;
};

// The sequence at the front of the text, in shortest form only: overlong
// forms, surrogates and code points above U+10FFFF are invalid.
Utf8Sequence decode_utf8(std::string_view text);

// Invisible characters that hide, reorder or reshape the text around them:
// every format character (zero-width spaces and joiners, the soft hyphen,
// direction marks, embeddings, overrides and isolates, the tag characters,
// the byte-order mark and the rest of them) and the Hangul fillers.
// Combining accents are not among them. Such a character is shown by its
// bytes, never as itself.
bool hides_or_reorders(char32_t code_point);

// Cells the character takes on a UTF-8 terminal (0 for a combining mark, 2 for
// a wide one), or -1 when it is not printable. The widths are the C library's
// for a UTF-8 locale, whatever the program's own locale is; on a system with
// no UTF-8 locale at all nothing beyond ASCII counts as printable.
int character_cells(char32_t code_point);

// What the front of a UTF-8 help-file text shows as: a printable character,
// or a single byte shown as its code page 437 glyph (an invalid or cut
// sequence, a control, a C1 character, a hiding character, anything the width
// source does not know as printable). Line movement (CR, LF, TAB) is the
// caller's; those bytes come back as glyph units.
struct Utf8Unit {
    std::uint8_t size = 0;   // bytes taken; 1 for a glyph, 0 only for no text
    std::uint8_t cells = 1;  // 0, 1 or 2
    bool is_character = false;
    char32_t code_point = 0;  // the character, or the byte of a glyph
};

Utf8Unit first_utf8_unit(std::string_view text);

// The length of a UTF-8 help-file text where a code page 437 text counts its
// bytes (title centring, leader dots): each character its cells, every other
// byte one, TAB included, so that a UTF-8 file lays out as its twin would.
std::uint16_t utf8_length(std::string_view text);

}  // namespace helpview
