// SPDX-License-Identifier: MIT
// What each byte shows as on a terminal, and where it leaves the cursor.
// Help-file bytes are shown in the PC character set (code page 437); names
// from the command line are shown as the user typed them where the locale
// can show them. Neither path ever lets a byte through as a terminal control:
// ESC and the C1 range never leave raw, only CR and LF move the cursor.
// Which cell each character takes is the cell model's.
#pragma once

#include <string>
#include <string_view>

#include "services/cell_model.hpp"
#include "services/cp437_glyphs.hpp"
#include "services/locale.hpp"
#include "services/utf8.hpp"

namespace helpview {

// How the renderers go on to the next row once a row is full. Without one
// they write CR LF.
class RowBreaks {
public:
    virtual ~RowBreaks() = default;
    // The row is full: append what takes the cursor to column 1 of the next
    // row. `out` holds what was rendered so far; what was appended to it
    // before may be taken out of it.
    virtual void next_row(std::string& out) = 0;
    // What is rendered next fills the row and carries combining marks, which
    // some terminals take as a reason to wrap at once.
    virtual void before_marked_row_end(std::string& /*out*/) {}
};

// What a rendering told of its rows: how often it went on to the next row,
// and whether the first time came before its first cell (a wide character
// that did not fit in the last column).
struct RowsBegun {
    int count = 0;
    bool before_first_cell = false;
};

// An attribute the cells are drawn in: turned on before each run of cells
// and off after it, before any move of the cursor (a line end, the next
// row), so that it never spans a move.
class CellAttribute {
public:
    virtual ~CellAttribute() = default;
    virtual void on(std::string& out) = 0;
    virtual void off(std::string& out) = 0;
};

// Where a rendering goes: the text appended to `out`, the cursor tracked on
// a row `columns` wide.
struct RenderTarget {
    std::string& out;
    Charset charset;
    int columns;
    CursorColumn& cursor;
    RowBreaks* breaks = nullptr;
    RowsBegun* rows = nullptr;
    CellAttribute* attribute = nullptr;
};

// Appends the terminal bytes that show help-file text: CR to column 1, LF
// straight down, TAB as blanks to the next tab stop, every other byte as its
// glyph. A character written in the last column is followed at once by the
// move to the next row: terminals wrap lazily, the PC screen does not.
void render_text(const RenderTarget& target, std::string_view text);

// The same for the text of a UTF-8 help file: CR, LF and TAB as above; a
// printable character as itself, in any other locale one placeholder for each
// cell it takes; every other byte as its glyph. A wide character that does not
// fit in the last column goes to the next row first, as terminals do, and
// combining marks go out with the character before them, ahead of any wrap;
// a mark with no character before it in the text (at its start, or after a
// line end) does not go out at all.
void render_utf8_text(const RenderTarget& target, std::string_view text);

// The same for a name from the command line, in the locale's encoding: valid
// printable characters as themselves (wide ones take two columns, combining
// marks go out with the character before them), every other byte, including
// CR, LF and TAB, as its glyph.
void render_name(const RenderTarget& target, std::string_view name);

// The same three with CR LF for the move to the next row.
inline void render_text(std::string& out, std::string_view text, Charset charset, int columns,
                        CursorColumn& cursor) {
    render_text({out, charset, columns, cursor}, text);
}
inline void render_utf8_text(std::string& out, std::string_view text, Charset charset, int columns,
                             CursorColumn& cursor) {
    render_utf8_text({out, charset, columns, cursor}, text);
}
inline void render_name(std::string& out, std::string_view name, Charset charset, int columns,
                        CursorColumn& cursor) {
    render_name({out, charset, columns, cursor}, name);
}

}  // namespace helpview
