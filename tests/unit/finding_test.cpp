// SPDX-License-Identifier: MIT
// Finding on files of awkward shapes, on the fake console: each `n` and `N`
// shows a screen that holds the text or says none does, and never loops;
// the counts follow the file when it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.hpp"
#include "posix/c_library_case.hpp"
#include "services/key_codes.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;
using testing::Input;
using testing::ScreenConsole;

constexpr std::string_view prompt = "Enter=Continue M=Menu Esc=End ";

struct Step {
    KeyCode key;     // at the pause, or on the end of the file's empty line
    Text typed;      // the find line's text after a '/'
    const char* row1;
    const char* status;  // right of the prompt
};

struct Shape {
    const char* what;
    std::string file;
    std::vector<Step> steps;
};

TEST(FindingTest, EveryMoveEndsOnAScreenThatHoldsIt) {
    const Shape shapes[] = {
        {"one screen, no marker after it",
         "T\r\n 1,One\r\n##\r\nfox\r\n",
         {{'/', "fox", "fox", "\"fox\" 1/1"}, {'n', "", "fox", "\"fox\" 1/1 wrapped"},
          {'N', "", "fox", "\"fox\" 1/1 wrapped"}}},
        {"empty screens round the one that holds it",
         "T\r\n##\r\n##\r\nfox\r\n##\r\n##\r\n",
         {{'/', "fox", "fox", "\"fox\" 1/1"}, {'n', "", "fox", "\"fox\" 1/1 wrapped"},
          {13, "", "", "\"fox\" -/1"}, {'N', "", "fox", "\"fox\" 1/1"}}},
        {"markers unnumbered and out of order",
         "T\r\n##\r\nfox a\r\n##5\r\nb\r\n##\r\nFOX c\r\n##2\r\nfox d\r\n",
         {{'/', "fox", "fox a", "\"fox\" 1/3"}, {'n', "", "FOX c", "\"fox\" 2/3"},
          {'n', "", "fox d", "\"fox\" 3/3"}, {'n', "", "fox a", "\"fox\" 1/3 wrapped"},
          {'N', "", "fox d", "\"fox\" 3/3 wrapped"}, {'/', "FOX", "FOX c", "\"FOX\" 1/1 wrapped"}}},
        // `?` starts at the screen before the one shown; its n goes on back and
        // N forward, until a `/` finds onward again.
        {"found backward",
         "T\r\n##\r\nfox a\r\n##5\r\nb\r\n##\r\nFOX c\r\n##2\r\nfox d\r\n",
         {{'?', "fox", "fox d", "\"fox\" 3/3 wrapped"}, {'n', "", "FOX c", "\"fox\" 2/3"},
          {'N', "", "fox d", "\"fox\" 3/3"}, {'n', "", "FOX c", "\"fox\" 2/3"}, {'n', "", "fox a", "\"fox\" 1/3"},
          {'n', "", "fox d", "\"fox\" 3/3 wrapped"}, {'/', "fox", "fox d", "\"fox\" 3/3"},
          {'n', "", "fox a", "\"fox\" 1/3 wrapped"}}},
        {"nothing holds it backward either",
         "T\r\n##\r\nfox\r\n##2\r\ndog\r\n",
         {{'?', "cat", "fox", "\"cat\" not found"}}},
        {"nothing holds it",
         "T\r\n##\r\nfox\r\n##2\r\ndog\r\n",
         {{'/', "cat", "fox", "\"cat\" not found"}, {'n', "", "fox", "\"cat\" not found"}}},
    };
    for (const Shape& shape : shapes) {
        // Each step is checked on its own run: the keys up to it, then the
        // end of the input, which leaves the screen as it stands.
        for (std::size_t upto = 1; upto <= shape.steps.size(); ++upto) {
            const Step& step = shape.steps[upto - 1];
            SCOPED_TRACE(std::string(shape.what) + ", step " + std::to_string(upto));
            MemoryFileSystem fs;
            fs.files["h"] = shape.file;
            ScreenConsole console;
            FileTable table(fs);
            console.type_line("1");
            for (std::size_t k = 0; k < upto; ++k) {
                console.press(shape.steps[k].key);
                if (shape.steps[k].key == '/' || shape.steps[k].key == '?') console.type_line(shape.steps[k].typed);
            }
            EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
            EXPECT_EQ(console.row_text(1), step.row1);
            const std::string row24 = console.row_text(24);
            const std::string status = row24.size() > prompt.size() ? row24.substr(prompt.size()) : "";
            EXPECT_EQ(status, step.status) << row24;
            EXPECT_EQ(fs.open_count(), 0);
        }
    }
}

