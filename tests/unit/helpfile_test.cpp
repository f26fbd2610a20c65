// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"

namespace helpview {
namespace {

// A marker is a line that begins with two '#'. Its number skips blanks, so "## 1 2" gives 12, and
// stops at the first other character, so "##x5" has none. It wraps to 16 bits: 65538 - 65536
// leaves 2, and 32768 turns into -32768.
TEST(HelpFileFormatTest, MarkersAndTheirNumbers) {
    const struct {
        const char* line;
        bool marker;
        std::int16_t number;
        bool numbered;
    } cases[] = {
        {"##", true, 0, false},           {"##2", true, 2, true},
        {"## 1 2", true, 12, true},       {"##-3", true, -3, true},
        {"##- 4x", true, -4, true},       {"##x5", true, 0, false},
        {"##65538", true, 2, true},       {"##4294967298", true, 2, true},  // 32-bit wrap, then 16
        {"##32768", true, -32768, true},  {"#2", false, 0, true},
        {"# #", false, 0, false},         {"", false, 0, false},
        {"#", false, 0, false},           {"###7", true, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_screen_marker(c.line), c.marker) << c.line;
        // The number is asked for only on markers, so the last two columns of the other rows, such
        // as "#2", are not compared.
        if (!c.marker) continue;
        EXPECT_EQ(marker_number(c.line), c.number) << c.line;
        EXPECT_EQ(marker_has_number(c.line), c.numbered) << c.line;
    }
}

// The first character of an entry takes no part in the number, which is why "7" gives 0 and
// ",9,first" gives 9. The title is what follows the first comma, or the whole line when there is
// none, and then the number is 0.
TEST(HelpFileFormatTest, EntriesAndTheirRows) {
    const struct {
        const char* line;
        std::int16_t number;
        const char* title;
    } cases[] = {
        {" 3,Keys", 3, "Keys"},   {"x1 2,Spaced", 12, "Spaced"}, {"no comma 5", 0, "no comma 5"},
        {",9,first", 9, "9,first"}, {"x,second", 0, "second"},  {"", 0, ""},
        {"y4,", 4, ""},           {"w2,a,b", 2, "a,b"},         {"x-7,Neg", -7, "Neg"},
        {"7", 0, "7"},
    };
    for (const auto& c : cases) {
        const ContentsEntry entry = parse_entry(c.line);
        EXPECT_EQ(entry.number, c.number) << c.line;
        EXPECT_EQ(entry.title, c.title) << c.line;
    }
    // Title and dots fill 70 columns, here 4 + 66, before the number and a blank. A title of 70
    // gets no dots.
    EXPECT_EQ(entry_row(parse_entry(" 3,Keys")), "Keys" + std::string(66, '.') + "3 ");
    EXPECT_EQ(entry_row(parse_entry("x-7," + std::string(70, 'T'))), std::string(70, 'T') + "-7 ");
    // Half of what 80 columns leave over, rounded toward zero: (80 - 10) / 2 is 35, 79 characters
    // give 0, and 128 give -24.
    EXPECT_EQ(title_column("0123456789"), 35);
    EXPECT_EQ(title_column(std::string(79, 't')), 0);
    EXPECT_EQ(title_column(std::string(128, 't')), -24);
}

// A UTF-8 file lays out by display cells, as its code page 437 twin lays
// out by bytes.
TEST(HelpFileLayoutTest, Utf8CountsCells) {
    const std::string x79(79, 'x');
    const std::string e_acute = "\xC3\xA9";
    const std::string nichi = "\xE6\x97\xA5";  // wide
    const std::string accent = "\xCC\x81";      // combining
    std::string forty_e;
    for (int i = 0; i < 40; ++i) forty_e += e_acute;
    constexpr auto none = std::string_view::npos;
    // columns counts cells, but wraps_at is a byte offset: forty accented letters take 80 bytes
    // and forty x the next 40, so the 81st cell starts at byte 120. A wide character after 79
    // cells leaves the last one blank, hence 82 columns. A line that exactly fills the row has no
    // wrap offset, yet counts two rows.
    const struct {
        const char* what;
        std::string text;
        Encoding encoding;
        int rows;
        int columns;
        std::size_t wraps_at;
        bool fills;
    } cases[] = {
        {"accented", "Caf" + e_acute, Encoding::Utf8, 1, 4, none, false},
        {"the same bytes in code page 437", "Caf" + e_acute, Encoding::Cp437, 1, 5, none, false},
        {"81 cells wrap at the 81st", forty_e + std::string(41, 'x'), Encoding::Utf8, 2, 81, 120, false},
        {"121 bytes in code page 437", forty_e + std::string(41, 'x'), Encoding::Cp437, 2, 121, 80, false},
        {"a wide character in the last column", x79 + nichi, Encoding::Utf8, 2, 82, 79, false},
        {"a wide character filling the row", x79.substr(1) + nichi, Encoding::Utf8, 2, 80, none, true},
        {"a combining mark after the last column", x79 + "e" + accent, Encoding::Utf8, 2, 80, none, true},
        {"a mark takes no cell after a TAB", "\t" + accent + "x", Encoding::Utf8, 1, 9, none, false},
        {"invalid bytes take a cell each", "\xFF\xFE\xC3", Encoding::Utf8, 1, 3, none, false},
    };
    for (const auto& c : cases) {
        const LineLayout layout = lay_out_line(c.text, 1, c.encoding);
        EXPECT_EQ(layout.rows, c.rows) << c.what;
        EXPECT_EQ(layout.columns, c.columns) << c.what;
        EXPECT_EQ(layout.wraps_at, c.wraps_at) << c.what;
        EXPECT_EQ(layout.fills_last_column, c.fills) << c.what;
    }

    // The same bytes are 4 cells in UTF-8 and 5 in code page 437: 76 / 2 is 38, and 75 / 2 rounds
    // down to 37.
    EXPECT_EQ(title_column("Caf" + e_acute, Encoding::Utf8), 38);
    EXPECT_EQ(title_column("Caf" + e_acute, Encoding::Cp437), 37);
    EXPECT_EQ(title_column(nichi + nichi, Encoding::Utf8), 38);
    EXPECT_EQ(entry_row(parse_entry(" 3,Caf" + e_acute), Encoding::Utf8), "Caf" + e_acute + std::string(66, '.') + "3 ");
    std::string wide_title;
    for (int i = 0; i < 35; ++i) wide_title += nichi;  // 70 cells: no dots
    EXPECT_EQ(entry_row(parse_entry(" 4," + wide_title), Encoding::Utf8), wide_title + "4 ");
    // The accent adds bytes but no cell, so the title counts as 1 and 69 dots follow.
    EXPECT_EQ(entry_row(parse_entry(" 5,e" + accent), Encoding::Utf8), "e" + accent + std::string(69, '.') + "5 ");
}

}  // namespace
}  // namespace helpview
