// SPDX-License-Identifier: MIT
#include "services/line_editor.hpp"

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/key_decoder.hpp"

namespace helpview {
namespace {

// The echo as one string: text as it is, the next row as CR LF, a move as
// <rows,column>.
std::string shown(const std::vector<EchoStep>& steps) {
    std::string out;
    for (const EchoStep& s : steps) {
        if (s.kind == EchoStep::Kind::Glyphs) {
            out += s.text;
        } else if (s.kind == EchoStep::Kind::NextRow) {
            out += "\r\n";
        } else {
            // The row is relative and the column absolute, counted from 1. With a start at column
            // 39, "12" leaves the cursor at column 41, and erasing the 2 reads "<0,40> <0,40>":
            // back to its cell, a blank over it, and back again.
            out += '<';
            out += std::to_string(s.rows);
            out += ',';
            out += std::to_string(s.column);
            out += '>';
        }
    }
    return out;
}

// What one run of edit() leaves behind, for the tests to compare.
struct Outcome {
    Text line;
    std::string echo;
    bool ended = false;
    std::size_t left = 0;  // bytes not taken
    // Each key the line had no use for, with the line as it stood then.
    std::vector<std::pair<KeyCode, Text>> unused;
};

// All at once, as keys typed ahead are, or one byte per read, as typed.
// Fed again after each key the editor reports, as the console does.
Outcome edit(std::string_view typed, bool byte_by_byte, const EditingKeys& keys, Charset charset,
             int columns, int start) {
    LineEditor editor(keys, charset, columns, {start, true});
    Outcome out;
    std::string pending;
    std::size_t sent = 0;
    // Feeds what is pending until the line ends or the editor takes nothing, since one call may
    // stop early after a key it reports. Bytes not taken stay at the front of pending, so the
    // pieces of a split sequence join up with the next read.
    const auto feed = [&](int idle_ms) {
        while (!editor.ended()) {
            const std::size_t taken = editor.feed(pending, idle_ms);
            pending.erase(0, taken);
            out.echo += shown(editor.take_echo());
            // The line is copied now because later input may still change it.
            if (const auto key = editor.unused_key()) out.unused.emplace_back(*key, editor.line());
            // Checked last, so the echo and key of this feed are collected first. Feeding the same
            // bytes again without this exit could loop forever.
            if (taken == 0) break;
        }
    };
    if (byte_by_byte) {
        while (sent < typed.size() && !editor.ended()) {
            pending += typed[sent++];
            feed(0);
        }
    } else {
        pending = typed;
        sent = typed.size();
    }
    // Then nothing more comes: a lone Esc is decided.
    feed(escape_timeout_ms);
    out.line = editor.line();
    out.ended = editor.ended();
    // Counts what the editor left and what was never sent, so both ways of typing agree. For
    // "5\r6\r", typed ahead leaves 2 bytes in pending, while byte by byte stops after sending 2 of
    // 4.
    out.left = pending.size() + typed.size() - sent;
    return out;
}

class LineEditorTest : public ::testing::Test {
protected:
    // The locale belongs to the whole process, so TearDown puts back "C", the one a program starts
    // in, for the tests that run afterwards.
    void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(LineEditorTest, EditsTheLineAndEchoesOnlyGlyphs) {
    const std::string a200(200, 'a');
    // The longest line the editor takes. Echoed from column 39 of 80 it fills the 42 cells left on
    // that row, then a row of 80, then 5 more: 42 + 80 + 5 = 127.
    const std::string a127(127, 'a');
    const std::string a126(126, 'a');
    // Leaves room for three bytes: "e" and one two-byte mark fill the line to 127, so a second
    // mark has to be refused.
    const std::string a124(124, 'a');
    const std::string acute = "\xcc\x81";  // a combining mark
    // 303 bytes in all, far more than the 32 the key decoder holds of a sequence, so it must be
    // swallowed across several steps without a digit reaching the line.
    const std::string long_sequence = "\x1b[" + std::string(300, '1') + "~";
    // The prompt's own place: row 22, column 39 of 80.
    const std::string wrapped127 =
        std::string(42, 'a') + "\r\n" + std::string(80, 'a') + "\r\n" + std::string(5, 'a') + "\r\n";
    struct Case {
        const char* what;
        // Some literals below are split, as in "\x7f" "3", because a hex escape takes in every hex
        // digit that follows it.
        std::string typed;
        Text line;
        std::string echo;  // empty: not the point of the case
        std::size_t left = 0;
        // Column of the first character. 80 puts it in the last cell of a row, which the wrapping
        // cases need.
        int start = 39;
    };
    // The echoes that start at column 80 are the hardest to read. In "ab" with two erases, a fills
    // the last cell, the echo goes to the next row, and b lands in column 1. Erasing b gives
    // "<0,1> <0,1>"; erasing a goes up with "<-1,80>", and after the blank "<0,80>" stays on that
    // row. The wide character needs two cells where one is left, so a new row comes first, and its
    // erase writes two blanks before it returns to column 80 above.
    const Case cases[] = {
        {"Enter alone", "\r", "", "\r\n"},
        {"a number", "3\r", "3", "3\r\n"},
        {"LF ends it too", "5\n", "5", "5\r\n"},
        {"keypad Enter", "5\x1bOM", "5", "5\r\n"},
        {"erase blanks the cell and steps back", "12\x7f" "3\r", "13", "12<0,40> <0,40>3\r\n"},
        {"backspace erases as well", "12\b\r", "1", ""},
        {"erase on an empty line", "\x7f\r", "", "\r\n"},
        {"erase takes a whole UTF-8 character", "\xc3\xa9\x7f" "3\r", "3", "\xc3\xa9<0,39> <0,39>3\r\n"},
        {"erase after half a character", "\xc3\x7f\r", "", ""},
        {"word erase", "ab cd\x17\r", "ab ", ""},
        {"word erase takes the blanks and the word before them", "ab cd  \x17" "x\r", "ab x", ""},
        {"kill", "22\x15" "3\r", "3", ""},
        {"literal next takes an editing key as a character", "1\x16\x15\r", "1\x15", "1\u00a7\r\n"},
        {"literal next takes Enter", "\x16\r\r", "\r", "\u266a\r\n"},
        {"literal next takes Esc, and the rest of its sequence is typed", "\x16\x1b[A\r", "\x1b[A",
         "\u2190[A\r\n"},
        {"special keys leave no mark", "\x1b[D3\x1bOP\x1b[1;5A\x1b[3~\r", "3", "3\r\n"},
        {"a sequence of any length leaves none", long_sequence + "5\r", "5", "5\r\n"},
        {"nor does a reply of the terminal", "\x1b]11;rgb:0/0/0\x1b\\5\x1b]11;rgb:0/0/0\x07\r", "5", "5\r\n"},
        {"a mouse report is read whole", "\x1b[M !!4\r", "4", "4\r\n"},
        {"an SS3 cut short by Enter leaves none of its bytes", "1\x1bO\r", "1", "1\r\n"},
        {"nor does a CSI", "1\x1b[\r", "1", "1\r\n"},
        {"Esc does nothing, the key after it counts", "\x1b" "3\r", "3", "3\r\n"},
        {"Esc alone does nothing", "\x1b", "", ""},
        {"controls show as glyphs", "\x01\x09\x1b\x1b\r", "\x01\x09", "\u263a\u25cb\r\n"},
        {"8-bit controls show as glyphs", "\xc2\x9b\x9b\r", "\xc2\x9b\x9b", "\u252c\u00a2\u00a2\r\n"},
        {"invalid UTF-8 shows byte by byte", "\xc3(\xff\r", "\xc3(\xff", "\u251c(\u00a0\r\n"},
        {"127 bytes at most, the rest not echoed", a200 + "\r", a127, wrapped127},
        {"a character that does not fit is refused whole", a126 + "\xc3\xa9" "b\r", a126 + "b", ""},
        {"editing keys act on a full line", a127 + "\x7f" "b\r", a126 + "b", ""},
        {"Ctrl+D ends the line as typed", "12\x04", "12", "12\r\n"},
        {"Ctrl+D on an empty line", "\x04", "", "\r\n"},
        {"what follows the end stays", "5\r6\r", "5", "5\r\n", 2},
        {"a combining mark with nothing before it is refused", acute + "5\r", "5", "5\r\n"},
        {"a mark goes on the character before it, drawn again with it", "e" + acute + "\r", "e" + acute,
         "e<0,39>e" + acute + "\r\n"},
        {"one erase takes a character and its marks", "\xc3\xa9" + acute + "\x7f" "3\r", "3",
         "\xc3\xa9<0,39>\xc3\xa9" + acute + "<0,39> <0,39>3\r\n"},
        {"a mark goes on a character before the row's end", "e" + acute + "\x7f\r", "",
         "e\r\n<-1,80>e" + acute + "\r\n<-1,80> <0,80>\r\n", 0, 80},
        {"the bytes of a mark count, and it is taken whole or refused", a124 + "e" + acute + acute + "\r",
         a124 + "e" + acute, ""},
        {"erase goes back over a full row", "ab\x7f\x7f\r", "", "a\r\nb<0,1> <0,1><-1,80> <0,80>\r\n", 0, 80},
        {"a wide character that did not fit went down first", "\xe6\xbc\xa2\x7f\r", "",
         "\r\n\xe6\xbc\xa2<0,1>  <-1,80>\r\n", 0, 80},
    };
    for (const auto& c : cases) {
        // Both ways must give the same echo, so the editor may not use what is typed ahead to draw
        // differently: "e" is drawn before its mark is seen, then drawn again with it.
        for (const bool byte_by_byte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byte_by_byte ? ", typed" : ", typed ahead"));
            const Outcome o = edit(c.typed, byte_by_byte, EditingKeys{}, Charset::Utf8, 80, c.start);
            EXPECT_EQ(o.line, c.line);
            if (!c.echo.empty()) {
                EXPECT_EQ(o.echo, c.echo);
            }
            // The lone Esc is the one case without a line end or Ctrl+D, so only there must the
            // line stay open.
            EXPECT_EQ(o.ended, c.typed != "\x1b");
            EXPECT_EQ(o.left, c.left);
        }
    }
}

// A wait that gives keys a meaning of their own while nothing is typed
// learns of them from the editor, and of nothing else.
TEST_F(LineEditorTest, ReportsTheKeysTheLineHasNoUseFor) {
    using Unused = std::vector<std::pair<KeyCode, Text>>;
    // Each expected pair is the key and the line as it stood at that key. In "a", DEL, DEL, "b"
    // the first DEL erases and the second finds nothing, so one event with an empty line is
    // expected. A lone \xc3 might still become a character, but PgUp settles it as a byte of the
    // line, hence "\xc3" in that pair.
    const struct {
        const char* what;
        std::string typed;
        Text line;
        Unused unused;
    } cases[] = {
        {"PgUp and Home on an empty line", "\x1b[5~\x1b[H\r", "", {{-73, ""}, {-71, ""}}},
        {"DEL and BS with nothing to erase", "\x7f\b\r", "", {{127, ""}, {8, ""}}},
        {"an erase that erases is no event", "ab\x7f\b\r", "", {}},
        {"an erase once the line is empty again", "a\x7f\x7f" "b\r", "b", {{127, ""}}},
        {"a special key after text, with the text", "ab\x1b[6~\x1b[F\r", "ab", {{-81, "ab"}, {-79, "ab"}}},
        {"half a UTF-8 character is taken first", "\xc3\x1b[5~\r", "\xc3", {{-73, "\xc3"}}},
        {"Esc, Alt+key, word erase and kill are no events", "\x17\x15\x1b\x1b" "x\r", "x", {}},
        {"literal next takes the erase as a character", "\x16\x7f\r", "\x7f", {}},
        {"a line end after the key ends the line", "\x1b[5~\r", "", {{-73, ""}}},
        {"a reply of the terminal is one unknown key", "\x1b]11;rgb:0/0/0\x07\x1b[" + std::string(40, '1') + "~\r",
         "", {{unknown_key, ""}, {unknown_key, ""}}},
    };
    for (const auto& c : cases) {
        for (const bool byte_by_byte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byte_by_byte ? ", typed" : ", typed ahead"));
            const Outcome o = edit(c.typed, byte_by_byte, EditingKeys{}, Charset::Utf8, 80, 1);
            EXPECT_EQ(o.line, c.line);
            // Comparing the whole list also checks the order of the events and that there are no
            // extra ones.
            EXPECT_EQ(o.unused, c.unused);
            EXPECT_TRUE(o.ended);
            EXPECT_EQ(o.left, 0u);
        }
    }
}

