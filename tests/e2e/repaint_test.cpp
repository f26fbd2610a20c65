// SPDX-License-Identifier: MIT
// The screen kept and drawn again: after a resize, after the viewer was
// stopped and continued, on a terminal of 24 rows, and with the text going
// through a pipe to the terminal.
#include <signal.h>

#include <algorithm>

#include "viewer_session.hpp"

namespace e2e {
namespace {

std::string two_screens(const HelpFiles& files) {
    return files.write("r.hlp", crlf_lines({"Repaint", " 1,One", "##", "screen one", "second line", "##2",
                                            "screen two", "##3"}));
}

// What a shell writes over the screen while the viewer is stopped.
constexpr std::string_view shell_lines = "\x1b[2J\x1b[H[1]+  Stopped   helpview\r\n$ fg\r\n";

// Each wait, shrunk and restored: the smaller window shows the rows up to
// the cursor's, the cursor on its last row where the viewer left it; the
// restored one shows everything as it was, and the keys go on from there.
TEST(Repaint, AfterAResizeAtEachWait) {
    HelpFiles files;
    const std::string path = two_screens(files);
    const std::vector<Position> sizes{{20, 60}, {12, 80}, {25, 50}, {30, 100}};
    enum class Wait { Selection, Pause, EndOfFile };
    const struct {
        const char* what;
        Wait wait;
        Position cursor;  // at the wait, on 25 rows
        std::string_view prompt_start;
    } waits[] = {
        {"the number prompt", Wait::Selection, {22, 40}, selection_prompt},
        {"the pause", Wait::Pause, {24, 1}, pause_prompt.substr(0, 10)},
        {"the end-of-file wait", Wait::EndOfFile, {24, 3}, "ab"},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.what);
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        if (w.wait == Wait::Selection) {
            s.send("1");
        } else {
            s.send(w.wait == Wait::Pause ? "1\r" : "2\r");
            ASSERT_TRUE(at_pause(s)) << s.dump();
            if (w.wait == Wait::EndOfFile) s.send(std::string(enter) + "ab");
        }
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == w.cursor; })) << s.dump();
        const std::vector<std::string> before = s.screen();

        for (const Position& size : sizes) {
            SCOPED_TRACE(std::to_string(size.row) + " x " + std::to_string(size.column));
            const int shown_rows = std::min(size.row, 25);
            const Position cursor{std::min(w.cursor.row, shown_rows), std::min(w.cursor.column, size.column)};
            s.show_from_elsewhere("\x1b[2J");  // whatever the terminal did with the old cells
            s.resize(size.row, size.column);
            ASSERT_TRUE(s.wait_until([&] {
                return s.cursor() == cursor && s.row_text(cursor.row).starts_with(
                                                   w.prompt_start.substr(0, static_cast<std::size_t>(size.column)));
            })) << s.dump();
            s.show_from_elsewhere("\x1b[2J");
            s.resize(25, 80);
            ASSERT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == w.cursor; })) << s.dump();
        }
        // The keys go on where they were.
        switch (w.wait) {
        case Wait::Selection:
            s.send("\x7f" "2\r");
            ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
            s.send(escape);
            break;
        case Wait::Pause:
            s.send(enter);
            ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
            s.send(escape);
            break;
        case Wait::EndOfFile:
            s.send("c\r");
            break;
        }
        expect_clean_end(s);
        if (w.wait == Wait::EndOfFile) {
            EXPECT_EQ(s.row_text(24), "abc");
        }
    }
}

