// SPDX-License-Identifier: MIT
#include "services/screen_copy.hpp"

#include <algorithm>

#include "services/cell_model.hpp"

namespace helpview {

// Sets the state the other methods rely on: both sizes at least 1, and one cell and one attribute
// per screen position, row after row. The requested size replaces the old one even when smaller,
// and reverse video is switched off. Until this has run there are no cells to index.
void ScreenCopy::clear(int columns, int rows) {
    known_ = true;
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), blank);
    attributes_.assign(cells_.size(), 0);
    reverse_ = false;
    marks_.clear();
    // Row 0 never equals the cursor's row, so a combining mark that arrives before any character
    // finds nothing to join and is dropped.
    marked_row_ = 0;
    placed_row_ = 1;
    row_ = 1;
    column_ = 1;
    changed(1, rows_);
}

ScreenCopy::ChangedRows ScreenCopy::take_changed_rows() {
    const ChangedRows rows = changed_;
    // An empty range that suits the min and max in changed(): the first change afterwards, say to
    // row 5, gives 5 to 5, and a later one to row 9 gives 5 to 9, with the rows between counted
    // too.
    changed_ = ChangedRows{1 << 30, 0};
    return rows;
}

// Builds a second copy at the larger size and moves it over this one, since a new width changes
// the index of every cell below the first row. Each dimension grows separately: 80 by 24 asked for
// 100 by 20 becomes 100 by 24.
void ScreenCopy::grow_to(int columns, int rows) {
    if (!known_ || (columns <= columns_ && rows <= rows_)) return;
    ScreenCopy grown;
    grown.clear(std::max(columns, columns_), std::max(rows, rows_));
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= columns_; ++c) {
            grown.at(r, c) = at(r, c);
            grown.attributes_[grown.index(r, c)] = attributes_[index(r, c)];
        }
    // Marks hold a flat index, so it is split with the old width and rebuilt with the new one.
    // From 80 to 100 columns, cell 165 is row 3, column 6, and becomes cell 205.
    const auto old_columns = static_cast<std::size_t>(columns_);
    for (const Mark& m : marks_) {
        const auto r = static_cast<int>(m.cell / old_columns) + 1;
        const auto c = static_cast<int>(m.cell % old_columns) + 1;
        grown.marks_.push_back({grown.index(r, c), m.mark});
    }
    grown.row_ = row_;
    grown.column_ = column_;
    grown.placed_row_ = placed_row_;
    grown.marked_row_ = marked_row_;
    grown.marked_column_ = marked_column_;
    grown.marked_end_ = marked_end_;
    grown.reverse_ = reverse_;
    // The clear above marked every row of the new copy as changed. Putting the earlier range back
    // means growth alone reports no row.
    grown.changed_ = changed_;
    *this = std::move(grown);
}

// When the cursor's row fits the window, the top rows are shown as they are. Otherwise the window
// is split: with 24 rows, the cursor on row 24, the placement on row 22 and a window of 10, rows
// 22 to 24 go at the bottom and 7 rows from `top_from` go above them.
ScreenCopy::View ScreenCopy::view(int columns, int rows, int top_from) const {
    View v;
    v.columns = std::clamp(columns, 1, std::max(columns_, 1));
    v.rows = std::clamp(rows, 1, std::max(rows_, 1));
    // The cursor may stand one past the last column while a wrap is pending, so it is held to the
    // window here.
    v.cursor_column = std::min(column_, v.columns);
    if (row_ <= v.rows) {
        v.top_rows = v.rows;
        v.cursor_row = row_;
        return v;
    }
    // The lower part always ends at the cursor. If the placement is further up than the window is
    // high, the part starts later and fills the window, leaving no top rows; if the cursor has
    // moved above the placement, it is the cursor's row alone.
    const int from = std::clamp(placed_row_, row_ - v.rows + 1, row_);
    v.top_rows = v.rows - (row_ - from + 1);
    // The top part may move down only until it meets the lower one, so no row is shown twice. In
    // the example above the limit is 22 - 7 = 15, which shows rows 15 to 21.
    v.top_from = std::clamp(top_from, 1, std::max(1, from - v.top_rows));
    v.rest_from = from;
    v.cursor_row = v.rows;
    return v;
}

