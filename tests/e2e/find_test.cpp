// SPDX-License-Identifier: MIT
// Finding text on a real terminal: `/` at the pause, `n` and `N` round both
// ends, the status right of the pause prompt, the find line given up, the
// highlight in reverse video (kept over a resize and a stop), and the list
// of every screen that holds a text at the number prompt.
#include <signal.h>

#include <fstream>
#include <iterator>

#include "viewer_session.hpp"

namespace e2e {
namespace {

constexpr std::string_view prompt = "Enter=Continue M=Menu Esc=End ";
const std::string tail_of_24th(50, 'z');

// Screens in file order: 1 and 3 and 5 hold "printer"; 2 fills 24 rows, its
// last line standing on under the prompt; 4's marker has no number; 5 is
// the last, with no marker after it.
std::string printers(const HelpFiles& files) {
    std::vector<std::string> lines{"Finding", " 1,One", "##", "the printer is here", "##2", "nothing here"};
    for (int i = 2; i < 24; ++i) lines.push_back("line " + std::to_string(i));
    lines.push_back(tail_of_24th);
    for (const char* l : {"##3", "Printer setup: printer", "##", "no match here", "##5", "the last printer"})
        lines.emplace_back(l);
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return files.write("f.hlp", bytes);
}

std::string with_prompt(std::string_view status) {
    return std::string(prompt) + std::string(status);
}

std::string at_end_wait(std::string_view status) {
    return std::string(prompt.size(), ' ') + std::string(status);
}

// Row 1 shows `first`, row 24 `row24`, the cursor waits at the start of row 24.
bool waits_with(TerminalSession& s, std::string_view first, const std::string& row24) {
    return s.wait_until([&] {
        return s.row_text(1) == first && s.row_text(24) == row24 && s.cursor() == Position{24, 1} &&
               s.key_mode();
    });
}

TEST(Find, NextAndPreviousGoRoundBothEnds) {
    HelpFiles files;
    TerminalSession s(helpview({printers(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("2\r");
    ASSERT_TRUE(shows(s, 1, "nothing here") && at_pause(s)) << s.dump();
    s.send("/");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == "Find:" && s.cursor() == Position{24, 7}; }))
        << s.dump();
    s.send("printer\r");
    // Lower case finds both; every match on the screen is reversed.
    ASSERT_TRUE(waits_with(s, "Printer setup: printer", with_prompt("\"printer\" 2/3"))) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), "RRRRRRR........RRRRRRR");
    EXPECT_EQ(s.reverse_cells(24), "");

    const struct {
        std::string_view key;
        const char* first_row;
        std::string row24;
        const char* reversed;
    } steps[] = {
        {"n", "the last printer", at_end_wait("\"printer\" 3/3"), ".........RRRRRRR"},
        // From the end of the file's wait, on its empty line.
        {"n", "the printer is here", with_prompt("\"printer\" 1/3 wrapped"), "....RRRRRRR"},
        {"N", "the last printer", at_end_wait("\"printer\" 3/3 wrapped"), ".........RRRRRRR"},
        {"N", "Printer setup: printer", with_prompt("\"printer\" 2/3"), "RRRRRRR........RRRRRRR"},
        {enter, "no match here", with_prompt("\"printer\" -/3"), ""},
        {"\x1b[5~", "Printer setup: printer", with_prompt("\"printer\" 2/3"), "RRRRRRR........RRRRRRR"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row24);
        s.send(step.key);
        ASSERT_TRUE(waits_with(s, step.first_row, step.row24)) << s.dump();
        EXPECT_EQ(s.reverse_cells(1), step.reversed) << s.dump();
    }
    // M ends the find: the screens show plain again, and n does nothing.
    s.send("m");
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(waits_with(s, "the printer is here", with_prompt("").substr(0, prompt.size() - 1))) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), "");
    const std::size_t before = s.output().size();
    s.send("n");
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.output().size(), before);
    s.send(escape);
    expect_clean_end(s);
}