// A console that keeps no copy of the screen cannot put row 24 back after
// the find line: the viewer writes it again as the wait showed it, the
// prompt (none at the end of the file's wait) and the status, a text not
// found included, over every cell the find line took.
TEST(FindingTest, WithoutACopyRow24IsWrittenAgainAfterTheFindLine) {
    const struct {
        const char* what;
        std::vector<Text> finds;  // typed at `/` in turn; the last given up empty
        std::string row24;
    } cases[] = {
        {"at the pause", {""}, "Enter=Continue M=Menu Esc=End"},
        {"a find active", {"fox", ""}, std::string(prompt) + "\"fox\" 1/1"},
        {"nothing found", {"cat", ""}, std::string(prompt) + "\"cat\" not found"},
        {"at the end of the file's wait", {"dog", ""}, std::string(prompt.size(), ' ') + "\"dog\" 1/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        fs.files["h"] = "T\r\n 1,One\r\n##\r\nfox\r\n##2\r\ndog\r\n";
        ScreenConsole console;
        FileTable table(fs);
        console.type_line("1");
        for (const Text& typed : c.finds) {
            console.press('/');
            console.type_line(typed);
        }
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        EXPECT_EQ(console.row_text(24), c.row24);
    }
}

// The find and go-to lines end one column before the window's last, also
// when the window shows fewer columns than the screen was laid out for.
TEST(FindingTest, TheTypedLinesStopBeforeTheWindowsLastColumn) {
    const struct {
        int window_columns;
        KeyCode opener;
        std::size_t kept;  // of 90 keys typed after it
    } cases[] = {
        {80, '/', 79 - 6}, {60, '/', 59 - 6}, {60, '?', 59 - 11}, {60, '3', 59 - 8}, {10, '/', 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window_columns) + " columns, " + std::string(1, static_cast<char>(c.opener)));
        MemoryFileSystem fs;
        fs.files["h"] = "T\r\n 1,One\r\n##\r\nfox\r\n##2\r\ndog\r\n";
        ScreenConsole console;
        console.window_columns = c.window_columns;
        FileTable table(fs);
        console.type_line("1");
        console.press(c.opener);
        for (int k = 0; k < 90; ++k) console.press('7');
        console.press(13);
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        const std::string digit = c.opener == '3' ? "3" : "";
        EXPECT_EQ(console.last_row_line, digit + std::string(c.kept, '7'));
    }
}

