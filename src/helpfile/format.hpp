// SPDX-License-Identifier: MIT
// What the viewer makes of a help file's lines: the screen marker and its
// number, and a contents entry's number and title. The viewer and the
// checker both read the file through these, so they cannot disagree.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/text.hpp"
#include "services/utf8.hpp"

namespace helpview {

// The help file is always this slot of the file table.
constexpr std::int16_t help_file = 3;

// The first line of a help file: a title line that begins with the UTF-8
// byte-order mark declares a UTF-8 help file, and the mark is not part of
// the title. Every other file is code page 437, its title the whole line.
struct TitleLine {
    Encoding encoding;
    std::string_view title;
};

TitleLine read_title_line(std::string_view first_line);

// A line is a screen marker exactly when its first two bytes are "#".
constexpr bool is_screen_marker(std::string_view line) {
    return line.size() >= 2 && line[0] == '#' && line[1] == '#';
}

// The number a search compares with: read from position 3 on, as
// text_to_number reads it, low 16 bits. "##" alone gives 0.
std::int16_t marker_number(std::string_view marker);

// Whether the rest of a marker holds a number at all, not just 0 by default:
// text_to_number meets a digit before anything that ends it.
bool marker_has_number(std::string_view marker);

struct ContentsEntry {
    std::int16_t number;     // low 16 bits of what position 2 up to the comma reads as
    std::string_view title;  // after the first comma; the whole line without one
    std::uint16_t comma;     // position of the first comma, 0 for none
};

// Cut as the contents menu cuts it: the count to the comma is taken in 16
// bits, so no comma, or one in position 1, reads the number to the end.
ContentsEntry parse_entry(std::string_view line);

// The text the menu writes for an entry before the line end: the title,
// leader dots to column 70 when it is shorter, the number and one blank.
// The dots count display cells in a UTF-8 file.
Text entry_row(const ContentsEntry& entry, Encoding encoding = Encoding::Cp437);

}  // namespace helpview
