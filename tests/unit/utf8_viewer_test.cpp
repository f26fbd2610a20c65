// SPDX-License-Identifier: MIT
// The viewer on a UTF-8 help file: the mark on the title line sets the
// console's encoding for the pass and is not shown; the menu counts cells.
#include <gtest/gtest.h>

#include <string>

#include "fakes.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;
using testing::ScreenConsole;

const std::string mark = "\xEF\xBB\xBF";
const std::string nichi = "\xE6\x97\xA5";  // wide

struct Viewer {
    MemoryFileSystem fs;
    ScreenConsole console;
    FileTable table{fs};

    explicit Viewer(const std::string& bytes) { fs.files["help.hlp"] = bytes; }
    int run() { return run_viewer(console, table, "help.hlp"); }
    std::string row(int r) const { return console.row_text(r); }
};

const std::string utf8_file = mark + "Caf\xC3\xA9 " + nichi + "\r\n" +  // 7 cells
                              " 1,\xCE\xB1\xCE\xB2\r\n" +
                              " 2," + nichi + nichi + "\r\n" +
                              "##\r\n" +
                              std::string(79, 'x') + nichi + "\r\n" +
                              "##2\r\n" +
                              "two\r\n";

TEST(Utf8ViewerTest, MenuByCellsWithoutTheMark) {
    Viewer v(utf8_file);
    v.console.type_line("1");
    v.console.press('M');  // the pass starts over and reads the mark again
    v.console.type_line("");
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.console.encoding, Encoding::Utf8);
    EXPECT_EQ(v.row(2), std::string(35, ' ') + "Caf\xC3\xA9 " + nichi);
    EXPECT_EQ(v.row(4), "\xCE\xB1\xCE\xB2" + std::string(68, '.') + "1");
    EXPECT_EQ(v.row(5), nichi + nichi + std::string(66, '.') + "2");
}

TEST(Utf8ViewerTest, ScreenLinesByCells) {
    Viewer v(utf8_file);
    v.console.type_line("1");
    v.console.press(27);
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.row(1), std::string(79, 'x'));
    EXPECT_EQ(v.row(2), nichi);
}

TEST(Utf8ViewerTest, OnlyTheFirstMarkCounts) {
    const struct {
        const char* what;
        std::string first_line;
        Encoding encoding;
        std::string title_row;
    } cases[] = {
        // The second mark is three bytes shown as glyphs: four cells with the T.
        {"a mark twice", mark + mark + "T", Encoding::Utf8, std::string(37, ' ') + mark + "T"},
        {"half a mark", "\xEF\xBBT", Encoding::Cp437, std::string(37, ' ') + "\xEF\xBBT"},
        {"a mark after a blank", " " + mark, Encoding::Cp437, std::string(37, ' ') + " " + mark},
    };
    for (const auto& c : cases) {
        Viewer v(c.first_line + "\r\n##\r\nx\r\n");
        v.console.type_line("");
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.console.encoding, c.encoding) << c.what;
        EXPECT_EQ(v.row(2), c.title_row) << c.what;
    }
}

}  // namespace
}  // namespace helpview
