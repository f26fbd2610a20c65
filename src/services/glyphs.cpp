#include "services/glyphs.hpp"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <strings.h>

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
void put_glyph(std::string& out, unsigned char byte, Charset charset, int columns,
               CursorColumn& cursor) {
    if (charset == Charset::Utf8) {
        append_utf8(out, cp437_glyph(byte));
    } else {
        out.push_back(byte == 0 ? ' ' : (byte >= 32 && byte <= 126) ? static_cast<char>(byte) : '?');
    }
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

bool is_c1(wchar_t wc) {
    return wc >= 0x80 && wc <= 0x9F;
}

// Invisible characters that hide or reorder the text around them: zero-width
// spaces and joiners, direction marks, embeddings, overrides and isolates,
// and the byte order mark. Combining accents are not among them.
bool hides_or_reorders(wchar_t wc) {
    return (wc >= 0x200B && wc <= 0x200F) || (wc >= 0x202A && wc <= 0x202E) ||
           (wc >= 0x2060 && wc <= 0x2069) || wc == 0x061C || wc == 0xFEFF;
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

// The C library decodes and measures characters only in a multibyte
// locale: the one asked for, or C.UTF-8 when that is not installed.
bool utf8_locale_ready() {
    if (MB_CUR_MAX > 1) return true;
    if (std::setlocale(LC_CTYPE, "") != nullptr && MB_CUR_MAX > 1) return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

}  // namespace

int cell_width(char32_t code_point) {
    if (code_point < 0x80) return 1;
    // Without the locale no name was shown as itself: every character out
    // is a code page 437 glyph, one cell each.
    if (MB_CUR_MAX == 1) return 1;
    const int width = ::wcwidth(static_cast<wchar_t>(code_point));
    return width < 0 ? 1 : width;
}

Charset charset_from_locale() {
    // The usual case, a locale whose name gives its character set, is
    // decided from the name: the locale itself is loaded (a look-up of
    // locale aliases and files) only when a name needs it.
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

void render_name(std::string& out, std::string_view name, Charset charset, int columns,
                 CursorColumn& cursor) {
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (charset == Charset::Utf8 && byte >= 0x80 && utf8_locale_ready()) {
            std::mbstate_t state{};
            wchar_t wc = 0;
            const std::size_t n = std::mbrtowc(&wc, name.data() + i, name.size() - i, &state);
            // (size_t)-1 invalid, -2 cut short: each byte then shows as a glyph.
            if (n != 0 && n <= name.size() - i && !is_c1(wc) && !hides_or_reorders(wc) && std::iswprint(static_cast<wint_t>(wc))) {
                const int width = ::wcwidth(wc);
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
