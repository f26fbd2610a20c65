// SPDX-License-Identifier: MIT
#include "services/glyphs.hpp"

#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace helpview {
namespace {

// Wraps append_utf8, which adds to a string, so that one code point can stand inside an
// expectation as a string of its own. Both code page tests use it, one to spell the expected glyph
// and the other to build the converter's input.
std::string utf8(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

// Code points of a UTF-8 string; -1 for a byte that is no valid encoding.
std::vector<long> code_points(const std::string& s) {
    std::vector<long> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow it: 0xC3 gives 1, 0xE6 gives 2, 0xF0 gives 3.
        // A byte from 0x80 to 0xBF can only continue a character, so as a lead it gives -1.
        const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        // The test for extra >= 0 must come first: cast to size_t, -1 would become a huge number.
        // The second half refuses a sequence cut off by the end of the string, so the loops below
        // can index s[i + k].
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (std::size_t k = 1; valid && k <= static_cast<std::size_t>(extra); ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped after a failure, so a good character right behind a bad byte is
        // still decoded.
        if (!valid) {
            out.push_back(-1);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: 0x1F for one byte to follow, 0x0F for
        // two, 0x07 for three. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        long cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (std::size_t k = 1; k <= static_cast<std::size_t>(extra); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// What a terminal could take as a control: anything in C0 but CR and LF,
// DEL, the C1 range, and bytes that are no UTF-8 at all.
bool has_control(const std::string& rendered) {
    for (const long cp : code_points(rendered)) {
        if (cp == '\r' || cp == '\n') continue;
        // A raw 0x9B is caught as -1 and the encoded pair C2 9B as code point 0x9B, so both forms
        // of a C1 control count.
        if (cp < 0 || cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;
    }
    return false;
}

// The locale is state of the whole process, so each test on this fixture sets it first and puts
// "C" back afterwards. Where C.UTF-8 is missing, the assertion in SetUp fails and the test body
// does not run.
class UtfLocale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
    iconv_t cd = iconv_open("UTF-8", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int byte = 128; byte < 256; ++byte) {
        // iconv moves the pointers and lowers the counts it is given, so all four are set anew for
        // each byte. Afterwards out_p stands one past the last byte written, and out to out_p is
        // the converted character.
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* in_p = &in;
        char* out_p = out;
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        // Success is anything but (size_t)-1, since iconv otherwise returns a count of inexact
        // conversions.
        ASSERT_NE(iconv(cd, &in_p, &in_left, &out_p, &out_left), static_cast<std::size_t>(-1)) << byte;
        EXPECT_EQ(utf8(cp437_glyph(static_cast<unsigned char>(byte))), std::string(out, out_p)) << byte;
    }
    iconv_close(cd);
}

// The checker offers a conversion to code page 437 only for text whose
// characters all have a byte from 128 up: exactly those the system's
// converter takes there. The glyphs of the control bytes and of 127 it does
// not take, and characters of no glyph at all neither.
TEST(Cp437, UpperBytesAreWhatTheSystemConverterMakes) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Six characters that are no code page 437 glyph come first, then the glyph of every byte, so
    // the lower half is asked about as well. The blank comes up twice, for bytes 0 and 32, which
    // does no harm.
    std::vector<char32_t> characters = {U'\u201C', U'\u20AC', U'\u4E2D', U'\u0416', U'\uFEFF', U'\u00A9'};
    for (int byte = 0; byte < 256; ++byte) characters.push_back(cp437_glyph(static_cast<unsigned char>(byte)));
    for (const char32_t character : characters) {
        std::string in = utf8(character);
        char out[8] = {};
        char* in_p = in.data();
        char* out_p = out;
        std::size_t in_left = in.size();
        std::size_t out_left = sizeof out;
        // Null buffers put the descriptor back in its initial state, so a character that failed to
        // convert leaves nothing behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1);
        // A result counts only when exactly one byte came out; 0 stands for none.
        const int made = converted && out_p == out + 1 ? static_cast<unsigned char>(out[0]) : 0;
        // U+00C7 converts to 128 and is expected as such, while 'A' converts to 65 and is expected
        // as 0, because only the upper half is offered. The braces around the call make a failure
        // print a number, not a character.
        EXPECT_EQ(int{cp437_upper_byte(character)}, made >= 128 ? made : 0) << std::hex << static_cast<std::uint32_t>(character);
    }
    iconv_close(cd);
}

// Samples the glyphs of the control bytes and the edges of the range: 31 is the last with a
// picture, 32 and '~' stand for themselves, and 127 has a glyph again. Byte 0 shows as a blank,
// like 32.
TEST(Cp437, ControlRangeShowsThePcGlyphs) {
    const std::vector<std::pair<unsigned char, char32_t>> cases = {
        {0, U' '},     {1, U'\u263A'},  {2, U'\u263B'},  {7, U'\u2022'},  {8, U'\u25D8'},
        {9, U'\u25CB'}, {10, U'\u25D9'}, {13, U'\u266A'}, {20, U'\u00B6'}, {27, U'\u2190'},
        {31, U'\u25BC'}, {32, U' '},     {'~', U'~'},     {127, U'\u2302'},
    };
    for (const auto& [byte, glyph] : cases) EXPECT_EQ(cp437_glyph(byte), glyph) << int(byte);
}

TEST_F(UtfLocale, NoByteLeavesAsAControl) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        // Each rendering gets an empty string and its own cursor at column 1, as both arguments
        // are changed by the call.
        for (const Charset cs : {Charset::Utf8, Charset::Ascii}) {
            std::string text_out;
            std::string name_out;
            CursorColumn a{1, true};
            CursorColumn b{1, true};
            render_text(text_out, one, cs, 80, a);
            render_name(name_out, one, cs, 80, b);
            EXPECT_FALSE(has_control(text_out)) << byte;
            EXPECT_FALSE(has_control(name_out)) << byte;
            // has_control lets CR and LF pass, so it says nothing about these two; the exact
            // output is compared instead. It holds for text alone, as names show them as glyphs.
            if (byte == '\r' || byte == '\n') {
                EXPECT_EQ(text_out, one);
            }
        }
    }
}

// Columns count from 1. A start of {} is an unknown column, and an end that is not known has no
// column worth comparing.
struct RenderCase {
    const char* what;
    std::string input;
    Charset charset;
    int columns;
    CursorColumn start;
    std::string expected;
    CursorColumn end;
};

// Runs one case through either renderer and compares the bytes written and the cursor left behind.
// The cursor is a copy of the start, which the renderer advances.
void check(const RenderCase& c, bool as_name) {
    std::string out;
    CursorColumn cursor = c.start;
    if (as_name) {
        render_name(out, c.input, c.charset, c.columns, cursor);
    } else {
        render_text(out, c.input, c.charset, c.columns, cursor);
    }
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(cursor.known, c.end.known) << c.what;
    if (c.end.known) {
        EXPECT_EQ(cursor.column, c.end.column) << c.what;
    }
}

TEST(RenderText, LayoutAndGlyphs) {
    const std::string x80(80, 'x');
    const std::string x100(100, 'x');
    // Tab stops lie at 1, 9, 17 and so on. After "ab" the cursor is at 3, so a tab writes six
    // blanks to reach 9, and "c" leaves it at 10. From 77 four blanks fill the row and the wrap
    // follows at once. The NUL case passes its length, since the string would otherwise end at its
    // first byte.
    const RenderCase cases[] = {
        {"80 characters end on the next row", x80, Charset::Utf8, 80, {1, true}, x80 + "\r\n", {1, true}},
        {"a longer line wraps once", x80 + "ab", Charset::Utf8, 80, {1, true}, x80 + "\r\nab", {3, true}},
        {"narrow screen", "abcde", Charset::Utf8, 4, {1, true}, "abcd\r\ne", {2, true}},
        {"LF keeps the column", "ab\ncd", Charset::Utf8, 80, {1, true}, "ab\ncd", {5, true}},
        {"CR makes the column known", "abc\rd", Charset::Utf8, 80, {}, "abc\rd", {2, true}},
        {"unknown column: no wrap can be placed", x100, Charset::Utf8, 80, {}, x100, {}},
        {"tab to the next stop", "ab\tc", Charset::Utf8, 80, {1, true}, "ab      c", {10, true}},
        {"tab on a stop moves a whole stop", "\t", Charset::Utf8, 80, {9, true}, "        ", {17, true}},
        {"tab near the end wraps", "\t", Charset::Utf8, 80, {77, true}, "    \r\n", {1, true}},
        {"tab with the column unknown", "\t", Charset::Utf8, 80, {}, " ", {}},
        {"escape sequences show as glyphs", "\x1b[2J\x1b]0;t\x07", Charset::Utf8, 80, {1, true},
         "\u2190[2J\u2190]0;t\u2022", {11, true}},
        {"backspace and bell are glyphs", "a\b\a", Charset::Utf8, 80, {1, true}, "a\u25D8\u2022", {4, true}},
        {"upper half", "\x80\xb3\xe1\xff", Charset::Utf8, 80, {1, true}, "\u00C7\u2502\u00DF\u00A0", {5, true}},
        {"a glyph in the last column wraps", "\xdb", Charset::Utf8, 80, {80, true}, "\u2588\r\n", {1, true}},
        {"ascii locale: placeholders", "a\x01\x1b\x80\xff\x7f", Charset::Ascii, 80, {1, true}, "a?????", {7, true}},
        {"ascii locale: NUL is a blank, tabs expand", std::string("\0\t|", 3), Charset::Ascii, 80, {1, true},
         "        |", {10, true}},
    };
    for (const auto& c : cases) check(c, false);
}

TEST_F(UtfLocale, NamesShowAsTyped) {
    // A name keeps valid printable UTF-8; other bytes fall back to one glyph each, so C2 9B
    // becomes two. A wide character at 80 does not fit and moves down first, ending at 3; at 79 it
    // fills the row. An accent takes no column, so the wrap waits until the accents after the last
    // cell are out.
    const RenderCase cases[] = {
        {"printable UTF-8 as typed", "caf\xc3\xa9.hlp", Charset::Utf8, 80, {1, true}, "caf\xc3\xa9.hlp", {9, true}},
        {"controls as glyphs, even CR LF TAB", "a\r\n\tb", Charset::Utf8, 80, {1, true},
         "a\u266A\u25D9\u25CBb", {6, true}},
        {"escape sequence", "\x1b[31m", Charset::Utf8, 80, {1, true}, "\u2190[31m", {6, true}},
        {"invalid bytes as glyphs", "\xff\xc3", Charset::Utf8, 80, {1, true}, "\u00A0\u251C", {3, true}},
        {"an encoded C1 control as two glyphs", "\xc2\x9b", Charset::Utf8, 80, {1, true}, "\u252C\u00A2", {3, true}},
        {"wide characters take two columns", "\xe6\x97\xa5x", Charset::Utf8, 80, {1, true}, "\xe6\x97\xa5x", {4, true}},
        {"a wide character moves down before the edge", "\xe6\x97\xa5", Charset::Utf8, 80, {80, true},
         "\r\n\xe6\x97\xa5", {3, true}},
        {"a wide character filling the row wraps after it", "\xe6\x97\xa5", Charset::Utf8, 80, {79, true},
         "\xe6\x97\xa5\r\n", {1, true}},
        {"a combining accent stays", "cafe\xcc\x81", Charset::Utf8, 80, {1, true}, "cafe\xcc\x81", {5, true}},
        {"an accent on the last column goes out before the wrap", "e\xcc\x81\xcc\x81x", Charset::Utf8, 80,
         {80, true}, "e\xcc\x81\xcc\x81\r\nx", {2, true}},
        {"so it does on a wide character and a glyph", "\xe6\xbc\xa0\xcc\x81\x14\xcc\x81", Charset::Utf8, 80,
         {79, true}, "\xe6\xbc\xa0\xcc\x81\r\n\u00B6\xcc\x81", {2, true}},
        {"a direction override as glyphs", "a\xe2\x80\xae", Charset::Utf8, 80, {1, true},
         "a\u0393\u00C7\u00AB", {5, true}},
        {"a zero-width space as glyphs", "\xe2\x80\x8b", Charset::Utf8, 80, {1, true},
         "\u0393\u00C7\u00EF", {4, true}},
        {"ascii locale", "caf\xc3\xa9", Charset::Ascii, 80, {1, true}, "caf??", {6, true}},
    };
    for (const auto& c : cases) check(c, true);
}

}  // namespace
}  // namespace helpview