// Esc, or Enter on an empty find line, puts row 24 back cell for cell, the
// end of the 24th line under the prompt included; a text that no screen
// holds leaves the screen as it was and says so.
TEST(Find, GivenUpOrNotFound) {
    HelpFiles files;
    TerminalSession s(helpview({printers(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("2\r");
    ASSERT_TRUE(shows(s, 1, "nothing here") && at_pause(s)) << s.dump();
    const std::vector<std::string> before = s.screen();
    ASSERT_EQ(s.row_text(24), with_prompt(tail_of_24th.substr(30)));
    for (const std::string_view give_up : {std::string_view("ab\x1b"), std::string_view("\r"),
                                           std::string_view("x\x7f\r")}) {
        SCOPED_TRACE(give_up);
        s.send("/");
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{24, 7}; })) << s.dump();
        s.send(give_up);
        ASSERT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == Position{24, 1}; }))
            << s.dump();
    }
    s.send("/zebra\r");
    ASSERT_TRUE(waits_with(s, "nothing here", with_prompt("\"zebra\" not found"))) << s.dump();
    for (int row = 1; row < 24; ++row) EXPECT_EQ(s.row_text(row, Trim::none), before[static_cast<std::size_t>(row - 1)]);
    // A character the file's code page lacks cannot match.
    s.send("/\xe2\x82\xac\r");
    ASSERT_TRUE(waits_with(s, "nothing here", with_prompt("\"€\" not found (not in code page 437)"))) << s.dump();
    // No find is active: n is ignored.
    const std::size_t sent = s.output().size();
    s.send("n");
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.output().size(), sent);
    s.send(escape);
    expect_clean_end(s);
}

// On a terminal of 24 rows the find line never leaves its row: keys past
// the row's last but one column are refused, and the status cuts the text.
TEST(Find, TheFindLineStaysOnTheLastRow) {
    HelpFiles files;
    Launch launch = helpview({printers(files)});
    launch.rows = 24;
    TerminalSession s(launch);
    ASSERT_TRUE(at_selection(s) || s.wait_until([&] { return s.key_mode(); })) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "the printer is here") && at_pause(s)) << s.dump();
    s.send("/" + std::string(100, 'q'));
    ASSERT_TRUE(s.wait_until([&] {
        return s.row_text(24) == "Find: " + std::string(73, 'q') && s.cursor() == Position{24, 80};
    })) << s.dump();
    s.send("\r");
    const std::string status = "\"" + std::string(34, 'q') + "...\" not found";
    ASSERT_TRUE(waits_with(s, "the printer is here", with_prompt(status))) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// On a window of 60 columns, started so or shrunk to it, the find and go-to
// lines stop at column 59, and a key typed there redraws only the line.
TEST(Find, TheLinesStopBeforeTheLastColumnOfANarrowWindow) {
    HelpFiles files;
    const std::string path = printers(files);
    for (const bool shrunk : {false, true}) {
        SCOPED_TRACE(shrunk ? "shrunk from 80 columns" : "started at 60 columns");
        Launch launch = helpview({path});
        if (!shrunk) launch.columns = 60;
        TerminalSession s(launch);
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(22).starts_with(selection_prompt) && s.key_mode(); }))
            << s.dump();
        s.send("1\r");
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(24, Trim::none).starts_with(pause_prompt); })) << s.dump();
        if (shrunk) {
            const std::size_t before = s.output().size();
            s.resize(25, 60);
            ASSERT_TRUE(s.wait_until([&] { return s.output().find("\x1b[2J", before) != std::string::npos; }))
                << s.dump();
        }
        const struct {
            std::string_view opener;
            std::string label;  // with the opener when it is the line's first key
        } lines[] = {{"/", "Find: "}, {"2", "Go to: 2"}};
        for (const auto& [opener, label] : lines) {
            SCOPED_TRACE(label);
            s.send(opener);
            const Position after_label{24, static_cast<int>(label.size()) + 1};
            ASSERT_TRUE(s.wait_until([&] { return s.cursor() == after_label; })) << s.dump();
            const std::size_t sent = s.output().size();
            s.send(std::string(70, '7'));
            const std::string full = label + std::string(59 - label.size(), '7');
            ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == full && s.cursor() == Position{24, 60}; }))
                << s.dump();
            ASSERT_TRUE(s.wait_until_idle()) << s.dump();
            EXPECT_EQ(s.row_text(24), full);
            EXPECT_EQ(s.output().find("\x1b[2J", sent), std::string::npos) << "a clear while typing";
            s.send(escape);
            ASSERT_TRUE(s.wait_until([&] { return s.row_text(24, Trim::none).starts_with(pause_prompt); }))
                << s.dump();
        }
        s.send(escape);
        expect_clean_end(s);
    }
}

