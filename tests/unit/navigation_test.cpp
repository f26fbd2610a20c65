// SPDX-License-Identifier: MIT
// The keys that move among the screens at the pause, on the fake console:
// which screen each one leads to, that a key that goes nowhere draws
// nothing, and what is shown when the file changes under the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fakes.hpp"
#include "viewer/command_options.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;
using testing::ScreenConsole;

constexpr KeyCode enter = 13, escape = 27, space = 32, backspace = 8, del = 127;
constexpr KeyCode home = -71, page_up = -73, end = -79, page_down = -81;

// Screens in file order: the marker numbers have gaps and one is missing;
// screen 4 is empty; screen 5 holds a line of 140 bytes whose rest after the
// first 128 begins with "##" and so starts screen 6.
const std::string long_line = std::string(128, 'a') + "##11 the rest";
const std::string sample =
    "Screens\r\n"
    " 1,One\r\n"
    "##\r\n"    "one\r\n"
    "##3\r\n"   "three\r\n"
    "##\r\n"    "unnumbered\r\n"
    "##7\r\n"
    "##9\r\n"   "nine\r\n" + long_line + "\r\n"
                "after the cut\r\n"
    "##12\r\n"  "twelve\r\n";
// Row 1 of each screen, by its place in the file.
const char* const first_rows[] = {nullptr, "one", "three", "unnumbered", "", "nine", "after the cut", "twelve"};

struct Viewer {
    MemoryFileSystem fs;
    ScreenConsole console;
    FileTable table{fs};

    explicit Viewer(const std::string& bytes = sample) { fs.files["help.hlp"] = bytes; }

    int run() { return run_viewer(console, table, "help.hlp"); }
    std::string row(int r) const { return console.row_text(r); }
    long clears() const { return std::count(console.log.begin(), console.log.end(), "clear"); }
};

TEST(NavigationTest, EachKeyLeadsToItsScreen) {
    const struct {
        const char* what;
        const char* answer;
        std::vector<KeyCode> keys;
        int screen;  // where it ends, at the pause
        int drawn;   // screens drawn on the way
    } cases[] = {
        {"Enter, Space and PgDn go on", "1", {enter, space, page_down}, 4, 4},
        {"PgUp goes back in file order", "1", {enter, enter, enter, page_up}, 3, 5},
        {"both Backspace codes go back", "1", {enter, enter, del, backspace}, 1, 5},
        {"back over an empty screen, an unnumbered marker and a gap", "9", {page_up, page_up, page_up}, 2, 4},
        {"back from the rest of a long line", "10", {page_up}, 5, 2},
        {"on screen 1 nothing goes back", "1", {page_up, del, backspace, home}, 1, 1},
        {"Home from far in", "10", {home}, 1, 2},
        {"on from a screen gone back to", "1", {enter, enter, page_up, enter, enter}, 4, 6},
        {"on from Home", "10", {home, space}, 2, 3},
        // Up, unknown, then keys whose low bytes are 13, 27, 'M', 'm', 8, 127
        // and 32, then Ctrl+PgUp, Ctrl+Home, Ctrl+End and Ctrl+PgDn.
        {"other keys, special keys by their low byte among them, do nothing", "3",
         {'x', 'q', 0, -72, -1, -243, -229, -179, -147, -248, -129, -224, -132, -119, -117, -118},
         2, 1},
    };
    for (const auto& c : cases) {
        Viewer v;
        v.console.type_line(c.answer);
        for (const KeyCode k : c.keys) v.console.press(k);
        EXPECT_EQ(v.run(), 0) << c.what;
        EXPECT_EQ(v.row(1), first_rows[c.screen]) << c.what;
        EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End") << c.what;
        EXPECT_EQ(v.clears(), 1 + c.drawn) << c.what;  // the menu, then each screen once
        EXPECT_TRUE(v.console.script.empty()) << c.what;
        EXPECT_EQ(v.fs.open_count(), 0) << c.what;
    }
}

