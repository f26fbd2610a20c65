// SPDX-License-Identifier: MIT
// Going back and forth among the screens at the pause, and back from the
// wait at the end of the file, on a real terminal: PgUp, Backspace, PgDn,
// Space, Home and End as the terminal sends them, keys typed ahead in a
// burst, and a file replaced while it is shown.
#include "viewer_session.hpp"

namespace e2e {
namespace {

constexpr std::string_view page_up = "\x1b[5~";
constexpr std::string_view page_down = "\x1b[6~";
constexpr std::string_view home = "\x1b[H";
constexpr std::string_view end = "\x1b[F";

// Markers with a gap and one without a number: screens in file order are
// one, three, unnumbered, eight, nine (the last).
std::string gaps(const HelpFiles& files) {
    return files.write("g.hlp", crlf_lines({"Gaps", " 1,One", "##", "one", "##3", "three", "##",
                                            "unnumbered", "##8", "eight", "##9", "nine"}));
}

bool pauses_at(TerminalSession& s, std::string_view first_row) {
    return s.wait_until([&] { return s.row_text(1) == first_row && s.row_text(2).empty(); }) &&
           at_pause(s);
}

// Nothing at all is written for the key: the screen is not drawn again.
void expect_nothing_drawn(TerminalSession& s, std::string_view key) {
    const std::size_t before = s.output().size();
    s.send(key);
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.output().size(), before) << s.dump();
    EXPECT_TRUE(s.running());
}

TEST(Navigation, BackAndForthThroughGapsAndAnUnnumberedMarker) {
    HelpFiles files;
    TerminalSession s(helpview({gaps(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    const struct {
        std::string_view key;
        const char* screen;
    } steps[] = {
        {page_down, "three"}, {" ", "unnumbered"}, {enter, "eight"},
        {page_up, "unnumbered"}, {"\x7f", "three"}, {"\b", "one"},
        {"\x1bOB", "one"},  // Down: still ignored
        {" ", "three"}, {"\x1b[5;2~", "one"},  // Shift+PgUp counts as PgUp
    };
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    for (const auto& step : steps) {
        s.send(step.key);
        ASSERT_TRUE(pauses_at(s, step.screen)) << step.screen << "\n" << s.dump();
    }
    // On the first screen nothing goes back, and nothing is drawn again.
    for (const std::string_view key : {page_up, std::string_view("\x7f"), home})
        expect_nothing_drawn(s, key);
    EXPECT_EQ(s.row_text(24), pause_prompt.substr(0, pause_prompt.size() - 1));
    s.send(escape);
    expect_clean_end(s);
}

TEST(Navigation, HomeShowsTheFirstScreen) {
    HelpFiles files;
    TerminalSession s(helpview({gaps(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("8\r");
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(home);
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    s.send(enter);
    ASSERT_TRUE(pauses_at(s, "three")) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// The last screen of the file ends in the wait for a line, with no prompt.
bool at_end_wait(TerminalSession& s, std::string_view first_row) {
    return s.wait_until([&] {
        return s.row_text(1) == first_row && s.row_text(2).empty() && s.row_text(24).empty() &&
               s.cursor() == Position{24, 1} && s.key_mode();
    });
}

// There, on an empty line, the keys that go back at the pause go back too.
TEST(Navigation, EndThenPgUp) {
    HelpFiles files;
    TerminalSession s(helpview({gaps(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("3\r");
    ASSERT_TRUE(pauses_at(s, "three")) << s.dump();
    s.send(end);
    ASSERT_TRUE(at_end_wait(s, "nine")) << s.dump();
    // Nowhere further to go.
    for (const std::string_view key : {end, page_down}) expect_nothing_drawn(s, key);
    s.send(page_up);
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(end);
    ASSERT_TRUE(at_end_wait(s, "nine")) << s.dump();
    s.send(home);
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// Typed text makes Backspace an erase again; once the line is empty it goes
// back. Enter after typed text still ends the viewer.
TEST(Navigation, EnterOnceTooOftenThenBackspace) {
    HelpFiles files;
    TerminalSession s(helpview({gaps(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("8\r");
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(enter);
    ASSERT_TRUE(at_end_wait(s, "nine")) << s.dump();
    s.send("ab\x7f");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == "a" && s.cursor() == Position{24, 2}; }))
        << s.dump();
    s.send("\b");
    ASSERT_TRUE(at_end_wait(s, "nine")) << s.dump();
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.row_text(1), "nine") << s.dump();
    s.send("\b");
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(enter);
    ASSERT_TRUE(at_end_wait(s, "nine")) << s.dump();
    s.send("za\x7f\r");
    expect_clean_end(s);
    EXPECT_EQ(s.row_text(1), "nine");
}

TEST(Navigation, BurstOfKeysTypedAhead) {
    HelpFiles files;
    const std::string path = gaps(files);
    const struct {
        const char* what;
        std::string burst;
        const char* screen;
        bool at_the_end = false;  // the last screen's wait for a line
    } cases[] = {
        // From eight: back three times to one, four more PgUps do nothing.
        {"PgUp held down, then on", std::string(page_up) + std::string(page_up) + std::string(page_up) +
                                        std::string(page_up) + std::string(page_up) +
                                        std::string(page_up) + std::string(page_up) + " " +
                                        std::string(page_down),
         "unnumbered"},
        {"mixed", "\x7fx" + std::string(home) + "\r\x1b[A\r" + std::string(page_up) + "\b\b\r", "three"},
        {"End, then back twice from the wait at the end",
         std::string(end) + std::string(page_up) + "\x7f", "unnumbered"},
        {"End, back, and End again", std::string(end) + std::string(page_up) + std::string(end), "nine",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send("8\r");
        ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
        s.send(c.burst);
        ASSERT_TRUE(shows(s, 1, c.screen)) << s.dump();
        ASSERT_TRUE(s.wait_until_idle()) << s.dump();
        EXPECT_EQ(s.row_text(1), c.screen) << s.dump();
        EXPECT_EQ(s.row_text(2), "") << s.dump();
        s.send(c.at_the_end ? enter : escape);
        expect_clean_end(s);
    }
}

// A long screen holds the viewer while the terminal is not read; the keys
// typed meanwhile are taken in order once it is done.
TEST(Navigation, KeysTypedWhileALongScreenIsDrawn) {
    std::string text = crlf_lines({"Drawn", " 1,One", "##", "one", "##2"});
    for (int i = 0; i < 3000; ++i) text += "filler line " + std::to_string(i) + std::string(60, '.') + "\r\n";
    text += crlf_lines({"last of two", "##3", "three", "##4", "four"});
    HelpFiles files;
    TerminalSession s(helpview({files.write("d.hlp", text)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    s.send(enter);
    ASSERT_TRUE(s.wait_until_held_writing()) << s.dump();
    s.send(std::string(page_up) + std::string(page_down) + std::string(page_down));
    ASSERT_TRUE(pauses_at(s, "three")) << s.dump();
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(s.row_text(row), "") << "row " << row;
    s.send(escape);
    expect_clean_end(s);
}

// Go to a screen by its number, back and forward through where jumps
// left, the key help, which puts the screen back as it was, and a find
// back.
TEST(Navigation, GoToBackForwardAndTheKeys) {
    constexpr std::string_view left = "\x1b[D", right = "\x1b[C", alt_left = "\x1b[1;3D", f1 = "\x1bOP";
    HelpFiles files;
    TerminalSession s(helpview({gaps(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    const std::vector<std::string> screen_one = s.screen();

    // The digit opens the line with itself typed.
    s.send("8");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == "Go to: 8" && s.cursor() == Position{24, 9}; }))
        << s.dump();
    s.send(enter);
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(left);
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    s.send(right);
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    s.send(alt_left);
    ASSERT_TRUE(pauses_at(s, "one")) << s.dump();
    // Nothing to go back to any more.
    expect_nothing_drawn(s, left);

    // Given up with Esc: row 24 back as it was. Past the last screen: the
    // screen stays, and row 24 says so.
    s.send("3\x1b");
    ASSERT_TRUE(s.wait_until([&] { return s.screen() == screen_one && s.cursor() == Position{24, 1}; }))
        << s.dump();
    s.send("50\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == std::string(pause_prompt) + "no such screen"; }))
        << s.dump();
    EXPECT_EQ(s.row_text(1), "one");

    // The keys on a screen of their own; the key that ends it does nothing else.
    for (const std::string_view show_keys : {std::string_view("h"), f1}) {
        SCOPED_TRACE(show_keys);
        const std::vector<std::string> before = s.screen();
        s.send(show_keys);
        ASSERT_TRUE(shows(s, 1, "Keys") && at_pause(s)) << s.dump();
        s.send(enter);
        ASSERT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == Position{24, 1}; }))
            << s.dump();
        ASSERT_TRUE(s.wait_until_idle()) << s.dump();
        EXPECT_EQ(s.row_text(1), "one");
    }

    // A find back starts at the screen before and goes round the start;
    // its n goes on back.
    const auto waits_with = [&](std::string_view first, const std::string& row24) {
        return s.wait_until([&] {
            return s.row_text(1) == first && s.row_text(24) == row24 && s.cursor() == Position{24, 1} &&
                   s.key_mode();
        });
    };
    const std::string at_the_end(pause_prompt.size(), ' ');
    s.send("?");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == "Find back:" && s.cursor() == Position{24, 12}; }))
        << s.dump();
    s.send("n\r");
    ASSERT_TRUE(waits_with("nine", at_the_end + "\"n\" 3/3 wrapped")) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), "R.R");
    s.send("n");
    ASSERT_TRUE(waits_with("unnumbered", std::string(pause_prompt) + "\"n\" 2/3")) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), ".RR");

    // From the wait at the end of the file, on its empty line, as at the pause.
    s.send(left);
    ASSERT_TRUE(waits_with("nine", at_the_end + "\"n\" 3/3")) << s.dump();
    s.send("3\r");
    ASSERT_TRUE(waits_with("three", std::string(pause_prompt) + "\"n\" -/3")) << s.dump();
    s.send(left);
    ASSERT_TRUE(waits_with("nine", at_the_end + "\"n\" 3/3")) << s.dump();
    s.send("q");
    expect_clean_end(s);
    EXPECT_EQ(s.row_text(1), "nine");
}

TEST(Navigation, FileReplacedWhileShown) {
    HelpFiles files;
    const std::string path = gaps(files);
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("8\r");
    ASSERT_TRUE(pauses_at(s, "eight")) << s.dump();
    // Two screens now: going back to the third shows the last one there is.
    files.write("g.hlp", crlf_lines({"Short", "##", "first", "##2", "second"}));
    s.send(page_up);
    ASSERT_TRUE(s.wait_until([&] {
        return s.row_text(1) == "second" && s.cursor() == Position{24, 1} && s.key_mode();
    })) << s.dump();
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(s.row_text(24), "");
    s.send(enter);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
