// SPDX-License-Identifier: MIT
// The console against a real pseudo-terminal: the mode it sets, the exact
// bytes it sends, the keys and lines it reads, and the screen it keeps.
#include "posix/terminal_console.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "pty.hpp"
#include "services/cell_model.hpp"
#include "services/key_decoder.hpp"

namespace helpview {
namespace {

using testing::drain;
using testing::eventually;
using testing::Pty;
using testing::set_size;
using testing::waits_without_end;

class ConsoleOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        alarm(20);  // a key that never comes ends the run instead of hanging it
    }
    void TearDown() override {
        alarm(0);
        std::setlocale(LC_CTYPE, "C");
    }
    Pty pty;
};

TEST_F(ConsoleOnPty, OneKeyModeForTheWholeRunThenTheModesAsFound) {
    {
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        const termios keys = pty.modes();
        EXPECT_EQ(keys.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_NE(keys.c_lflag & ISIG, 0u);
        EXPECT_EQ(keys.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(keys.c_oflag & OPOST, 0u);
        EXPECT_EQ(keys.c_cc[VMIN], 1);
        EXPECT_EQ(keys.c_cc[VTIME], 0);

        // No wait changes it.
        pty.type_ahead("x5\r");
        EXPECT_EQ(console.poll_key(), 'x');
        EXPECT_EQ(console.read_key_line(), "5");
        const termios after = pty.modes();
        EXPECT_EQ(after.c_lflag, keys.c_lflag);
        EXPECT_EQ(after.c_iflag, keys.c_iflag);
        EXPECT_EQ(after.c_oflag, keys.c_oflag);
    }
    EXPECT_TRUE(pty.as_found());
}

TEST_F(ConsoleOnPty, SendsExactlyTheseBytes) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string expected;
    };
    const std::string x80(80, 'x');
    const std::vector<Step> steps = {
        {"clear", [&] { console.clear_screen(); }, "\x1b[0m\x1b[H\x1b[2J"},
        {"placement", [&] { console.place_cursor(24, 1); }, "\x1b[24;1H"},
        {"below 1 is 1", [&] { console.place_cursor(0, -5); }, "\x1b[1;1H"},
        {"low 8 bits", [&] { console.place_cursor(300, 257); }, "\x1b[44;1H"},
        // After the last column the next row is placed by position.
        {"wrap after the last column",
         [&] {
             console.place_cursor(2, 79);
             console.write_text("abc");
         },
         "\x1b[2;79Hab\x1b[3;1Hc"},
        {"80 characters take two rows",
         [&] {
             console.place_cursor(5, 1);
             console.write_line(x80);
         },
         "\x1b[5;1H" + x80 + "\x1b[6;1H\r\n"},
        {"placed past the edge: the terminal stops at the last column",
         [&] {
             console.place_cursor(6, 200);
             console.write_text("ab");
         },
         "\x1b[6;200Ha\x1b[7;1Hb"},
        {"the bottom row goes on by a line end, which scrolls",
         [&] {
             console.place_cursor(25, 80);
             console.write_text("ab");
         },
         "\x1b[25;80Ha\r\nb"},
        {"no control gets through", [&] { console.write_text("\x1b]0;t\x07\x9b"); }, "\u2190]0;t\u2022\u00A2"},
        {"a name as typed", [&] { console.write_name("caf\xc3\xa9\x1b"); }, "caf\xc3\xa9\u2190"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(pty.output(), step.expected) << step.what;
    }
}

// A terminal as emulators keep one: the wrap after the last column waits
// for the next character; CR, LF (scrolling on the bottom row), the cursor
// moves the console sends and the clear act; any other sequence is ignored. Its one switch is what a
// combining mark does while the wrap waits: every terminal puts it on the
// character in the last column, and some (urxvt, st) then wrap at once.
class EmulatedTerminal {
public:
    explicit EmulatedTerminal(bool mark_wraps) : mark_wraps_(mark_wraps) { blank(); }

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = sequence(bytes, i);
            } else if (b == '\r') {
                column_ = 1;
                pending_ = false;
                ++i;
            } else if (b == '\n') {
                line_feed();
                pending_ = false;
                ++i;
            } else {
                const Utf8Sequence seq = decode_utf8(bytes.substr(i));
                character(bytes.substr(i, seq.size), cell_width(seq.code_point));
                i += seq.size;
            }
        }
    }

    std::vector<std::string> screen() const {
        std::vector<std::string> shown;
        for (const auto& row : cells_) {
            std::string text;
            for (const std::string& c : row) text += c;
            text.erase(text.find_last_not_of(' ') + 1);
            shown.push_back(text);
        }
        shown.push_back("cursor " + std::to_string(row_) + "," + std::to_string(column_));
        return shown;
    }