TEST(Find, HighlightKeptAfterAResizeAndAStop) {
    HelpFiles files;
    TerminalSession s(helpview({printers(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(at_pause(s)) << s.dump();
    s.send("/printer\r");
    ASSERT_TRUE(waits_with(s, "the printer is here", with_prompt("\"printer\" 1/3"))) << s.dump();
    ASSERT_EQ(s.reverse_cells(1), "....RRRRRRR");
    const std::vector<std::string> before = s.screen();
    const auto as_before = [&] {
        return s.screen() == before && s.reverse_cells(1) == "....RRRRRRR" && s.reverse_cells(24).empty() &&
               s.cursor() == Position{24, 1};
    };
    s.show_from_elsewhere("\x1b[2J");
    s.resize(20, 60);
    ASSERT_TRUE(s.wait_until([&] { return s.reverse_cells(1) == "....RRRRRRR"; })) << s.dump();
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_until(as_before)) << s.dump();

    s.signal(SIGSTOP);

    ASSERT_TRUE(s.wait_until([&] { return s.stopped(); })) << s.dump();
    s.show_from_elsewhere("\x1b[2J\x1b[H[1]+  Stopped   helpview\r\n$ fg\r\n");
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until(as_before)) << s.dump();
    s.send("n");
    ASSERT_TRUE(waits_with(s, "Printer setup: printer", with_prompt("\"printer\" 2/3"))) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// A match across the last column is reversed on both rows; next to escape
// bytes only the glyphs are; typed through literal next, the escape byte is
// matched as a byte and shown as its glyph.
TEST(Find, WrappedMatchesAndEscapeBytes) {
    HelpFiles files;
    const std::string path = files.write(
        "w.hlp", crlf_lines({"Wrap", " 1,One", "##", std::string(76, 'x') + "printer", "\x1b[1mprinter\x1b[0m"}));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).empty() && s.cursor() == Position{24, 1}; })) << s.dump();
    s.send("/printer\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == at_end_wait("\"printer\" 1/1"); })) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), std::string(76, '.') + "RRRR");
    EXPECT_EQ(s.reverse_cells(2), "RRR");
    EXPECT_EQ(s.row_text(3), "←[1mprinter←[0m");
    EXPECT_EQ(s.reverse_cells(3), "....RRRRRRR");
    s.send("/\x16\x1b[1m\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == at_end_wait("\"←[1m\" 1/1"); })) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), "");
    EXPECT_EQ(s.reverse_cells(3), "RRRR");
    s.send("\r");
    expect_clean_end(s);
}

// A UTF-8 file: capitals folded by the C library's tables, wide characters
// counted by their cells, and a combining accent kept with the letter it
// is on.
TEST(Find, InAUtf8File) {
    HelpFiles files;
    const std::string path = files.write(
        "u.hlp", crlf_lines({"\xEF\xBB\xBFUTF-8", "##", "Café ÉTÉ été", "犬 été", "e\u0301t\u00e9", "e"}));
    Launch launch = helpview({path});
    TerminalSession s(launch);
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{24, 1}; })) << s.dump();
    s.send("/été\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == at_end_wait("\"été\" 1/1"); })) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), ".....RRR.RRR");
    EXPECT_EQ(s.reverse_cells(2), "...RRR");
    EXPECT_EQ(s.reverse_cells(3), "RRR");  // its first é is e and an accent
    s.send("/e\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == at_end_wait("\"e\" 1/1"); })) << s.dump();
    EXPECT_EQ(s.row_text(3), "e\u0301t\u00e9");
    EXPECT_EQ(s.reverse_cells(3), "");  // the e of an accent's letter is not a bare e
    EXPECT_EQ(s.reverse_cells(4), "R");
    s.send("\r");
    expect_clean_end(s);
}

// A row of the list of screens that hold a text, without its trailing blank.
std::string list_row(const std::string& excerpt, const std::string& label) {
    return excerpt + dots(70 - cells(excerpt)) + label;
}

