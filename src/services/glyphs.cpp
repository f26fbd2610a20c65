// SPDX-License-Identifier: MIT
#include "services/glyphs.hpp"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>

#include "services/utf8.hpp"

namespace helpview {

namespace {

constexpr int tab_width = 8;

// Glyphs of the control range 0..31; 0 is a blank cell on the PC.
constexpr char16_t control_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char32_t house_glyph = 0x2302;  // 127

// Glyphs of 128..255: accented letters, box drawing, Greek and mathematics.
constexpr char16_t upper_glyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// Moves the tracked cursor on by `width` cells and, once the last column has
// been written, on to the start of the next row, as the PC screen does.
void advance(std::string& out, int width, int columns, CursorColumn& cursor) {
    if (!cursor.known) return;
    cursor.column += width;
    if (cursor.column > columns) {
        out += "\r\n";
        cursor.column = 1;
    }
}

// One byte as a glyph of one cell, never as a control.
void append_glyph(std::string& out, unsigned char byte, Charset charset) {
    if (charset == Charset::Utf8) {
        append_utf8(out, cp437_glyph(byte));
    } else {
        out.push_back(byte == 0 ? ' ' : (byte >= 32 && byte <= 126) ? static_cast<char>(byte) : '?');
    }
}

void put_glyph(std::string& out, unsigned char byte, Charset charset, int columns,
               CursorColumn& cursor) {
    append_glyph(out, byte, charset);
    advance(out, 1, columns, cursor);
}

bool printable_ascii(unsigned char byte) {
    return byte >= 32 && byte <= 126;
}

// A run of printable ASCII from text[i] on, appended a row's worth at a
// time; returns where the run ends.
std::size_t put_ascii_run(std::string& out, std::string_view text, std::size_t i, int columns,
                          CursorColumn& cursor) {
    std::size_t end = i;
    while (end < text.size() && printable_ascii(static_cast<unsigned char>(text[end]))) ++end;
    while (i < end) {
        if (!cursor.known) {
            out.append(text.substr(i, end - i));
            return end;
        }
        const auto room = static_cast<std::size_t>(std::max(columns - cursor.column + 1, 1));
        const std::size_t n = std::min(room, end - i);
        out.append(text.substr(i, n));
        i += n;
        advance(out, static_cast<int>(n), columns, cursor);
    }
    return end;
}

void put_tab(std::string& out, int columns, CursorColumn& cursor) {
    if (!cursor.known) {
        out.push_back(' ');  // the stop cannot be computed; one cell will do
        return;
    }
    do {
        out.push_back(' ');
        advance(out, 1, columns, cursor);
    } while ((cursor.column - 1) % tab_width != 0);
}

bool names_utf8(const char* codeset) {
    // Spelled "UTF-8" by glibc and the BSDs, "utf8" by some others.
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// The locale the environment asks for, by the usual precedence.
const char* locale_asked_for() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return nullptr;
}

// The glyphs of all 256 bytes, sorted at compile time, to tell a glyph from
// a character of a name or a UTF-8 text.
constexpr std::array<char32_t, 256> sorted_glyphs = [] {
    std::array<char32_t, 256> all{};
    for (std::size_t b = 0; b < all.size(); ++b) {
        all[b] = b < 32 ? control_glyphs[b] : b < 127 ? static_cast<char32_t>(b) : b == 127 ? house_glyph
                                                                               : upper_glyphs[b - 128];
    }
    std::sort(all.begin(), all.end());
    return all;
}();

bool is_cp437_glyph(char32_t cp) {
    return std::binary_search(sorted_glyphs.begin(), sorted_glyphs.end(), cp);
}

}  // namespace

int cell_width(char32_t code_point) {
    // Every glyph takes one cell; only other characters need the width
    // tables (and the locale they come with).
    if (code_point < 0x80 || is_cp437_glyph(code_point)) return 1;
    const int cells = character_cells(code_point);
    return cells < 0 ? 1 : cells;
}

Charset charset_from_locale() {
    // The usual case, a locale whose name gives its character set, is
    // decided from the name alone: no look-up of locale aliases and files.
    const char* asked = locale_asked_for();
    if (asked == nullptr || std::strcmp(asked, "C") == 0 || std::strcmp(asked, "POSIX") == 0)
        return Charset::Ascii;  // the locale a program starts in
    const char* dot = std::strchr(asked, '.');
    const std::string codeset = dot != nullptr ? std::string(dot + 1, std::strcspn(dot + 1, "@")) : "";
    if (names_utf8(codeset.c_str())) return Charset::Utf8;
    if (std::setlocale(LC_CTYPE, "") == nullptr) return Charset::Ascii;
    return names_utf8(nl_langinfo(CODESET)) ? Charset::Utf8 : Charset::Ascii;
}

char32_t cp437_glyph(unsigned char byte) {
    if (byte < 32) return control_glyphs[byte];
    if (byte < 127) return byte;
    if (byte == 127) return house_glyph;
    return upper_glyphs[byte - 128];
}

unsigned char cp437_upper_byte(char32_t code_point) {
    for (std::size_t i = 0; i < std::size(upper_glyphs); ++i)
        if (char32_t{upper_glyphs[i]} == code_point) return static_cast<unsigned char>(128 + i);
    return 0;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void render_text(std::string& out, std::string_view text, Charset charset, int columns,
                 CursorColumn& cursor) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (printable_ascii(byte)) {
            i = put_ascii_run(out, text, i, columns, cursor) - 1;
        } else if (byte == '\r') {
            out.push_back('\r');
            cursor = {1, true};
        } else if (byte == '\n') {
            out.push_back('\n');
        } else if (byte == '\t') {
            put_tab(out, columns, cursor);
        } else {
            put_glyph(out, byte, charset, columns, cursor);
        }
    }
}