private:
    static constexpr int columns = 80;
    static constexpr int rows = 25;

    void blank() { cells_.assign(rows, std::vector<std::string>(columns, " ")); }

    std::string& cell(int row, int column) {
        return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }

    void line_feed() {
        if (row_ < rows) {
            ++row_;
            return;
        }
        cells_.erase(cells_.begin());
        cells_.emplace_back(columns, " ");
        --last_row_;
    }

    void wrap() {
        column_ = 1;
        pending_ = false;
        line_feed();
    }

    void character(std::string_view bytes, int width) {
        if (width == 0) {
            if (last_row_ >= 1) cell(last_row_, last_column_) += bytes;
            if (pending_ && mark_wraps_) wrap();
            return;
        }
        if (pending_ || (width == 2 && column_ == columns)) wrap();
        last_row_ = row_;
        last_column_ = column_;
        cell(row_, column_) = bytes;
        if (width == 2) cell(row_, column_ + 1) = "";
        column_ += width;
        if (column_ > columns) {
            column_ = columns;
            pending_ = true;
        }
    }

    std::size_t sequence(std::string_view bytes, std::size_t i) {
        std::size_t end = i + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
            ++end;
        const std::string params(bytes.substr(i + 2, end - i - 2));
        const char final = end < bytes.size() ? bytes[end] : 0;
        if (final == 'H') {
            const std::size_t semicolon = params.find(';');
            row_ = params.empty() ? 1 : std::stoi(params.substr(0, semicolon));
            column_ = semicolon == std::string::npos ? 1 : std::stoi(params.substr(semicolon + 1));
            pending_ = false;
            last_row_ = 0;  // a mark after a placement has no character
        } else if (final == 'A' || final == 'B' || final == 'G') {
            const int n = params.empty() ? 1 : std::stoi(params);
            if (final == 'A') row_ = std::max(row_ - n, 1);
            if (final == 'B') row_ = std::min(row_ + n, rows);
            if (final == 'G') column_ = n;
            pending_ = false;
            last_row_ = 0;
        } else if (final == 'J') {
            blank();
            last_row_ = 0;
        }
        return end + 1;
    }

    bool mark_wraps_;
    std::vector<std::vector<std::string>> cells_;
    int last_row_ = 0;  // the character written last, which marks go on
    int last_column_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool pending_ = false;
};

// The screen the output leaves on a terminal whose wrap waits and on one
// that wraps on a trailing mark; the two must be the same.
std::vector<std::string> screen_on_every_terminal(const std::string& out) {
    EmulatedTerminal waits(false);
    EmulatedTerminal wraps(true);
    waits.feed(out);
    wraps.feed(out);
    std::vector<std::string> screen = waits.screen();
    EXPECT_EQ(wraps.screen(), screen);
    return screen;
}

