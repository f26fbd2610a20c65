// SPDX-License-Identifier: MIT
// Where a help file's text lands on the screen: the fixed rows and columns
// the viewer writes to, and how a line is laid out from a column, by the
// cell model the console writes it with (a character in the last column
// moves the cursor at once to the next row; a TAB goes to the next stop; a
// line feed goes down a row in the same column).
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

// The length the title's centring and the leader dots count: bytes in a
// code page 437 file, display cells in a UTF-8 one (a byte that is no
// character, TAB included, counts one there too), so that a UTF-8 file lays
// out as its code page 437 twin would.
std::uint16_t display_length(std::string_view text, Encoding encoding = Encoding::Cp437);

// The column the title is placed at: (80 - length) / 2 in 16 bits, the
// quotient truncated toward zero. 0 or less for titles of 79 or more. The
// title of a UTF-8 file is given without its mark.
std::int16_t title_column(std::string_view title, Encoding encoding = Encoding::Cp437);

struct LineLayout {
    int rows = 1;          // rows the line takes, the one its line end leaves included
    int last_filled = 0;   // the last of them that shows a character; 0 for none
    int columns = 0;       // columns written on the first row and after, TABs expanded
    // Byte index of the first character that goes on to the next row because
    // the row was full; npos when none does.
    std::size_t wraps_at = std::string_view::npos;
    // The last character fell in the last column: the cursor is already on
    // the next row when the line end comes, so that row is left empty.
    bool fills_last_column = false;
};

// The line written from `column` (1 for a screen line) and then ended. In a
// UTF-8 file a character takes its cells: a wide one that would not fit in
// the last column starts the next row, a combining mark takes none.
LineLayout lay_out_line(std::string_view text, int column = 1, Encoding encoding = Encoding::Cp437);

// The row the contents list starts on: the title, centred on row 2 (placed
// at column 1 when that is off the screen), its rows and the empty line
// after it.
int first_entry_row(std::string_view title, Encoding encoding = Encoding::Cp437);

}  // namespace helpview
