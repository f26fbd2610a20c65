// SPDX-License-Identifier: MIT
// UTF-8 help files on a real terminal: a file that starts with the
// byte-order mark shows its own characters, and lays out by cells exactly as
// its code page 437 twin does.
#include <iconv.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "viewer_session.hpp"

namespace e2e {
namespace {

// The same text in code page 437; every character must have a glyph there.
std::string to_cp437(const std::string& utf8) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const std::size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || in_left != 0) return {};
    out.resize(out.size() - out_left);
    return out;
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string mark = "\xEF\xBB\xBF";

// Both sessions are at the same wait: the screens must match cell for cell.
void expect_same_screens(TerminalSession& utf8, TerminalSession& twin, const char* where) {
    EXPECT_EQ(utf8.screen(), twin.screen()) << where << "\nUTF-8:\n" << utf8.dump() << "twin:\n" << twin.dump();
    EXPECT_EQ(utf8.cursor(), twin.cursor()) << where;
}

TEST(Utf8HelpFile, ShowsAsItsCodePage437Twin) {
    // Lengths differ from byte counts everywhere that counts: the title's
    // column, the leader dots, the wrap at column 80 and the exact fit.
    const std::string text = crlf_lines({
        "Caf\u00E9 \u03A9\u03B4\u03C6 \u2554\u2550\u2557 Gr\u00F6\u00DFe",
        " 1,\u00DCn\u00EFc\u00F6d\u00E9 entry",
        " 2,Stra\u00DFe \u00B1 \u00BD \u00B0C \u221A\u221E",
        " 12,\u03A3\u03C3\u03C0 \u03B1\u00DF \u00B5\u03C4 \u2264\u2265 \u00F7\u2248",
        " 3," + repeat("\u00E9", 20) + std::string(45, 'x'),
        "##",
        "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2557",
        "\u2551 Men\u00FC \u2551\t\u2591\u2592\u2593\u2588",
        "\u255A\u2550\u2550\u2550\u2550\u2550\u2550\u255D",
        repeat("\u00E4", 20) + std::string(60, '-'),
        repeat("\u00F6", 30) + std::string(60, 'x'),
        "\t\u00F1\t\u00D1|",
        "##2",
        "Gr\u00FC\u00DFe from screen 2 \u2500\u2500\u2500",
        "##3",
        "three",
    });
    const std::string twin = to_cp437(text);
    ASSERT_FALSE(twin.empty());
    HelpFiles files;
    TerminalSession a(helpview({files.write("utf8.hlp", mark + text)}));
    TerminalSession b(helpview({files.write("cp437.hlp", twin)}));

    ASSERT_TRUE(at_selection(a)) << a.dump();
    ASSERT_TRUE(at_selection(b)) << b.dump();
    expect_same_screens(a, b, "contents");
    // The mark does not show, the title is centred by its 18 cells.
    EXPECT_EQ(a.row_text(2), std::string(30, ' ') + "Caf\u00E9 \u03A9\u03B4\u03C6 \u2554\u2550\u2557 Gr\u00F6\u00DFe");
    EXPECT_EQ(a.row_text(4), "\u00DCn\u00EFc\u00F6d\u00E9 entry" + dots(57) + "1");

    for (TerminalSession* s : {&a, &b}) s->send("1\r");
    ASSERT_TRUE(at_pause(a)) << a.dump();
    ASSERT_TRUE(at_pause(b)) << b.dump();
    expect_same_screens(a, b, "screen 1");
    EXPECT_EQ(a.row_text(5), "");  // after the line of exactly 80 cells

    for (TerminalSession* s : {&a, &b}) s->send(enter);
    ASSERT_TRUE(shows(a, 1, "Gr\u00FC\u00DFe from screen 2 \u2500\u2500\u2500") && at_pause(a)) << a.dump();
    ASSERT_TRUE(shows(b, 1, "Gr\u00FC\u00DFe from screen 2 \u2500\u2500\u2500") && at_pause(b)) << b.dump();
    expect_same_screens(a, b, "screen 2");

    // Back to the menu: the pass starts over and reads the mark again.
    for (TerminalSession* s : {&a, &b}) s->send("m");
    ASSERT_TRUE(at_selection(a)) << a.dump();
    ASSERT_TRUE(at_selection(b)) << b.dump();
    expect_same_screens(a, b, "contents again");

    for (TerminalSession* s : {&a, &b}) s->send(enter);
    expect_clean_end(a);
    expect_clean_end(b);
}

// What code page 437 cannot hold: Cyrillic, CJK, most of Greek, combining
// accents; and what never shows as itself.
TEST(Utf8HelpFile, OwnCharactersWideAndCombining) {
    const std::string title = "\u65E5\u672C\u8A9E \u0420\u0443\u0441\u0441\u043A\u0438\u0439 "
                              "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC";  // 23 cells
    HelpFiles files;
    const std::string path = files.write("own.hlp", mark + crlf_lines({
        title,
        " 1,\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430",
        " 2,\u6F22\u5B57\u306E\u8868",
        " 3,cafe\u0301",
        "##",
        std::string(79, 'x') + "\u65E5\u672C",
        "e\u0301|",
        "a mark " + mark + "inside",
        "bad: \xC0\xAF \xED\xA0\x80 \xE2\x80\xAE!",
        "##2",
        "two",
    }));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    EXPECT_EQ(s.row_text(2), std::string(27, ' ') + title);
    EXPECT_EQ(s.row_text(4), "\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430" + dots(61) + "1");
    EXPECT_EQ(s.row_text(5), "\u6F22\u5B57\u306E\u8868" + dots(62) + "2");
    EXPECT_EQ(s.row_text(6), "cafe\u0301" + dots(66) + "3");

    s.send("1\r");
    ASSERT_TRUE(at_pause(s)) << s.dump();
    // The wide character that would straddle the edge starts the next row.
    EXPECT_EQ(s.row_text(1), std::string(79, 'x'));
    EXPECT_EQ(s.row_text(2), "\u65E5\u672C");
    EXPECT_EQ(s.row_text(3), "e\u0301|");
    EXPECT_EQ(s.row_text(4), "a mark \u2229\u2557\u2510inside");
    EXPECT_EQ(s.row_text(5), "bad: \u2514\u00BB \u03C6\u00E1\u00C7 \u0393\u00C7\u00AB!");
    s.send(escape);
    expect_clean_end(s);
}

// Going back reads the file again from its title line, which decides
// afresh how it shows: here the mark is put in front (as the checker
// advises) and later taken away again while the viewer runs.
TEST(Utf8HelpFile, MarkAddedOrRemovedWhileShownCountsGoingBack) {
    const std::string text = crlf_lines({"T", "##", "one \u4E2D", "##2", "two", "##3", "three"});
    const std::string as_cp437 = "one \u03A3\u2555\u00A1";  // the bytes E4 B8 AD as glyphs
    HelpFiles files;
    const std::string path = files.write("m.hlp", text);
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, as_cp437) && at_pause(s)) << s.dump();
    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "two") && at_pause(s)) << s.dump();

    files.write("m.hlp", mark + text);
    s.send("\x1b[5~");  // PgUp
    ASSERT_TRUE(shows(s, 1, "one \u4E2D") && at_pause(s)) << s.dump();
    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "two") && at_pause(s)) << s.dump();

    files.write("m.hlp", text);
    s.send("\x1b[H");  // Home
    ASSERT_TRUE(shows(s, 1, as_cp437) && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// Redirected output gets the same safe rendering as the screen: escape
// sequences, encoded C1 controls and direction overrides as glyphs.
TEST(Utf8HelpFile, HostileTextThroughAPipe) {
    HelpFiles files;
    const std::string path = files.write("h.hlp", mark + crlf_lines({
        "T", "##", "\x1b]0;x\x07 \xC2\x9B" "31m \xE2\x80\xAE \xC2\x85 \xF0\x9F\x98\x80", "##2", "two"}));
    Launch launch = helpview({path});
    launch.stdout_path = files.path("out");
    TerminalSession s(launch);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 1}; })) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{24, 1} && s.key_mode(); })) << s.dump();
    s.send(escape);
    expect_clean_end(s);

    std::ifstream in(files.path("out"), std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(unsafe_output(out), "");
    EXPECT_NE(out.find("\u2190]0;x\u2022 \u252C\u00A231m \u0393\u00C7\u00AB \u252C\u00E0 \U0001F600\r\n"),
              std::string::npos)
        << ::testing::PrintToString(out);
}