// A row that fills the last column and ends in a combining mark, on a
// character, a TAB's blank or a wide character, mid-screen and on the bottom
// row as the screen scrolls: every terminal shows the same screen.
TEST_F(ConsoleOnPty, RowsAfterAMarkInTheLastColumnAreTheSameOnEveryTerminal) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.clear_screen();
    console.set_encoding(Encoding::Utf8);
    const std::string accent = "\xcc\x81";
    const std::string lines[] = {
        std::string(79, 'x') + "e" + accent,
        "next",
        std::string(75, 'y') + "\t" + accent + "z",
        std::string(78, 'w') + "\xe6\x97\xa5" + accent + "v",
    };
    for (const std::string& line : lines) console.write_line(line);
    console.write_name("name" + std::string(76, 'n') + accent + "after");
    for (int i = 0; i < 20; ++i) console.write_line("row " + std::to_string(i));
    console.write_line(std::string(79, 'b') + "o" + accent + accent);  // on the bottom row
    console.write_text("last");
    const std::string out = pty.output();

    const std::vector<std::string> screen = screen_on_every_terminal(out);
    EXPECT_EQ(screen[0], "v");  // the rows above scrolled away
    EXPECT_EQ(screen[1], "name" + std::string(76, 'n') + accent);
    EXPECT_EQ(screen[2], "afterrow 0");
    EXPECT_EQ(screen[22], std::string(79, 'b') + "o" + accent + accent);
    EXPECT_EQ(screen[23], "");
    EXPECT_EQ(screen[24], "last");
    EXPECT_EQ(screen[25], "cursor 25,5");
}

// The same for what is typed at a prompt: the echo's next row is placed by
// position too, and the mark typed after the character that filled the row
// is drawn with it.
TEST_F(ConsoleOnPty, TheEchoAfterAMarkInTheLastColumnIsTheSameOnEveryTerminal) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.clear_screen();
    console.place_cursor(22, 1);
    const std::string accent = "\xcc\x81";
    pty.type_ahead(std::string(79, 'a') + "e" + accent + "z\r");
    EXPECT_EQ(console.read_key_line(), std::string(79, 'a') + "e" + accent + "z");
    console.write_text("after");
    const std::string out = pty.output();

    const std::vector<std::string> screen = screen_on_every_terminal(out);
    EXPECT_EQ(screen[21], std::string(79, 'a') + "e" + accent);
    EXPECT_EQ(screen[22], "z");
    EXPECT_EQ(screen[23], "after");
}

// A row a prompt was written over, put back: only that row is drawn again
// from the copy, its reversed cells too, with blanks over what the prompt
// left past its end, and the cursor at its start; the screen is then what
// it was. With no copy there is nothing to put back, and the caller is told.
TEST_F(ConsoleOnPty, ARowIsPutBackAloneFromTheCopy) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.keep_row(24);
    EXPECT_FALSE(console.put_back_row());  // no copy before the first clear
    console.clear_screen();
    console.write_line("above");
    console.place_cursor(24, 1);
    console.write_text("Enter ");
    console.set_reverse(true);
    console.write_text("hit");
    console.set_reverse(false);
    console.place_cursor(24, 1);
    const std::string shown = pty.output();
    console.keep_row(24);
    console.place_cursor(24, 1);
    console.write_text("Find: " + std::string(30, 'q'));
    const std::string prompt = pty.output();
    EXPECT_TRUE(console.put_back_row());
    const std::string put_back = pty.output();
    EXPECT_EQ(put_back, "\x1b[24;1HEnter \x1b[7mhit\x1b[27m" + std::string(27, ' ') + "\x1b[24;1H");

    EmulatedTerminal as_shown(false);
    EmulatedTerminal after(false);
    as_shown.feed(shown);
    after.feed(shown + prompt + put_back);
    EXPECT_EQ(after.screen(), as_shown.screen());
}

TEST_F(ConsoleOnPty, OtherLocalesGetPlaceholders) {
    setenv("LC_ALL", "C", 1);
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.write_text("\xb0\x1b|");
    console.write_name("caf\xc3\xa9");
    EXPECT_EQ(pty.output(), "??|caf??");
}