// The keys after a reported one are not taken with it: they may belong to
// the wait that follows.
TEST_F(LineEditorTest, StopsAfterAKeyItHasNoUseFor) {
    // One key that comes as a sequence and one that is an erase with nothing to erase, as both
    // paths must stop the feed.
    for (const std::string_view key : {std::string_view("\x1b[5~"), std::string_view("\x7f")}) {
        SCOPED_TRACE(key);
        LineEditor editor(EditingKeys{}, Charset::Utf8, 80, {1, true});
        const std::string typed = std::string(key) + "x\x7f\r";
        // Only the key's own bytes are taken, 4 for PgUp and 1 for DEL, though the rest is already
        // there.
        EXPECT_EQ(editor.feed(typed, 0), key.size());
        EXPECT_TRUE(editor.unused_key().has_value());
        EXPECT_EQ(shown(editor.take_echo()), "");
        // The three bytes are x, DEL and Enter. This DEL has an x to erase, so it is no event, and
        // the line ends empty.
        EXPECT_EQ(editor.feed(typed.substr(key.size()), 0), 3u);
        EXPECT_FALSE(editor.unused_key().has_value());  // each feed starts afresh
        EXPECT_TRUE(editor.ended());
        EXPECT_EQ(editor.line(), "");
    }
}

