// SPDX-License-Identifier: MIT
#include "services/screen_copy.hpp"

#include <clocale>
#include <algorithm>
#include <string>
#include <vector>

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
    std::setlocale(LC_CTYPE, "C");
}

// A window made smaller and then restored: the copy loses nothing and the
// cursor stays where the viewer left it. A smaller window shows the top rows
// and, on its last row, the prompt's row and the cursor.
TEST(ScreenCopy, ASmallerWindowShowsPartAndLosesNothing) {
    struct Step {
        int columns;
        int rows;
        int cursor_row;  // on the window
        int cursor_column;
    };
    const std::string list_row = std::string(70, '.') + "12";
    const std::string prompt = "Prompt:ab";
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"shrink then grow", {{60, 20, 20, 10}, {80, 25, 22, 10}}},
        {"columns only", {{60, 25, 22, 10}}},
        {"rows only", {{80, 12, 12, 10}}},
        {"narrower than the cursor", {{8, 25, 22, 8}}},
        {"one row", {{80, 1, 1, 10}}},
        {"grow past, then back", {{100, 30, 22, 10}, {80, 25, 22, 10}}},
        {"wider but shorter, then back", {{100, 12, 12, 10}, {80, 25, 22, 10}}},
        {"taller but narrower, then back", {{60, 30, 22, 10}, {80, 25, 22, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenCopy copy;
        copy.clear(80, 25);
        copy.place(2, 1);
        copy.write("Title\r\n\r\n" + list_row);
        copy.place(22, 1);
        copy.write(prompt);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.rows);
            copy.grow_to(step.columns, step.rows);
            EXPECT_GE(copy.columns(), step.columns);
            EXPECT_GE(copy.rows(), step.rows);
            const ScreenCopy::View v = copy.view(step.columns, step.rows);
            EXPECT_EQ(v.columns, step.columns);
            EXPECT_EQ(v.rows, step.rows);
            EXPECT_EQ(v.cursor_row, step.cursor_row);
            EXPECT_EQ(v.cursor_column, step.cursor_column);
            const auto width = static_cast<std::size_t>(v.columns);
            EXPECT_EQ(copy.row_text(v.copy_row(v.cursor_row), v.columns), prompt.substr(0, width));
            if (v.rows >= 4) {
                EXPECT_EQ(copy.row_text(v.copy_row(2), v.columns), "Title");
                EXPECT_EQ(copy.row_text(v.copy_row(4), v.columns), list_row.substr(0, width));
            }
        }
        // Typed on: at the true cursor, whatever the window did.
        copy.write("c");
        EXPECT_EQ(copy.row_text(2), "Title");
        EXPECT_EQ(copy.row_text(4), list_row);
        EXPECT_EQ(copy.row_text(22), prompt + "c");
        EXPECT_EQ(copy.cursor_row(), 22);
        EXPECT_EQ(copy.cursor_column(), 11);
    }
}

// What was written after the prompt's row counts with it: an answer that
// wrapped shows whole; rows that alone fill the window show their end.
TEST(ScreenCopy, ASmallerWindowKeepsTheRowsFromThePromptOn) {
    ScreenCopy copy;
    copy.clear(10, 25);
    copy.write("Title");
    copy.place(22, 1);
    copy.write("Answer:abcdef");  // wraps onto row 23
    ScreenCopy::View v = copy.view(10, 5);
    EXPECT_EQ(v.cursor_row, 5);
    EXPECT_EQ(v.cursor_column, 4);
    std::vector<std::string> shown;
    for (int row = 1; row <= v.rows; ++row) shown.push_back(copy.row_text(v.copy_row(row)));
    EXPECT_EQ(shown, (std::vector<std::string>{"Title", "", "", "Answer:abc", "def"}));

    copy.clear(10, 25);
    for (int line = 1; line <= 23; ++line) copy.write("line " + std::to_string(line) + "\r\n");
    v = copy.view(10, 5);
    EXPECT_EQ(v.cursor_row, 5);
    EXPECT_EQ(copy.row_text(v.copy_row(1)), "line 20");
    EXPECT_EQ(copy.row_text(v.copy_row(4)), "line 23");

    // The prompt's row moves up with the rows that scroll under it.
    copy.clear(10, 25);
    copy.place(22, 1);
    copy.write("Prompt:\r\n1\r\n2\r\n3\r\n4\r\n5");
    v = copy.view(10, 8);
    shown.clear();
    for (int row = 1; row <= v.rows; ++row) shown.push_back(copy.row_text(v.copy_row(row)));
    EXPECT_EQ(shown, (std::vector<std::string>{"", "", "Prompt:", "1", "2", "3", "4", "5"}));
}

