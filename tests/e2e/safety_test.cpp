// SPDX-License-Identifier: MIT
// A help file is untrusted: its control bytes show as code page 437 glyphs
// and never reach the terminal as controls.
#include "viewer_session.hpp"

namespace e2e {
namespace {

// One string per cell of a row.
std::vector<std::string> row_cells(const std::string& utf8) {
    std::vector<std::string> out;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out.emplace_back();
        out.back() += c;
    }
    return out;
}

TEST(Safety, ControlBytesInAHelpFileShowAsGlyphs) {
    std::string controls;  // every control but the line ends, TAB, BS, BEL and 26
    for (int b = 0; b < 32; ++b)
        if (b != 7 && b != 8 && b != 9 && b != 10 && b != 13 && b != 26) controls += static_cast<char>(b);
    controls += '\x7f';
    std::string high_a, high_b;
    for (int b = 0x80; b < 0xC0; ++b) high_a += static_cast<char>(b);
    for (int b = 0xC0; b < 0x100; ++b) high_b += static_cast<char>(b);

    HelpFiles files;
    const std::string path = files.write("s.hlp", crlf_lines({
        "Safe",
        " 1,One",
        "##",
        "before",
        "\x1b]0;pwned\x07title",
        "\x1b]52;c;aGVsbG8=\x1b\\clip",
        "\x1b[2J\x1b[10;10Hmoved\x1b[?1049h",
        "\x9b" "31mred\x9b" "0m",
        controls,
        high_a,
        high_b,
        "after",
        "##2",
    }));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "before") && at_pause(s)) << s.dump();

    // A bell may ring or show as its glyph; nothing else is left open.
    const std::string title = s.row_text(2);
    EXPECT_TRUE(title == "\u2190]0;pwned\u2022title" || title == "\u2190]0;pwnedtitle") << s.dump();
    EXPECT_EQ(s.row_text(3), "\u2190]52;c;aGVsbG8=\u2190\\clip");
    EXPECT_EQ(s.row_text(4), "\u2190[2J\u2190[10;10Hmoved\u2190[?1049h");
    EXPECT_EQ(s.row_text(5), "\u00a231mred\u00a20m");
    EXPECT_EQ(s.row_text(6),
              " \u263a\u263b\u2665\u2666\u2663\u2660\u2642\u2640\u266b\u263c\u25ba\u25c4\u2195"
              "\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2190\u221f\u2194\u25b2\u25bc\u2302");

    const auto a = row_cells(s.row_text(7));
    ASSERT_EQ(a.size(), 64u) << s.dump();
    EXPECT_EQ(a[0x00], "\u00c7");  // 0x80
    EXPECT_EQ(a[0x1B], "\u00a2");  // 0x9B
    EXPECT_EQ(a[0x30], "\u2591");  // 0xB0
    EXPECT_EQ(a[0x3F], "\u2510");  // 0xBF
    const auto b = row_cells(s.row_text(8));
    ASSERT_EQ(b.size(), 64u) << s.dump();
    EXPECT_EQ(b[0x1B], "\u2588");  // 0xDB
    EXPECT_EQ(b[0x21], "\u00df");  // 0xE1
    EXPECT_EQ(b[0x3F], "\u00a0");  // 0xFF

    EXPECT_EQ(s.row_text(9), "after");
    EXPECT_EQ(s.row_text(10), "");
    s.send(escape);
    expect_clean_end(s);  // among its checks: no OSC, no 8-bit control, valid UTF-8
}

}  // namespace
}  // namespace e2e
