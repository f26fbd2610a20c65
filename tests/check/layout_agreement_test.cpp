// SPDX-License-Identifier: MIT
// The checker's picture of the screen against what the viewer draws: the
// same files go through the viewer on the fake 80 x 25 console and through
// the checker, and what the checker predicts (where a line wraps, the rows a
// screen takes, the entry the number prompt covers, whether the title
// scrolls away) must be what the viewer drew. One line at a time, the
// layout is also held against the console's real output, read back by a
// terminal's rules.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "check/help_file_check.hpp"
#include "check/report.hpp"
#include "fakes.hpp"
#include "helpfile/layout.hpp"
#include "services/file_table.hpp"
#include "services/glyphs.hpp"
#include "services/screen_copy.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;
using testing::ScreenConsole;

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// The screen as it stood when the cursor was placed for a prompt, before
// the prompt was written over it.
class SnapshotConsole final : public Console {
public:
    explicit SnapshotConsole(std::int16_t prompt) : prompt_(prompt) {}

    ScreenConsole screen;
    std::vector<std::string> at_prompt;  // rows 1..25
    int cursor_row_at_prompt = 0;

    ScreenGeometry screen_geometry() override { return screen.screen_geometry(); }
    void clear_screen() override { screen.clear_screen(); }
    void place_cursor(std::int16_t r, std::int16_t c) override {
        if (r == prompt_ && at_prompt.empty()) {
            cursor_row_at_prompt = screen.row;
            for (int row = 1; row <= ScreenConsole::rows; ++row) at_prompt.push_back(screen.row_text(row));
        }
        screen.place_cursor(r, c);
    }
    void write_text(const Text& t) override { screen.write_text(t); }
    void set_encoding(Encoding e) override { screen.set_encoding(e); }
    void write_name(const Text& t) override { screen.write_name(t); }
    KeyCode poll_key() override { return screen.poll_key(); }
    Text read_key_line() override { return screen.read_key_line(); }
    LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) override {
        return screen.read_key_line_or_key(keys);
    }

private:
    std::int16_t prompt_;
};

SnapshotConsole drawn(const std::string& bytes, const char* answer) {
    MemoryFileSystem fs;
    fs.files["h.hlp"] = bytes;
    FileTable table(fs);
    SnapshotConsole console(*answer ? pause_row : prompt_row);
    console.screen.type_line(answer);
    console.screen.press(27);
    run_viewer(console, table, "h.hlp");
    return console;
}

std::vector<std::string> checked(const std::string& bytes) {
    MemoryFileSystem fs;
    fs.files["h.hlp"] = bytes;
    std::vector<std::string> out;
    for (const auto& d : check::reports(check::check_help_file(fs, "h.hlp")))
        out.push_back(format_diagnostic("h.hlp", d));
    return out;
}

// The line number of the first report that contains `what`, 0 for none, and
// the first number the pattern captures in it.
struct Found {
    unsigned line = 0;
    long value = -1;
};
Found find_report(const std::vector<std::string>& reports, const std::string& what,
                  const char* capture = nullptr) {
    for (const auto& r : reports) {
        if (r.find(what) == std::string::npos) continue;
        Found f;
        f.line = static_cast<unsigned>(std::stoul(r.substr(6)));
        std::smatch m;
        if (capture && std::regex_search(r, m, std::regex(capture))) f.value = std::stol(m[1]);
        return f;
    }
    return {};
}

// What the console sends for a line written from column 1 and ended, on an
// 80-column UTF-8 terminal, read back cell by cell.
ScreenCopy sent_to_terminal(const std::string& text, Encoding encoding) {
    std::string out;
    CursorColumn cursor{1, true};
    if (encoding == Encoding::Utf8) {
        render_utf8_text(out, text, Charset::Utf8, layout_columns, cursor);
    } else {
        render_text(out, text, Charset::Utf8, layout_columns, cursor);
    }
    ScreenCopy terminal;
    terminal.clear(layout_columns, layout_rows);
    terminal.write(out);
    return terminal;
}