// The last screen ends in the wait for a line. While that line is empty the
// keys that go back at the pause go back from there too; End and PgDn have
// nowhere to go; typed text is the line's, and Enter ends it.
TEST(NavigationTest, AtTheEndOfTheFileAnEmptyLineGoesBack) {
    const std::string one_screen = "T\r\n 1,One\r\n##\r\nonly\r\n";
    const char* const prompt = "Enter=Continue M=Menu Esc=End";
    const struct {
        const char* what;
        const char* answer;
        std::vector<KeyCode> keys;
        const char* row1;   // as the viewer ends
        const char* row24;  // the pause prompt, or the line the wait ended with
        int drawn;
        const std::string* file = nullptr;  // the sample when null
    } cases[] = {
        {"Enter once too often, then PgUp", "10", {enter, page_up}, "after the cut", prompt, 3},
        {"End, then DEL", "1", {end, del}, "after the cut", prompt, 3},
        {"End, then BS", "1", {end, backspace}, "after the cut", prompt, 3},
        {"End, then Home", "9", {end, home}, "one", prompt, 3},
        {"End and PgDn do nothing there", "1", {end, end, page_down, page_up}, "after the cut", prompt, 3},
        {"back from the wait, then on to it again", "1", {end, page_up, enter, enter}, "twelve", "", 4},
        {"typed text: Backspace erases, Enter ends", "1", {end, 'x', 'y', backspace, enter}, "twelve", "x", 2},
        {"erased to empty, Backspace goes back", "1", {end, 'x', backspace, backspace}, "after the cut", prompt, 3},
        {"after typed text a key that goes back is left out", "1", {end, 'x', page_up, home, enter}, "twelve",
         "x", 2},
        {"Esc does nothing there", "1", {end, escape, enter}, "twelve", "", 2},
        {"a one-screen file: nothing before it", "1", {page_up, del, backspace, home, enter}, "only", "", 1,
         &one_screen},
    };
    for (const auto& c : cases) {
        Viewer v(c.file ? *c.file : sample);
        v.console.type_line(c.answer);
        for (const KeyCode k : c.keys) v.console.press(k);
        EXPECT_EQ(v.run(), 0) << c.what;
        EXPECT_EQ(v.row(1), c.row1) << c.what;
        EXPECT_EQ(v.row(24), c.row24) << c.what;
        EXPECT_EQ(v.console.log.back(), c.row24 == prompt ? "key" : "line") << c.what;
        EXPECT_EQ(v.clears(), 1 + c.drawn) << c.what;  // the menu, then each screen once
        EXPECT_TRUE(v.console.script.empty()) << c.what;
        EXPECT_EQ(v.fs.open_count(), 0) << c.what;
    }
}

TEST(NavigationTest, ScreenFoundThroughTheCutLongLineShowsItWhole) {
    Viewer v;
    v.console.type_line("10");
    v.console.press(page_up);
    v.run();
    EXPECT_EQ(v.row(1), "nine");
    EXPECT_EQ(v.row(2), std::string(80, 'a'));
    EXPECT_EQ(v.row(3), std::string(48, 'a'));
    EXPECT_EQ(v.row(4), "");
}

TEST(NavigationTest, TitleThatBeginsLikeAMarkerIsNoScreen) {
    Viewer v("## Title\r\n 1,One\r\n##\r\none\r\n##2\r\ntwo\r\n##3\r\nthree\r\n##4\r\nfour\r\n");
    v.console.type_line("3");
    v.console.press(page_up);
    v.console.press(home);
    v.console.press(enter);
    v.run();
    EXPECT_EQ(v.row(1), "two");
}

TEST(NavigationTest, EndShowsTheLastScreenAndItsLineWait) {
    for (const char* answer : {"1", "9"}) {
        Viewer v;
        v.console.type_line(answer);
        v.console.press(end);
        v.console.type_line("typed");
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.row(1), "twelve") << answer;
        EXPECT_EQ(v.row(24), "typed") << answer;  // no prompt: the end of the file's wait
        EXPECT_EQ(v.clears(), 3) << answer;
        EXPECT_EQ(v.console.log.back(), "line") << answer;
        EXPECT_EQ(v.fs.open_count(), 0) << answer;
    }
}

TEST(NavigationTest, ScreenNumberingStartsAfreshAfterTheMenu) {
    Viewer v;
    v.console.type_line("9");
    v.console.press('m');
    v.console.type_line("3");
    v.console.press(page_up);
    v.run();
    EXPECT_EQ(v.row(1), "one");
}

// The file as the viewer finds it when it opens it for the n-th time.
struct Change {
    int at_open;
    bool removed;
    std::string bytes;
};

