// SPDX-License-Identifier: MIT
// What each byte shows as on a terminal, and where it leaves the cursor.
// Help-file bytes are shown in the PC character set (code page 437); names
// from the command line are shown as the user typed them where the locale
// can show them. Neither path ever lets a byte through as a terminal control:
// ESC and the C1 range never leave raw, only CR and LF move the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace helpview {

enum class Charset : std::uint8_t {
    Utf8,   // the glyphs themselves
    Ascii,  // printable ASCII as itself, '?' for the rest
};

// Tells from the environment's LC_CTYPE whether the terminal speaks UTF-8:
// from the locale's name when it gives its character set, else by setting
// the process's LC_CTYPE and asking it.
Charset charset_from_locale();

// Cells a character of rendered text takes on the terminal.
int cell_width(char32_t code_point);

// The Unicode character of a byte's code page 437 glyph; 0 shows as a blank.
char32_t cp437_glyph(unsigned char byte);

// The byte from 128 up whose glyph the character is, or 0 for none: what a
// conversion of UTF-8 text to code page 437 can turn it into. The glyphs of
// the control bytes and of 127 do not count: converters map those bytes to
// the controls themselves.
unsigned char cp437_upper_byte(char32_t code_point);

void append_utf8(std::string& out, char32_t code_point);

// The cursor column as far as the console knows it: unknown until the first
// carriage return, clear or placement.
struct CursorColumn {
    int column = 1;
    bool known = false;
};

// Appends to `out` the terminal bytes that show help-file text: CR to column 1,
// LF straight down, TAB as blanks to the next tab stop (every 8 columns), every
// other byte as its glyph. A character written in the last of `columns` is
// followed at once by CR LF: terminals wrap lazily, the PC screen does not.
void render_text(std::string& out, std::string_view text, Charset charset, int columns,
                 CursorColumn& cursor);

// The same for the text of a UTF-8 help file: CR, LF and TAB as above; a
// printable character as itself, in any other locale one placeholder for each
// cell it takes; every other byte as its glyph. A wide character that does not
// fit in the last column goes to the next row first, as terminals do, and
// combining marks go out with the character before them, ahead of any wrap;
// a mark with no character before it in the text (at its start, or after a
// line end) does not go out at all.
void render_utf8_text(std::string& out, std::string_view text, Charset charset, int columns,
                      CursorColumn& cursor);

// The same for a name from the command line, in the locale's encoding: valid
// printable characters as themselves (wide ones take two columns), every
// other byte, including CR, LF and TAB, as its glyph.
void render_name(std::string& out, std::string_view name, Charset charset, int columns,
                 CursorColumn& cursor);

}  // namespace helpview
