// SPDX-License-Identifier: MIT
#include "viewer/viewer_flow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.hpp"
#include "services/key_codes.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;
using testing::ScreenConsole;

// Title, three entries, and screens 1 to 4 behind markers "##", "##2", "##3", "##4".
const std::string sample =
    "Sample Help\r\n"
    " 1,Start\r\n"
    " 3,Keys\r\n"
    "x1 2,Spaced number\r\n"
    "##\r\n"
    "screen one\r\n"
    "##2\r\n"
    "screen two\r\n"
    "##3\r\n"
    "screen three\r\n"
    "more of three\r\n"
    "##4\r\n"
    "screen four\r\n";

// Runs the whole viewer against files in memory and a screen in memory, then checks what is left
// on the rows, in the console's log and in the file counters. A test first queues its input with
// type_line and press, in the order the viewer will ask for it, and then calls run, which goes on
// until the viewer ends. The file system, the console and the file table belong to one Viewer, so
// each test starts with a fresh screen and no open files.
struct Viewer {
    MemoryFileSystem fs;
    ScreenConsole console;
    // Built from fs, so fs has to stay declared before it: members are initialised in the order of
    // their declaration.
    FileTable table{fs};

    explicit Viewer(const std::string& bytes = sample) { fs.files["help.hlp"] = bytes; }

    int run(const Text& tail = "help.hlp") { return run_viewer(console, table, tail); }
    std::string row(int r) const { return console.row_text(r); }
};

TEST(ViewerFlowTest, CommandTailLosesOnlyLeadingBlanksAndTabs) {
    EXPECT_EQ(command_tail(" \t help.hlp "), "help.hlp ");
    EXPECT_EQ(command_tail("my guide.hlp"), "my guide.hlp");
    EXPECT_EQ(command_tail(" \t "), "");
    EXPECT_EQ(command_tail(""), "");
}

TEST(ViewerFlowTest, MissingFileGivesTheMessageWhereTheCursorStands) {
    // The last name fails although help.hlp exists: command_tail keeps the two blanks at its end,
    // and they count as part of the name.
    for (const Text tail : {"", "nothing.hlp", "  help.hlp  "}) {
        Viewer v;
        // The cursor starts in the middle of row 5 to show that the message first ends that row
        // and then begins on row 6.
        v.console.row = 5;
        v.console.column = 7;
        v.console.type_line("ignored text");
        EXPECT_EQ(v.run(tail), 0);
        // The typed text is echoed after the message, and not used.
        EXPECT_EQ(v.row(6), "Help File " + command_tail(tail) + " not found. Press Enterignored text")
            << tail;
        // A missing file is noticed before the screen is cleared or a file is opened, so what the
        // user had on screen stays.
        EXPECT_FALSE(v.console.contains("clear"));
        EXPECT_EQ(v.fs.opens, 0);
    }
}

TEST(ViewerFlowTest, ContentsMenuLayout) {
    Viewer v;
    v.console.type_line("");  // cancel at the prompt
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.console.log.front(), "clear");
    EXPECT_EQ(v.row(1), "");
    EXPECT_EQ(v.row(2), std::string(33, ' ') + "Sample Help");
    EXPECT_EQ(v.row(3), "");
    // Text and dots together fill 70 columns and the number follows: 5 letters and 65 dots here.
    EXPECT_EQ(v.row(4), "Start" + std::string(65, '.') + "1");
    EXPECT_EQ(v.row(5), "Keys" + std::string(66, '.') + "3");
    // The entry's number is written "1 2" in the file; blanks inside a number are skipped, which
    // makes it 12.
    EXPECT_EQ(v.row(6), "Spaced number" + std::string(57, '.') + "12");
    EXPECT_EQ(v.row(7), "");
    EXPECT_EQ(v.row(22), "Type SCREEN NUMBER or Enter to Cancel:");
    EXPECT_EQ(v.fs.open_count(), 0);
}

