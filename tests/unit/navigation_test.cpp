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
constexpr KeyCode left = -75, right = -77, alt_left = -155, f1 = -59;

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
        int drawn;   // screens drawn on the way, the key help among them
        std::size_t unread = 0;  // keys left when it ends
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
        // The go-to line takes the digit and the rest of the line up to Enter.
        {"a digit goes to that screen", "1", {'9', enter}, 5, 2},
        {"the go-to line given up", "3", {'9', escape}, 2, 1},
        {"Left goes back to where a jump left", "1", {'9', enter, enter, left}, 1, 4},
        {"Alt+Left goes back too", "1", {'9', enter, alt_left}, 1, 3},
        {"Right goes forward again", "1", {'9', enter, left, right}, 5, 4},
        {"with nowhere to go Left and Right do nothing", "3", {left, alt_left, right}, 2, 1},
        // The screen read again: the fake console keeps no copy.
        {"h shows the keys and the next key only ends that", "3", {'h', enter}, 2, 3},
        {"F1 too", "3", {f1, 'm'}, 2, 3},
        {"? opens the find-back line, Esc gives it up", "3", {'?', 'x', escape, enter}, 3, 2},
        {"q leaves", "3", {'q', enter}, 2, 1, 1},
        {"Q leaves", "3", {'Q', enter}, 2, 1, 1},
        // Up, unknown, then keys whose low bytes are 13, 27, 'M', 'm', 8, 127,
        // 32, '1', 'q', 'h' and '?', then Ctrl+PgUp, Ctrl+Home, Ctrl+End,
        // Ctrl+PgDn and Ctrl+F1.
        {"other keys, special keys by their low byte among them, do nothing", "3",
         {'x', 'z', 0, -72, -1, -243, -229, -179, -147, -248, -129, -224, -207, -143, -152, -193, -132, -119,
          -117, -118, -94},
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
        EXPECT_EQ(v.console.script.size(), c.unread) << c.what;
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
// A step of a script: a key, or a line typed whole.
testing::Input key(KeyCode k) { return {false, k, {}}; }
testing::Input line(const Text& text) { return {true, 0, text}; }

struct Change {
    int at_key;  // made at this key wait (the first is 1)
    bool removed;
    std::string bytes;
};

// Made in place, as an editor that writes the file over does: a jump reads
// the file as it is now through the handle the menu opened.
TEST(NavigationTest, FileChangedUnderTheViewer) {
    const std::string two_screens = "T\r\n##\r\nfirst\r\n##2\r\nsecond\r\n";
    const std::string grown = sample + "##13\r\nthirteen\r\n";
    const struct {
        const char* what;
        const char* answer;
        KeyCode key;
        Change change;
        const char* row1;  // as the viewer ends
        bool at_line_wait;
        const char* row24;  // as it ends at the pause
    } cases[] = {
        {"fewer screens than the one asked for: the last it holds", "9", page_up,
         {1, false, two_screens}, "second", true, nullptr},
        {"End on a file that grew", "1", end, {1, false, grown}, "thirteen", true, nullptr},
        {"End on a file that shrank", "1", end, {1, false, two_screens}, "second", true, nullptr},
        {"no marker any more: the screen stays and the wait says so", "9", page_up,
         {1, false, "T\r\n x,entry\r\n"}, "nine", false,
         "Enter=Continue M=Menu Esc=End no such screen"},
        {"removed: the file that was opened", "9", home, {1, true, {}}, "one", false, "Enter=Continue M=Menu Esc=End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v;
        int waits = 0;
        v.console.before_key = [&v, &c, &waits] {
            if (++waits != c.change.at_key) return;
            if (c.change.removed) v.fs.remove("help.hlp");
            else v.fs.files["help.hlp"] = c.change.bytes;
        };
        v.console.type_line(c.answer);
        v.console.press(c.key);
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.row(1), c.row1);
        EXPECT_EQ(v.console.log.back(), c.at_line_wait ? "line" : "key");
        if (c.row24) {
            EXPECT_EQ(v.row(24), c.row24);
        }
        EXPECT_EQ(v.fs.opens, 1);
        EXPECT_EQ(v.fs.open_count(), 0);
        EXPECT_EQ(v.fs.closes, v.fs.opens);
    }
}

// Deleted, or another file renamed over its name, while a screen is shown:
// every jump still reads the file that was opened, and so does the paging
// after it.
TEST(NavigationTest, JumpsReadTheOpenFileWhateverItsNameNowLeadsTo) {
    const std::string other = "New\r\n 1,New\r\n##\r\nnew one\r\n##2\r\nnew two\r\n";
    const struct {
        const char* what;
        std::vector<testing::Input> steps;  // at screen three, reached by go-to 3 from nine
        const char* row1;
        bool at_line_wait;
    } jumps[] = {
        {"Left", {key(left)}, "nine", false},
        {"End", {key(end)}, "twelve", true},
        {"PgUp, then Enter", {key(page_up), key(enter)}, "three", false},
        {"go-to 12", {key('1'), line("2")}, "twelve", true},
    };
    for (const bool removed : {true, false}) {
        for (const auto& jump : jumps) {
            SCOPED_TRACE(std::string(removed ? "removed, " : "renamed over, ") + jump.what);
            Viewer v;
            v.console.type_line("9");
            v.console.script.insert(v.console.script.end(), {key('3'), key(enter)});
            v.console.script.insert(v.console.script.end(), jump.steps.begin(), jump.steps.end());
            // Once screen three is shown, before the jump's first key.
            bool done = false;
            v.console.before_key = [&] {
                if (done || v.console.script.size() != jump.steps.size()) return;
                done = true;
                if (removed) v.fs.remove("help.hlp");
                else v.fs.replace("help.hlp", other);
            };
            EXPECT_EQ(v.run(), 0);
            EXPECT_EQ(v.row(1), jump.row1);
            EXPECT_EQ(v.console.log.back(), jump.at_line_wait ? "line" : "key");
            if (!jump.at_line_wait) {
                EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End");
            }
            EXPECT_EQ(v.fs.opens, 1);
            EXPECT_EQ(v.fs.open_count(), 0);
        }
    }
}

// A jump the open file itself refuses leaves the screen shown and says so,
// rather than ending the viewer.
TEST(NavigationTest, AJumpTheOpenFileRefusesStaysAndSaysSo) {
    for (const KeyCode k : {page_up, home, end}) {
        SCOPED_TRACE(k);
        Viewer v;
        v.console.type_line("9");
        v.console.press(k);
        v.console.before_key = [&v] { v.fs.refuse_set_position = true; };
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.row(1), "nine");
        EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End the file cannot be read");
        EXPECT_EQ(v.console.log.back(), "key");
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
    } ways_back[] = {
        {"PgUp", {enter, page_up}},
        {"Home", {enter, home}},
        {"End", {end}},
        {"PgUp from the end of the file's wait", {enter, enter, page_up}},
    };
    for (const bool gained : {true, false}) {
        for (const auto& way : ways_back) {
            const std::string what = std::string(gained ? "mark added, " : "mark removed, ") + way.what;
            Viewer v(gained ? body : marked);
            // Changed once the menu has read it.
            v.console.before_key = [&v, gained, &body, &marked] { v.fs.files["help.hlp"] = gained ? marked : body; };
            v.console.type_line("1");
            for (const KeyCode k : way.keys) v.console.press(k);
            EXPECT_EQ(v.run(), 0) << what;
            EXPECT_EQ(v.fs.opens, 1) << what;
            EXPECT_EQ(v.console.encoding, gained ? Encoding::Utf8 : Encoding::Cp437) << what;
            EXPECT_EQ(v.row(1), std::string(79, 'x') + (gained ? "" : "\xE6")) << what;
            EXPECT_EQ(v.row(2), gained ? nichi : "\x97\xA5") << what;
        }
    }
}

