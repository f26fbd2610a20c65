// SPDX-License-Identifier: MIT
// One piece of text as the screen shows it: a printable character (with the
// combining marks it carries, when asked for) or a single byte shown as its
// code page 437 glyph. Every walk over text in cells takes its pieces here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/locale.hpp"
#include "services/utf8.hpp"

namespace helpview {

struct TextUnit {
    std::size_t size = 0;       // bytes of the text; 0 only for no text
    int cells = 1;              // 0 for a combining mark alone, 2 for a wide character
    bool is_character = false;  // false: one byte, shown as its glyph
    char32_t code_point = 0;    // the character, or the byte of a glyph
    int marks = 0;              // combining marks taken along by first_unit_with_marks
};

// The front of a UTF-8 help-file text: a glyph for anything the screen does
// not show as a character (a bad sequence, a control, a hiding character);
// CR, LF and TAB too, as line movement is the caller's.
TextUnit first_utf8_unit(std::string_view text);

// In a help file's encoding: in code page 437 every byte is a glyph of one cell.
TextUnit first_unit(std::string_view text, Encoding encoding);

// How text typed on a terminal splits into units: as UTF-8 in a UTF-8
// locale, byte by byte in any other.
constexpr Encoding typed_encoding(Charset charset) {
    return charset == Charset::Utf8 ? Encoding::Utf8 : Encoding::Cp437;
}

// The front of a UTF-8 text as the decoder reads it, for comparing text
// rather than showing it: a well-formed character whatever it shows as, else
// one byte. Its cells are not taken (-1).
TextUnit first_decoded_unit(std::string_view utf8);

// The first unit and the combining marks after it, so that a cut never
// parts a mark from its character.
TextUnit first_unit_with_marks(std::string_view text, Encoding encoding);

// A UTF-8 text's length where a code page 437 text counts its bytes (title
// centring, leader dots): each character its cells, every other byte one.
std::uint16_t utf8_length(std::string_view text);

// A text cut into units, with the byte each begins at and, last, the text's end.
struct TextUnits {
    std::vector<TextUnit> unit;
    std::vector<std::size_t> at;
};

// Into units as shown in a help file's encoding, or as decoded.
void units_of(std::string_view text, Encoding encoding, TextUnits& out);
void decoded_units_of(std::string_view utf8, TextUnits& out);

inline constexpr std::string_view ellipsis = "...";

struct CutText {
    std::string text;
    int cells = 0;  // the ellipsis included
    bool cut = false;
};

// Whether blanks left before the ellipsis stay or go.
enum class BlanksBeforeEllipsis : std::uint8_t { Kept, Dropped };

// The text itself when it takes at most `cells` cells and `bytes` bytes,
// else the longest front of whole characters (marks with them) that leaves
// room for the ellipsis, then the ellipsis.
CutText cut_to_cells(std::string_view text, Encoding encoding, int cells,
                     std::size_t bytes = static_cast<std::size_t>(-1),
                     BlanksBeforeEllipsis blanks = BlanksBeforeEllipsis::Kept);

}  // namespace helpview