// The screen as the console drew it, then drawn again from its copy.
TEST_F(ConsoleOnPty, AResizeDrawsTheScreenAgain) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.clear_screen();
    console.write_line("hello");
    console.write_text("\tx");
    console.place_cursor(24, 1);
    console.write_text("Enter");
    console.place_cursor(24, 1);
    pty.output();

    set_size(pty.master, 100, 40);
    raise(SIGWINCH);  // came while the screen was drawn: dealt with at the wait
    pty.type_ahead("q");
    EXPECT_EQ(console.poll_key(), 'q');
    EXPECT_EQ(console.screen_geometry().columns, 100);
    EXPECT_EQ(console.screen_geometry().rows, 40);
    const std::string screen = "\x1b[0m\x1b[H\x1b[2J\x1b[1;1Hhello\x1b[2;1H        x\x1b[24;1HEnter";
    EXPECT_EQ(pty.output(), screen + "\x1b[24;1H");

    // A resize while the console waits wakes the wait. A smaller window
    // shows the top rows and the cursor's row on its last; the copy keeps
    // the whole screen, and the text goes on where it stood.
    std::thread resizer([&] {
        eventually([] { return waits_without_end(getpid()); });
        set_size(pty.master, 40, 20);
        raise(SIGWINCH);
    });
    std::string seen;
    std::thread user([&] {
        eventually([&] {
            seen += pty.output();
            return seen.find("\x1b[20;1H") != std::string::npos;
        });
        pty.type("r");
    });
    EXPECT_EQ(console.poll_key(), 'r');
    resizer.join();
    user.join();
    const std::string top = "\x1b[0m\x1b[H\x1b[2J\x1b[1;1Hhello\x1b[2;1H        x\x1b[20;1H";
    EXPECT_EQ(seen, top + "Enter\x1b[20;1H");

    // Drawn at the next wait, and only the cells the text changed, from
    // where the cursor stands; past the last column it is placed again.
    console.write_text(std::string(41, 'y'));
    EXPECT_EQ(pty.output(), "");
    pty.type_ahead("t");
    EXPECT_EQ(console.poll_key(), 't');
    EXPECT_EQ(pty.output(), std::string(40, 'y') + "\x1b[20;40H");

    // Restored, the window shows it all again, the cursor where the text left it.
    set_size(pty.master, 100, 40);
    raise(SIGWINCH);
    pty.type_ahead("s");
    EXPECT_EQ(console.poll_key(), 's');
    EXPECT_EQ(pty.output(), "\x1b[0m\x1b[H\x1b[2J\x1b[1;1Hhello\x1b[2;1H        x\x1b[24;1H" +
                                std::string(41, 'y') + "\x1b[24;42H");
}

