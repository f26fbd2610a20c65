// SPDX-License-Identifier: MIT
// Standard input and output that are not the terminal: a closed or piped
// input ends every wait, and redirected output gets the text bytes alone.
#include <fstream>
#include <iterator>

#include "viewer_session.hpp"

namespace e2e {
namespace {

std::string guide(const HelpFiles& files) {
    return files.write("g.hlp", crlf_lines({"Streams", " 1,One", "##", "screen one", "##2",
                                            "screen two", "##3", "screen three"}));
}

TEST(Streams, InputFromAPipeOrNothing) {
    const struct {
        const char* what;
        const char* stdin_path;
        std::string data;
        int row;
        std::string shown;
    } cases[] = {
        {"/dev/null ends at the selection", "/dev/null", "", 2, std::string(35, ' ') + "Streams"},
        {"a closed pipe ends at the selection", "", "", 22, std::string(selection_prompt)},
        {"3 then the end", "", "3\n", 1, "screen three"},
        {"CR LF counts once, LF is Enter at the pause", "", "2\r\n\n", 1, "screen three"},
        {"m at the pause goes back to the menu", "", "2\nm1\n", 1, "screen one"},
    };
    HelpFiles files;
    const std::string path = guide(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch = helpview({path});
        if (*c.stdin_path)
            launch.stdin_path = c.stdin_path;
        else
            launch.stdin_data = c.data;
        TerminalSession s(launch);
        ASSERT_EQ(s.start_error(), "");
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << "hangs on its input\n" << s.dump();
        expect_clean_end(s);
        EXPECT_EQ(s.row_text(c.row), c.shown) << s.dump();
    }
}

TEST(Streams, RedirectedOutputGetsTheTextAlone) {
    HelpFiles files;
    const std::string path = files.write("o.hlp", crlf_lines({
        "Output",
        " 1,One",
        "##",
        "line one",
        "caf\x82 \xb0\x1b[2J",
        "##2",
        "screen two",
    }));
    Launch launch = helpview({path});
    launch.stdout_path = files.path("out");
    launch.screen_before = "old shell text";
    TerminalSession s(launch);
    // Only the clearing and the cursor reach the terminal.
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 1}; })) << s.dump();
    EXPECT_EQ(s.row_text(1), "") << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_until([&] {
        return s.cursor() == Position{24, 1} && s.key_mode() && s.row_text(22) == "";
    })) << s.dump();
    s.send(escape);
    expect_clean_end(s);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.row_text(row), "") << s.dump();
    EXPECT_EQ(s.output().find("Output"), std::string::npos);
    EXPECT_EQ(s.output().find("line one"), std::string::npos);

    std::ifstream in(files.path("out"), std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), {}};
    const std::string menu = "Output\r\n\r\nOne" + dots(67) + "1 \r\n" + std::string(selection_prompt);
    // The same glyphs as on the screen: nothing in the file can drive the
    // terminal it is later shown on.
    const std::string screen = "line one\r\ncaf\u00e9 \u2591\u2190[2J\r\n" + std::string(pause_prompt);
    ASSERT_TRUE(out.starts_with(menu)) << testing::PrintToString(out);
    ASSERT_TRUE(out.ends_with(screen)) << testing::PrintToString(out);
    // Between them only what ends the typed line, if anything.
    const std::string between = out.substr(menu.size(), out.size() - menu.size() - screen.size());
    EXPECT_EQ(between.find_first_not_of("\r\n"), std::string::npos) << testing::PrintToString(between);
}

// A closed standard stream must not become the next file opened: the help
// file read as keys, or the terminal written to raw as if it were the
// redirected output.
TEST(Streams, ClosedStandardStreams) {
    HelpFiles files;
    const std::string path = files.write("c.hlp", crlf_lines({
        "Closed \x1b]0;retitled\x07", " 1,One", "##", "5", "##2", "\x1b[2Jscreen two", "##5", "five"}));
    const struct {
        const char* what;
        const char* redirection;
        std::string row_22;
    } cases[] = {
        {"closed input ends at the selection", "0<&-", std::string(selection_prompt)},
        {"closed output leaves only the screen control", ">&-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch;
        launch.program = "/bin/sh";
        launch.args = {"-c", std::string("exec \"$0\" \"$1\" ") + c.redirection, HELPVIEW_PATH, path};
        TerminalSession s(launch);
        ASSERT_EQ(s.start_error(), "");
        if (std::string_view(c.redirection) == ">&-") {
            // Nothing but the clear and the cursor is seen; the keys still work.
            ASSERT_TRUE(s.wait_until([&] { return s.key_mode(); })) << s.dump();
            s.send("2\r");
            ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{24, 1}; })) << s.dump();
            s.send(escape);
        }
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << "still running\n" << s.dump();
        expect_clean_end(s);
        EXPECT_EQ(s.row_text(22), c.row_22) << s.dump();
        EXPECT_EQ(s.row_text(1), "") << s.dump();
    }
}

}  // namespace
}  // namespace e2e