// One line written from column 1 and ended: the rows it takes, the row its
// last character is on, and where it goes on to the next row, as the fake
// console and the real one write it.
TEST(LayoutAgreementTest, OneLineAsTheConsoleWritesIt) {
    const std::string lines[] = {
        "short", std::string(79, 'a'), std::string(80, 'b'), std::string(81, 'c'),
        std::string(127, 'd'), std::string(160, 'e'), "\tx", std::string(9, '\t') + "1234567y",
        std::string(9, '\t') + "12345678z", std::string(10, '\t') + "w", "abc\tdef\t\tghi",
        std::string(79, 'f') + "\tg", std::string(75, 'h') + "\t", std::string(78, ' ') + "  ",
        "", "one\ntwo",
    };
    // In a UTF-8 file: wide characters, combining marks, bytes that are no UTF-8.
    const std::string nichi = "\xE6\x97\xA5", accent = "\xCC\x81", e_acute = "\xC3\xA9";
    std::string forty_e;
    for (int i = 0; i < 40; ++i) forty_e += e_acute;
    const std::string utf8_lines[] = {
        "Caf" + e_acute, std::string(79, 'a') + nichi, std::string(78, 'b') + nichi,
        std::string(79, 'c') + "e" + accent + "x", forty_e + std::string(41, 'd'),
        std::string(9, '\t') + "123456" + nichi + "f", nichi + std::string(70, 'g') + nichi + nichi + nichi,
        std::string(79, 'h') + "\xFF\xC3" + "i", "\t" + accent + nichi,
    };
    std::vector<std::pair<std::string, Encoding>> all;
    for (const std::string& line : lines) all.emplace_back(line, Encoding::Cp437);
    for (const std::string& line : utf8_lines) all.emplace_back(line, Encoding::Utf8);
    for (const auto& [line, encoding] : all) {
        ScreenConsole console;
        console.clear_screen();
        console.set_encoding(encoding);
        console.write_line(line);
        const LineLayout layout = lay_out_line(line, 1, encoding);
        EXPECT_EQ(console.row - 1, layout.rows) << line;
        int last_filled = 0;
        for (int r = 1; r <= layout.rows; ++r)
            if (!console.row_text(r).empty()) last_filled = r;
        EXPECT_EQ(last_filled, layout.last_filled) << line;
        if (layout.wraps_at != std::string::npos) {
            const std::string rest = line.substr(layout.wraps_at);
            if (rest.front() != '\t' && rest.front() != ' ') {
                EXPECT_EQ(console.row_text(2).substr(0, 1), rest.substr(0, 1)) << line;
            }
        }
        if (layout.fills_last_column) {
            EXPECT_EQ(console.row_text(layout.rows), "") << line;
        }

        const ScreenCopy terminal = sent_to_terminal(line + "\r\n", encoding);
        EXPECT_EQ(terminal.cursor_row() - 1, layout.rows) << line;
        EXPECT_EQ(terminal.cursor_column(), 1) << line;
        int last_shown = 0;
        for (int r = 1; r <= layout.rows; ++r)
            if (!terminal.row_text(r).empty()) last_shown = r;
        EXPECT_EQ(last_shown, layout.last_filled) << line;
        if (layout.wraps_at != std::string::npos) {
            const std::string rest = line.substr(layout.wraps_at);
            const std::string first = rest.substr(0, first_unit(rest, encoding).size);
            const std::string glyph = sent_to_terminal(first, encoding).row_text(1);
            if (!glyph.empty()) {
                EXPECT_EQ(terminal.row_text(2).substr(0, glyph.size()), glyph) << line;
            }
        }
    }
}

// The contents menu: the entry under the number prompt, and the title.
TEST(LayoutAgreementTest, ContentsMenuUnderThePrompt) {
    const auto menu = [](const std::string& title, int entries, int long_at) {
        std::vector<std::string> lines{title};
        for (int i = 1; i <= entries; ++i) {
            // Built by appending: g++ 12 warns falsely (-Wrestrict) on short concatenations.
            std::string entry = " 1,e";
            entry += std::to_string(100 + i);
            if (i == long_at) entry.append(74, 'L');
            lines.push_back(entry);
        }
        lines.push_back("##");
        return crlf(lines);
    };
    const std::string title = "TITLE";
    const std::string files[] = {
        menu(title, 10, 0),  menu(title, 18, 0), menu(title, 19, 0), menu(title, 21, 0),
        menu(title, 22, 0),  menu(title, 23, 0), menu(title, 24, 0), menu(title, 40, 0),
        menu(title, 21, 3),  menu(title, 22, 21), menu(title + std::string(80, 't'), 18, 0),
        menu(title + std::string(80, 't'), 21, 0), menu(title, 19, 19),
    };
    for (const std::string& bytes : files) {
        const SnapshotConsole console = drawn(bytes, "");
        const std::vector<std::string> reports = checked(bytes);
        ASSERT_FALSE(console.at_prompt.empty());

        const std::string& row22 = console.at_prompt[prompt_row - 1];
        const Found covered = find_report(reports, "the number prompt on row 22 is written over");
        if (covered.line == 0) {
            EXPECT_EQ(row22, "") << bytes;
        } else {
            std::string label = "e";
            label += std::to_string(100 + covered.line - 1);
            EXPECT_NE(row22.find(label), std::string::npos) << row22 << " / " << label;
        }

        bool title_shown = false;
        for (const auto& row : console.at_prompt) title_shown |= row.find(title) != std::string::npos;
        EXPECT_EQ(find_report(reports, "the title scrolls off").line == 0, title_shown) << bytes;
    }
}