TEST(ViewerFlowTest, ALongContentsListEndsAsIfWrittenWholeWithoutFloodingTheScreen) {
    // Counts around one and two screens of entries, with and without a
    // marker; a two-row entry among the last ones.
    const std::string wide = "x9," + std::string(78, 'W') + "\r\n";
    for (const int entries : {18, 25, 26, 49, 50, 51, 400}) {
        for (const bool marker : {true, false}) {
            std::string bytes = "Menu title\r\n";
            for (int k = 1; k <= entries; ++k) {
                bytes += ' ';
                bytes += std::to_string(k) + ",Entry " + std::to_string(k) + "\r\n";
                if (k == entries - 3) bytes += wide;
            }
            if (marker) bytes += "##\r\nscreen one\r\n";
            Viewer whole(bytes);
            whole.console.transcript = true;
            whole.console.type_line("");
            whole.run();
            Viewer screen(bytes);
            screen.console.type_line("");
            screen.run();
            SCOPED_TRACE(std::to_string(entries) + (marker ? " with a marker" : " without"));
            for (int r = 1; r <= ScreenConsole::rows; ++r) EXPECT_EQ(screen.row(r), whole.row(r)) << r;
            EXPECT_EQ(whole.console.line_feeds, entries + 4);  // and the wide one, the title, row 3
            EXPECT_LE(screen.console.line_feeds, 2 * ScreenConsole::rows + 4);
        }
    }
}

TEST(ViewerFlowTest, ContentsEntriesAreCutAtTheFirstComma) {
    // The text of an entry is what follows the first comma, or the whole line when there is none.
    // The number is read from the second character on, whatever the first one is: "x-7" gives -7,
    // and ",9,comma first" gives 9 because its comma is that first character. An empty line is
    // still an entry, with 70 dots and the number 0.
    const std::string title70(70, 'T');
    Viewer v("Entries\r\n"
             "x-7,Negative\r\n"
             "no comma 5\r\n"
             ",9,comma first\r\n"
             "x,comma second\r\n"
             "\r\n"
             "y4,\r\n"
             "z8," + title70 + "\r\n"
             "w2,a,b\r\n"
             "##\r\n");
    v.console.type_line("");
    v.run();
    EXPECT_EQ(v.row(4), "Negative" + std::string(62, '.') + "-7");
    EXPECT_EQ(v.row(5), "no comma 5" + std::string(60, '.') + "0");  // the number read from "o comma 5"
    EXPECT_EQ(v.row(6), "9,comma first" + std::string(57, '.') + "9");
    EXPECT_EQ(v.row(7), "comma second" + std::string(58, '.') + "0");
    EXPECT_EQ(v.row(8), std::string(70, '.') + "0");
    EXPECT_EQ(v.row(9), std::string(70, '.') + "4");
    EXPECT_EQ(v.row(10), title70 + "8");  // no dots
    EXPECT_EQ(v.row(11), "a,b" + std::string(67, '.') + "2");
}

TEST(ViewerFlowTest, TitlePlacement) {
    const struct {
        std::size_t length;
        const char* placed;
    } cases[] = {{10, "place 2 35"}, {0, "place 2 40"}, {78, "place 2 1"},
                 {79, "place 2 0"},  {81, "place 2 0"}, {128, "place 2 -24"}};
    // The column is (80 - length) / 2, rounded toward zero: 10 gives 35, and both 79 and 81 give
    // 0. A title longer than the row gives a negative column, as 128 does with -48 / 2 = -24, and
    // the console is still asked for it.
    for (const auto& c : cases) {
        Viewer v(Text(c.length, 'T') + "\r\n##\r\n");
        v.console.type_line("");
        v.run();
        EXPECT_TRUE(v.console.contains(c.placed)) << c.length;
    }
}

TEST(ViewerFlowTest, LongTitleRunsOnAsTheFirstEntry) {
    Viewer v(Text(130, 'T') + "\r\n##\r\n");
    v.console.type_line("");
    v.run();
    // 128 bytes of title from column 1 take two rows; the 2 left make an entry.
    EXPECT_EQ(v.row(2), Text(80, 'T'));
    EXPECT_EQ(v.row(3), Text(48, 'T'));
    // The rest "TT" has no comma, so all of it is the entry's text, and the number read from its
    // second character is 0. The entry stands on row 5 and not 4 because the title took one row
    // more.
    EXPECT_EQ(v.row(5), "TT" + std::string(68, '.') + "0");
}

TEST(ViewerFlowTest, LongEntryWrapsAtTheRightEdge) {
    Viewer v("T\r\nx1," + Text(79, 'e') + "\r\nx2,next\r\n##\r\n");
    v.console.type_line("");
    v.run();
    // A text of more than 70 characters gets no dots, and its number follows directly: 79 + 1
    // characters fill the row exactly.
    EXPECT_EQ(v.row(4), Text(79, 'e') + "1");
    EXPECT_EQ(v.row(5), "");  // 81 characters: the blank wrapped, then the line end
    EXPECT_EQ(v.row(6), "next" + std::string(66, '.') + "2");
}

