#include <gtest/gtest.h>

#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"

namespace helpview {
namespace {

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
        if (!c.marker) continue;
        EXPECT_EQ(marker_number(c.line), c.number) << c.line;
        EXPECT_EQ(marker_has_number(c.line), c.numbered) << c.line;
    }
}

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
    EXPECT_EQ(entry_row(parse_entry(" 3,Keys")), "Keys" + std::string(66, '.') + "3 ");
    EXPECT_EQ(entry_row(parse_entry("x-7," + std::string(70, 'T'))), std::string(70, 'T') + "-7 ");
    EXPECT_EQ(title_column("0123456789"), 35);
    EXPECT_EQ(title_column(std::string(79, 't')), 0);
    EXPECT_EQ(title_column(std::string(128, 't')), -24);
}

}  // namespace
}  // namespace helpview