// Narrowed in one direction only, the window still differs from the screen
// the text is laid out for: what is written next is drawn from the copy,
// at the next wait, the rows it changed alone, blanked to the window's edge.
TEST_F(ConsoleOnPty, AWindowSmallerOneWayStillShowsTheCopy) {
    const struct {
        unsigned short columns, rows;
        std::string shown;
    } cases[] = {
        {60, 25, std::string(55, 'y') + "\x1b[24;60H"},
        {80, 20, std::string(61, 'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        set_size(pty.master, 80, 25);
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        console.clear_screen();
        console.write_line("hello");
        console.place_cursor(24, 1);
        console.write_text("Enter");
        set_size(pty.master, c.columns, c.rows);
        raise(SIGWINCH);
        pty.type_ahead("q");
        EXPECT_EQ(console.poll_key(), 'q');
        pty.output();
        console.write_text(std::string(61, 'y'));
        pty.type_ahead("r");
        EXPECT_EQ(console.poll_key(), 'r');
        EXPECT_EQ(pty.output(), c.shown);
    }
}

// A pty can be given any size; one no display has must not become a copy
// of billions of cells.
TEST_F(ConsoleOnPty, AWindowOfNoRealSizeIsTakenAsTheLargestKept) {
    set_size(pty.master, 65535, 65535);
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.clear_screen();
    EXPECT_EQ(console.screen_geometry().columns, 1024);
    EXPECT_EQ(console.screen_geometry().rows, 1024);
    console.place_cursor(24, 1);
    console.write_text("Enter");
    EXPECT_EQ(pty.output(), "\x1b[0m\x1b[H\x1b[2J\x1b[24;1HEnter");
}

TEST_F(ConsoleOnPty, SpecialKeysAndSequencesSplitAcrossReads) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    pty.type_ahead("\x1b[AM\r\x1b[1;5D\x1bOM\x13");
    for (const KeyCode k : {KeyCode{-72}, KeyCode{77}, KeyCode{13}, KeyCode{-0x73}, KeyCode{13}, KeyCode{0x13}})
        EXPECT_EQ(console.poll_key(), k);

    pty.type_ahead("\x1b[");
    std::thread rest = pty.type_once_read("B");
    EXPECT_EQ(console.poll_key(), -80);
    rest.join();

    pty.type("\x1b");
    const auto start = testing::Clock::now();
    EXPECT_EQ(console.poll_key(), 27);
    EXPECT_GE(testing::Clock::now() - start, std::chrono::milliseconds(45));

    // A sequence of any length, and a terminal's reply, even one split
    // across reads or cut short, is one key of no meaning.
    pty.type_ahead("\x1b[" + std::string(300, '1') + "~\x1b]11;rgb:0/0/0\x1b\\M");
    for (const KeyCode k : {unknown_key, unknown_key, KeyCode{77}}) EXPECT_EQ(console.poll_key(), k);
    pty.type_ahead("\x1b]52;c;");
    std::thread end = pty.type_once_read(std::string(100, 'Q') + "\x07M");
    EXPECT_EQ(console.poll_key(), unknown_key);
    EXPECT_EQ(console.poll_key(), 77);
    end.join();
    pty.type("\x1b]11;rgb:0/0/0\x1b");
    EXPECT_EQ(console.poll_key(), unknown_key);  // not an Esc: the first half of its end
    EXPECT_EQ(pty.output(), "");  // nothing echoed
}

TEST_F(ConsoleOnPty, LinesAreEditedByTheConsole) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    console.place_cursor(22, 39);
    pty.output();
    pty.type_ahead("12\x7f" "3\x1b[A\r");
    EXPECT_EQ(console.read_key_line(), "13");
    EXPECT_EQ(pty.output(), "12\x1b[40G \x1b[40G3\r\n");

    // Typed while the console waits, with an Esc that means nothing.
    std::thread user = pty.type_while_waiting({"\x1b", "4\r"});
    EXPECT_EQ(console.read_key_line(), "4");
    user.join();
    EXPECT_EQ(pty.output(), "4\r\n");

    pty.type_ahead(std::string(200, 'a') + "\r");
    EXPECT_EQ(console.read_key_line(), std::string(127, 'a'));
    EXPECT_EQ(pty.output(), std::string(80, 'a') + "\r\n" + std::string(47, 'a') + "\r\n");

    pty.type_ahead("\x04");  // Ctrl+D on an empty line
    EXPECT_EQ(console.read_key_line(), "");
    EXPECT_EQ(pty.output(), "\r\n");
}

// Keys given to a line wait end it only while the line is empty, and take
// nothing after them with them.
TEST_F(ConsoleOnPty, ALineWaitThatAlsoTakesKeys) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    const KeyCode keys[] = {-73, 127, 8};  // PgUp, DEL, BS
    pty.output();
    pty.type_ahead("\x1b[5~x\r");
    LineOrKey got = console.read_key_line_or_key(keys);
    EXPECT_EQ(got.key, KeyCode{-73});
    EXPECT_EQ(got.line, "");
    EXPECT_EQ(pty.output(), "");  // nothing echoed, the cursor where it was
    EXPECT_EQ(console.poll_key(), 'x');
    EXPECT_EQ(console.poll_key(), 13);

    // Typed text: PgUp is left out and DEL erases, until the line is empty.
    pty.type_ahead("ab\x1b[5~\x7f\x7f\b");
    got = console.read_key_line_or_key(keys);
    EXPECT_EQ(got.key, KeyCode{8});
    EXPECT_EQ(got.line, "");

    // Keys not given are the line's; Enter ends it as ever.
    pty.type_ahead("\x1b[6~\x1b[F\x1b\r");
    got = console.read_key_line_or_key(keys);
    EXPECT_FALSE(got.key.has_value());
    EXPECT_EQ(got.line, "");
    pty.type_ahead("q\x1b[5~\r");
    got = console.read_key_line_or_key(keys);
    EXPECT_FALSE(got.key.has_value());
    EXPECT_EQ(got.line, "q");

    // A plain line read takes none of them.
    pty.type_ahead("\x7f\x1b[5~7\r");
    EXPECT_EQ(console.read_key_line(), "7");
}

