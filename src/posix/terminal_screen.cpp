// SPDX-License-Identifier: MIT
#include "posix/terminal_screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string_view>

#include <sys/ioctl.h>

#include "posix/fd_io.hpp"
#include "services/console.hpp"

namespace helpview {

namespace {

//============================================================================
// Escape sequences: the only ones the console ever sends
//============================================================================

// ESC [ 0 m: select graphic rendition 0, default colours and no attributes,
// so the blanks of the clear are the terminal's plain background.
constexpr std::string_view sgr_reset = "\x1b[0m";
// ESC [ 7 m and ESC [ 27 m: reverse video on and off, the one attribute
// ever set: it marks the text a find matched. A clear resets it.
constexpr std::string_view reverse_on = "\x1b[7m";
constexpr std::string_view reverse_off = "\x1b[27m";
// ESC [ H: cursor to row 1, column 1.
constexpr std::string_view cursor_home = "\x1b[H";
// ESC [ 2 J: erase the whole display (the cursor stays where it is).
constexpr std::string_view erase_display = "\x1b[2J";
// ESC [ row ; column H: cursor to that row and column, counted from 1.
constexpr std::string_view cursor_position = "\x1b[";
constexpr char cursor_position_separator = ';';
constexpr char cursor_position_end = 'H';
// ESC [ n A and ESC [ n B: cursor up or down n rows, never scrolling; the
// line prompt's erase goes back over a row that its echo filled.
constexpr std::string_view cursor_vertical = "\x1b[";
constexpr char cursor_up_end = 'A';
constexpr char cursor_down_end = 'B';
// ESC [ n G: cursor to column n of its row.
constexpr std::string_view cursor_column = "\x1b[";
constexpr char cursor_column_end = 'G';
// No alternate screen (the last screen stays after exit) and nothing that
// makes the terminal answer: its answers would arrive as keys.

// A line end, as the text writes it: back to column 1, one row down.
constexpr std::string_view line_end = "\r\n";

constexpr ScreenGeometry fallback_geometry{80, 25};
// Larger than any real window, small enough for a copy of every cell.
constexpr std::uint16_t max_window_side = 1024;
// A redirected stream has no rows to fill: only the text's own line ends.
constexpr int stream_columns = std::numeric_limits<int>::max() / 2;

void append_number(std::string& out, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out.push_back(digits[--count]);
}

void append_position(std::string& out, int row, int column) {
    out += cursor_position;
    append_number(out, row);
    out.push_back(cursor_position_separator);
    append_number(out, column);
    out.push_back(cursor_position_end);
}

// Rows after a full one placed by position, not by CR LF, since some
// terminals wrap again on a mark past the last column; only the bottom row
// scrolls by CR LF. The copy is fed as the rows break.
class PlacedRows final : public RowBreaks, public CellAttribute {
public:
    explicit PlacedRows(ScreenCopy& copy) : copy_(copy) {}

    // Reverse video: the copy keeps it itself, so the sequences skip it.
    void on(std::string& out) override {
        feed(out);
        out += reverse_on;
        fed_ = out.size();
    }
    void off(std::string& out) override {
        feed(out);
        out += reverse_off;
        fed_ = out.size();
    }

    void next_row(std::string& out) override {
        feed(out);
        if (copy_.cursor_row() < copy_.rows()) {
            append_position(out, copy_.cursor_row() + 1, 1);
            copy_.move(1, 1);
        } else {
            out += line_end;
            copy_.write(line_end);
        }
        fed_ = out.size();
    }

    void before_marked_row_end(std::string& out) override {
        feed(out);
        const int bottom = copy_.rows();
        if (copy_.cursor_row() == bottom && bottom > 1) {
            const int column = copy_.cursor_column();
            out.push_back('\n');  // scrolls
            copy_.write("\n");
            append_position(out, bottom - 1, column);
            copy_.move(-1, column);
        }
        fed_ = out.size();
    }