// A typed answer that wraps, erased back over the wrap on a smaller window:
// the line editor, the copy and the terminal agree on where everything is.
TEST(Repaint, ErasingAcrossAWrapOnAShrunkWindow) {
    HelpFiles files;
    TerminalSession s(helpview({two_screens(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    const std::string typed = "000000000000000000000000000000000000000000123";  // 45: 3 on row 23
    s.send(typed);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{23, 4}; })) << s.dump();

    s.show_from_elsewhere("\x1b[2J");  // only the viewer's repaint shows it again
    s.resize(20, 60);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{20, 4} && s.row_text(20) == "123"; }))
        << s.dump();
    s.send("\x7f\x7f\x7f\x7f\x7f");  // back over the wrap, onto row 22
    const std::string prompt_row = std::string(selection_prompt) + typed.substr(0, 40);
    const auto erased = [&] { return s.cursor() == Position{20, 60} && s.row_text(20) == prompt_row.substr(0, 60); };
    ASSERT_TRUE(s.wait_until(erased)) << s.dump();
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();  // and it stays so
    ASSERT_TRUE(erased()) << s.dump();

    s.show_from_elsewhere("\x1b[2J");
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 79} && !s.row_text(22).empty(); }))
        << s.dump();
    EXPECT_EQ(s.row_text(22), prompt_row);
    EXPECT_EQ(s.row_text(23), "");
    s.send("xy");  // fills the row: the cursor goes on to the next
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{23, 1}; })) << s.dump();
    EXPECT_EQ(s.row_text(22), prompt_row + "xy");
    s.send("\x15" "2\r");  // kill: the answer is 2
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// A window shorter than the screen: nothing scrolls, the prompt and its
// status go to the window's last row, a match below it is brought into
// view; grown back, every row is where an 80 x 25 window has it.
TEST(Repaint, AShortWindowShowsTheTopAndTheMatch) {
    HelpFiles files;
    std::vector<std::string> lines{"Short", " 1,One", "##"};
    for (int i = 1; i <= 20; ++i) lines.push_back(i == 15 ? "line 15 has the markers" : "line " + std::to_string(i));
    lines.insert(lines.end(), {"##2", "last"});
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Launch launch = helpview({files.write("s.hlp", bytes)});
    launch.rows = 12;
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(12).starts_with(selection_prompt) && s.key_mode(); }))
        << s.dump();
    EXPECT_EQ(s.row_text(2), std::string(36, ' ') + "Short");  // the title stays: nothing scrolled
    const std::size_t before_screen = s.output().size();
    s.send("1\r");
    const auto waits = [&](std::string_view first, const std::string& last_row) {
        return s.wait_until([&] {
            return s.row_text(1) == first && s.row_text(12) == last_row && s.cursor() == Position{12, 1};
        });
    };
    ASSERT_TRUE(waits("line 1", std::string(pause_prompt.substr(0, 29)))) << s.dump();
    // The screen blanks the window once, not on the clear and again when drawn.
    const std::string out = s.output().substr(before_screen);
    const std::string drawn = out.substr(std::min(out.find("Cancel:1"), out.size()));
    std::size_t clears = 0;
    for (std::size_t at = drawn.find("\x1b[2J"); at != std::string::npos; at = drawn.find("\x1b[2J", at + 1)) ++clears;
    EXPECT_EQ(clears, 1u);
    EXPECT_EQ(s.row_text(11), "line 11");
    s.send("/markers\r");
    ASSERT_TRUE(waits("line 5", std::string(pause_prompt) + "\"markers\" 1/1 from row 5")) << s.dump();
    EXPECT_EQ(s.row_text(11), "line 15 has the markers");
    EXPECT_EQ(s.reverse_cells(11), std::string(16, '.') + "RRRRRRR");
    EXPECT_EQ(s.output().find('\n'), std::string::npos) << "rows placed by a line end";

    s.resize(25, 80);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).starts_with(pause_prompt) && s.row_text(1) == "line 1"; }))
        << s.dump();
    EXPECT_EQ(s.row_text(15), "line 15 has the markers");
    EXPECT_EQ(s.row_text(20), "line 20");
    EXPECT_EQ(s.row_text(12), "line 12");
    EXPECT_EQ(s.cursor(), (Position{24, 1}));
    s.send(escape);
    expect_clean_end(s);
}

