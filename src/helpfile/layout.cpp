// SPDX-License-Identifier: MIT
#include "helpfile/layout.hpp"

#include "services/console.hpp"

namespace helpview {

std::uint16_t display_length(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return utf8_length(text);
    return static_cast<std::uint16_t>(text.size());
}

std::int16_t title_column(std::string_view title, Encoding encoding) {
    const auto length = static_cast<std::int16_t>(display_length(title, encoding));
    // Halves the spare width, rounding toward zero: 7 spare cells give 3. A title wider than the
    // menu can make this negative, so first_entry_row() passes it through placed_at().
    return static_cast<std::int16_t>((menu_width - length) / 2);
}

// Walks the text one unit at a time, moving a cursor as the terminal would. The row advances as
// soon as the last column fills, so text that exactly fills one row reports 2 rows, with
// fills_last_column set and wraps_at still npos.
LineLayout lay_out_line(std::string_view text, int column, Encoding encoding, int columns) {
    LineLayout layout;
    int row = 1;
    CursorColumn cursor{column, true};
    bool wrapped_by_line_end = false;  // the last cell written filled the row
    const auto next_row = [&] {
        cursor.column = 1;
        ++row;
    };
    const auto advance_over = [&](int cells) {
        layout.columns += cells;
        wrapped_by_line_end = advance(cursor, cells, columns);
        if (wrapped_by_line_end) next_row();
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // TAB and line feed bypass first_unit() and get one cell, so the test for zero cells below
        // cannot skip them.
        const TextUnit unit = byte == '\t' || byte == '\n' ? TextUnit{1, 1, false, byte}
                                                           : first_unit(text.substr(i), encoding);
        const std::size_t at = i;
        i += unit.size;
        // A combining mark rides on the cell before it, ahead of any wrap.
        if (unit.cells == 0) continue;
        if (byte == '\n') {
            // Only the row changes; the column stays where it was.
            ++row;
            wrapped_by_line_end = false;
            continue;
        }
        // A wrap counts only once something follows the full row, and only the first is kept, as
        // the offset of the unit that begins the new row.
        if (wrapped_by_line_end && layout.wraps_at == std::string_view::npos) layout.wraps_at = at;
        if (byte == '\t') {
            // The blanks depend on the cursor's present column. A TAB never reaches the
            // last_filled step, so it counts as blank.
            advance_over(tab_blanks(cursor, columns));
            continue;
        }
        if (starts_next_row(cursor, unit.cells, columns)) {
            // Too wide for the last column: the terminal leaves it blank.
            ++layout.columns;
            next_row();
            if (layout.wraps_at == std::string_view::npos) layout.wraps_at = at;
        }
        // A row of blanks loses nothing when covered.
        if (byte != ' ') layout.last_filled = row;
        advance_over(unit.cells);
    }
    layout.rows = row;
    layout.fills_last_column = wrapped_by_line_end;
    return layout;
}

int first_entry_row(std::string_view title, Encoding encoding) {
    const int column = placed_at(title_column(title, encoding));
    // A title of one row puts the first entry at title_row + 2, leaving a row between them; each
    // further row the title takes moves it down by one.
    return title_row + lay_out_line(title, column, encoding).rows + 1;
}

}  // namespace helpview