// Which screen an answer shows, with markers 2, 3 and 4; "" for the end.
TEST(ViewerFlowTest, SelectionFindsTheFirstMarkerAtLeastTheAnswer) {
    // The answer is read like an entry's number and cut to signed 16 bits: -65535 becomes 1 and
    // 65538 becomes 2, while -32769 becomes 32767, which lies past the last marker. Exactly 1
    // shows the screen behind the plain "##"; 0 and negative numbers go on to marker 2, the first
    // one that is not smaller. A single blank is an answer of 0 and does not cancel as an empty
    // line does.
    const struct {
        const char* answer;
        const char* first_row;
    } cases[] = {
        {"1", "screen one"},    {"3", "screen three"},
        {"0", "screen two"},    {"-1", "screen two"},  {"-32768", "screen two"},
        {"abc", "screen two"},  {"+3", "screen two"},  {" ", "screen two"},
        {"-65535", "screen one"}, {"-32769", ""},      {" 3 ", "screen three"},
        {"0 3", "screen three"}, {"3x", "screen three"}, {"3.9", "screen three"},
        {"65538", "screen two"}, {"5", ""},
    };
    for (const auto& c : cases) {
        Viewer v;
        v.console.type_line(c.answer);
        v.console.press(27);
        EXPECT_EQ(v.run(), 0);
        if (*c.first_row) {
            EXPECT_EQ(v.row(1), c.first_row) << c.answer;
            EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End") << c.answer;
        } else {
            // Past the last marker: the menu and the answer stay on screen.
            EXPECT_EQ(v.row(22), "Type SCREEN NUMBER or Enter to Cancel:" + Text(c.answer)) << c.answer;
            // Running out of markers ends in a wait for a line, and only after it does the viewer
            // return.
            EXPECT_EQ(v.console.log.back(), "line") << c.answer;
        }
        EXPECT_EQ(v.fs.open_count(), 0) << c.answer;
    }
}

TEST(ViewerFlowTest, LastScreenHasNoPausePrompt) {
    Viewer v;
    v.console.type_line("4");
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.row(1), "screen four");
    // The pause comes when a further marker follows the screen. Nothing follows screen four, so
    // the end of the file leads to the final wait without a prompt.
    EXPECT_EQ(v.row(24), "");
    EXPECT_EQ(v.console.log.back(), "line");
}

TEST(ViewerFlowTest, GapsInMarkerNumbers) {
    Viewer v("T\r\n##\r\none\r\n##2\r\ntwo\r\n##5\r\nfive\r\n##9\r\nnine\r\n");
    v.console.type_line("4");
    // Marker 9 follows screen five, so the viewer pauses there and needs a key to end.
    v.console.press(27);
    v.run();
    EXPECT_EQ(v.row(1), "five");
}

TEST(ViewerFlowTest, PagerGoesOnMenusAndEnds) {
    Viewer v;
    v.console.type_line("2");
    v.console.press('x');    // ignored
    v.console.press(-72);    // Up: ignored
    v.console.press(13);     // screen three
    v.console.press('m');    // back to the menu, read afresh
    v.console.type_line("2");
    // Keys are compared by their whole code and not by the low byte: -243 + 256 is 13, -147 + 256
    // is 109, the letter m, and -229 + 256 is 27. Taking the low byte would leave this screen too
    // early.
    v.console.press(-243);   // a special key whose low byte is 13: ignored
    v.console.press(-147);   // Ctrl+Del, whose low byte is "m": ignored
    v.console.press(-229);   // and one whose low byte is Esc
    v.console.press(13);
    v.console.press(27);
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.row(1), "screen three");
    EXPECT_EQ(v.row(2), "more of three");
    // Blank because each screen starts on a cleared one; nothing of the menu shows through below
    // the two lines.
    EXPECT_EQ(v.row(3), "");
    EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End");
    EXPECT_EQ(v.console.row, 24);
    EXPECT_EQ(v.console.column, 1);
    // One open for each pass through the file: the first, and the one after the return to the
    // menu.
    EXPECT_EQ(v.fs.opens, 2);
    EXPECT_EQ(v.fs.open_count(), 0);
    // Ignored keys are taken from the queue too, so nothing is left for a later read.
    EXPECT_TRUE(v.console.script.empty());
}

