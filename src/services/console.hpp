// SPDX-License-Identifier: MIT
// The viewer's text screen and keyboard. The viewer sees only this interface;
// the terminal implementation owns every mode, signal and escape sequence, and
// tests use a fake.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "services/glyphs.hpp"
#include "services/text.hpp"
#include "services/utf8.hpp"

namespace helpview {

struct ScreenGeometry {
    std::uint16_t columns = 80;
    std::uint16_t rows = 25;
};

// How a line wait that also takes keys ended: with a typed line, or with one
// of its keys, pressed while nothing was typed.
struct LineOrKey {
    Text line;
    std::optional<KeyCode> key;  // set for a key; the line is then empty
};

// The row or column place_cursor puts the cursor on: one below 1 (a title of
// 79 characters or more is centred there) is 1; then, as the PC's video
// service does, only the low 8 bits of the value less one count.
constexpr int placed_at(std::int16_t row_or_column) {
    return ((std::max<int>(row_or_column, 1) - 1) & 0xFF) + 1;
}

// A line typed on one row: ended by Enter, or given up with Esc.
struct RowLine {
    Text line;
    bool cancelled = false;
};

class Console {
public:
    virtual ~Console() = default;

    // The screen the text is laid out on, as of the last clear.
    virtual ScreenGeometry screen_geometry() = 0;
    // The window that shows it now: after a resize, perhaps only part of it.
    virtual ScreenGeometry window_geometry() { return screen_geometry(); }

    // Blanks the whole screen with default attributes, cursor at row 1, column 1.
    virtual void clear_screen() = 0;

    // Row and column count from 1; where they land is placed_at's.
    virtual void place_cursor(std::int16_t row, std::int16_t column) = 0;

    // Help file bytes at the cursor: CR to column 1, LF one row down in the
    // same column, and a character in the last column moves at once to the
    // start of the next row. Every other byte shows as a glyph, never as a
    // control. On the screen before the call returns.
    virtual void write_text(const Text& text) = 0;

    // How write_text shows help-file bytes from here on: each as its code
    // page 437 glyph (the start), or as the UTF-8 text of a help file that
    // begins with the byte-order mark, laid out by display cells. Names and
    // typed lines are shown as before.
    virtual void set_encoding(Encoding encoding) = 0;

    // A name from the command line: shown as the user typed it where the
    // locale can show it, every other byte as write_text shows it.
    virtual void write_name(const Text& name) = 0;

    void write_line(const Text& text) { write_text(text + "\r\n"); }

    // Waits for one key, without echo: 1..255 for a character, minus the scan
    // code for a special key. Never 0 but for a special key of scan code 0.
    virtual KeyCode poll_key() = 0;

    // A typed line, echoed, at most 127 bytes, without its Enter; the cursor
    // then stands at column 1 of the next row. End of input gives the empty text.
    virtual Text read_key_line() = 0;

    // As read_key_line, but one of `keys` pressed while the line is empty
    // ends the wait at once, with nothing echoed and the cursor left where
    // it was. While the line holds something those keys act as in any line
    // (an erase erases). Input from a pipe or a file gives lines only.
    virtual LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) = 0;

    // A line typed at the cursor that never leaves its row: a character
    // whose cells would pass `last_column` is refused as in a full line,
    // Enter ends it with no line end (the cursor stays after the text), Esc
    // gives it up. From a pipe or a file, a line, shown as typed. `typed`
    // is taken first, as if typed again (the key that opened the line).
    virtual RowLine read_row_line(int /*last_column*/, const Text& typed = {}) {
        return {typed + read_key_line(), false};
    }

    // Whether the text written is kept beyond the screen (a redirected
    // stream holds every line); when it is not, text that would only scroll
    // off the top need not be written at all.
    virtual bool keeps_scrolled_text() { return false; }

    // A long walk over the file runs: while one does, the interrupt key
    // stops it instead of ending the program.
    virtual void set_scan_running(bool) {}

    // Asked now and then by a long walk, without waiting: true when Esc or
    // the interrupt key asks it to stop. Every other key typed meanwhile is
    // kept, in order, for the next wait.
    virtual bool stop_asked() { return false; }

    // Milliseconds from a fixed start, for how long a walk has run.
    virtual std::int64_t clock_ms() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // The character set typed lines come in.
    virtual Charset typed_charset() { return Charset::Utf8; }

    // Text written from here on is drawn in reverse video, until turned off
    // or the next clear. Output that is not a terminal gets no attribute.
    virtual void set_reverse(bool) {}

    // Keeps the cells of a row as they are now, to put them back, cell for
    // cell, after a prompt was written over them, the cursor then at the
    // start of the row. False when nothing could be put back (no copy of the
    // screen is kept): the caller writes the row again itself.
    virtual void keep_row(std::int16_t) {}
    virtual bool put_back_row() { return false; }

    // The same for the whole screen and the cursor, drawn over by a screen
    // of the viewer's own: false when nothing could be put back.
    virtual void keep_screen() {}
    virtual bool put_back_screen() { return false; }

    // On a window of fewer rows than the screen, the rows shown above the
    // prompt's start at this one instead of the first, until the next clear.
    virtual void show_rows_from(std::int16_t) {}
};

}  // namespace helpview