TEST_F(ConsoleOnPty, TheTerminalsOwnEditingKeys) {
    termios t = pty.original;
    t.c_cc[VERASE] = '#';
    t.c_cc[VKILL] = '@';
    t.c_cc[VLNEXT] = 'V' - '@';
    tcsetattr(pty.slave, TCSANOW, &t);
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    pty.type_ahead("12#3\r" "9@7\r" "\x16#\r");
    EXPECT_EQ(console.read_key_line(), "13");
    EXPECT_EQ(console.read_key_line(), "7");
    EXPECT_EQ(console.read_key_line(), "#");  // literal next
}

TEST_F(ConsoleOnPty, KeysTypedAheadKeepTheirOrder) {
    TerminalConsole console({pty.slave, pty.slave, nullptr});
    pty.type_ahead("x7\r");
    EXPECT_EQ(console.poll_key(), 'x');
    EXPECT_EQ(console.read_key_line(), "7");
    EXPECT_EQ(pty.output(), "7\r\n");  // echoed when taken, as if typed then

    // Two lines at once: the second one waits for the next keys.
    pty.type_ahead("5\r6\r");
    EXPECT_EQ(console.read_key_line(), "5");
    EXPECT_EQ(console.poll_key(), '6');
    EXPECT_EQ(console.poll_key(), 13);
}

TEST_F(ConsoleOnPty, LeavingFromAKeyWaitGoesToTheNextRow) {
    {
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        console.place_cursor(24, 1);
        pty.type_ahead("\x1b");
        EXPECT_EQ(console.poll_key(), 27);
    }
    EXPECT_EQ(pty.output(), "\x1b[24;1H\r\n");
    {
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        pty.type_ahead("\r");
        EXPECT_EQ(console.read_key_line(), "");
    }
    EXPECT_EQ(pty.output(), "\r\n");  // the line's own end, nothing more
    {
        // A line wait that a key ended left the cursor in its place.
        TerminalConsole console({pty.slave, pty.slave, nullptr});
        console.place_cursor(24, 1);
        pty.type_ahead("\x7f");
        const KeyCode keys[] = {127};
        EXPECT_EQ(console.read_key_line_or_key(keys).key, KeyCode{127});
    }
    EXPECT_EQ(pty.output(), "\x1b[24;1H\r\n");
}