// On a window shorter than the screen, a first match below the rows shown
// above the prompt brings its row into view, and the status says from
// where; one in view, or a window of 24 rows or more, leaves the top.
TEST(FindingTest, AShortWindowShowsTheFirstMatch) {
    std::string top = "T\r\n 1,One\r\n##\r\n";
    for (int i = 1; i <= 20; ++i) top += (i == 15 ? "fox " : "line ") + std::to_string(i) + "\r\n";
    top += std::string(80, 'w') + "zfox\r\n";  // row 21 is full: the match starts row 22
    const struct {
        int window_rows;
        int more;  // rows after those: past 24 the screen scrolls up
        Text typed;
        int shown_from;
        std::string status;
    } cases[] = {
        {12, 0, "fox 15", 5, "\"fox 15\" 1/1 from row 5"},
        {5, 0, "fox 15", 12, "\"fox 15\" 1/1 from row 12"},
        {12, 0, "zfox", 12, "\"zfox\" 1/1 from row 12"},
        {16, 0, "fox 15", 1, "\"fox 15\" 1/1"},
        {24, 0, "zfox", 1, "\"zfox\" 1/1"},
        // 30 rows: scrolled up by 6, row 15 is row 9 now, row 22 row 16.
        {12, 8, "fox 15", 1, "\"fox 15\" 1/1"},
        {12, 8, "zfox", 6, "\"zfox\" 1/1 from row 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window_rows) + " rows, " + std::to_string(c.more) + " more, " + c.typed);
        std::string screen = top;
        for (int k = 0; k < c.more; ++k) screen += "more\r\n";
        MemoryFileSystem fs;
        fs.files["h"] = screen + "##2\r\nfox on top\r\n";
        ScreenConsole console;
        console.window_rows = c.window_rows;
        FileTable table(fs);
        console.type_line("1");
        console.press('/');
        console.type_line(c.typed);
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        EXPECT_EQ(console.shown_from, c.shown_from);
        EXPECT_EQ(console.row_text(24), std::string(prompt) + c.status);
    }
}

// A find for "fox" from screen 1, the file rewritten to `after` at the key
// after the find line, then `keys`: row 1 and the find's status shown.
void expect_after_change(const std::string& before, const std::string& after, const std::vector<KeyCode>& keys,
                         const char* row1, const char* status) {
    MemoryFileSystem fs;
    fs.files["h"] = before;
    ScreenConsole console;
    int pressed = 0;
    console.before_key = [&] {
        if (++pressed == 2) fs.files["h"] = after;
    };
    FileTable table(fs);
    console.type_line("1");
    console.press('/');
    console.type_line("fox");
    for (const KeyCode k : keys) console.press(k);
    EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
    EXPECT_EQ(console.row_text(1), row1);
    const std::string row24 = console.row_text(24);
    EXPECT_EQ(row24.size() > prompt.size() ? row24.substr(prompt.size()) : "", status) << row24;
}

// The file gains a screen that holds the text while the find is active:
// the next count takes it in, and n reaches it.
TEST(FindingTest, TheCountFollowsAChangedFile) {
    const std::string before = "T\r\n##\r\nfox\r\n##2\r\nb\r\n##3\r\nfox\r\n";
    const std::string after = before + "##4\r\nthe fox again\r\n";
    const struct {
        std::vector<KeyCode> keys;
        const char* row1;
        const char* status;
    } steps[] = {
        {{13}, "b", "\"fox\" -/3"},
        {{13, 'n'}, "fox", "\"fox\" 2/3"},
        {{13, 'n', 'n'}, "the fox again", "\"fox\" 3/3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row1);
        expect_after_change(before, after, step.keys, step.row1, step.status);
    }
}

// The file rewritten while a find is active, so that the next screen's
// offset now lies elsewhere: the screen drawn is read from that offset, and
// the status counts for the screen it now lies in and what was drawn of it.
TEST(FindingTest, AfterAChangeTheStatusIsForTheScreenDrawn) {
    const std::string before = "T\r\n##\r\nfox\r\n##2\r\nb\r\n##3\r\nfox\r\n";
    const struct {
        const char* what;
        std::string after;
        std::vector<KeyCode> keys;  // after the find
        const char* row1;
        const char* status;
    } cases[] = {
        // Screen 2's old offset lies past the end: an empty screen, the last.
        {"shorter", "T\r\n##\r\n##\r\nfox\r\n", {13}, "", "\"fox\" -/1"},
        // It lies inside screen 1 now, in a line that holds the text.
        {"longer before it", "T\r\n##\r\nfox\r\nfox\r\nfox\r\n##2\r\nb\r\n##3\r\nfox\r\n", {13}, "fox", "\"fox\" 1/2"},
        {"and on", "T\r\n##\r\nfox\r\nfox\r\nfox\r\n##2\r\nb\r\n##3\r\nfox\r\n", {13, 13}, "b", "\"fox\" -/2"},
        {"and back round", "T\r\n##\r\nfox\r\nfox\r\nfox\r\n##2\r\nb\r\n##3\r\nfox\r\n", {13, 'N'}, "fox",
         "\"fox\" 2/2 wrapped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_after_change(before, c.after, c.keys, c.row1, c.status);
    }
}

// The text typed, cut only when it does not fit right of the prompt.
TEST(FindingTest, TheStatusCutsOnlyWhatDoesNotFit) {
    // Row 24 holds 79 cells: the prompt, the quotes and " 1/1" leave 43.
    const std::string fits(43, 'x');
    const struct {
        std::string typed;
        std::string status;
    } cases[] = {
        {fits, "\"" + fits + "\" 1/1"},
        {fits + "y", "\"" + std::string(40, 'x') + "...\" 1/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        MemoryFileSystem fs;
        fs.files["h"] = "T\r\n##\r\n" + fits + "y\r\n";
        ScreenConsole console;
        FileTable table(fs);
        console.type_line("1");
        console.press('/');
        console.type_line(c.typed);
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        // The screen is the file's last: its wait shows no prompt.
        EXPECT_EQ(console.row_text(24), std::string(prompt.size(), ' ') + c.status);
    }
}

// A file the open handle can no longer be read through is not searched:
// the find says so rather than that nothing holds the text, and so does the
// list. A file only removed from its name is searched as before.
TEST(FindingTest, AFileThatCannotBeReadIsNotSearched) {
    const struct {
        const char* what;
        std::vector<Text> lines;  // typed at the number prompt, then at `/`
        KeyCode then;             // pressed after the find
        int row;
        std::string text;
        bool changed = false;  // changed in place as well, so the next screen counts anew
    } cases[] = {
        {"n at the pause", {"1", "fox"}, 'n', 24, std::string(prompt) + "\"fox\" not searched: Invalid argument"},
        {"the count of the next screen", {"1", "fox"}, 13, 24,
         std::string(prompt.size(), ' ') + "\"fox\" not searched: Invalid argument", true},
        {"the list", {"/fox"}, 0, 4, "No screen searched: Invalid argument."},
    };
    const auto run = [](const auto& c, const std::function<void(MemoryFileSystem&)>& change) {
        MemoryFileSystem fs;
        fs.files["h"] = "T\r\n##\r\nfox\r\n##2\r\nthe fox\r\n";
        ScreenConsole console;
        // Once the menu is shown for the list; at the key after the find for the pause.
        int keys = 0;
        console.before_key = [&] {
            if (++keys == 2) change(fs);
        };
        // The list is read at its prompt, before the way back to the menu.
        std::string list_row;
        int lines = 0;
        console.before_line = [&] {
            if (++lines == 1 && c.lines.size() == 1) change(fs);
            if (lines == 2) list_row = console.row_text(c.row);
        };
        FileTable table(fs);
        console.type_line(c.lines[0]);
        if (c.lines.size() > 1) {
            console.press('/');
            console.type_line(c.lines[1]);
            console.press(c.then);
        }
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        return c.lines.size() == 1 ? list_row : console.row_text(c.row);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c,
                      [&c](MemoryFileSystem& fs) {
                          if (c.changed) fs.files["h"] += "more\r\n";
                          fs.refuse_set_position = true;
                      }),
                  c.text);
        EXPECT_EQ(run(c, [](MemoryFileSystem& fs) { fs.remove("h"); }), run(c, [](MemoryFileSystem&) {}));
    }
}

// The rows of the list: each screen that holds the text once, its line cut
// to the dots only when it does not fit, and what to type to reach it; an
// answer there goes where it goes at the menu's prompt.
TEST(FindAllTest, RowsAndAnswers) {
    const std::string fits = std::string(64, 'y') + "fox";  // 67 cells, three dots left
    const std::string file = std::string("T\r\n 1,One\r\n##\r\nfox one\r\nfox twice\r\n##5\r\nfox\tfive\r\n") +
                             "##5\r\nfox again\r\n##\r\n" + fits + "\r\n##7\r\ny" + fits + "\r\n##1\r\nfox at 1\r\n##9\r\nno\r\n";
    const char* const rows[] = {
        "fox one...............................................................1",
        "fox five..............................................................5",
        "fox again.............................................................#3",
        "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyfox...#4",
        "...fox................................................................7",
        "fox at 1..............................................................#6",
    };
    {
        MemoryFileSystem fs;
        fs.files["h"] = file;
        ScreenConsole console;
        FileTable table(fs);
        console.type_line("/fox");
        console.type_line("99");  // searches past the last marker: the list stays
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(console.row_text(4 + i), rows[i]) << i;
        EXPECT_EQ(console.row_text(10), "");
    }
    // `n` is what the list's last row bids the reader type: it starts the walk.
    const struct {
        Text answer;
        std::string row1;
        const char* status;
    } answers[] = {
        {"1", "fox one", "\"fox\" 1/6"},   {"5", "fox     five", "\"fox\" 2/6"},
        {"6", "y" + fits, "\"fox\" 5/6"},  {"#3", "fox again", "\"fox\" 3/6"},
        {"#6", "fox at 1", "\"fox\" 6/6"}, {"n", "fox one", "\"fox\" 1/6"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        MemoryFileSystem fs;
        fs.files["h"] = file;
        ScreenConsole console;
        FileTable table(fs);
        console.type_line("/fox");
        console.type_line(a.answer);
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        EXPECT_EQ(console.row_text(1), a.row1);
        EXPECT_EQ(console.row_text(24).substr(std::min(prompt.size(), console.row_text(24).size())), a.status);
    }
}

// A line too long for its row is cut with an ellipsis at each end it
// loses, so that at least three dots stand before the number.
TEST(FindAllTest, ALongLineLeavesThreeDotsBeforeTheNumber) {
    const struct {
        const char* what;
        std::string line;
        std::string row;
    } cases[] = {
        {"the match at the end, one cell too many", std::string(65, 'y') + "fox",
         "...fox" + std::string(64, '.') + "1"},
        {"the match early, the rest cut", "fox " + std::string(80, 'z'),
         "fox " + std::string(60, 'z') + "......1"},
        {"the match late in a long line, both ends cut", std::string(62, 'a') + "fox" + std::string(62, 'b'),
         "...fox" + std::string(58, 'b') + "......1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        fs.files["h"] = "T\r\n##\r\n" + c.line + "\r\n";
        ScreenConsole console;
        FileTable table(fs);
        console.type_line("/fox");
        console.type_line("99");  // searches past the last marker: the list stays
        EXPECT_EQ(run_viewer(console, table, "h", c_library_case()), 0);
        EXPECT_EQ(console.row_text(4), c.row);
    }
}

}  // namespace
}  // namespace helpview

namespace helpview {
namespace {

// One run of keys on a file of 60 screens, the text on screens 3, 4, 6 and
// 58: what row 1 and the status show at each key, and what the file was
// read for since the key before.
struct Seen {
    std::string row1;
    std::string status;
    int reads = 0;
};

std::vector<Seen> run_keys(const std::vector<Input>& script, const std::function<void(int, MemoryFileSystem&)>& at_key = {}) {
    std::string bytes = "T\r\n##\r\ntext 1\r\n";
    for (int k = 2; k <= 60; ++k) {
        bytes += "##" + std::to_string(k) + "\r\ntext " + std::to_string(k) + "\r\n";
        if (k == 3 || k == 4 || k == 6 || k == 58) bytes += "a fox\r\n";
    }
    MemoryFileSystem fs;
    fs.files["h"] = bytes;
    ScreenConsole console;
    FileTable table(fs, 16);  // small reads: their number follows the bytes read
    console.script.assign(script.begin(), script.end());
    std::vector<Seen> seen;
    int reads = 0;
    console.before_key = [&] {
        const std::string row24 = console.row_text(24);
        seen.push_back({console.row_text(1), row24.size() > prompt.size() ? row24.substr(prompt.size()) : "",
                        fs.reads - reads});
        reads = fs.reads;
        if (at_key) at_key(static_cast<int>(seen.size()), fs);
    };
    run_viewer(console, table, "h", c_library_case());
    return seen;
}

// Moving with a find active counts on from the screen known: forward, back,
// to the first and the last, and a jump read no more than without a find
// (less the screens a jump passes); the whole file is read again only when
// it changed.
TEST(FindingTest, MovesCountOnFromTheScreenKnown) {
    const struct {
        KeyCode key;
        const char* row1;
        const char* status;
        bool reads_as_without = true;
    } moves[] = {
        {13, "text 4", "\"fox\" 2/4"},          {keys::space, "text 5", "\"fox\" -/4"},
        {keys::page_down, "text 6", "\"fox\" 3/4"}, {keys::page_up, "text 5", "\"fox\" -/4"},
        {keys::home, "text 1", "\"fox\" -/4"},  {13, "text 2", "\"fox\" -/4"},
        {keys::end, "text 60", "\"fox\" -/4"},   {keys::page_up, "text 59", "\"fox\" -/4"},
        {keys::backspace, "text 58", "\"fox\" 4/4"},
        {'5', "text 5", "\"fox\" -/4", false}, {keys::left, "text 58", "\"fox\" 4/4", false},
        {13, "text 59", "\"fox\" -/4"},
    };
    // The find reaches screen 3; without one, the go-to line does.
    std::vector<Input> with_find = {{true, 0, "1"}, {false, '/', {}}, {true, 0, "fox"}};
    std::vector<Input> without = {{true, 0, "1"}, {false, '3', {}}, {true, 0, ""}};
    for (const auto& m : moves) {
        for (auto* script : {&with_find, &without}) {
            script->push_back({false, m.key, {}});
            if (m.key >= '0' && m.key <= '9') script->push_back({true, 0, ""});
        }
    }
    const std::vector<Seen> found = run_keys(with_find);
    const std::vector<Seen> plain = run_keys(without);
    ASSERT_EQ(found.size(), std::size(moves) + 2);
    ASSERT_EQ(plain.size(), found.size());
    EXPECT_EQ(found[1].status, "\"fox\" 1/4");
    for (std::size_t k = 0; k < std::size(moves); ++k) {
        const Seen& f = found[k + 2];
        SCOPED_TRACE(std::to_string(k) + ": " + f.row1);
        EXPECT_EQ(f.row1, moves[k].row1);
        EXPECT_EQ(f.status, moves[k].status);
        EXPECT_EQ(plain[k + 2].row1, moves[k].row1);
        if (moves[k].reads_as_without) {
            EXPECT_LE(f.reads, plain[k + 2].reads + 2);
        }
    }

    // A screen that holds it added at the end while screen 4 is shown: the
    // next screen's count takes it in, and End reaches it.
    const std::vector<Seen> changed = run_keys(with_find, [](int key, MemoryFileSystem& fs) {
        if (key == 3) fs.files["h"] += "##61\r\nthe last fox\r\n";
    });
    ASSERT_GE(changed.size(), 10u);
    EXPECT_EQ(changed[2].status, "\"fox\" 2/4");
    EXPECT_EQ(changed[3].status, "\"fox\" -/5");
    EXPECT_EQ(changed[8].row1, "the last fox");
    EXPECT_EQ(changed[8].status, "\"fox\" 5/5");
    EXPECT_EQ(changed[9].status, "\"fox\" -/5");
}

}  // namespace
}  // namespace helpview

namespace helpview {
namespace {

// Screen 2 long enough for many looks at the keys, the text only on screen 3.
std::string slow_file() {
    std::string bytes = "T\r\n##\r\none\r\n##2\r\n";
    for (int k = 0; k < 20000; ++k) bytes += "zzz\r\n";
    return bytes + "##3\r\nfox\r\n##4\r\nend\r\n";
}

struct SlowRun {
    MemoryFileSystem fs;
    ScreenConsole console;
    FileTable table{fs, 4096};
    // Row 24 right of the prompt at each read, and the clock then.
    std::vector<std::pair<std::int64_t, std::string>> progress;

    SlowRun() {
        fs.files["h"] = slow_file();
        // Each read takes 50 ms.
        fs.before_read = [this] {
            console.now_ms += 50;
            const std::string row = console.row_text(24);
            if (row.ends_with("%")) progress.emplace_back(console.now_ms, row.substr(prompt.size()));
        };
    }
    std::string status() const {
        const std::string row = console.row_text(24);
        return row.size() > prompt.size() ? row.substr(prompt.size()) : "";
    }
};

// A walk that has run 0.3 s shows how far it has read, at most ten times a
// second, each time further; it ends with the status of what it found.
TEST(LongFindTest, ProgressFromTheThirdOfASecond) {
    SlowRun run;
    run.console.type_line("1");
    run.console.press('/');
    run.console.type_line("fox");
    run_viewer(run.console, run.table, "h", c_library_case());
    ASSERT_GE(run.progress.size(), 3u);
    EXPECT_GE(run.progress.front().first, 300);
    std::string last;
    std::int64_t shown_at = -1000;
    for (const auto& [at, text] : run.progress) {
        if (text == last) continue;
        EXPECT_TRUE(text.starts_with("\"fox\" ")) << text;
        EXPECT_LT(std::stoi(last.empty() ? "-1" : last.substr(6)), std::stoi(text.substr(6))) << text;
        EXPECT_GE(at - shown_at, 100) << text;
        last = text;
        shown_at = at;
    }
    EXPECT_EQ(run.console.row_text(1), "fox");
    EXPECT_EQ(run.status(), "\"fox\" 1/1");
    EXPECT_FALSE(run.console.scan_running);
}

// Stopped at the keyboard: the screen stays, row 24 says so, the find is
// given up (`n` does nothing) and the keys after it act; the list keeps
// what it had listed.
TEST(LongFindTest, AStopLeavesTheScreenAndGivesTheFindUp) {
    {
        SlowRun run;
        run.console.stop_at = 3;
        run.console.type_line("1");
        run.console.press('/');
        run.console.type_line("fox");
        int keys = 0;
        std::string seen_row1, seen_status;
        run.console.before_key = [&] {
            if (++keys != 2) return;
            seen_row1 = run.console.row_text(1);
            seen_status = run.status();
        };
        run.console.press('n');
        run.console.press(13);
        run_viewer(run.console, run.table, "h", c_library_case());
        EXPECT_EQ(seen_row1, "one");
        EXPECT_EQ(seen_status, "\"fox\" stopped");
        EXPECT_EQ(run.console.row_text(25), "");  // screen 2 drawn after the n, which did nothing
        EXPECT_EQ(run.console.row_text(23), "zzz");
        EXPECT_EQ(run.status(), "");
        EXPECT_FALSE(run.console.scan_running);
    }
    // On a short window the word goes on the list's last row, in view.
    for (const int window_rows : {25, 20}) {
        SCOPED_TRACE(std::to_string(window_rows) + " rows");
        SlowRun run;
        run.console.window_rows = window_rows;
        run.console.stop_at = 3;
        run.console.type_line("/fox");
        std::vector<std::string> at_list(25);
        int lines = 0;
        run.console.before_line = [&] {
            if (++lines != 2) return;
            for (int r = 1; r <= 25; ++r) at_list[static_cast<std::size_t>(r - 1)] = run.console.row_text(r);
        };
        run_viewer(run.console, run.table, "h", c_library_case());
        // Row 24, else row 19, the last of the 16 a window of 20 lists on.
        const std::size_t said = window_rows == 25 ? 23 : 18;
        const std::size_t not_said = window_rows == 25 ? 18 : 23;
        EXPECT_EQ(at_list[1], std::string(27, ' ') + "Screens that hold \"fox\"");
        EXPECT_EQ(at_list[3], "");
        EXPECT_EQ(at_list[21], "Type SCREEN NUMBER or Enter to Cancel:");
        EXPECT_EQ(at_list[said], std::string(prompt.size(), ' ') + "\"fox\" stopped");
        EXPECT_EQ(at_list[not_said], "");
    }
}

}  // namespace
}  // namespace helpview