// Keeping the column on the screen also drops a pending wrap. The upper bounds are at least 1
// because std::clamp needs ordered limits, and both sizes are 0 before the first clear.
void ScreenCopy::place(int row, int column) {
    row_ = std::clamp(row, 1, std::max(rows_, 1));
    column_ = std::clamp(column, 1, std::max(columns_, 1));
    placed_row_ = row_;
}

// Leaves placed_row_ alone, unlike place(), so moves within a prompt don't change where view()
// starts its lower part.
void ScreenCopy::move(int rows, int column) {
    row_ = std::clamp(row_ + rows, 1, std::max(rows_, 1));
    column_ = std::clamp(column, 1, std::max(columns_, 1));
}

// The column is kept; callers that want the next row's start set it themselves. Above the last row
// only the cursor moves, so no row counts as changed.
void ScreenCopy::line_feed() {
    if (row_ < rows_) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<std::size_t>(columns_ * rows_), blank);
    attributes_.erase(attributes_.begin(), attributes_.begin() + columns_);
    attributes_.resize(cells_.size(), 0);
    const auto row = static_cast<std::size_t>(columns_);
    // Marks on the lost row must go before the others are shifted: their index is smaller than a
    // row, and subtracting from it would wrap round to a huge unsigned value.
    std::erase_if(marks_, [row](const Mark& m) { return m.cell < row; });
    for (Mark& m : marks_) m.cell -= row;
    // The remembered character and the placement scroll up with the text. The marked row may drop
    // to 0 or below, which matches no cursor row, while the placement stops at row 1.
    --marked_row_;
    placed_row_ = std::max(placed_row_ - 1, 1);
    changed(1, rows_);
}

void ScreenCopy::drop_marks(std::size_t cell) {
    if (!marks_.empty()) std::erase_if(marks_, [cell](const Mark& m) { return m.cell == cell; });
}

void ScreenCopy::blank_cell(int row, int column) {
    changed(row, row);
    at(row, column) = blank;
    attributes_[index(row, column)] = 0;
    drop_marks(index(row, column));
}

void ScreenCopy::put(Cell character, int width) {
    if (width <= 0) {
        // A mark goes on the character just written; once the cursor moved on,
        // terminals drop it.
        if (marked_row_ == row_ && marked_end_ == column_) {
            // The check still holds after a character has filled the row, as the cursor then waits
            // past the edge and no wrap has happened yet. Several marks on one cell stay in the
            // order written, which is the order row_text() gives them.
            marks_.push_back({index(marked_row_, marked_column_), character});
            changed(marked_row_, marked_row_);
        }
        return;
    }
    CursorColumn cursor{column_, true};
    if (starts_next_row(cursor, width, columns_)) {  // the deferred wrap of a full row
        cursor.column = 1;
        line_feed();
    }
    column_ = cursor.column;
    // Capped at the edge for a character wider than the whole screen, as with a two-cell character
    // on one column.
    const int last = std::min(column_ + width - 1, columns_);
    // Writing over half a wide character blanks the other half, as terminals do.
    if (at(row_, column_) == 0 && column_ > 1) blank_cell(row_, column_ - 1);
    // With a wide character on columns 5 and 6, writing on 6 blanks 5, and writing one cell on 5
    // blanks 6. Both tests have to come before the new character is stored, which would hide the 0
    // they look for.
    if (last < columns_ && at(row_, last + 1) == 0) blank_cell(row_, last + 1);
    at(row_, column_) = character;
    changed(row_, row_);
    drop_marks(index(row_, column_));
    for (int c = column_; c <= last; ++c) attributes_[index(row_, c)] = reverse_ ? 1 : 0;
    for (int c = column_ + 1; c <= last; ++c) {
        at(row_, c) = 0;
        drop_marks(index(row_, c));
    }
    marked_row_ = row_;
    // The left cell, even for a wide character: the readers skip right halves, so a mark stored
    // there would never be drawn.
    marked_column_ = column_;
    advance(cursor, width, columns_, FullRow::Waits);
    column_ = cursor.column;
    marked_end_ = column_;
}