// Through a pipe or into a file the text goes without any attribute, and
// the list's rows each on a line of their own.
TEST(Find, RedirectedOutputGetsNoAttribute) {
    HelpFiles files;
    Launch launch = helpview({printers(files)});
    launch.stdout_path = files.path("out");
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 1} && s.key_mode(); })) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{24, 1}; })) << s.dump();
    s.send("/printer\r");
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    // The list, placed row by row on the screen, is a line a row here.
    s.send("m");
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 1} && s.key_mode(); })) << s.dump();
    s.send("/printer\r");
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    s.send("\r");  // back to the menu
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    s.send(enter);
    expect_clean_end(s);
    std::ifstream in(files.path("out"), std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(out.find("\"printer\" 1/3"), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << testing::PrintToString(out);
    const std::string list = std::string(selection_prompt) + "\r\nScreens that hold \"printer\"\r\n" +
                             list_row("the printer is here", "1") + " \r\n" +
                             list_row("Printer setup: printer", "3") + " \r\n" +
                             list_row("the last printer", "5") + " \r\n" + std::string(selection_prompt);
    EXPECT_NE(out.find(list), std::string::npos) << testing::PrintToString(out);
}

// 25 screens; all but 4 and 6 hold "fox". Screen 7's marker has no number
// and screen 9's is lower than an earlier one: neither is reached by its
// number, so the list gives their places in the file.
std::string foxes(const HelpFiles& files) {
    std::string bytes = "Many\r\n 1,One\r\n##\r\nfox 1\r\n";
    for (int k = 2; k <= 25; ++k) {
        bytes += k == 7 ? "##\r\n" : k == 9 ? "##3\r\n" : "##" + std::to_string(k) + "\r\n";
        bytes += (k == 4 || k == 6) ? "no animal\r\n" : "the fox " + std::to_string(k) + "\r\n";
    }
    return files.write("m.hlp", bytes);
}

TEST(Find, AllScreensListedAndChosen) {
    HelpFiles files;
    TerminalSession s(helpview({foxes(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("/fox\r");
    const std::string heading = std::string(27, ' ') + "Screens that hold \"fox\"";
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(2) == heading && at_selection(s); })) << s.dump();
    const struct {
        int row;
        std::string text;
        std::string reversed;
    } rows[] = {
        {4, list_row("fox 1", "1"), "RRR"},
        {5, list_row("the fox 2", "2"), "....RRR"},
        {7, list_row("the fox 5", "5"), "....RRR"},
        {8, list_row("the fox 7", "#7"), "....RRR"},
        {9, list_row("the fox 8", "8"), "....RRR"},
        {10, list_row("the fox 9", "#9"), "....RRR"},
        {11, list_row("the fox 10", "10"), "....RRR"},
        {20, list_row("the fox 19", "19"), "....RRR"},
        {21, "... and 6 more; on any screen of the list, n walks them all", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s.row_text(r.row), r.text) << r.row;
        EXPECT_EQ(s.reverse_cells(r.row), r.reversed) << r.row;
    }
    // Its place in the file: the find is active on it.
    s.send("#7\r");
    ASSERT_TRUE(waits_with(s, "the fox 7", with_prompt("\"fox\" 5/23"))) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), "....RRR");
    s.send("m");
    ASSERT_TRUE(at_selection(s)) << s.dump();
    // A number is taken as at the menu: 9 goes to the first marker from 9 on.
    s.send("/fox\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(2) == heading && at_selection(s); })) << s.dump();
    s.send("9\r");
    ASSERT_TRUE(waits_with(s, "the fox 10", with_prompt("\"fox\" 8/23"))) << s.dump();
    s.send("m");
    ASSERT_TRUE(at_selection(s)) << s.dump();

    // Nothing holds it: the list says so, and Enter goes back to the menu;
    // so does `/` alone.
    s.send("/zebra\r");
    ASSERT_TRUE(s.wait_until([&] {
        return s.row_text(2) == std::string(26, ' ') + "Screens that hold \"zebra\"" &&
               s.row_text(4) == "No screen holds it." && at_selection(s);
    })) << s.dump();
    for (const std::string_view back : {std::string_view("\r"), std::string_view("/\r")}) {
        s.send(back);
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(2) == std::string(37, ' ') + "Many" && at_selection(s); }))
            << s.dump();
    }
    s.send(enter);
    expect_clean_end(s);
}

// A window shorter than the screen shows the whole list it has room for:
// the prompt on its last row, the row telling how many more right above it,
// and every screen either on a row or among those counted; with few rows
// the heading gives way to the list.
TEST(Find, AllScreensListedOnAShortWindow) {
    HelpFiles files;
    const std::string path = foxes(files);
    const std::string heading = std::string(27, ' ') + "Screens that hold \"fox\"";
    const int holding = 23;
    for (const int rows : {24, 20, 12, 6}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Launch launch = helpview({path});
        launch.rows = rows;
        TerminalSession s(launch);
        const int prompt_row = std::min(rows, 22);
        const auto at_prompt = [&] {
            return s.wait_until([&] {
                return s.row_text(prompt_row).starts_with(selection_prompt) &&
                       s.cursor() == Position{prompt_row, 39} && s.key_mode();
            });
        };
        ASSERT_TRUE(at_prompt()) << s.dump();
        s.send("/fox\r");
        const std::string more = "... and ";
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(prompt_row - 1).starts_with(more); }) && at_prompt())
            << s.dump();
        const bool with_heading = rows > 6;
        EXPECT_EQ(s.row_text(2), with_heading ? heading : list_row("the fox 2", "2"));
        const int first = with_heading ? 4 : 1;
        EXPECT_EQ(s.row_text(first), list_row("fox 1", "1"));
        for (int row = first + 1; row < prompt_row - 1; ++row)
            EXPECT_TRUE(s.row_text(row).starts_with("the fox ")) << s.dump();
        const int listed = prompt_row - 1 - first;
        EXPECT_EQ(s.row_text(prompt_row - 1),
                  more + std::to_string(holding - listed) + " more; on any screen of the list, n walks them all");
        s.send("n\r");
        ASSERT_TRUE(s.wait_until([&] {
            return s.row_text(1) == "fox 1" && s.row_text(std::min(rows, 24), Trim::none).starts_with(pause_prompt);
        })) << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

}  // namespace
}  // namespace e2e
