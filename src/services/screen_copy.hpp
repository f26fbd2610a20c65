// A copy of what the console has put on the screen, cell by cell, so that
// the screen can be drawn again after the terminal lost it (a resize, or a
// shell that wrote over it while the viewer was stopped). Pure: it is fed
// the same bytes the terminal is, and moves its cursor by the same rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace helpview {

class ScreenCopy {
public:
    // Until the first clear the screen holds what others wrote: no copy.
    bool known() const { return known_; }

    // All blank, cursor at row 1, column 1, on a screen of this size.
    void clear(int columns, int rows);
    // A new size: what fits stays at the top left, the cursor kept on the screen.
    void resize(int columns, int rows);
    // Row and column from 1, kept on the screen as a terminal does.
    void place(int row, int column);
    // Cursor moved by `rows` (down when positive) to `column`; never scrolls.
    void move(int rows, int column);
    // Rendered text: CR, LF and UTF-8 characters. A row that is full wraps
    // when the next character comes, and LF on the last row scrolls.
    void write(std::string_view rendered);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cursor_row() const { return row_; }
    // Past the last column when the last character written filled the row.
    int cursor_column() const { return column_; }
    // The row's characters in UTF-8, trailing blanks left out.
    std::string row_text(int row) const;

private:
    // One character per cell; 0 for the right half of a wide character.
    // Combining marks are kept apart, with the cell they were written on.
    using Cell = char32_t;
    static constexpr Cell blank = U' ';
    Cell& at(int row, int column) {
        return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
    }
    const Cell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
    }
    void put(Cell character, int width);
    void blank_cell(int row, int column);
    void line_feed();
    std::u32string& marks_at(int row, int column) {
        return marks_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
    }

    bool known_ = false;
    int columns_ = 0;
    int rows_ = 0;
    int row_ = 1;
    int column_ = 1;
    std::vector<Cell> cells_;
    std::vector<std::u32string> marks_;  // the combining marks on each cell
    int marked_row_ = 0;                 // the cell written last, 0 for none
    int marked_column_ = 0;
    int marked_end_ = 0;                 // the cursor's column right after it
};

}  // namespace helpview