// A run of one-cell characters a row at a time: most of what is written.
void ScreenCopy::put_ascii(std::string_view run) {
    // Each pass fills at most the rest of one row. From column 75 of 80, a run of 10 puts 6
    // characters on this row, and the next pass wraps and writes the other 4.
    while (!run.empty()) {
        if (starts_next_row({column_, true}, 1, columns_)) {  // the deferred wrap of a full row
            column_ = 1;
            line_feed();
        }
        const auto room = static_cast<std::size_t>(cells_left({column_, true}, columns_));
        const std::size_t n = std::min(room, run.size());
        const int first = column_;
        const int last = column_ + static_cast<int>(n) - 1;
        if (at(row_, first) == 0 && first > 1) blank_cell(row_, first - 1);
        if (last < columns_ && at(row_, last + 1) == 0) blank_cell(row_, last + 1);
        if (!marks_.empty()) {
            const std::size_t lo = index(row_, first);
            const std::size_t hi = index(row_, last);
            // One pass over the marks for the whole stretch, rather than one for each cell as
            // drop_marks() would take.
            std::erase_if(marks_, [lo, hi](const Mark& m) { return m.cell >= lo && m.cell <= hi; });
        }
        changed(row_, row_);
        // Taken only after any line feed, which shifts and resizes the cells. A row's cells are
        // contiguous, so the stretch can be written straight through the pointer.
        Cell* cells = &at(row_, first);
        for (std::size_t k = 0; k < n; ++k) cells[k] = static_cast<unsigned char>(run[k]);
        std::fill_n(attributes_.begin() + static_cast<std::ptrdiff_t>(index(row_, first)), n,
                    reverse_ ? 1 : 0);
        marked_row_ = row_;
        // Only the last character of the stretch can still take a combining mark.
        marked_column_ = last;
        CursorColumn cursor{first, true};
        advance(cursor, static_cast<int>(n), columns_, FullRow::Waits);
        column_ = cursor.column;
        marked_end_ = column_;
        run.remove_prefix(n);
    }
}

void ScreenCopy::write(std::string_view rendered) {
    if (!known_) return;
    std::size_t i = 0;
    while (i < rendered.size()) {
        const auto b = static_cast<unsigned char>(rendered[i]);
        if (b == '\r') {
            // Also ends a pending wrap: after 80 characters on an 80-column row, CR LF goes down
            // one row, not two.
            column_ = 1;
            ++i;
        } else if (b == '\n') {
            line_feed();
            ++i;
        } else if (b < 0x80) {
            std::size_t end = i + 1;
            while (end < rendered.size() && static_cast<unsigned char>(rendered[end]) < 0x80 &&
                   rendered[end] != '\r' && rendered[end] != '\n')
                ++end;
            put_ascii(rendered.substr(i, end - i));
            i = end;
        } else {
            // Rendered text is UTF-8 throughout; a stray byte would take a cell.
            const Utf8Sequence seq = decode_utf8(rendered.substr(i));
            const char32_t cp = seq.status == Utf8Status::Valid ? seq.code_point : U'\uFFFD';
            const int width = cell_width(cp);
            put(cp, width < 0 ? 1 : width);
            // The loop relies on the decoder giving a size of at least 1, for malformed bytes too.
            i += seq.size;
        }
    }
}

std::string ScreenCopy::row_text(int row, int columns) const {
    return row_text(row, columns, {}, {});
}

ScreenCopy::SavedRow ScreenCopy::save_row(int row) const {
    SavedRow saved;
    // The result keeps row 0, which restore_row() ignores, so a failed save can be handed back
    // without a check.
    if (!known_ || row < 1 || row > rows_) return saved;
    saved.row = row;
    const std::size_t from = index(row, 1);
    const auto n = static_cast<std::ptrdiff_t>(columns_);
    saved.cells.assign(cells_.begin() + static_cast<std::ptrdiff_t>(from), cells_.begin() + static_cast<std::ptrdiff_t>(from) + n);
    saved.attributes.assign(attributes_.begin() + static_cast<std::ptrdiff_t>(from),
                            attributes_.begin() + static_cast<std::ptrdiff_t>(from) + n);
    for (const Mark& m : marks_)
        if (m.cell >= from && m.cell < from + saved.cells.size())
            saved.marks.push_back({static_cast<int>(m.cell - from) + 1, m.mark});
    return saved;
}