TEST_F(LineEditorTest, TheTerminalsOwnEditingKeys) {
    EditingKeys keys;
    // Printable characters, to show that the configured keys come before their use as text: in
    // "12#3" the # takes away the 2 and leaves "13".
    keys.erase = '#';
    keys.kill = '@';
    keys.word_erase = 0;  // none
    // With 0 for a key its usual byte is an ordinary character, so \x17, \x16 and \x04 all end up
    // in the line below.
    keys.literal_next = 0;
    keys.end_of_file = 0;
    const struct {
        std::string typed;
        Text line;
    } cases[] = {
        {"12#3\r", "13"},
        {"12\x7f\r", "1"},  // DEL and BS erase whatever the erase key is
        {"12@3\r", "3"},
        {"a\x17\x16\x04\r", "a\x17\x16\x04"},  // no word erase, literal next or end key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(edit(c.typed, false, keys, Charset::Utf8, 80, 1).line, c.line);
    }
    // An erase with nothing to erase is reported as the key pressed.
    using Unused = std::vector<std::pair<KeyCode, Text>>;
    // The event carries the byte pressed, not one common erase code: '#' for the first and 8 for
    // the second.
    EXPECT_EQ(edit("#\b\r", false, keys, Charset::Utf8, 80, 1).unused, (Unused{{'#', ""}, {8, ""}}));
}

TEST_F(LineEditorTest, OtherLocalesTakeEveryByteAsACharacter) {
    // The locale is still UTF-8 here, so it is Charset::Ascii that makes each byte a character.
    // DEL takes only \xa9, and \xc3 stays.
    const Outcome o = edit("\xc3\xa9\x7f\x01x\r", false, EditingKeys{}, Charset::Ascii, 80, 1);
    EXPECT_EQ(o.line, "\xc3\x01x");
    EXPECT_EQ(o.echo, "??" "<0,2> <0,2>?x\r\n");
}

}  // namespace
}  // namespace helpview