    // The rest of what was rendered, to the copy.
    void finish(std::string_view out) { feed(out); }

private:
    void feed(std::string_view out) {
        copy_.write(out.substr(fed_));
        fed_ = out.size();
    }

    ScreenCopy& copy_;
    std::size_t fed_ = 0;
};

// Reverse video where no copy is kept.
class Reversed final : public CellAttribute {
public:
    void on(std::string& out) override { out += reverse_on; }
    void off(std::string& out) override { out += reverse_off; }
};

}  // namespace

TerminalScreen::TerminalScreen(int text_fd, int screen_fd, bool text_is_screen, Charset charset)
    : text_fd_(text_fd), screen_fd_(screen_fd), text_is_screen_(text_is_screen), charset_(charset) {
    take_window();
    geometry_ = window_;
}

void TerminalScreen::take_window() {
    winsize ws{};
    if (screen_fd_ >= 0 && ioctl(screen_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        // The copy of the screen holds every cell, so a size that no display
        // has (a pty can be told 65535 x 65535) must not become its size.
        window_ = {std::min(ws.ws_col, max_window_side), std::min(ws.ws_row, max_window_side)};
    } else {
        window_ = fallback_geometry;
    }
}

// A big window's copy is the console's largest allocation; without it the
// viewer only loses its repaints.
template <class Change>
void TerminalScreen::keep_in_copy(Change change) {
    try {
        change();
    } catch (const std::bad_alloc&) {
        copy_ = ScreenCopy{};
        kept_row_ = ScreenCopy::SavedRow{};
        kept_screen_ = ScreenCopy{};
        copy_given_up_ = true;
        line_so_far_ = std::string();
    }
}

void TerminalScreen::send(std::string& out) {
    write_all(screen_fd_, out);
}

void TerminalScreen::show(std::string& out, int fd) {
    if (copy_.known() && (copy_.columns() != window_.columns || copy_.rows() != window_.rows)) {
        draw_pending_ = true;
        return;
    }
    drawn_view_.reset();
    copy_.take_changed_rows();
    write_all(fd, out);
}

void TerminalScreen::flush() {
    if (!draw_pending_) return;
    draw_pending_ = false;
    if (copy_.known()) draw_changes();
}

void TerminalScreen::show_rows_from(int row) {
    if (row == text_from_) return;
    text_from_ = std::max(row, 1);
    drawn_view_.reset();
    draw_pending_ = copy_.known();
}

void TerminalScreen::draw_changes() {
    draw_pending_ = false;
    const ScreenCopy::View view = copy_.view(window_.columns, window_.rows, text_from_);
    if (!drawn_view_ || drawn_view_->columns != view.columns || drawn_view_->rows != view.rows ||
        drawn_rows_.size() != static_cast<std::size_t>(view.rows)) {
        repaint();
        return;
    }
    // Rows that moved are compared cell by cell, the others only when changed.
    const bool moved = !drawn_view_->same_rows(view);
    const ScreenCopy::ChangedRows changed = copy_.take_changed_rows();
    // Where the terminal's cursor stands; column 0 once unknown.
    int at_row = drawn_view_->cursor_row;
    int at_column = drawn_view_->cursor_column;
    std::string out;
    keep_in_copy([&] {
        for (int row = 1; row <= view.rows; ++row) {
            const int from = view.copy_row(row);
            if (!moved && !changed.holds(from)) continue;
            std::vector<std::string> cells = copy_.row_cell_texts(from, view.columns);
            std::vector<std::string>& drawn = drawn_rows_[static_cast<std::size_t>(row - 1)];
            drawn.resize(cells.size(), std::string(1, ' '));
            // Only the cells from the first that differs to the last, each
            // wide character whole.
            const std::size_t count = cells.size();
            std::size_t first = 0;
            while (first < count && cells[first] == drawn[first]) ++first;
            if (first == count) continue;
            std::size_t last = count - 1;
            while (cells[last] == drawn[last]) --last;
            while (first > 0 && (cells[first].empty() || drawn[first].empty())) --first;
            while (last + 1 < count && (cells[last + 1].empty() || drawn[last + 1].empty())) ++last;
            const int column = static_cast<int>(first) + 1;
            if (at_row != row || at_column != column) append_position(out, row, column);
            bool in_reverse = false;
            for (std::size_t c = first; c <= last; ++c) {
                std::string_view cell = cells[c];
                if (cell.empty()) continue;
                const bool reversed = cell.front() == ScreenCopy::reverse_mark;
                if (reversed) cell.remove_prefix(1);
                if (reversed != in_reverse) out += reversed ? reverse_on : reverse_off;
                in_reverse = reversed;
                out += cell;
            }
            if (in_reverse) out += reverse_off;
            // Past the last column the terminal's cursor waits to wrap.
            at_row = row;
            at_column = last + 1 < count ? static_cast<int>(last) + 2 : 0;
            drawn = std::move(cells);
        }
        if (at_row != view.cursor_row || at_column != view.cursor_column)
            append_position(out, view.cursor_row, view.cursor_column);
    });
    drawn_view_ = view;
    if (copy_.known() && !out.empty()) send(out);
}

void TerminalScreen::clear() {
    take_window();
    geometry_ = window_;
    // A shorter window shows part of a screen of the layout's rows: nothing
    // is written past its last row, and the prompts keep their own rows.
    if (text_is_screen_) geometry_.rows = std::max(window_.rows, ScreenGeometry{}.rows);
    text_from_ = 1;
    draw_pending_ = false;
    cursor_ = {1, true};
    stream_row_ = 1;
    reverse_ = false;
    drawn_view_.reset();
    line_so_far_.clear();
    copy_given_up_ = false;
    // Text going elsewhere leaves only the echo to copy: no copy, no repaint over it.
    if (text_is_screen_) keep_in_copy([&] { copy_.clear(geometry_.columns, geometry_.rows); });
    // A window that shows part of the copy is drawn whole at the next wait:
    // clearing it now as well would blank it twice for every screen.
    if (text_is_screen_ && copy_.known() &&
        (copy_.columns() != window_.columns || copy_.rows() != window_.rows)) {
        draw_pending_ = true;
        return;
    }
    std::string out;
    out += sgr_reset;
    out += cursor_home;
    out += erase_display;
    send(out);
}

void TerminalScreen::place_cursor(std::int16_t row, std::int16_t column) {
    const int r = placed_at(row);
    const int c = placed_at(column);
    std::string out;
    append_position(out, r, c);
    // The terminal keeps the cursor on the screen.
    cursor_ = {std::min<int>(c, geometry_.columns), true};
    copy_.place(r, c);
    line_so_far_.clear();  // not a line to write again after a stop
    show(out, screen_fd_);
    if (!text_is_screen_) {
        // The redirected text has no placement: a row placed below or above
        // the line that has text ends that line.
        if (r != stream_row_ && stream_cursor_.column != 1) {
            write_all(text_fd_, line_end);
            stream_cursor_ = {1, true};
        }
        stream_row_ = r;
    }
}

void TerminalScreen::write(const Text& text, bool is_name) {
    const bool on_screen = text_is_screen_;
    CursorColumn& cursor = on_screen ? cursor_ : stream_cursor_;
    const int columns = on_screen ? geometry_.columns : stream_columns;
    Reversed reversed;
    const auto render = [&](std::string& out, std::string_view piece, RowBreaks* breaks,
                            CellAttribute* attribute) {
        const RenderTarget target{out, charset_, columns, cursor, breaks, nullptr, attribute};
        if (is_name) {
            render_name(target, piece);
        } else if (encoding_ == Encoding::Utf8) {
            render_utf8_text(target, piece);
        } else {
            render_text(target, piece);
        }
    };
    std::string out;
    out.reserve(text.size() + text.size() / 2 + 8);
    if (on_screen && copy_.known()) {
        // The copy is fed as the rows are placed.
        const CursorColumn before = cursor;
        bool kept = false;
        keep_in_copy([&] {
            PlacedRows placed(copy_);
            render(out, text, &placed, reverse_ ? &placed : nullptr);
            placed.finish(out);
            kept = true;
        });
        if (!kept) {  // given up on the way: the text as if there had been none
            out.clear();
            cursor = before;
            render(out, text, nullptr, reverse_ ? &reversed : nullptr);
        }
        show(out, text_fd_);
        return;
    }
    CellAttribute* const attribute = reverse_ ? &reversed : nullptr;
    const std::size_t last_line_end = is_name ? std::string::npos : text.rfind('\n');
    if (last_line_end == std::string::npos) {
        render(out, text, nullptr, attribute);
        if (on_screen && !copy_.known() && !copy_given_up_) line_so_far_ += out;
    } else {
        // Rendered in two pieces, to know what of it is on the last row.
        render(out, std::string_view(text).substr(0, last_line_end + 1), nullptr, attribute);
        std::string rest;
        render(rest, std::string_view(text).substr(last_line_end + 1), nullptr, attribute);
        out += rest;
        if (on_screen && !copy_.known() && !copy_given_up_) line_so_far_ = std::move(rest);
    }
    if (!on_screen) {
        if (!is_name) stream_row_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        write_all(text_fd_, out);
        return;
    }
    show(out, text_fd_);
}

void TerminalScreen::set_reverse(bool on) {
    // A stream that is not the screen gets the text alone.
    reverse_ = on && text_is_screen_;
    copy_.set_reverse(reverse_);
}

void TerminalScreen::keep_row(int row) {
    keep_in_copy([&] { kept_row_ = copy_.save_row(row); });
}

bool TerminalScreen::put_back_row() {
    const ScreenCopy::SavedRow saved = std::move(kept_row_);
    kept_row_ = ScreenCopy::SavedRow{};
    if (saved.row == 0 || !copy_.known()) return false;
    const int row = saved.row;
    const int was = copy_.row_cells(row);
    keep_in_copy([&] {
        copy_.restore_row(saved);
        copy_.place(row, 1);
    });
    if (!copy_.known()) return false;
    cursor_ = {1, true};
    line_so_far_.clear();
    if (copy_.columns() != window_.columns || copy_.rows() != window_.rows) {
        // The window shows part of the copy, the row perhaps elsewhere on it.
        draw_changes();
        return copy_.known();
    }
    // Only this row again: its cells, then blanks up to what the prompt reached.
    std::string out;
    keep_in_copy([&] {
        append_position(out, row, 1);
        out += copy_.row_text(row, copy_.columns(), reverse_on, reverse_off);
        out.append(static_cast<std::size_t>(std::max(0, was - copy_.row_cells(row))), ' ');
        append_position(out, row, 1);
    });
    if (!copy_.known()) return false;
    drawn_view_.reset();
    send(out);
    return true;
}

void TerminalScreen::keep_screen() {
    kept_screen_ = ScreenCopy{};
    if (!copy_.known()) return;
    try {
        kept_screen_ = copy_;
    } catch (const std::bad_alloc&) {
        // Only the putting back is lost: the screen is read again instead.
        kept_screen_ = ScreenCopy{};
    }
}

bool TerminalScreen::put_back_screen() {
    if (!kept_screen_.known()) return false;
    copy_ = std::move(kept_screen_);
    kept_screen_ = ScreenCopy{};
    copy_.set_reverse(false);
    reverse_ = false;
    copy_given_up_ = false;
    line_so_far_.clear();
    // The window may have been resized meanwhile.
    keep_in_copy([&] { copy_.grow_to(window_.columns, window_.rows); });
    if (!copy_.known()) return false;
    geometry_ = {static_cast<std::uint16_t>(copy_.columns()), static_cast<std::uint16_t>(copy_.rows())};
    cursor_ = {std::min(copy_.cursor_column(), copy_.columns()), true};
    repaint();
    return copy_.known();
}

void TerminalScreen::echo(const std::vector<EchoStep>& steps, CursorColumn after) {
    std::string out;
    for (const EchoStep& step : steps) {
        if (step.kind == EchoStep::Kind::Glyphs) {
            out += step.text;
            keep_in_copy([&] { copy_.write(step.text); });
            continue;
        }
        if (step.kind == EchoStep::Kind::NextRow) {
            // Placed by position, as the text's rows are (see PlacedRows).
            if (copy_.known() && copy_.cursor_row() < copy_.rows()) {
                append_position(out, copy_.cursor_row() + 1, 1);
                copy_.move(1, 1);
            } else {
                out += line_end;
                keep_in_copy([&] { copy_.write(line_end); });
            }
            continue;
        }
        if (step.rows != 0) {
            out += cursor_vertical;
            append_number(out, std::abs(step.rows));
            out.push_back(step.rows < 0 ? cursor_up_end : cursor_down_end);
        }
        out += cursor_column;
        append_number(out, step.column);
        out.push_back(cursor_column_end);
        copy_.move(step.rows, step.column);
    }
    cursor_ = after;
    if (!copy_.known() && !copy_given_up_) line_so_far_ += out;
    show(out, screen_fd_);
    flush();
}

void TerminalScreen::leave_row() {
    // Below the window's last row only the terminal's own line end leads.
    flush();
    std::string out(line_end);
    keep_in_copy([&] { copy_.write(out); });
    cursor_ = {1, true};
    line_so_far_.clear();
    draw_pending_ = false;
    drawn_view_.reset();
    send(out);
}

void TerminalScreen::resized() {
    take_window();
    if (copy_.known()) keep_in_copy([&] { copy_.grow_to(window_.columns, window_.rows); });
    if (!copy_.known()) {
        // Nothing to draw again: what follows wraps where the terminal does.
        geometry_ = window_;
        if (cursor_.known) cursor_.column = std::min<int>(cursor_.column, geometry_.columns);
        return;
    }
    geometry_ = {static_cast<std::uint16_t>(copy_.columns()), static_cast<std::uint16_t>(copy_.rows())};
    repaint();
}

void TerminalScreen::continued() {
    if (copy_.known()) {
        repaint();
        return;
    }
    if (!text_is_screen_ || copy_given_up_) return;
    // Whatever the shell wrote ("Stopped", "fg") stays above: a fresh row,
    // and the line as it stood, so the echo goes on after it.
    std::string out(line_end);
    out += line_so_far_;
    send(out);
}

void TerminalScreen::repaint() {
    draw_pending_ = false;
    std::string out;
    keep_in_copy([&] { out = repainted(); });
    if (copy_.known()) send(out);
}

std::string TerminalScreen::repainted() {
    std::string out;
    if (!copy_.known()) return out;
    const ScreenCopy::View view = copy_.view(window_.columns, window_.rows, text_from_);
    drawn_view_ = view;
    copy_.take_changed_rows();
    out += sgr_reset;
    out += cursor_home;
    out += erase_display;
    drawn_rows_.assign(static_cast<std::size_t>(view.rows), {});
    for (int row = 1; row <= view.rows; ++row) {
        drawn_rows_[static_cast<std::size_t>(row - 1)] = copy_.row_cell_texts(view.copy_row(row), view.columns);
        const std::string text = copy_.row_text(view.copy_row(row), view.columns, reverse_on, reverse_off);
        if (text.empty()) continue;
        append_position(out, row, 1);
        out += text;
    }
    append_position(out, view.cursor_row, view.cursor_column);
    return out;
}

}  // namespace helpview