// On a window narrower or wider than the layout the lines wrap at its own
// width: the match's row is counted on those rows, and brought into view
// only when it is below them.
TEST(Repaint, AShortWindowCountsRowsAtItsWidth) {
    const struct {
        int columns;
        int length;  // of each of the 8 lines before the match's
        int match_row;  // on the window
        std::string first_row;
        std::string status;
    } cases[] = {
        // Two rows a line: the match is on row 17, shown on the window's 11th.
        {60, 70, 11, "line 4 " + std::string(53, 'a'), "\"fox\" 1/1 from row 7"},
        // One row a line: the match is in view where it is.
        {100, 90, 9, "line 1 " + std::string(83, 'a'), "\"fox\" 1/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns");
        HelpFiles files;
        std::vector<std::string> lines{"Wrapped", " 1,One", "##"};
        for (int i = 1; i <= 8; ++i)
            lines.push_back("line " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(c.length - 7), 'a'));
        lines.insert(lines.end(), {"the fox here", "##2", "last"});
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        Launch launch = helpview({files.write("w.hlp", bytes)});
        launch.rows = 12;
        launch.columns = c.columns;
        TerminalSession s(launch);
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(12).starts_with(selection_prompt) && s.key_mode(); }))
            << s.dump();
        s.send("1\r/fox\r");
        const std::string status = std::string(pause_prompt) + c.status;
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(12) == status && s.cursor() == Position{12, 1}; }))
            << s.dump();
        EXPECT_EQ(s.row_text(c.match_row), "the fox here");
        EXPECT_EQ(s.reverse_cells(c.match_row), "....RRR");
        EXPECT_EQ(s.row_text(1), c.first_row);
        s.send(escape);
        expect_clean_end(s);
    }
}

// Drawn on a window of 60 x 20 and grown to 80 x 25, the pause prompt is
// back on row 24, the text above it.
TEST(Repaint, GrownBackThePromptIsOnItsOwnRow) {
    HelpFiles files;
    Launch launch = helpview({two_screens(files)});
    launch.rows = 20;
    launch.columns = 60;
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(20).starts_with(selection_prompt) && s.key_mode(); }))
        << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(20, Trim::none).starts_with(pause_prompt); })) << s.dump();
    EXPECT_EQ(s.row_text(1), "screen one");
    s.resize(25, 80);
    ASSERT_TRUE(at_pause(s)) << s.dump();
    EXPECT_EQ(s.row_text(1), "screen one");
    EXPECT_EQ(s.row_text(20), "");
    s.send(escape);
    expect_clean_end(s);
}

// Odd window sizes, and a storm of resizes while a long screen is drawn:
// the viewer goes on, shows the file's text and ends cleanly.
TEST(Repaint, OddSizesAndAResizeStorm) {
    HelpFiles files;
    std::vector<std::string> lines{"Odd", " 1,One", "##"};
    for (int i = 1; i <= 400; ++i) lines.push_back("row " + std::to_string(i) + " of the long screen");
    lines.insert(lines.end(), {"##2", "the end"});
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    const std::string path = files.write("o.hlp", bytes);
    const Position sizes[] = {{5, 80}, {25, 20}, {1, 1}, {300, 600}};
    for (const Position& size : sizes) {
        SCOPED_TRACE(std::to_string(size.column) + " x " + std::to_string(size.row));
        Launch launch = helpview({path});
        launch.rows = size.row;
        launch.columns = size.column;
        TerminalSession s(launch);
        // Keys typed ahead are taken in order, whatever the window shows.
        ASSERT_TRUE(s.wait_until([&] { return s.key_mode(); })) << s.dump();
        s.send("1\r/row 29\r");
        for (int k = 0; k < 16; ++k) s.resize(k % 2 ? size.row : 12, k % 2 ? size.column : 60);
        s.send("\r");
        if (size.column >= 20) {
            const Position waiting{std::min(size.row, 24), 1};
            ASSERT_TRUE(s.wait_until([&] { return s.row_text(1) == "the end" && s.cursor() == waiting; }))
                << s.dump();
        }
        s.send("\r");
        expect_clean_end(s);
    }
}