// Screens: the rows one takes, and where each long line wraps.
TEST(LayoutAgreementTest, ScreensAndTheirRows) {
    const auto screen = [](std::vector<std::string> lines, bool last) {
        lines.insert(lines.begin(), {"T", "##"});
        if (!last) lines.push_back("##2");
        return crlf(lines);
    };
    // Rows told apart by their text, so that a scrolled screen shows.
    const auto rows_of = [](int n, const std::string& line) {
        std::vector<std::string> rows;
        for (int i = 1; i <= n; ++i) rows.push_back(line + std::to_string(i));
        return rows;
    };
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string files[] = {
        screen(rows_of(23, "row"), false),
        screen(rows_of(24, "row"), false),
        screen(rows_of(24, "row"), true),
        screen(rows_of(25, "row"), true),
        screen(with(rows_of(22, "row"), {std::string(80, 'w')}), false),
        screen(with(rows_of(21, "row"), {std::string(100, 'w')}), false),
        screen(with(rows_of(20, "row"), {std::string(12, '\t') + "tabbed"}), false),
        screen(with({"first"}, rows_of(29, "row")), false),
        screen(with({"first", std::string(9, '\t') + "12345678z"}, rows_of(21, "row")), false),
    };
    for (const std::string& bytes : files) {
        const SnapshotConsole console = drawn(bytes, "1");
        const std::vector<std::string> reports = checked(bytes);
        ASSERT_FALSE(console.at_prompt.empty());
        const bool last = bytes.find("##2") == std::string::npos;

        const Found rows = find_report(reports, "screen 1", "takes ([0-9]+) rows");
        const std::string first_line = bytes.substr(7, bytes.find('\r', 7) - 7);
        const bool scrolled = console.at_prompt[0] != first_line;
        const bool covered = !last && !console.at_prompt[pause_row - 1].empty();
        EXPECT_EQ(rows.line != 0, scrolled || covered) << bytes;
        // Unscrolled, the cursor stands on the row after the screen's rows.
        if (!scrolled && rows.line != 0) {
            EXPECT_EQ(rows.value, console.cursor_row_at_prompt - 1);
        }

        // A line said to wrap goes on at its reported byte, at the start of
        // the row after its first.
        std::vector<std::string> lines;
        for (std::size_t from = 0, end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(bytes.substr(from, end - from));
        const std::regex wraps(R"(^h\.hlp:([0-9]+): warning: line takes [0-9]+ columns.* from byte ([0-9]+) on)");
        for (const std::string& r : reports) {
            std::smatch m;
            if (!std::regex_search(r, m, wraps)) continue;
            const auto line = std::stoul(m[1]);
            const auto byte = std::stoul(m[2]);
            int row = 1;  // screen 1 starts on line 3 of the file
            for (std::size_t n = 3; n < line; ++n) row += lay_out_line(lines[n - 1]).rows;
            ASSERT_LT(row, pause_row - 1) << "the fixtures keep wrapping lines above the prompt";
            const char next = lines[line - 1][byte - 1];
            if (next == '\t' || next == ' ') continue;  // blanks either way
            EXPECT_EQ(console.at_prompt[static_cast<std::size_t>(row)].substr(0, 1),
                      lines[line - 1].substr(byte - 1, 1))
                << r;
        }
    }
}

}  // namespace
}  // namespace helpview