namespace {

// Combining marks after the character (or blank) just written go out before
// the cursor moves on, so that a wrap cannot part them from it. Gives where
// the marks end.
std::size_t put_marks(std::string& out, std::string_view text, std::size_t at, Charset charset) {
    while (at < text.size()) {
        const Utf8Unit mark = first_utf8_unit(text.substr(at));
        if (!mark.is_character || mark.cells != 0) break;
        if (charset == Charset::Utf8) out.append(text.substr(at, mark.size));
        at += mark.size;
    }
    return at;
}

// A TAB as render_text shows it, the marks after it on its last blank.
std::size_t put_utf8_tab(std::string& out, std::string_view text, std::size_t at, Charset charset,
                         int columns, CursorColumn& cursor) {
    for (;;) {
        out.push_back(' ');
        const bool last = !cursor.known || cursor.column + 1 > columns || cursor.column % tab_width == 0;
        if (last) at = put_marks(out, text, at + 1, charset);
        advance(out, 1, columns, cursor);
        if (last) return at;
    }
}

}  // namespace

void render_utf8_text(std::string& out, std::string_view text, Charset charset, int columns,
                      CursorColumn& cursor) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            i = put_utf8_tab(out, text, i, charset, columns, cursor);
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            render_text(out, text.substr(i, 1), charset, columns, cursor);
            ++i;
            continue;
        }
        const Utf8Unit unit = first_utf8_unit(text.substr(i));
        if (unit.is_character && unit.cells == 0) {
            // A mark with no character before it on its row: marks after a
            // character went out with it. Terminals drop such a mark, or put
            // it on whatever cell is left of the cursor; it does not go out.
            i += unit.size;
            continue;
        }
        if (cursor.known && unit.cells == 2 && cursor.column > 1 && cursor.column + 1 > columns) {
            out += "\r\n";
            cursor.column = 1;
        }
        if (!unit.is_character) {
            append_glyph(out, byte, charset);
        } else if (charset == Charset::Utf8 || unit.code_point < 0x80) {
            out.append(text.substr(i, unit.size));
        }
        i = put_marks(out, text, i + unit.size, charset);
        if (unit.is_character && charset == Charset::Ascii && unit.code_point >= 0x80) {
            // One placeholder per cell, so that the rows keep their layout.
            for (int cell = 0; cell < unit.cells; ++cell) {
                out.push_back('?');
                advance(out, 1, columns, cursor);
            }
        } else {
            advance(out, unit.cells, columns, cursor);
        }
    }
}

void render_name(std::string& out, std::string_view name, Charset charset, int columns,
                 CursorColumn& cursor) {
    // A name shows CR and LF as glyphs, so a line end in what this call
    // wrote is the wrap after the last column.
    const std::size_t begin = out.size();
    const auto wrapped_just_now = [&] {
        return cursor.known && cursor.column == 1 && out.size() >= begin + 2 &&
               std::string_view(out).substr(out.size() - 2) == "\r\n";
    };
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (charset == Charset::Utf8 && byte >= 0x80) {
            // An invalid or cut sequence shows byte by byte as glyphs, and so
            // does a character that is not printable or hides others.
            const Utf8Sequence seq = decode_utf8(name.substr(i));
            const std::size_t n = seq.size;
            if (seq.status == Utf8Status::Valid && !hides_or_reorders(seq.code_point)) {
                const int width = character_cells(seq.code_point);
                if (width == 0 && wrapped_just_now()) {
                    // A combining mark on the character that filled the row
                    // goes out before the wrap, or the terminal would drop it.
                    out.insert(out.size() - 2, name.substr(i, n));
                    i += n;
                    continue;
                }
                if (width >= 0) {
                    // A wide character does not fit in the last column: the
                    // terminal would move it down by itself, so do it first.
                    if (cursor.known && width > 1 && cursor.column + width - 1 > columns) {
                        out += "\r\n";
                        cursor.column = 1;
                    }
                    out.append(name.data() + i, n);
                    advance(out, width, columns, cursor);
                    i += n;
                    continue;
                }
            }
        }
        if (printable_ascii(byte)) {
            i = put_ascii_run(out, name, i, columns, cursor);
        } else {
            put_glyph(out, byte, charset, columns, cursor);
            ++i;
        }
    }
}

}  // namespace helpview