// The open file is checked for a change once at the open, then once before
// each screen drawn and each search, never more.
TEST(ViewerFlowTest, OneChangeCheckPerScreenAndSearch) {
    const struct {
        const char* walk;
        Text number;
        int enters;
        int stamps;
    } cases[] = {
        {"screen 1, three Enters, Esc", "1", 3, 1 + 4},
        {"a search for screen 3, one Enter, Esc", "3", 1, 1 + 1 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk);
        Viewer v;
        v.console.type_line(c.number);
        for (int i = 0; i < c.enters; ++i) v.console.press(13);
        v.console.press(27);
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.fs.stamps, c.stamps);
    }
}

TEST(ViewerFlowTest, MenuAfterMShowsTheSameContents) {
    Viewer first;
    first.console.type_line("");
    first.run();
    Viewer again;
    again.console.type_line("1");
    again.console.press('M');
    again.console.type_line("");
    again.run();
    EXPECT_EQ(again.fs.opens, 2);
    // Row 22 holds the prompt, so the comparison covers the whole menu and would show remains of
    // the help screen.
    for (int r = 1; r <= 22; ++r) EXPECT_EQ(again.row(r), first.row(r)) << r;
}

TEST(ViewerFlowTest, LastScreenEndsInTheEndOfFileWait) {
    Viewer v("T\r\n##\r\nonly line");  // no line end after the last line
    v.console.type_line("1");
    // The first line answers the menu, the second is taken by the wait at the end of the file.
    v.console.type_line("typed at the end");
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.row(1), "only line");
    EXPECT_TRUE(v.console.contains("place 24 1"));
    EXPECT_EQ(v.row(24), "typed at the end");  // no prompt was written there
    EXPECT_EQ(v.fs.open_count(), 0);
}

TEST(ViewerFlowTest, EmptyScreens) {
    // A marker as the last line gives one more, empty, screen; two markers in
    // a row give an empty screen that pauses at once.
    Viewer v("T\r\n##\r\n##2\r\n##3\r\n");
    v.console.type_line("1");
    v.console.press(13);
    v.console.press(13);
    // Screens one and two each pause for an Enter key; screen three is the last and waits for a
    // line instead, so the queue ends with one.
    v.console.type_line("");
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.row(1), "");
    EXPECT_EQ(v.row(24), "");
    EXPECT_TRUE(v.console.script.empty());
}