// Out of memory where the viewer cannot go on: the cursor on a fresh row
// (one, also from a key wait), the modes given back, then the reason on the
// error stream, and status 2 instead of an abort.
TEST_F(ConsoleOnPty, OutOfMemoryEndsWithAMessageOnAFreshRow) {
    const struct {
        const char* what;
        std::function<int(Console&)> viewer;
        std::string ends_with;
    } cases[] = {
        {"while drawing",
         [](Console& console) -> int {
             console.clear_screen();
             console.write_text("screen");
             throw std::bad_alloc();
         },
         "screen\r\nhelpview: out of memory\r\n"},
        {"after a key wait",
         [this](Console& console) -> int {
             console.place_cursor(24, 1);
             pty.type_ahead("x");
             console.poll_key();
             throw std::bad_alloc();
         },
         "\x1b[24;1H\r\nhelpview: out of memory\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_on_terminal({pty.slave, pty.slave, nullptr, pty.slave}, c.viewer), 2) << c.what;
        EXPECT_TRUE(pty.as_found()) << c.what;
        const std::string out = pty.output();
        EXPECT_TRUE(out.ends_with(c.ends_with)) << c.what << ": " << out;
    }
}

TEST(ConsoleOnStreams, PipedKeysAndRedirectedText) {
    setenv("LC_ALL", "C.UTF-8", 1);
    Pty pty;
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string keys("2\r\nx\r\n\0H", 9);
    ASSERT_EQ(write(in[1], keys.data(), keys.size()), ssize_t(keys.size()));
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], pty.slave_path.c_str()});
        EXPECT_EQ(console.read_key_line(), "2");
        for (const KeyCode k : {KeyCode{'x'}, KeyCode{13}, KeyCode{-72}, KeyCode{27}, KeyCode{27}})
            EXPECT_EQ(console.poll_key(), k);
        EXPECT_EQ(console.read_key_line(), "");
        console.clear_screen();
        console.place_cursor(3, 4);
        console.write_text("\x1b[31m\x80\t|");
        EXPECT_EQ(pty.output(), "\x1b[0m\x1b[H\x1b[2J\x1b[3;4H");  // control only to the terminal
    }
    close(out[1]);
    // The echoes, then the text as the screen shows it, no control in it.
    EXPECT_EQ(drain(out[0]), "2\r\n\r\n\u2190[31m\u00c7  |");
    close(in[0]);
    close(out[0]);
    EXPECT_TRUE(pty.as_found());  // neither input nor text was the terminal
    std::setlocale(LC_CTYPE, "C");
}

// Redirected text has no placement: text placed on another row than the
// line it would go on starts a line of its own, as each row of a list
// placed row by row must; on the same row it goes on the same line.
TEST(ConsoleOnStreams, TextPlacedOnAnotherRowStartsALine) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], nullptr});
        console.clear_screen();
        console.place_cursor(2, 30);
        console.write_text("heading");
        console.place_cursor(4, 1);
        console.write_text("row a");
        console.place_cursor(5, 1);
        console.write_text("row b");
        console.place_cursor(5, 20);  // the same row: the same line
        console.write_text(" on b");
        console.place_cursor(22, 1);
        console.write_text("prompt:\r\nnext");  // the text's own line end counts as a row
        console.place_cursor(23, 9);
        console.write_line(" on next");
        console.place_cursor(24, 1);  // a fresh line already
        console.write_text("last");
    }
    close(out[1]);
    EXPECT_EQ(drain(out[0]), "heading\r\nrow a\r\nrow b on b\r\nprompt:\r\nnext on next\r\nlast");
    close(in[0]);
    close(out[0]);
}

// From a pipe every line wait gives a line, whatever keys it would take:
// its bytes are the line, and the end of the input ends it.
TEST(ConsoleOnStreams, PipedLinesTakeNoKeys) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string keys = "\x7f\x1b[5~z\r";
    ASSERT_EQ(write(in[1], keys.data(), keys.size()), ssize_t(keys.size()));
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], nullptr});
        const KeyCode given[] = {127, -73};
        LineOrKey got = console.read_key_line_or_key(given);
        EXPECT_EQ(got.line, "\x7f\x1b[5~z");
        EXPECT_FALSE(got.key.has_value());
        got = console.read_key_line_or_key(given);
        EXPECT_EQ(got.line, "");
        EXPECT_FALSE(got.key.has_value());
    }
    close(out[1]);
    close(in[0]);
    close(out[0]);
}

TEST(ConsoleOnStreams, NoTerminalAtAll) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    close(in[1]);
    {
        TerminalConsole console({in[0], out[1], nullptr});
        EXPECT_EQ(console.screen_geometry().columns, 80);
        EXPECT_EQ(console.screen_geometry().rows, 25);
        console.clear_screen();
        console.place_cursor(24, 1);
        console.write_text("text");
        EXPECT_EQ(console.poll_key(), 27);
    }
    close(out[1]);
    EXPECT_EQ(drain(out[0]), "text");
    close(in[0]);
    close(out[0]);
}

}  // namespace
}  // namespace helpview
