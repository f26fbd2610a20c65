// SPDX-License-Identifier: MIT
// Which cell each character of a text takes, for every part of the program
// that needs a column: renderers, the checker's layout, the screen copy and
// the line editor's echo. A character written in the last column moves the
// cursor to the next row at once, as on the PC screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/text_unit.hpp"
#include "services/utf8.hpp"

namespace helpview {

inline constexpr int tab_width = 8;  // a TAB stop every 8 columns, from column 1

// The cursor column; unknown until the first carriage return, clear or placement.
struct CursorColumn {
    int column = 1;
    bool known = false;
};

// Cells on a UTF-8 terminal: 0 for a combining mark, 2 for a wide character,
// -1 for one it cannot show; the code page 437 glyphs need no tables.
int cell_width(char32_t code_point);

// What a row does once its last column has been written.
enum class FullRow : std::uint8_t {
    MovesOn,  // the PC screen's: the cursor is at column 1 of the next row at once
    Waits,    // a terminal's: past the last column until the next character
};

// Whether a character `cells` wide starts the next row before it is written:
// the row is full, or a wide character does not fit in the last column.
inline bool starts_next_row(CursorColumn cursor, int cells, int columns) {
    if (!cursor.known) return false;
    if (cursor.column > columns) return true;
    // On a row of one column a wide character has nowhere better to go.
    return cells == 2 && cursor.column > 1 && cursor.column + 1 > columns;
}

// Moves the cursor over `cells` cells just written; true when they filled
// the row (the caller moves to the next one).
inline bool advance(CursorColumn& cursor, int cells, int columns, FullRow full = FullRow::MovesOn) {
    if (!cursor.known) return false;
    cursor.column += cells;
    if (cursor.column <= columns) return false;
    if (full == FullRow::MovesOn) cursor.column = 1;
    return true;
}

// Cells left on the row from the cursor, the cursor's own included.
inline int cells_left(CursorColumn cursor, int columns) {
    return columns >= cursor.column ? columns - cursor.column + 1 : 0;
}

// The blanks a TAB writes: to the next stop or the row's end; one when the
// column is unknown.
inline int tab_blanks(CursorColumn cursor, int columns) {
    if (!cursor.known) return 1;
    const int to_stop = tab_width - (cursor.column - 1) % tab_width;
    const int left = cells_left(cursor, columns);
    return to_stop < left ? to_stop : left > 0 ? left : 1;
}

}  // namespace helpview