TEST(ViewerFlowTest, LongScreenScrollsUnderThePrompt) {
    std::string bytes = "T\r\n##\r\n";
    for (int i = 1; i <= 30; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    Viewer v(bytes + "##2\r\n");
    v.console.type_line("1");
    v.console.press(27);
    v.run();
    EXPECT_EQ(v.row(1), "line 7");
    EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End");  // over "line 30"
    EXPECT_EQ(v.row(25), "");
}

TEST(ViewerFlowTest, FileEndingBeforeItsFirstMarker) {
    // An entry without a line end, a title alone and an empty file: in none of them is there a
    // marker to stop at, so the search for screen 2 reaches the end of the file.
    for (const std::string bytes : {"Title\r\n a,one\r\n b,two", "Title\r\n", ""}) {
        Viewer v(bytes);
        v.console.type_line("2");
        EXPECT_EQ(v.run(), 0);
        EXPECT_EQ(v.row(22), "Type SCREEN NUMBER or Enter to Cancel:2");
        EXPECT_EQ(v.fs.open_count(), 0);
    }
    Viewer v("Title\r\n a,one\r\n b,two");
    v.console.type_line("");
    v.run();
    // The last line counts as an entry even without its line end, and the end of the file adds no
    // empty entry after it.
    EXPECT_EQ(v.row(5), "two" + std::string(67, '.') + "0");
    EXPECT_EQ(v.row(6), "");
}

TEST(ViewerFlowTest, FileThatExistsButCannotBeOpened) {
    Viewer v;
    v.fs.unreadable["help.hlp"] = true;
    v.console.type_line("");
    EXPECT_EQ(v.run(), 0);
    // Unlike a missing file, this one passes the first check and fails at the opening, which comes
    // after the screen is cleared. The message therefore stands on row 2, below the line end
    // written first.
    EXPECT_EQ(v.console.log.front(), "clear");
    EXPECT_EQ(v.row(1), "");
    EXPECT_EQ(v.row(2), "Help File help.hlp cannot be opened. Press Enter");
    EXPECT_EQ(v.console.log.back(), "line");
}

// A read that fails (as on a bad disk) cuts the menu, a screen, the number's
// search, a find or a jump short; each says so where it stops, rather than
// taking it for the end of the file. Reads are of 8 bytes: the fourth stops
// after "o" of "one b".
TEST(ViewerFlowTest, AFailedReadIsSaidWhereItStops) {
    const std::string file = "T\r\n 1,One\r\n##1\r\none a\r\none b\r\n##2\r\ntwo\r\n";
    const std::string said = "the file cannot be read: Input/output error";
    const std::string prompt = "Enter=Continue M=Menu Esc=End ";
    const struct {
        const char* what;
        int failing_read;  // 0: every read from the first key on fails
        Text answer;
        std::vector<KeyCode> keys;
        Text find;
        std::string menu_rows;  // 4 and 5, at the number prompt
        std::string row1, row2, row24;
    } cases[] = {
        {"the menu", 1, "1", {}, {}, "The file cannot be read: Input/output error.|", "", "", prompt + said},
        {"a screen", 4, "1", {}, {}, "One" + std::string(67, '.') + "1|", "one a", "o", prompt + said},
        {"the search", 4, "2", {}, {}, "One" + std::string(67, '.') + "1|", "", "", prompt + said},
        {"a find", 0, "1", {'/'}, "two", "One" + std::string(67, '.') + "1|", "one a", "one b", prompt + "\"two\" not searched: Input/output error"},
        {"a jump", 0, "1", {keys::end}, {}, "One" + std::string(67, '.') + "1|", "one a", "one b", prompt + said},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        fs.files["h"] = file;
        fs.failing_read = c.failing_read;
        ScreenConsole console;
        console.before_key = [&] {
            if (fs.failing_read == 0) fs.failing_read = fs.reads + 1;
        };
        std::string menu_rows;
        console.before_line = [&] {
            if (menu_rows.empty()) menu_rows = console.row_text(4) + "|" + console.row_text(5);
        };
        FileTable table(fs, 8);
        console.type_line(c.answer);
        for (const KeyCode k : c.keys) console.press(k);
        if (!c.find.empty()) console.type_line(c.find);
        EXPECT_EQ(run_viewer(console, table, "h"), 0);
        EXPECT_EQ(menu_rows, c.menu_rows);
        EXPECT_EQ(console.row_text(1), c.row1);
        EXPECT_EQ(console.row_text(2), c.row2);
        EXPECT_EQ(console.row_text(24), c.row24);
    }
}

// Passes everything to the screen, and removes the help file at the first key wait.
class VanishingFileConsole final : public Console {
public:
    // Both objects are held by reference and must outlive this console.
    VanishingFileConsole(ScreenConsole& screen, MemoryFileSystem& fs) : screen_(screen), fs_(fs) {}
    ScreenGeometry screen_geometry() override { return screen_.screen_geometry(); }
    void clear_screen() override { screen_.clear_screen(); }
    void place_cursor(std::int16_t r, std::int16_t c) override { screen_.place_cursor(r, c); }
    void write_text(const Text& t) override { screen_.write_text(t); }
    void set_encoding(Encoding e) override { screen_.set_encoding(e); }
    void write_name(const Text& t) override { screen_.write_name(t); }
    KeyCode poll_key() override {
        // The files go before the key is handed over, so an M finds the help file already gone
        // when the next pass looks for it. The line reads below remove nothing, which lets the
        // menu and its prompt work on the first pass.
        fs_.files.clear();
        return screen_.poll_key();
    }
    Text read_key_line() override { return screen_.read_key_line(); }
    LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) override {
        return screen_.read_key_line_or_key(keys);
    }

private:
    ScreenConsole& screen_;
    MemoryFileSystem& fs_;
};

TEST(ViewerFlowTest, FileThatVanishesBeforeTheReturnToTheMenu) {
    Viewer v;
    v.console.type_line("1");
    v.console.press('M');
    v.console.type_line("");
    // The input is still queued on the inner screen, which this console reads from. run_viewer is
    // called directly because Viewer::run would pass that inner screen and the file would stay.
    VanishingFileConsole console(v.console, v.fs);
    EXPECT_EQ(run_viewer(console, v.table, "help.hlp"), 0);
    // From the start of row 24: a line end, the message on row 25, and the
    // Enter after it scrolls the screen by one row.
    EXPECT_EQ(v.row(23), "Enter=Continue M=Menu Esc=End");
    EXPECT_EQ(v.row(24), "Help File help.hlp not found. Press Enter");
    EXPECT_EQ(v.fs.open_count(), 0);
}

}  // namespace
}  // namespace helpview