void ScreenCopy::restore_row(const SavedRow& saved) {
    if (!known_ || saved.row < 1 || saved.row > rows_) return;
    const int n = std::min(columns_, static_cast<int>(saved.cells.size()));
    // Blanking first removes marks written since the save, clears any columns the copy has gained,
    // and reports the row as changed. The cursor stays where it is.
    for (int c = 1; c <= columns_; ++c) blank_cell(saved.row, c);
    for (int c = 1; c <= n; ++c) {
        at(saved.row, c) = saved.cells[static_cast<std::size_t>(c - 1)];
        attributes_[index(saved.row, c)] = saved.attributes[static_cast<std::size_t>(c - 1)];
    }
    for (const auto& [column, mark] : saved.marks)
        if (column <= n) marks_.push_back({index(saved.row, column), mark});
}

// Searches from the right, and a blank counts when it has a mark or is in reverse video. For a
// wide character on columns 7 and 8 the search passes 8, stops at 7 and gives 8; a row of plain
// blanks gives 0.
int ScreenCopy::row_cells(int row) const {
    for (int c = columns_; c >= 1; --c) {
        const Cell ch = at(row, c);
        if (ch == 0) continue;  // the right half of a wide character: its left half counts
        const bool marked = std::any_of(marks_.begin(), marks_.end(),
                                        [&](const Mark& m) { return m.cell == index(row, c); });
        if (ch != blank || marked || attributes_[index(row, c)] != 0)
            return c < columns_ && at(row, c + 1) == 0 ? c + 1 : c;
    }
    return 0;
}

std::string ScreenCopy::row_text(int row, int columns, std::string_view on, std::string_view off) const {
    std::string text;
    bool in_reverse = false;
    bool kept_in_reverse = false;
    std::size_t kept = 0;
    const int shown = std::min(columns, columns_);
    for (int c = 1; c <= shown; ++c) {
        const Cell ch = at(row, c);
        if (ch == 0) continue;
        if (c == shown && c < columns_ && at(row, c + 1) == 0) {  // its right half is cut off
            text.push_back(' ');
            continue;
        }
        // An empty `on` turns reverse video off for the whole row, so its trailing blanks are cut
        // like plain ones.
        const bool reversed_cell = !on.empty() && attributes_[index(row, c)] != 0;
        if (reversed_cell != in_reverse) {
            text += reversed_cell ? on : off;
            in_reverse = reversed_cell;
        }
        append_utf8(text, ch);
        bool marked = false;
        for (const Mark& m : marks_)
            if (m.cell == index(row, c)) {
                append_utf8(text, m.mark);
                marked = true;
            }
        if (ch != blank || marked || reversed_cell) {
            // The length up to the last cell worth keeping. Blanks are appended as they come, and
            // count only if something follows them.
            kept = text.size();
            kept_in_reverse = in_reverse;
        }
    }
    // The cut can also take away an `off` written before the trailing blanks. For "ab" in reverse
    // and then plain blanks, the text is cut right after "b", so `off` has to be added again.
    text.resize(kept);
    if (kept_in_reverse) text += off;  // the plain blanks after it were cut
    return text;
}

std::vector<std::string> ScreenCopy::row_cell_texts(int row, int columns) const {
    // One entry for each column asked for, so columns past the copy's width stay a single blank,
    // as does a wide character cut by the edge.
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(columns, 0)), std::string(1, ' '));
    const int shown = std::min(columns, columns_);
    for (int c = 1; c <= shown; ++c) {
        std::string& text = texts[static_cast<std::size_t>(c - 1)];
        const Cell ch = at(row, c);
        if (ch == 0) {
            text.clear();
            continue;
        }
        if (c == shown && c < columns_ && at(row, c + 1) == 0) continue;  // its right half is cut off
        text.clear();
        if (attributes_[index(row, c)] != 0) text.push_back(reverse_mark);
        append_utf8(text, ch);
        for (const Mark& m : marks_)
            if (m.cell == index(row, c)) append_utf8(text, m.mark);
    }
    return texts;
}

}  // namespace helpview
