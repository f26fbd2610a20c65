#include "services/screen_copy.hpp"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace helpview {
namespace {

TEST(ScreenCopy, FollowsTheTerminalsRules) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ScreenCopy copy;
    copy.write("before any clear");
    EXPECT_FALSE(copy.known());

    copy.clear(10, 3);
    copy.write("0123456789");  // the row is full; the wrap waits for the next character
    EXPECT_EQ(copy.cursor_column(), 11);
    copy.write("ab\r\xe2\x86\x90");
    EXPECT_EQ(copy.row_text(1), "0123456789");
    EXPECT_EQ(copy.row_text(2), "\xe2\x86\x90" "b");
    copy.place(3, 9);
    copy.write("\xe6\xbc\xa2\xe6\xbc\xa2");  // wide: the second one does not fit and goes down, scrolling
    EXPECT_EQ(copy.row_text(1), "\xe2\x86\x90" "b");
    EXPECT_EQ(copy.row_text(2), "        \xe6\xbc\xa2");
    EXPECT_EQ(copy.row_text(3), "\xe6\xbc\xa2");
    EXPECT_EQ(copy.cursor_row(), 3);
    EXPECT_EQ(copy.cursor_column(), 3);

    copy.move(-2, 2);
    copy.write(" ");
    EXPECT_EQ(copy.row_text(1), "\xe2\x86\x90");
    copy.move(-5, 1);  // stops at the top
    EXPECT_EQ(copy.cursor_row(), 1);

    copy.resize(4, 2);  // the top left stays
    EXPECT_EQ(copy.row_text(1), "\xe2\x86\x90");
    EXPECT_EQ(copy.row_text(2), "");
    std::setlocale(LC_CTYPE, "C");
}

// A UTF-8 help file's combining accents are drawn again with their letters,
// also when the row was full and scrolled, and not once the cell is rewritten.
TEST(ScreenCopy, KeepsCombiningMarksWithTheirCell) {
    const std::string acute = "\xcc\x81";
    ScreenCopy copy;
    copy.clear(4, 2);
    copy.write("cafe" + acute + acute + "\r\n");
    EXPECT_EQ(copy.row_text(1), "cafe" + acute + acute);
    copy.write("\r\n");  // scrolls: the accent goes off with its row
    EXPECT_EQ(copy.row_text(1), "");
    copy.place(1, 1);
    copy.write("e" + acute);
    EXPECT_EQ(copy.row_text(1), "e" + acute);
    copy.place(1, 1);
    copy.write("x");
    EXPECT_EQ(copy.row_text(1), "x");
    copy.place(2, 1);
    copy.write(" " + acute);  // on a blank it still counts
    EXPECT_EQ(copy.row_text(2), " " + acute);
}

}  // namespace
}  // namespace helpview