TEST(Repaint, AfterBeingStoppedAndContinued) {
    HelpFiles files;
    const std::string path = two_screens(files);
    for (const bool at_the_pause : {true, false}) {
        SCOPED_TRACE(at_the_pause ? "at the pause" : "half an answer typed");
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        std::vector<std::string> before;
        Position cursor;
        if (at_the_pause) {
            s.send("1\r");
            ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
        } else {
            s.send("2");
            ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 40}; })) << s.dump();
        }
        before = s.screen();
        cursor = s.cursor();

        s.signal(SIGSTOP);

        ASSERT_TRUE(s.wait_until([&] { return s.stopped(); })) << s.dump();
        s.show_from_elsewhere(shell_lines);
        s.signal(SIGCONT);
        ASSERT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == cursor; })) << s.dump();

        s.send(enter);  // at the pause the next screen, else the answer 2
        ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

// The not-found message stands where the shell left the cursor, with no
// cleared screen to draw again: after fg the message line is written again
// on a fresh row below the shell's lines, with what was typed, and the
// typing goes on after it.
TEST(Repaint, TheNotFoundMessageAfterBeingStoppedAndContinued) {
    const std::string long_name = std::string(60, 'n') + ".hlp";  // the message takes two rows
    for (const std::string& name : {std::string("missing.hlp"), long_name}) {
        SCOPED_TRACE(name);
        Launch launch = helpview({name});
        launch.screen_before = "$ helpview\r\n";
        TerminalSession s(launch);
        const std::string message = "Help File " + name + " not found. Press Enter";
        const int rows = cells(message) / 80 + 1;  // from row 3
        const int end_column = cells(message) % 80 + 1;
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{2 + rows, end_column} && s.key_mode(); }))
            << s.dump();
        s.send("ab");
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{2 + rows, end_column + 2}; })) << s.dump();

        s.signal(SIGSTOP);

        ASSERT_TRUE(s.wait_until([&] { return s.stopped(); })) << s.dump();
        s.show_from_elsewhere("\r\n[1]+  Stopped   helpview\r\n$ fg\r\nhelpview\r\n");
        s.signal(SIGCONT);
        // The shell's lines end on row 4 + rows; after them a fresh row.
        const int again = 2 + rows + 5;
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{again + rows - 1, end_column + 2}; }))
            << s.dump();
        std::string shown;
        for (int row = again; row < again + rows; ++row) shown += s.row_text(row, Trim::none);
        EXPECT_EQ(shown.substr(0, message.size() + 2), message + "ab");
        EXPECT_EQ(s.row_text(again - 2), "helpview");
        EXPECT_EQ(s.row_text(2 + rows), (message + "ab").substr(static_cast<std::size_t>(80 * (rows - 1))));

        s.send("\x7f" "c\r");
        expect_clean_end(s);
        EXPECT_EQ(s.row_text(again + rows - 1), (message + "ac").substr(static_cast<std::size_t>(80 * (rows - 1))));
        EXPECT_EQ(s.cursor(), (Position{again + rows, 1}));
    }
}

TEST(Repaint, ARunOnTwentyFourRows) {
    HelpFiles files;
    Launch launch = helpview({files.write("t.hlp", crlf_lines({"Short", " 1,One", "##", "one", "two", "three",
                                                               "##2", "last"}))});
    launch.rows = 24;
    TerminalSession s(launch);
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
    s.send(enter);
    // The end-of-file wait on the last row.
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(1) == "last" && s.cursor() == Position{24, 1}; }))
        << s.dump();
    s.send("x\r");
    expect_clean_end(s);
    // The line end after the answer scrolls the last row up.
    EXPECT_EQ(s.row_text(23), "x");
    EXPECT_EQ(s.cursor(), (Position{24, 1}));

    // Leaving from the pause on the last row moves everything up by one.
    TerminalSession p(launch);
    ASSERT_TRUE(at_selection(p)) << p.dump();
    p.send("1\r");
    ASSERT_TRUE(shows(p, 1, "one") && at_pause(p)) << p.dump();
    p.send(escape);
    expect_clean_end(p);
    EXPECT_EQ(p.row_text(1), "two");
    EXPECT_EQ(p.row_text(23), std::string(pause_prompt.substr(0, pause_prompt.size() - 1)));
    EXPECT_EQ(p.cursor(), (Position{24, 1}));
}