// Drawn again from the console's copy: wide characters and accents too.
TEST(Utf8HelpFile, RepaintedAfterAResize) {
    const std::string line = "cafe\u0301 \u65E5\u672C \u0416";
    HelpFiles files;
    TerminalSession s(helpview({files.write("r.hlp", mark + crlf_lines({"T", "##", line, "##2", "two", "##3"}))}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, line) && at_pause(s)) << s.dump();
    s.show_from_elsewhere("\x1b[2J");
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(1) == line; })) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}


// Either form of a letter with its accent finds both, and the highlight
// covers the accent; a bare letter is not found in an accented one.
TEST(Utf8HelpFile, FindsEitherFormOfAnAccentedLetter) {
    HelpFiles files;
    const std::string path =
        files.write("forms.hlp", mark + crlf_lines({"T", "##", "un cafe\u0301 noir", "un caf\u00E9 noir", "fe\u0301e", "##2", "two"}));
    const struct {
        const char* typed;
        const char* row24;
    } finds[] = {
        {"caf\u00E9", "\"caf\u00E9\" 1/1"},
        {"cafe\u0301", "\"cafe\u0301\" 1/1"},
    };
    for (const auto& find : finds) {
        SCOPED_TRACE(find.typed);
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send("1\r");
        ASSERT_TRUE(shows(s, 1, "un cafe\u0301 noir") && at_pause(s)) << s.dump();
        s.send("/" + std::string(find.typed) + "\r");
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).ends_with(find.row24); })) << s.dump();
        EXPECT_EQ(s.reverse_cells(1), "...RRRR");
        EXPECT_EQ(s.reverse_cells(2), "...RRRR");
        s.send("/fe\r");
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("\"fe\"") != std::string::npos; })) << s.dump();
        EXPECT_EQ(s.reverse_cells(3), "") << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

