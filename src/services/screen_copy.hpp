// SPDX-License-Identifier: MIT
// A copy of the screen, cell by cell, to draw it again after the terminal
// lost it (a resize, or a shell that wrote over it while stopped). Pure: fed
// the bytes the terminal is. A smaller window loses nothing: the copy keeps
// its size and view() picks the part a window shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace helpview {

class ScreenCopy {
public:
    // Until the first clear the screen holds what others wrote: no copy.
    bool known() const { return known_; }

    // All blank, cursor at row 1, column 1, on a screen of this size.
    void clear(int columns, int rows);
    // Grows to a larger window, keeping every cell; it shrinks only at a clear.
    void grow_to(int columns, int rows);
    // Row and column from 1, kept on the screen as a terminal does.
    void place(int row, int column);
    // Cursor moved by `rows` (down when positive) to `column`; never scrolls.
    void move(int rows, int column);
    // Rendered text: CR, LF and UTF-8 characters. A row that is full wraps
    // when the next character comes, and LF on the last row scrolls.
    void write(std::string_view rendered);
    // Cells written from here on are in reverse video, until off or a clear.
    void set_reverse(bool on) { reverse_ = on; }
    bool reversed(int row, int column) const { return attributes_[index(row, column)] != 0; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cursor_row() const { return row_; }
    // Past the last column when the last character written filled the row.
    int cursor_column() const { return column_; }
    // The row's characters in UTF-8, trailing blanks left out.
    std::string row_text(int row) const { return row_text(row, columns_); }
    // Its first `columns` cells; a wide character cut by the edge is a blank.
    std::string row_text(int row, int columns) const;
    // The same, with `on` and `off` round each run of cells in reverse video.
    std::string row_text(int row, int columns, std::string_view on, std::string_view off) const;
    // Each of the row's first `columns` cells as row_text draws it: its
    // character and marks, led by `reverse_mark` when in reverse video;
    // empty for the right half of a wide character.
    static constexpr char reverse_mark = '\x01';
    std::vector<std::string> row_cell_texts(int row, int columns) const;
    // The cells row_text(row) covers: up to the last that is not a plain blank.
    int row_cells(int row) const;

    // The rows whose cells changed since the last call, first and last; the
    // first is past the last when none did.
    struct ChangedRows {
        int first = 1;
        int last = 0;
        bool holds(int row) const { return row >= first && row <= last; }
    };
    ChangedRows take_changed_rows();

    // One row's cells, to be put back as they were.
    struct SavedRow {
        int row = 0;
        std::vector<char32_t> cells;
        std::vector<unsigned char> attributes;
        std::vector<std::pair<int, char32_t>> marks;  // column, mark
    };
    SavedRow save_row(int row) const;
    // Put back where it was taken, if the copy still has that row.
    void restore_row(const SavedRow& saved);

    // What a window of this size shows: its left columns, and the top rows
    // with, under them, the rows from the last placement (a prompt's) down to
    // the cursor, so the title and the text stay with the prompt.
    struct View {
        int columns = 0;
        int rows = 0;
        int top_from = 1;       // the copy's row shown first
        int top_rows = 0;       // how many from there are shown first
        int rest_from = 1;      // the copy's row shown after them
        int cursor_row = 1;     // on the window, counted from 1
        int cursor_column = 1;  // kept on the window
        int copy_row(int window_row) const {
            return window_row <= top_rows ? top_from + window_row - 1 : rest_from + window_row - top_rows - 1;
        }
        // The same copy rows on the same window rows, wherever the cursor is.
        bool same_rows(const View& other) const {
            return columns == other.columns && rows == other.rows && top_from == other.top_from &&
                   top_rows == other.top_rows && rest_from == other.rest_from;
        }
    };
    // `top_from` moves the top part down, to bring a row of it into view.
    View view(int columns, int rows, int top_from = 1) const;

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
    void put_ascii(std::string_view run);
    void blank_cell(int row, int column);
    void line_feed();
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
    }
    void drop_marks(std::size_t cell);
    void changed(int first, int last) {
        changed_.first = std::min(changed_.first, first);
        changed_.last = std::max(changed_.last, last);
    }

    bool known_ = false;
    int columns_ = 0;
    int rows_ = 0;
    int row_ = 1;
    int column_ = 1;
    std::vector<Cell> cells_;
    std::vector<unsigned char> attributes_;  // 1 for reverse video, per cell
    bool reverse_ = false;
    // Combining marks are rare: kept apart, so plain text costs nothing for them.
    struct Mark {
        std::size_t cell;
        char32_t mark;
    };
    std::vector<Mark> marks_;
    int placed_row_ = 1;                 // of the last clear or placement
    int marked_row_ = 0;                 // the cell written last, 0 for none
    int marked_column_ = 0;
    int marked_end_ = 0;                 // the cursor's column right after it
    ChangedRows changed_{1 << 30, 0};
};

}  // namespace helpview
