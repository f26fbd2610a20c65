// SPDX-License-Identifier: MIT
// The contents menu on a real terminal: the title centred on a fixed
// 80-column measure, entries with leader dots to column 70, long entries
// wrapping, and the selection prompt on row 22.
#include "viewer_session.hpp"

namespace e2e {
namespace {

std::string letters(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(Menu, TitleCentredOnRowTwo) {
    const struct {
        std::string title;
        int column;
    } cases[] = {
        {"Help Index", 35},
        {"Odd title", 35},
        {"", 1},
        {letters(78), 1},
        {letters(79), 1},  // would be column 0: the first column is the nearest
    };
    HelpFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE("title of " + std::to_string(c.title.size()));
        const std::string path = files.write("t.hlp", crlf_lines({c.title, " 1,One", "##", "s"}));
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        EXPECT_EQ(s.row_text(1), "");
        EXPECT_EQ(s.row_text(2), c.title.empty() ? "" : std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.title);
        EXPECT_EQ(s.row_text(3), "");
        EXPECT_EQ(s.row_text(4), "One" + dots(67) + "1");
        s.send(enter);  // an empty answer ends the viewer, the menu left on the screen
        expect_clean_end(s);
        EXPECT_EQ(s.row_text(4), "One" + dots(67) + "1");
    }
}

TEST(Menu, EntriesWithDotsNumbersAndWraps) {
    HelpFiles files;
    const std::string path = files.write("m.hlp", crlf_lines({
        "Help Index",
        " 1,Introduction",
        "x12,Keys, and more",
        " -3,Negative",
        "",
        " 4," + letters(72),
        " 5," + letters(78),  // title, number and blank fill the row exactly
        " 6," + letters(90),
        " 7,After",
        "##",
        "screen one",
        "##2",
    }));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();

    const std::string expected[] = {
        "",
        std::string(34, ' ') + "Help Index",
        "",
        "Introduction" + dots(58) + "1",
        "Keys, and more" + dots(56) + "12",
        "Negative" + dots(62) + "-3",
        dots(70) + "0",
        letters(72) + "4",
        letters(78) + "5",
        "",
        letters(90).substr(0, 80),
        letters(90).substr(80) + "6",
        "After" + dots(65) + "7",
    };
    for (int row = 1; row <= 13; ++row)
        EXPECT_EQ(s.row_text(row), expected[row - 1]) << "row " << row << "\n" << s.dump();
    // The number is followed by one blank and nothing else.
    EXPECT_EQ(s.row_text(4, Trim::none), "Introduction" + dots(58) + "1 " + std::string(8, ' '));
    EXPECT_EQ(s.row_text(9, Trim::none), letters(78) + "5 ");
    EXPECT_EQ(s.row_text(22), selection_prompt);

    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

TEST(Menu, PromptWrittenOverALongList) {
    std::string text = crlf_lines({"Long List"});
    for (int i = 1; i <= 20; ++i) {
        std::string n = std::to_string(i);
        if (n.size() < 2) n.insert(0, 1, '0');
        text += crlf_lines({" " + n + ",Entry " + n});
    }
    text += crlf_lines({"##", "screen one", "##2"});
    HelpFiles files;
    TerminalSession s(helpview({files.write("l.hlp", text)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    // Entry 19 stands on row 22: the prompt covers its start, the rest stays.
    EXPECT_EQ(s.row_text(21), "Entry 18" + dots(62) + "18");
    EXPECT_EQ(s.row_text(22), std::string(selection_prompt) + dots(32) + "19");
    EXPECT_EQ(s.row_text(23), "Entry 20" + dots(62) + "20");

    s.send("1");  // echoed where the prompt leaves the cursor
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 40}; })) << s.dump();
    EXPECT_EQ(s.row_text(22), std::string(selection_prompt) + "1" + dots(31) + "19");
    s.send("\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
