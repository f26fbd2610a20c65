// SPDX-License-Identifier: MIT
// The cell model: which cell each character of a text takes. Every part of
// the program that needs a column asks here: the renderers, the layout the
// checker predicts from, the copy of the screen and the line editor's echo.
//
// The rules are the PC screen's, in terminal cells: a character takes its
// width in cells (a wide one two, a combining mark none: it stays with the
// character before it); a TAB goes on to the next stop; a character written
// in the last column moves the cursor at once to column 1 of the next row,
// so a line of exactly the row's width leaves an empty row after its line
// end; a wide character that does not fit in the last column goes to the
// next row first and leaves that cell blank, as terminals do.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/text_unit.hpp"
#include "services/utf8.hpp"

namespace helpview {

inline constexpr int tab_width = 8;  // a TAB stop every 8 columns, from column 1

// The cursor column as far as the console knows it: unknown until the first
// carriage return, clear or placement.
struct CursorColumn {
    int column = 1;
    bool known = false;
};

// Cells the character takes on a UTF-8 terminal: 0 for a combining mark, 2
// for a wide one, or -1 for one it cannot show (a control, or a character
// the C library's tables do not know as printable). ASCII and every code
// page 437 glyph take one: the glyphs need no tables.
int cell_width(char32_t code_point);

// What a row does once its last column has been written.
enum class FullRow : std::uint8_t {
    MovesOn,  // the PC screen's: the cursor is at column 1 of the next row at once
    Waits,    // a terminal's: past the last column until the next character
};

// A character `cells` wide (1 or 2) about to be written at the cursor on a
// row `columns` wide: whether it starts the next row first, because the row
// is full (a terminal's waiting cursor) or a wide character does not fit in
// the last column. Never for an unknown column.
inline bool starts_next_row(CursorColumn cursor, int cells, int columns) {
    if (!cursor.known) return false;
    if (cursor.column > columns) return true;
    // A wide character in the last column: the cell stays blank. On a row
    // of one column it has nowhere better to go.
    return cells == 2 && cursor.column > 1 && cursor.column + 1 > columns;
}

// The cursor moved on over `cells` cells just written; true when they
// filled the row. With FullRow::MovesOn the cursor is then at column 1 (of
// the next row: the caller's to go there); with FullRow::Waits it stays past
// the last column. An unknown column stays unknown and fills nothing.
inline bool advance(CursorColumn& cursor, int cells, int columns, FullRow full = FullRow::MovesOn) {
    if (!cursor.known) return false;
    cursor.column += cells;
    if (cursor.column <= columns) return false;
    if (full == FullRow::MovesOn) cursor.column = 1;
    return true;
}

// Cells left on the row from the cursor, the cursor's own included; 0 once
// the row is full.
inline int cells_left(CursorColumn cursor, int columns) {
    return columns >= cursor.column ? columns - cursor.column + 1 : 0;
}

// The blanks a TAB writes from the cursor: up to the next stop, or to the
// end of the row. One when the column is unknown: the stop cannot be told.
inline int tab_blanks(CursorColumn cursor, int columns) {
    if (!cursor.known) return 1;
    const int to_stop = tab_width - (cursor.column - 1) % tab_width;
    const int left = cells_left(cursor, columns);
    return to_stop < left ? to_stop : left > 0 ? left : 1;
}

}  // namespace helpview