// The top part moved down brings a row into view, never past the prompt's
// rows; the changed rows are those written since the last look.
TEST(ScreenCopy, TheTopPartMovesDownAndChangedRowsAreKnown) {
    ScreenCopy copy;
    copy.clear(10, 25);
    for (int line = 1; line <= 20; ++line) copy.write("line " + std::to_string(line) + "\r\n");
    copy.place(24, 1);
    copy.write("Enter");
    copy.place(24, 1);
    const auto shown = [&](const ScreenCopy::View& v) {
        std::vector<std::string> rows;
        for (int row = 1; row <= v.rows; ++row) rows.push_back(copy.row_text(v.copy_row(row)));
        return rows;
    };
    EXPECT_EQ(shown(copy.view(10, 4, 15)), (std::vector<std::string>{"line 15", "line 16", "line 17", "Enter"}));
    // Moved past the rows above the prompt's, it stops at the last of them.
    EXPECT_EQ(shown(copy.view(10, 4, 40)), (std::vector<std::string>{"", "", "", "Enter"}));
    EXPECT_EQ(shown(copy.view(10, 4, 19)), (std::vector<std::string>{"line 19", "line 20", "", "Enter"}));
    EXPECT_EQ(shown(copy.view(10, 30, 15)).front(), "line 1");  // a window that shows it all

    const ScreenCopy::ChangedRows all = copy.take_changed_rows();
    EXPECT_TRUE(all.holds(1) && all.holds(25));
    EXPECT_FALSE(copy.take_changed_rows().holds(24));
    copy.write("Esc");
    copy.place(3, 2);
    copy.write("X");
    const ScreenCopy::ChangedRows changed = copy.take_changed_rows();
    EXPECT_EQ(changed.first, 3);
    EXPECT_EQ(changed.last, 24);
}

TEST(ScreenCopy, AWideCharacterCutByTheWindowsEdgeIsLeftOut) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ScreenCopy copy;
    copy.clear(6, 1);
    copy.write("a\xe6\xbc\xa2" "b\xe6\xbc\xa2");
    EXPECT_EQ(copy.row_text(1, 2), "a");
    EXPECT_EQ(copy.row_text(1, 3), "a\xe6\xbc\xa2");
    EXPECT_EQ(copy.row_text(1, 5), "a\xe6\xbc\xa2" "b");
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

// What the terminal shows after each write, the copy keeps: writing over one
// half of a wide character blanks the other half, and a combining mark goes
// on the character just written only while the cursor is still after it.
TEST(ScreenCopy, KeepsWhatTheTerminalShows) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string wide = "\xe4\xb8\xad";   // two cells
    const std::string other = "\xe6\x97\xa5";  // two cells
    const std::string acute = "\xcc\x81";
    struct Write {
        int row;  // 0: where the cursor is
        int column;
        std::string text;
    };
    const struct {
        const char* what;
        int columns;
        std::vector<Write> writes;
        std::vector<std::string> rows;
        int shown = 0;  // the columns of a narrower window; 0: all
    } cases[] = {
        {"over a left half", 8, {{1, 1, wide + wide + "ab"}, {1, 3, "x"}}, {wide + "x ab"}},
        {"over a right half", 8, {{1, 1, wide + wide + "ab"}, {1, 4, "x"}}, {wide + " xab"}},
        {"a wide character over two halves", 8, {{1, 1, wide + wide + "ab"}, {1, 2, other}}, {" " + other + " ab"}},
        {"a wide character over a whole one", 8, {{1, 1, wide + wide}, {1, 3, other}}, {wide + other}},
        {"over the right half in the last column", 4, {{1, 1, "ab" + wide}, {1, 4, "x"}}, {"ab x"}},
        {"the marks of a blanked half go with it", 8, {{1, 1, wide + acute + "b"}, {1, 2, "x"}}, {" xb"}},
        {"a mark on a wide character", 8, {{1, 1, wide + acute + "x"}}, {wide + acute + "x"}},
        {"a mark after the last column was written", 4, {{1, 1, "abcd" + acute + "e"}}, {"abcd" + acute, "e"}},
        {"a mark after a line end", 8, {{1, 1, "afterE\r\n" + acute + "start"}}, {"afterE", "start"}},
        {"a mark after a carriage return", 8, {{1, 1, "ab\r" + acute}}, {"ab"}},
        {"a mark after a placement elsewhere", 8, {{1, 1, "ab"}, {2, 1, acute + "c"}}, {"ab", "c"}},
        {"a mark after a placement just after the character", 8, {{1, 1, "ab"}, {1, 3, acute}}, {"ab" + acute}},
        {"a mark after a scroll", 8, {{2, 1, "ab\n" + acute}}, {"ab", ""}},
        {"a narrower window through a wide character", 4, {{1, 1, "ab" + wide + acute}, {2, 1, wide + "cd"}},
         {"ab", wide + "c"}, 3},
        {"a narrower window after one", 4, {{1, 1, "a" + wide + "b"}}, {"a" + wide}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenCopy copy;
        copy.clear(c.columns, 2);
        for (const Write& w : c.writes) {
            if (w.row > 0) copy.place(w.row, w.column);
            copy.write(w.text);
        }
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(copy.row_text(static_cast<int>(r) + 1, c.shown > 0 ? c.shown : c.columns), c.rows[r])
                << "row " << r + 1;
    }
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace helpview