std::string utf8_file(std::initializer_list<std::string_view> head, const std::vector<std::string>& more = {},
                      std::initializer_list<std::string_view> tail = {}) {
    std::string bytes = mark + crlf_lines(head);
    for (const std::string& line : more) bytes += line + "\r\n";
    return bytes + crlf_lines(tail);
}

std::vector<std::string> lines(int count, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i) + (prefix == " " ? ",entry" : ""));
    return out;
}

std::string trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Drawn again from the console's copy, the screen is the one first drawn,
// cell for cell: where a prompt wrote over half of a wide character, a mark
// that starts a row, wide characters and marks at the last columns and a
// wide character moved down.
TEST(Utf8HelpFile, RepaintedCellForCell) {
    const std::string wide = "\u4E2D";
    const std::string acute = "\u0301";
    const std::string x78(78, 'x');
    std::vector<std::string> entries = lines(18, " ");
    entries.push_back(" 19," + std::string(37, 'y') + wide + wide + "z");
    const struct {
        const char* what;
        std::string file;
        std::string keys;
        Position ready;  // the cursor at the wait that is drawn again
        std::string_view leave = escape;
        // The rows in a window one column narrower, if tried.
        std::vector<std::string> narrower = {};
    } cases[] = {
        {"the pause prompt over the left half of a wide character",
         utf8_file({"Half", "##"}, lines(23, "line "), {std::string(29, 'x') + wide + wide + "tail", "##2", "two"}),
         "1\r", {24, 1}},
        {"the selection prompt over the left half of a wide character",
         utf8_file({"Menu"}, entries, {"##", "one"}), "", {22, 39}, enter},
        {"a mark with nothing before it on its row",
         utf8_file({"Mark", " 1,a", "##", "afterE", acute + "start", "e" + acute + acute + "|", "##2", "two"}),
         "1\r", {24, 1}},
        {"wide characters and marks at the last columns",
         utf8_file({"Edge", "##", x78 + wide, "x" + x78 + wide + "|", x78 + "e" + acute + "e" + acute + "|",
                    std::string(79, 'x') + "\t" + acute + "|", "##2", "two"}),
         "1\r", {24, 1}, escape,
         // What no longer fits is left out within its row: no half of a
         // wide character, nothing wrapped onto the next row.
         {x78, "", std::string(79, 'x'), wide + "|", x78 + "e" + acute, "|", std::string(79, 'x'), "|"}},
    };
    HelpFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession s(helpview({files.write("cells.hlp", c.file)}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send(c.keys);
        ASSERT_TRUE(s.wait_until([&] { return s.cursor() == c.ready && s.key_mode(); })) << s.dump();
        ASSERT_TRUE(s.wait_until_idle()) << s.dump();
        const std::vector<std::string> before = s.screen();

        s.signal(SIGSTOP);

        ASSERT_TRUE(s.wait_until([&] { return s.stopped(); })) << s.dump();
        s.show_from_elsewhere("\x1b[2J\x1b[H$ fg\r\n");
        s.signal(SIGCONT);
        EXPECT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == c.ready; }))
            << "after fg\n" << s.dump() << ::testing::PrintToString(before);

        const auto same_rows = [&] {
            for (int row = 1; row <= static_cast<int>(before.size()); ++row)
                if (s.row_text(row) != trimmed(before[static_cast<std::size_t>(row) - 1])) return false;
            return s.cursor() == c.ready;
        };
        s.show_from_elsewhere("\x1b[2J");
        s.resize(25, 81);
        EXPECT_TRUE(s.wait_until(same_rows)) << "one column wider\n" << s.dump();
        s.show_from_elsewhere("\x1b[2J");
        s.resize(25, 80);
        EXPECT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == c.ready; }))
            << "and back\n" << s.dump();
        if (!c.narrower.empty()) {
            s.show_from_elsewhere("\x1b[2J");
            s.resize(25, 79);
            EXPECT_TRUE(s.wait_until([&] {
                for (std::size_t row = 0; row < c.narrower.size(); ++row)
                    if (s.row_text(static_cast<int>(row) + 1) != c.narrower[row]) return false;
                return s.row_text(static_cast<int>(c.narrower.size()) + 1).empty();
            })) << "one column narrower\n" << s.dump();
            s.show_from_elsewhere("\x1b[2J");
            s.resize(25, 80);
            EXPECT_TRUE(s.wait_until([&] { return s.screen() == before && s.cursor() == c.ready; }))
                << "and back\n" << s.dump();
        }
        s.send(c.leave);
        expect_clean_end(s);
    }
}

}  // namespace
}  // namespace e2e