// The go-to line finds the screen the number prompt would show for the
// same number; past the last screen it leaves the screen and says so.
TEST(NavigationTest, GoToShowsTheScreenTheNumberPromptWould) {
    for (const char* number : {"1", "3", "4", "0", "-5", "12", "65538", "9x"}) {
        SCOPED_TRACE(number);
        Viewer prompted;
        prompted.console.type_line(number);
        prompted.run();
        Viewer went;
        went.console.type_line("10");
        // The digit opens the line; Backspace takes it back, and the rest is typed.
        went.console.script.insert(went.console.script.end(),
                                   {key('7'), key(backspace), line(number)});
        went.run();
        EXPECT_EQ(went.row(1), prompted.row(1));
        EXPECT_EQ(went.row(24), prompted.row(24));
        EXPECT_EQ(went.fs.open_count(), 0);
    }
}

TEST(NavigationTest, GoToPastTheLastScreenStaysAndSaysSo) {
    Viewer v;
    v.console.type_line("1");
    v.console.script.insert(v.console.script.end(),
                            {key('/'), line("one"), key('1'), line("3")});
    v.run();
    EXPECT_EQ(v.row(1), "one");
    // In place of the find's status, until the next key.
    EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End no such screen");
    EXPECT_EQ(v.clears(), 3);  // the menu, screen 1, and screen 1 again for the find
}

