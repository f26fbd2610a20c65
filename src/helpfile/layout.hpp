// SPDX-License-Identifier: MIT
// Where a help file's text lands on the screen: the fixed rows and columns,
// and the rows a line takes by the console's own cell model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/cell_model.hpp"

namespace helpview {

constexpr std::int16_t menu_width = 80;      // the title is centred on this, whatever the screen
constexpr std::int16_t leader_end = 70;      // the dots bring an entry to this column
constexpr std::int16_t title_row = 2;
constexpr std::int16_t prompt_row = 22;      // the number prompt
constexpr std::int16_t pause_row = 24;       // the pause prompt and the end-of-file wait
constexpr int layout_columns = 80;           // the screen the layout is predicted for
constexpr int layout_rows = 25;
constexpr std::uint16_t to_the_end = 32767;  // a count that takes the rest of a line
constexpr int most_screens = 32767;          // markers are read as 16-bit numbers
constexpr std::size_t longest_line = 127;    // the reader cuts a longer line in two

// The length centring and leader dots count: bytes in code page 437, cells
// in UTF-8, so a UTF-8 file lays out as its code page 437 twin would.
std::uint16_t display_length(std::string_view text, Encoding encoding = Encoding::Cp437);

// The title's column, in 16 bits: 0 or less for a title of 79 or more.
// A UTF-8 title comes without its mark.
std::int16_t title_column(std::string_view title, Encoding encoding = Encoding::Cp437);

struct LineLayout {
    int rows = 1;          // rows the line takes, the one its line end leaves included
    int last_filled = 0;   // the last of them that shows a character; 0 for none
    int columns = 0;       // columns written on the first row and after, TABs expanded
    std::size_t wraps_at = std::string_view::npos;  // first byte moved to a next row
    // The last column was filled, so the line end leaves an empty row.
    bool fills_last_column = false;
};

// The line written from `column` (1 for a screen line) and then ended, on
// rows of `columns`.
LineLayout lay_out_line(std::string_view text, int column = 1, Encoding encoding = Encoding::Cp437,
                        int columns = layout_columns);

// The row the contents list starts on: below the title's rows and a blank.
int first_entry_row(std::string_view title, Encoding encoding = Encoding::Cp437);

}  // namespace helpview