// The bytes a console may send: its named sequences, glyphs and line ends.
std::string besides_console_sequences(std::string_view out) {
    std::string rest;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
            if (j < out.size() && std::string_view("HJmABG").find(out[j]) != std::string_view::npos) {
                i = j;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x20 && b != '\r' && b != '\n') rest += out[i];
        if (b == 0x7f) rest += out[i];
    }
    return rest;
}

TEST(Repaint, AHostileFileThroughAPipe) {
    HelpFiles files;
    const std::string path = files.write("h.hlp", crlf_lines({
        "Hostile \x1b]0;retitled\x07",
        " 1,One",
        "##",
        "\x1b]52;c;aGVsbG8=\x07" "clip",
        "\x1b[?1049h\x1b[?1000h\x9b" "31mred\x1b" "c",
        "\x90" "dcs\x9c\x07\x08\x0e",
        "##2",
    }));
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "\"$0\" \"$1\" | cat", HELPVIEW_PATH, path};
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.output().find("Type SCREEN NUMBER") != std::string::npos; }))
        << s.dump();
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.output().find("Enter=Continue") != std::string::npos; }))
        << s.dump();
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    s.send(escape);
    expect_clean_end(s);
    EXPECT_EQ(besides_console_sequences(s.output()), "");
    EXPECT_NE(s.output().find("\u2190]52;c;aGVsbG8=\u2022clip"), std::string::npos);
    EXPECT_NE(s.output().find("\u2190[?1049h\u2190[?1000h\u00a231mred\u2190c"), std::string::npos);
}

// The text goes through a pipe to the terminal, past the console: it has no
// copy of it, so a resize or fg must not draw over what the pipe brought.
TEST(Repaint, NothingDrawnOverTextThroughAPipe) {
    HelpFiles files;
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "\"$0\" \"$1\" | cat", HELPVIEW_PATH, two_screens(files)};
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.output().find("Type SCREEN NUMBER") != std::string::npos; }))
        << s.dump();
    s.send("1\r");
    // Where the piped text lands depends on when cat writes it; the whole
    // prompt, the last of the text, has to be in before the rows are taken.
    ASSERT_TRUE(s.wait_until([&] { return s.output().find(pause_prompt) != std::string::npos; })) << s.dump();
    std::vector<std::string> before;
    for (int row = 1; row <= 25; ++row) before.push_back(s.row_text(row));
    ASSERT_NE(std::find(before.begin(), before.end(), "screen one"), before.end()) << s.dump();
    s.resize(25, 60);
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.row_text(row), before[static_cast<std::size_t>(row - 1)]) << row;
    s.send(escape);
    expect_clean_end(s);
}

