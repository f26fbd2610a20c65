// SPDX-License-Identifier: MIT
// The pager on a real terminal: screens drawn from row 1 of a cleared
// screen, the pause prompt on row 24, long screens scrolling, long lines
// taking two rows, and the wait at the end of the file.
#include "viewer_session.hpp"

namespace e2e {
namespace {

std::string numbered_line(int n) {
    const std::string head = "line " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " ";
    return head + std::string(40 - head.size(), static_cast<char>('a' + n % 26));
}

std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(numbered_line(n));
    return lines;
}

const std::string digits80 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// A file whose screen 1 holds the given lines and is followed by screen 2.
std::string with_screen(const std::vector<std::string>& lines) {
    std::string text = crlf_lines({"Pager", " 1,Only", "##"});
    for (const auto& line : lines) text += line + "\r\n";
    return text + crlf_lines({"##2", "screen two"});
}

TEST(Pager, ScreensAndThePausePrompt) {
    const std::string prompt(pause_prompt);
    const std::string prompt_row = prompt.substr(0, prompt.size() - 1);  // as a trimmed row reads
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int rows;  // of the terminal
        int columns;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"short screen", {"first", "second"}, 25, 80,
         {{1, "first"}, {2, "second"}, {3, ""}, {22, ""}, {24, prompt_row}, {25, ""}}},
        {"empty screen", {}, 25, 80, {{1, ""}, {24, prompt_row}, {25, ""}}},
        {"24 lines: the prompt over the last one's start", numbered_lines(24), 25, 80,
         {{1, numbered_line(1)}, {23, numbered_line(23)}, {24, prompt + numbered_line(24).substr(30)},
          {25, ""}}},
        {"30 lines scroll: the last under the prompt", numbered_lines(30), 25, 80,
         {{1, numbered_line(7)}, {23, numbered_line(29)}, {24, prompt + numbered_line(30).substr(30)},
          {25, ""}}},
        {"30 lines on 40 rows: no scroll", numbered_lines(30), 40, 80,
         {{1, numbered_line(1)}, {24, prompt + numbered_line(24).substr(30)}, {30, numbered_line(30)},
          {31, ""}, {40, ""}}},
        {"80 characters take two rows", {digits80, "after"}, 25, 80,
         {{1, digits80}, {2, ""}, {3, "after"}}},
        {"100 characters wrap", {digits80 + "abcdefghijklmnopqrst", "after"}, 25, 80,
         {{1, digits80}, {2, "abcdefghijklmnopqrst"}, {3, "after"}}},
        {"a wider terminal wraps at its own width", {digits80, "after"}, 25, 100,
         {{1, digits80}, {2, "after"}}},
    };
    HelpFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch = helpview({files.write("p.hlp", with_screen(c.lines))});
        launch.rows = c.rows;
        launch.columns = c.columns;
        TerminalSession s(launch);
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send("1\r");
        ASSERT_TRUE(s.wait_until([&] {
            for (const auto& [row, text] : c.expected)
                if (s.row_text(row) != text) return false;
            return true;
        })) << s.dump();
        ASSERT_TRUE(at_pause(s)) << s.dump();
        s.send(escape);
        expect_clean_end(s);
        // The last screen stays as it was; the cursor goes below the prompt,
        // where the shell's prompt will come.
        for (const auto& [row, text] : c.expected) EXPECT_EQ(s.row_text(row), text) << "row " << row;
        EXPECT_EQ(s.cursor(), (Position{25, 1}));
    }
}

TEST(Pager, EndOfFileWaitsForALine) {
    HelpFiles files;
    // Enter at the pause goes on to the last screen, which no marker ends.
    const std::string path =
        files.write("e.hlp", crlf_lines({"End", " 1,One", "##", "one", "##2", "last screen", "its end"}));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
    s.send(enter);
    ASSERT_TRUE(s.wait_until([&] {
        return s.row_text(1) == "last screen" && s.cursor() == Position{24, 1} && s.key_mode();
    })) << s.dump();
    EXPECT_EQ(s.row_text(2), "its end");
    EXPECT_EQ(s.row_text(24), "");  // no prompt at the end
    s.send(enter);
    expect_clean_end(s);
    EXPECT_EQ(s.row_text(1), "last screen");
}

}  // namespace
}  // namespace e2e
