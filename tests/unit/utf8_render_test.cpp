// The text of UTF-8 help files on the terminal: characters as themselves,
// everything else as code page 437 glyphs, columns counted in cells.
#include "services/glyphs.hpp"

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

}  // namespace
}  // namespace helpview
