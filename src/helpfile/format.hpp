// SPDX-License-Identifier: MIT
// How a help file's lines read: screen markers and contents entries. The
// viewer and the checker share these so they cannot disagree.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/text.hpp"
#include "services/utf8.hpp"

namespace helpview {

// The file table's slot for the help file.
constexpr std::int16_t help_file = 3;

// A title line starting with the byte-order mark makes a UTF-8 file (the
// mark is not the title's); any other file is code page 437.
struct TitleLine {
    Encoding encoding;
    std::string_view title;
};

TitleLine read_title_line(std::string_view first_line);

constexpr bool is_screen_marker(std::string_view line) {
    return line.size() >= 2 && line[0] == '#' && line[1] == '#';
}

// The number a search compares with, in 16 bits; "##" alone gives 0.
std::int16_t marker_number(std::string_view marker);

// Whether a marker holds a number at all, not just 0 by default.
bool marker_has_number(std::string_view marker);

struct ContentsEntry {
    std::int16_t number;     // from position 2 up to the comma, in 16 bits
    std::string_view title;  // after the first comma; the whole line without one
    std::uint16_t comma;     // 1-based, 0 for none
};

// Counts in 16 bits: no comma, or one in position 1, reads the number to the end.
ContentsEntry parse_entry(std::string_view line);

// The menu's row for an entry, before the line end: title, dots, number, blank.
Text entry_row(const ContentsEntry& entry, Encoding encoding = Encoding::Cp437);

}  // namespace helpview