TEST(NavigationTest, FileChangedUnderTheViewer) {
    const std::string two_screens = "T\r\n##\r\nfirst\r\n##2\r\nsecond\r\n";
    const std::string grown = sample + "##13\r\nthirteen\r\n";
    const struct {
        const char* what;
        const char* answer;
        KeyCode key;
        std::vector<Change> changes;
        const char* row1;  // as the viewer ends
        bool at_line_wait;
        int opens;
    } cases[] = {
        {"fewer screens than the one asked for: the last it holds", "9", page_up,
         {{2, false, two_screens}}, "second", true, 3},
        {"End on a file that grew", "1", end, {{2, false, grown}}, "thirteen", true, 3},
        {"shorter again between End's two readings", "1", end,
         {{3, false, two_screens}}, "second", true, 4},
        {"no marker any more: ends, the screen left as it was", "9", page_up,
         {{2, false, "T\r\n x,entry\r\n"}}, "nine", false, 2},
        {"removed: ends the same way", "9", home, {{2, true, {}}}, "nine", false, 1},
    };
    for (const auto& c : cases) {
        Viewer v;
        v.fs.before_open = [&v, &c] {
            for (const Change& change : c.changes) {
                if (v.fs.opens + 1 != change.at_open) continue;
                if (change.removed) v.fs.files.erase("help.hlp");
                else v.fs.files["help.hlp"] = change.bytes;
            }
        };
        v.console.type_line(c.answer);
        v.console.press(c.key);
        EXPECT_EQ(v.run(), 0) << c.what;
        EXPECT_EQ(v.row(1), c.row1) << c.what;
        EXPECT_EQ(v.console.log.back(), c.at_line_wait ? "line" : "key") << c.what;
        EXPECT_EQ(v.fs.opens, c.opens) << c.what;
        EXPECT_EQ(v.fs.open_count(), 0) << c.what;
        EXPECT_EQ(v.fs.closes, v.fs.opens) << c.what;
    }
}

// Going back reads the file afresh, its title line too: a file that gained
// or lost the byte-order mark since the menu read it shows as it is now.
// Each screen ends in a wide character that a UTF-8 pass moves to the next
// row and a code page 437 pass shows as three glyphs.
TEST(NavigationTest, GoingBackTakesTheEncodingTheFileHasNow) {
    const std::string nichi = "\xE6\x97\xA5";
    const std::string wide_at_edge = std::string(79, 'x') + nichi + "\r\n";
    const std::string body = "T\r\n##\r\n" + wide_at_edge + "##2\r\n" + wide_at_edge + "##3\r\n" + wide_at_edge;
    const std::string marked = "\xEF\xBB\xBF" + body;
    const struct {
        const char* what;
        std::vector<KeyCode> keys;  // after the answer 1
        int opens;                  // End reads the file twice: to count the screens, then to the last
    } ways_back[] = {
        {"PgUp", {enter, page_up}, 2},
        {"Home", {enter, home}, 2},
        {"End", {end}, 3},
        {"PgUp from the end of the file's wait", {enter, enter, page_up}, 2},
    };
    for (const bool gained : {true, false}) {
        for (const auto& way : ways_back) {
            const std::string what = std::string(gained ? "mark added, " : "mark removed, ") + way.what;
            Viewer v(gained ? body : marked);
            // Changed once the menu has read it.
            v.fs.before_open = [&v, gained, &body, &marked] {
                if (v.fs.opens >= 1) v.fs.files["help.hlp"] = gained ? marked : body;
            };
            v.console.type_line("1");
            for (const KeyCode k : way.keys) v.console.press(k);
            EXPECT_EQ(v.run(), 0) << what;
            EXPECT_EQ(v.fs.opens, way.opens) << what;
            EXPECT_EQ(v.console.encoding, gained ? Encoding::Utf8 : Encoding::Cp437) << what;
            EXPECT_EQ(v.row(1), std::string(79, 'x') + (gained ? "" : "\xE6")) << what;
            EXPECT_EQ(v.row(2), gained ? nichi : "\x97\xA5") << what;
        }
    }
}

TEST(CommandOptionsTest, OnlyTheExactNameOfNoFileIsAnOption) {
    const struct {
        Text name;
        bool file_exists;
        StartChoice choice;
    } cases[] = {
        {"--help", false, StartChoice::Usage},
        {"--version", false, StartChoice::Version},
        {"--help", true, StartChoice::View},  // a help file of that name opens
        {"--version", true, StartChoice::View},
        {"--help ", false, StartChoice::View},
        {"--help x", false, StartChoice::View},
        {"--Help", false, StartChoice::View},
        {"-h", false, StartChoice::View},
        {"--", false, StartChoice::View},
        {"", false, StartChoice::View},
    };
    for (const auto& c : cases) {
        std::vector<Text> asked;
        const auto exists = [&](const Text& name) {
            asked.push_back(name);
            return c.file_exists;
        };
        EXPECT_EQ(start_choice(c.name, exists), c.choice) << '"' << c.name << '"';
        // Only a name that could be an option costs a look at the file system.
        if (c.name == "--help" || c.name == "--version")
            EXPECT_EQ(asked, std::vector<Text>{c.name});
        else
            EXPECT_TRUE(asked.empty()) << c.name;
    }
}

}  // namespace
}  // namespace helpview
