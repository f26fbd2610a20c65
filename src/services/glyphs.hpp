// SPDX-License-Identifier: MIT
// The terminal bytes that show a text, and where they leave the cursor:
// help-file bytes as code page 437 glyphs or UTF-8, names as typed where
// the locale can show them. No byte ever leaves as a control: only CR and
// LF move the cursor.
#pragma once

#include <string>
#include <string_view>

#include "services/cell_model.hpp"
#include "services/cp437_glyphs.hpp"
#include "services/locale.hpp"
#include "services/utf8.hpp"

namespace helpview {

// How the renderers go on to the next row once a row is full; CR LF without one.
class RowBreaks {
public:
    virtual ~RowBreaks() = default;
    // Appends the move to the next row; what `out` holds may be changed.
    virtual void next_row(std::string& out) = 0;
    // What comes next fills the row and carries marks: some terminals wrap at once.
    virtual void before_marked_row_end(std::string& /*out*/) {}
};

// How often a rendering went on to the next row, and whether the first time
// came before its first cell.
struct RowsBegun {
    int count = 0;
    bool before_first_cell = false;
};

// An attribute on each run of cells, turned off before any move of the cursor.
class CellAttribute {
public:
    virtual ~CellAttribute() = default;
    virtual void on(std::string& out) = 0;
    virtual void off(std::string& out) = 0;
};

// Where a rendering goes, and the cursor tracked on a row `columns` wide.
struct RenderTarget {
    std::string& out;
    Charset charset;
    int columns;
    CursorColumn& cursor;
    RowBreaks* breaks = nullptr;
    RowsBegun* rows = nullptr;
    CellAttribute* attribute = nullptr;
};

// Code page 437 text: CR, LF, TAB as blanks to the stop, every other byte as
// its glyph; a full row moves on at once, as the PC screen does.
void render_text(const RenderTarget& target, std::string_view text);

// UTF-8 help-file text: a printable character as itself (placeholders in a
// locale that is not UTF-8), marks with it ahead of any wrap, every other
// byte as its glyph.
void render_utf8_text(const RenderTarget& target, std::string_view text);

// A name in the locale's encoding: printable characters as themselves, every
// other byte (CR, LF and TAB too) as its glyph.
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
