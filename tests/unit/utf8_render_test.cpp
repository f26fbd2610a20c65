// SPDX-License-Identifier: MIT
// The text of UTF-8 help files on the terminal: characters as themselves,
// everything else as code page 437 glyphs, columns counted in cells.
#include "services/glyphs.hpp"
#include "services/utf8.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace helpview {
namespace {

std::string utf8(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

struct Case {
    const char* what;
    std::string input;
    Charset charset;
    int columns;
    CursorColumn start;
    std::string expected;
    CursorColumn end;
};

void check(const Case& c) {
    std::string out;
    CursorColumn cursor = c.start;
    render_utf8_text(out, c.input, c.charset, c.columns, cursor);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(cursor.known, c.end.known) << c.what;
    if (c.end.known) {
        EXPECT_EQ(cursor.column, c.end.column) << c.what;
    }
}

const Charset U = Charset::Utf8;
const Charset A = Charset::Ascii;
const CursorColumn at1{1, true};

TEST(RenderUtf8Text, CharactersAndCells) {
    const std::string nichi = "\xE6\x97\xA5";  // a wide character
    const std::string accent = "\xCC\x81";     // a combining acute
    const Case cases[] = {
        {"accented Latin, Greek, Cyrillic, box drawing", "Caf\xC3\xA9 \xCE\xB1\xD0\x96\xE2\x95\x94", U, 80, at1,
         "Caf\xC3\xA9 \xCE\xB1\xD0\x96\xE2\x95\x94", {9, true}},
        {"wide characters take two cells", nichi + nichi + "x", U, 80, at1, nichi + nichi + "x", {6, true}},
        {"a combining accent takes none", "e" + accent + "x", U, 80, at1, "e" + accent + "x", {3, true}},
        {"a wide character moves down before the edge", "ab" + nichi, U, 4, {2, true},
         "ab\r\n" + nichi, {3, true}},
        {"a wide character filling the row wraps after it", nichi, U, 80, {79, true}, nichi + "\r\n", {1, true}},
        {"an accent on the last column stays ahead of the wrap", "e" + accent + accent + "x", U, 80, {80, true},
         "e" + accent + accent + "\r\nx", {2, true}},
        {"so does an accent on a glyph", "\xFF" + accent + "x", U, 80, {80, true}, "\u00A0" + accent + "\r\nx",
         {2, true}},
        {"and one after a TAB, on its last blank", "\t" + accent, U, 80, {77, true}, "    " + accent + "\r\n",
         {1, true}},
        {"wrap by cells, not bytes", std::string(79, 'x') + "\xC3\xA9" + "y", U, 80, at1,
         std::string(79, 'x') + "\xC3\xA9\r\ny", {2, true}},
        {"a mark with no character before it does not go out", accent + "a\r\n" + accent + accent + "b\n" + accent,
         U, 80, {5, true}, "a\r\nb\n", {2, true}},
        {"CR, LF and TAB move the cursor", "\xC3\xA9\tb\r\nc", U, 80, at1, "\xC3\xA9       b\r\nc", {2, true}},
        {"unknown column: no wrap can be placed", nichi, U, 2, {}, nichi, {}},
        {"other locale: one placeholder per cell", "Caf\xC3\xA9 " + nichi + "e" + accent, A, 80, at1,
         "Caf? ??e", {9, true}},
        {"other locale: the same rows", "a" + nichi, A, 2, at1, "a\r\n??\r\n", {1, true}},
    };
    for (const auto& c : cases) check(c);
}

// Each byte that is no printable character shows as its glyph, so the cells
// of a row stay exact and nothing can act on the terminal.
TEST(RenderUtf8Text, EverythingElseAsGlyphs) {
    const Case cases[] = {
        {"invalid lead byte", "\xFF" "a", U, 80, at1, "\u00A0a", {3, true}},
        {"lone continuation bytes", "\x80\xBF", U, 80, at1, "\u00C7\u2510", {3, true}},
        {"overlong slash", "\xC0\xAF", U, 80, at1, "\u2514\u00BB", {3, true}},
        {"surrogate", "\xED\xA0\x80", U, 80, at1, "\u03C6\u00E1\u00C7", {4, true}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U, 80, at1, "\u2320\u00C9\u00C7\u00C7", {5, true}},
        {"a sequence cut at the end of the text", "ab\xE2\x94", U, 80, at1, "ab\u0393\u00F6", {5, true}},
        {"a text starting with the rest of a cut sequence", "\x94\x80z", U, 80, at1, "\u00F6\u00C7z", {4, true}},
        {"the mark in the middle", "a\xEF\xBB\xBF", U, 80, at1, "a\u2229\u2557\u2510", {5, true}},
        {"right-to-left override", "\xE2\x80\xAE" "abc", U, 80, at1, "\u0393\u00C7\u00AB" "abc", {7, true}},
        {"zero-width space", "a\xE2\x80\x8B" "b", U, 80, at1, "a\u0393\u00C7\u00EF" "b", {6, true}},
        {"an encoded C1 control", "\xC2\x9B" "31m", U, 80, at1, "\u252C\u00A2" "31m", {6, true}},
        {"escape sequence", "\x1B]0;t\x07", U, 80, at1, "\u2190]0;t\u2022", {7, true}},
        {"a glyph in the last column wraps", "\xFF", U, 80, {80, true}, "\u00A0\r\n", {1, true}},
        {"other locale: one placeholder per byte", "\xE2\x80\xAE\x1B", A, 80, at1, "????", {5, true}},
    };
    for (const auto& c : cases) check(c);
}

// A UTF-8 text and its code page 437 twin show the same, byte for byte and
// column for column: every glyph of the code page, written as UTF-8.
TEST(RenderUtf8Text, ShowsAsItsCodePageTwin) {
    for (const Charset charset : {U, A}) {
        for (int byte = 1; byte < 256; ++byte) {
            if (byte == '\t' || byte == '\n' || byte == '\r') continue;
            const std::string twin(1, static_cast<char>(byte));
            const std::string text = utf8(cp437_glyph(static_cast<unsigned char>(byte)));
            for (const int column : {1, 79, 80}) {
                std::string from_twin;
                std::string from_text;
                CursorColumn a{column, true};
                CursorColumn b{column, true};
                render_text(from_twin, twin, charset, 80, a);
                render_utf8_text(from_text, text, charset, 80, b);
                EXPECT_EQ(from_text, from_twin) << byte;
                EXPECT_EQ(b.column, a.column) << byte;
            }
        }
    }
}

// What a help file's text and a file name show for a character that shows
// nothing itself, or changes how the text around it looks: the glyphs of its
// bytes, as code page 437 text would show them.
TEST(InvisibleCharacters, ShowAsTheGlyphsOfTheirBytes) {
    const char32_t invisible[] = {
        0x00AD, 0x0600, 0x0605, 0x061C, 0x06DD, 0x070F, 0x0890, 0x08E2, 0x115F, 0x1160, 0x180E,
        0x200B, 0x200F, 0x202A, 0x202E, 0x2060, 0x2064, 0x2066, 0x2069, 0x206F, 0x3164, 0xFEFF,
        0xFFA0, 0xFFF9, 0xFFFA, 0xFFFB, 0x110BD, 0x110CD, 0x13430, 0x1343F, 0x1BCA0, 0x1BCA3,
        0x1D173, 0x1D17A, 0xE0001, 0xE0020, 0xE007F,
    };
    for (const char32_t cp : invisible) {
        const std::string bytes = utf8(cp);
        std::string as_glyphs;
        std::string as_text;
        std::string as_name;
        CursorColumn a = at1;
        CursorColumn b = at1;
        CursorColumn c = at1;
        render_text(as_glyphs, bytes, U, 80, a);
        render_utf8_text(as_text, bytes, U, 80, b);
        render_name(as_name, bytes, U, 80, c);
        EXPECT_EQ(as_text, as_glyphs) << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(as_name, as_glyphs) << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(b.column, a.column) << std::hex << static_cast<unsigned>(cp);
    }
    // Their neighbours, combining marks and blanks that can be seen stay.
    const char32_t shown[] = {0x00AC, 0x00AE, 0x0301, 0x0606, 0x180D, 0x200A, 0x2010, 0x2070,
                              0x2800, 0x1161, 0x3165, 0xFFFC, 0x1D172, 0x1D17B, 0xE0100};
    for (const char32_t cp : shown) {
        std::string text = "a";
        text += utf8(cp);
        std::string as_text;
        std::string as_name;
        CursorColumn b = at1;
        CursorColumn c = at1;
        render_utf8_text(as_text, text, U, 80, b);
        render_name(as_name, text, U, 80, c);
        EXPECT_EQ(as_text, text) << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(as_name, text) << std::hex << static_cast<unsigned>(cp);
    }
}

// The C library knows no general categories, but it gives format characters
// no cell: whatever the rule hides is something the library shows as nothing
// or does not know, but for a few it shows as a sign or a blank.
TEST(InvisibleCharacters, TheCLibraryShowsNoneButAFewSigns) {
    std::set<char32_t> signs = {0x00AD, 0x06DD, 0x070F, 0x0890, 0x0891, 0x08E2,
                                0x115F, 0x3164, 0xFFA0, 0x110BD, 0x110CD};
    for (char32_t cp = 0x0600; cp <= 0x0605; ++cp) signs.insert(cp);
    ASSERT_EQ(cell_width(U'\u200B'), 0) << "no width source";
    int hidden = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (!hides_or_reorders(cp)) continue;
        ++hidden;
        if (cell_width(cp) > 0) {
            EXPECT_TRUE(signs.contains(cp)) << std::hex << static_cast<unsigned>(cp);
        }
    }
    EXPECT_GT(hidden, 0);
}

}  // namespace
}  // namespace helpview