// Each kind of jump remembers the screen it left, and Left goes back to
// it; paging between jumps is no jump, and a jump that stays on its screen
// or finds nothing remembers nothing.
TEST(NavigationTest, JumpsAreRememberedAndPagingIsNot) {
    const struct {
        const char* what;
        const char* answer;
        std::vector<testing::Input> steps;
        const char* row1;  // as it ends
        int drawn;
    } cases[] = {
        {"go to, after paging", "1", {key(enter), key('9'), key(enter), key(left)}, "three", 4},
        {"paging alone", "1", {key(enter), key(enter), key(page_up), key(backspace), key(left)}, "one", 5},
        {"Home", "9", {key(home), key(left)}, "nine", 3},
        {"End, and Left from the end of the file's wait", "3", {key(end), key(left)}, "three", 3},
        {"a find", "1", {key('/'), line("nine"), key(left)}, "one", 3},
        {"n, the find itself staying on its screen", "1", {key('/'), line("e"), key('n'), key(left), key(left)},
         "one", 4},
        {"N", "3", {key('/'), line("e"), key('N'), key(left)}, "three", 4},
        {"M and a number", "9", {key('m'), line("3"), key(left)}, "nine", 3},
        {"M and a find-all choice", "9", {key('m'), line("/twelve"), line("12"), key(left)}, "nine", 3},
        {"go to the screen shown", "9", {key('9'), key(enter), key(left)}, "nine", 2},
        {"go to no screen", "1", {key('5'), line("0"), key(left)}, "one", 1},
        {"a find of nothing", "1", {key('/'), line("zebra"), key(left)}, "one", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v;
        v.console.type_line(c.answer);
        v.console.script.insert(v.console.script.end(), c.steps.begin(), c.steps.end());
        v.run();
        EXPECT_EQ(v.row(1), c.row1);
        // Less the contents menu and the find-all list, each cleared for its prompt.
        const long menus = std::count(v.console.log.begin(), v.console.log.end(), "place 22 1");
        EXPECT_EQ(v.clears() - menus, c.drawn);
        EXPECT_TRUE(v.console.script.empty());
        EXPECT_EQ(v.fs.open_count(), 0);
    }
}

TEST(NavigationTest, ANewJumpForgetsTheWayForward) {
    Viewer v;
    v.console.type_line("1");
    // Go to 9, back, End: Right has nowhere to go, Left goes to the start.
    for (const KeyCode k : {KeyCode{'9'}, enter, left, end, right, left}) v.console.press(k);
    v.run();
    EXPECT_EQ(v.row(1), "one");
    EXPECT_EQ(v.clears(), 1 + 5);
    EXPECT_TRUE(v.console.script.empty());
}

TEST(NavigationTest, AtMostAHundredPlacesAreRemembered) {
    std::string file = "Many\r\n 1,One\r\n##\r\nscreen 1\r\n";
    for (int n = 2; n <= 120; ++n) file += "##" + std::to_string(n) + "\r\nscreen " + std::to_string(n) + "\r\n";
    Viewer v(file);
    v.console.type_line("1");
    // 110 jumps, then Left more often than there are places.
    for (int n = 2; n <= 111; ++n) {
        const std::string number = std::to_string(n);
        v.console.press(number[0]);
        v.console.type_line(number.substr(1));
    }
    for (int i = 0; i < 105; ++i) v.console.press(left);
    v.run();
    EXPECT_EQ(v.row(1), "screen 11");
    EXPECT_EQ(v.clears(), 1 + 1 + 110 + 100);
    EXPECT_TRUE(v.console.script.empty());
}

// A place is an offset in the file: it comes back by where it is, whatever
// its marker's number is now; a file that shrank below it shows its last
// screen; one that is gone from its name is still there to go back in.
TEST(NavigationTest, PlacesInAChangedFile) {
    const std::string renumbered = [] {
        std::string bytes = sample;
        bytes.replace(bytes.find("##3\r\n"), 3, "##8");
        bytes.replace(bytes.find("##9\r\n"), 3, "##1");
        return bytes;
    }();
    const std::string two_screens = "T\r\n##\r\nfirst\r\n##2\r\nsecond\r\n";
    const struct {
        const char* what;
        std::vector<testing::Input> steps;  // after the answer 9, the change made before the last
        Change change;
        const char* row1;  // as it ends
        bool at_line_wait;
    } cases[] = {
        {"renumbered", {key('3'), key(enter), key(left)}, {0, false, renumbered}, "nine", false},
        {"shrank", {key('1'), key(enter), key(left)}, {0, false, two_screens}, "second", true},
        {"shrank across M", {key('m'), line("1"), key(left)}, {0, false, two_screens}, "second", true},
        {"removed", {key('1'), key(enter), key(left)}, {0, true, {}}, "nine", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v;
        v.console.before_key = [&v, &c] {
            if (v.console.script.size() != 1) return;
            if (c.change.removed) v.fs.remove("help.hlp");
            else v.fs.files["help.hlp"] = c.change.bytes;
        };
        v.console.type_line("9");
        v.console.script.insert(v.console.script.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.row(1), c.row1);
        EXPECT_EQ(v.console.log.back(), c.at_line_wait ? "line" : "key");
        EXPECT_EQ(v.fs.open_count(), 0);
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
