// SPDX-License-Identifier: MIT
#include "services/cell_model.hpp"

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace helpview {
namespace {

// Pins down how text is measured in screen cells. The tests cover decoding one sequence off the
// front of a text, classing that front as a character or a single-byte glyph, and then cutting and
// measuring whole strings on the same terms. Most cases sit in tables run by a loop, and each row
// carries a label that a failing check prints. The tests share no data, but the locale test
// changes process-wide state and sets it to "C" at its end.
TEST(Utf8Decode, WellFormedOnly) {
    struct Case {
        const char* what;
        std::string bytes;
        Utf8Status status;
        std::uint8_t size;
        char32_t code_point;
    };
    const Utf8Status V = Utf8Status::Valid, I = Utf8Status::Invalid, C = Utf8Status::Cut;
    // Invalid and Cut rows have size 1 however many bytes were looked at, so F0 9F 98 gives Cut
    // with size 1; only empty text has size 0. Cut is for a front that more bytes could still
    // complete. E0 9F is Invalid because no third byte can mend it. Literals such as "\xC3" "A"
    // are split because a hex escape would otherwise take in the A as another digit.
    const Case cases[] = {
        {"ascii", "A", V, 1, U'A'},
        {"two bytes", "\xC3\xA9", V, 2, U'\u00E9'},
        {"three bytes", "\xE2\x94\x80", V, 3, U'\u2500'},
        {"four bytes", "\xF0\x9F\x98\x80", V, 4, U'\U0001F600'},
        {"the last code point", "\xF4\x8F\xBF\xBF", V, 4, U'\U0010FFFF'},
        {"just below the surrogates", "\xED\x9F\xBF", V, 3, U'\uD7FF'},
        {"just above the surrogates", "\xEE\x80\x80", V, 3, U'\uE000'},
        {"only the front is decoded", "\xC3\xA9xyz", V, 2, U'\u00E9'},
        {"overlong NUL", std::string("\xC0\x80", 2), I, 1, 0},
        {"overlong slash", "\xC1\xAF", I, 1, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", I, 1, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", I, 1, 0},
        {"high surrogate", "\xED\xA0\x80", I, 1, 0},
        {"low surrogate", "\xED\xBF\xBF", I, 1, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", I, 1, 0},
        {"lead byte F5", "\xF5\x80\x80\x80", I, 1, 0},
        {"byte FF", "\xFF", I, 1, 0},
        {"lone continuation", "\x80", I, 1, 0},
        {"continuation missing", "\xC3" "A", I, 1, 0},
        {"third byte missing", "\xE2\x94" "A", I, 1, 0},
        {"cut after the lead", "\xC3", C, 1, 0},
        {"cut after two of three", "\xE2\x94", C, 1, 0},
        {"cut after three of four", "\xF0\x9F\x98", C, 1, 0},
        {"an overlong start is invalid, not cut", "\xE0\x9F", I, 1, 0},
        {"no text", "", I, 0, 0},
    };
    for (const auto& c : cases) {
        const Utf8Sequence seq = decode_utf8(c.bytes);
        EXPECT_EQ(seq.status, c.status) << c.what;
        EXPECT_EQ(seq.size, c.size) << c.what;
        // The code point is compared for Valid rows only; the 0 in the other rows is a filler that
        // nothing checks.
        if (c.status == V) {
            EXPECT_EQ(seq.code_point, c.code_point) << c.what;
        }
    }
}

// What each front of a text shows as: a character of so many cells, or one
// byte for a glyph.
TEST(TextUnit, PrintableCharactersAndGlyphs) {
    struct Case {
        const char* what;
        std::string bytes;
        bool is_character;
        std::uint8_t size;
        // Marks take 0 cells and wide characters 2, while every glyph row expects one byte in one
        // cell.
        std::uint8_t cells;
    };
    // Well-formed sequences can be glyphs too: E2 80 AE decodes, yet its unit is just the byte E2,
    // which leaves 80 and AE to units of their own.
    const Case cases[] = {
        {"ascii", "a", true, 1, 1},
        {"accented Latin", "\xC3\xA9", true, 2, 1},
        {"Greek", "\xCE\xB1", true, 2, 1},
        {"Cyrillic", "\xD0\x96", true, 2, 1},
        {"box drawing", "\xE2\x95\x94", true, 3, 1},
        {"CJK is wide", "\xE6\x97\xA5", true, 3, 2},
        {"an emoji is wide", "\xF0\x9F\x98\x80", true, 4, 2},
        {"a combining accent takes no cell", "\xCC\x81", true, 2, 0},
        {"escape", "\x1B", false, 1, 1},
        {"TAB is the caller's", "\t", false, 1, 1},
        {"DEL", "\x7F", false, 1, 1},
        {"an encoded C1 control", "\xC2\x9B", false, 1, 1},
        {"the mark away from the start", "\xEF\xBB\xBF", false, 1, 1},
        {"right-to-left override", "\xE2\x80\xAE", false, 1, 1},
        {"right-to-left isolate", "\xE2\x81\xA7", false, 1, 1},
        {"zero-width space", "\xE2\x80\x8B", false, 1, 1},
        {"zero-width joiner", "\xE2\x80\x8D", false, 1, 1},
        {"a tag character", "\xF3\xA0\x81\x81", false, 1, 1},
        {"unassigned", "\xCD\xB8", false, 1, 1},
        {"line separator", "\xE2\x80\xA8", false, 1, 1},
        {"overlong", "\xC0\xAF", false, 1, 1},
        {"cut at the end", "\xE6\x97", false, 1, 1},
    };
    for (const auto& c : cases) {
        const TextUnit unit = first_utf8_unit(c.bytes);
        EXPECT_EQ(unit.is_character, c.is_character) << c.what;
        EXPECT_EQ(unit.size, c.size) << c.what;
        EXPECT_EQ(unit.cells, c.cells) << c.what;
        if (!c.is_character) {
            // A glyph's code point is its raw byte. The cast matters where char is signed: E6
            // would be -26 and widen to a huge value instead of 230.
            EXPECT_EQ(unit.code_point, static_cast<unsigned char>(c.bytes[0])) << c.what;
        }
    }
}

// Cutting to cells: whole text on an exact fit, else whole characters with
// their marks and the ellipsis, within the cells and the bytes given.
TEST(TextUnit, CutToCells) {
    // The largest size_t, so the byte limit never binds and the cell limit alone decides the row.
    constexpr std::size_t any = static_cast<std::size_t>(-1);
    constexpr auto kept = BlanksBeforeEllipsis::Kept;
    const struct {
        const char* what;
        std::string text;
        Encoding encoding;
        int cells;
        // The limit includes the three bytes of the ellipsis. With 5 bytes, one two-byte letter
        // and "..." fill it exactly.
        std::size_t bytes;
        BlanksBeforeEllipsis blanks;
        std::string cut;
        // Can fall short of the cells given: with 5 cells, "a" leaves one cell before the
        // ellipsis, too few for a wide character, so 4 are used. It can also exceed them, as the
        // ellipsis is written whole: 2 cells give 3.
        int cut_cells;
    } cases[] = {
        {"an exact fit stays whole", "abcdef", Encoding::Utf8, 6, any, kept, "abcdef", 6},
        {"one over is cut", "abcdefg", Encoding::Utf8, 6, any, kept, "abc...", 6},
        {"a wide character that does not fit goes", "a\xE7\x8A\xAC" "cde", Encoding::Utf8, 5, any, kept,
         "a...", 4},
        {"a mark stays with its letter", "e\xCC\x81" "e\xCC\x81" "xyzw", Encoding::Utf8, 5, any, kept,
         "e\xCC\x81" "e\xCC\x81" "...", 5},
        {"marks take no cell", "e\xCC\x81" "abc", Encoding::Utf8, 4, any, kept, "e\xCC\x81" "abc", 4},
        {"code page 437 bytes are a cell each", "caf\x82 noir", Encoding::Cp437, 7, any, kept, "caf\x82...", 7},
        {"too many bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", Encoding::Utf8, 10, 5, kept, "\xC3\xA9...", 4},
        {"a letter keeps the marks that fit the bytes", "a\xCC\x81\xCC\x82\xCC\x83", Encoding::Utf8, 10, 6,
         kept, "a\xCC\x81...", 4},
        {"blanks before the ellipsis kept", "ab   cdefgh", Encoding::Utf8, 8, any, kept, "ab   ...", 8},
        {"blanks before the ellipsis dropped", "ab   cdefgh", Encoding::Utf8, 8, any,
         BlanksBeforeEllipsis::Dropped, "ab...", 5},
        {"too narrow for anything but the ellipsis", "abcd", Encoding::Utf8, 2, any, kept, "...", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CutText cut = cut_to_cells(c.text, c.encoding, c.cells, c.bytes, c.blanks);
        EXPECT_EQ(cut.text, c.cut);
        EXPECT_EQ(cut.cells, c.cut_cells);
        // The flag can be derived from the texts because no row's cut result equals its input.
        EXPECT_EQ(cut.cut, c.cut != c.text);
    }
}

TEST(Utf8Width, DoesNotDependOnTheProgramsLocale) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        // setlocale returns null when the system lacks the locale. Stopping here keeps the width
        // checks from running under a different one.
        ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
        EXPECT_EQ(cell_width(U'\u65E5'), 2) << locale;
        EXPECT_EQ(cell_width(U'\u00E9'), 1) << locale;
        EXPECT_EQ(cell_width(U'\u0301'), 0) << locale;
        // A control has no width and gives -1, distinct from the 0 of a combining mark.
        EXPECT_EQ(cell_width(U'\u0085'), -1) << locale;
    }
    // The locale belongs to the whole process, so later tests would otherwise run under "C.UTF-8".
    std::setlocale(LC_CTYPE, "C");
}

// The length that centres a title and counts leader dots: cells, with every
// byte that is no character counting one, as in a code page 437 file.
TEST(Utf8Length, CountsCellsAsTheTwinCountsBytes) {
    // A tab counts one, so "a\tb" is 3. The override E2 80 AE counts one per byte, also 3, while
    // the emoji's four bytes count 2 and the "!" adds 1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {"Help Index", 10},
        {"Caf\xC3\xA9", 4},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 4},
        {"e\xCC\x81", 1},
        {"a\tb", 3},
        {"\xC3", 1},
        {"\xE2\x80\xAE", 3},
        {"\xF0\x9F\x98\x80!", 3},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(utf8_length(text), length) << text;
}

// The mark needs all three bytes at offset 0. It may be the whole text, but two of its bytes, a
// blank before it or empty text give false.
TEST(Utf8Mark, OnlyAtTheStart) {
    EXPECT_TRUE(starts_with_utf8_mark("\xEF\xBB\xBFTitle"));
    EXPECT_TRUE(starts_with_utf8_mark("\xEF\xBB\xBF"));
    EXPECT_FALSE(starts_with_utf8_mark("\xEF\xBB"));
    EXPECT_FALSE(starts_with_utf8_mark(" \xEF\xBB\xBF"));
    EXPECT_FALSE(starts_with_utf8_mark(""));
}

}  // namespace
}  // namespace helpview