// A window shorter than the layout blanks itself no more often than a full
// one: a prompt's echo or a row that moves is drawn alone, and each new
// screen is blanked once.
TEST(Repaint, AShortWindowBlanksOnlyForANewScreen) {
    HelpFiles files;
    std::vector<std::string> lines{"Clears", " 1,One", " 2,Two", "##"};
    for (int i = 1; i <= 40; ++i) lines.push_back("line " + std::to_string(i) + " word");
    lines.insert(lines.end(), {"##2", "screen two word", "##"});
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    const std::string path = files.write("c.hlp", bytes);
    const std::string status = std::string(pause_prompt) + "\"w\" ";
    const struct {
        std::string keys;
        std::string top;  // row 1 once drawn, when the prompt alone does not tell
        std::string prompt;  // on row 24 at the next wait, row 22 at the number prompt, or the window's last
        int clears;
    } actions[] = {
        {"1", "", std::string(selection_prompt) + "1", 0},
        {"\r", "line 17 word", std::string(pause_prompt), 1},
        {"/", "", "Find:", 0},
        {"w", "", "Find: w", 0},
        {"\r", "", status + "1/2", 1},
        {"n", "screen two word", status + "2/2", 1},
        {"N", "line 17 word", status + "1/2", 1},
        {"h", "Keys", std::string(pause_prompt), 1},
        {"x", "line 17 word", status + "1/2", 1},
        {"3", "", "Go to: 3", 0},
        {"\r", "", std::string(pause_prompt) + "no such screen", 0},
        {"\r", "screen two word", status + "2/2", 1},
        {"\r", "", std::string(30, ' ') + "\"w\" -/2", 1},
    };
    for (const int rows : {25, 24, 20}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Launch launch = helpview({path});
        launch.rows = rows;
        TerminalSession s(launch);
        ASSERT_TRUE(s.wait_until([&] {
            return s.row_text(std::min(22, rows)).starts_with(selection_prompt) && s.key_mode();
        })) << s.dump();
        const auto clears_since = [&](std::size_t from) {
            std::size_t n = 0;
            const std::string out = s.output().substr(from);
            for (std::size_t at = out.find("\x1b[2J"); at != std::string::npos; at = out.find("\x1b[2J", at + 1)) ++n;
            return static_cast<int>(n);
        };
        for (const auto& a : actions) {
            SCOPED_TRACE(a.prompt);
            const std::size_t before = s.output().size();
            s.send(a.keys);
            const int row = std::min(a.prompt.starts_with(selection_prompt) ? 22 : 24, rows);
            ASSERT_TRUE(s.wait_until([&] {
                return s.row_text(row, Trim::none).starts_with(a.prompt) && s.cursor().row == row &&
                       (a.top.empty() || s.row_text(1) == a.top) && s.key_mode();
            })) << s.dump();
            EXPECT_EQ(clears_since(before), a.clears);
        }
        // Leaving keeps the last screen: nothing blanked on the way out.
        const std::size_t before = s.output().size();
        s.send(enter);
        expect_clean_end(s);
        EXPECT_EQ(clears_since(before), 0);
    }
}

// A character typed at a prompt sends the terminal only its glyph, on a
// window shorter than the screen as on a full one.
TEST(Repaint, TypingAtAPromptSendsOnlyTheGlyph) {
    HelpFiles files;
    const std::string path = two_screens(files);
    for (const int rows : {25, 24, 20}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Launch launch = helpview({path});
        launch.rows = rows;
        TerminalSession s(launch);
        const int number_row = std::min(rows, 22);
        const int pause_row = std::min(rows, 24);
        ASSERT_TRUE(s.wait_until([&] {
            return s.cursor() == Position{number_row, 39} && s.key_mode();
        })) << s.dump();
        const auto typed = [&](std::string_view key, Position cursor) {
            const std::size_t before = s.output().size();
            s.send(key);
            EXPECT_TRUE(s.wait_until([&] { return s.cursor() == cursor; })) << s.dump();
            return s.output().substr(before);
        };
        EXPECT_EQ(typed("1", {number_row, 40}), "1");
        s.send(enter);
        ASSERT_TRUE(s.wait_until([&] {
            return s.row_text(pause_row, Trim::none).starts_with(pause_prompt) && s.key_mode();
        })) << s.dump();
        s.send("/");
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{pause_row, 7}; })) << s.dump();
        EXPECT_EQ(typed("s", {pause_row, 8}), "s");
        EXPECT_EQ(typed("c", {pause_row, 9}), "c");
        s.send(enter);
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(pause_row).ends_with("\"sc\" 1/2"); })) << s.dump();
        s.send("2");
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{pause_row, 9}; })) << s.dump();
        EXPECT_EQ(typed("0", {pause_row, 10}), "0");
        s.send("\x15" "2\r");
        ASSERT_TRUE(shows(s, 1, "screen two")) << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

}  // namespace
}  // namespace e2e
