// SPDX-License-Identifier: MIT
// A whole session as a user goes through it: choose a screen, page on, back
// to the menu, choose again, leave.
#include <filesystem>

#include "viewer_session.hpp"

namespace e2e {
namespace {

TEST(Session, SelectPageMenuSelectLeave) {
    HelpFiles files;
    const std::string path = files.write("guide.hlp", crlf_lines({
        "Session Guide",
        " 1,First",
        " 2,Second",
        " 3,Third",
        "##",
        "screen one",
        "##2",
        "screen two",
        "second line of two",
        "##3",
        "screen three",
        "##4",
        "screen four",
    }));
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    const std::vector<std::string> menu = s.screen();
    EXPECT_EQ(s.row_text(2), std::string(32, ' ') + "Session Guide");
    EXPECT_EQ(s.row_text(6), "Third" + dots(65) + "3");

    s.send("2\r");
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    EXPECT_EQ(s.row_text(2), "second line of two");
    for (int row : {3, 4, 6, 22, 23, 25}) EXPECT_EQ(s.row_text(row), "") << "row " << row;

    s.send(enter);  // the next screen in the file
    ASSERT_TRUE(shows(s, 1, "screen three") && at_pause(s)) << s.dump();
    EXPECT_EQ(s.row_text(2), "");

    s.send("M");  // the menu again, read afresh from the start of the file
    ASSERT_TRUE(at_selection(s)) << s.dump();
    EXPECT_EQ(s.screen(), menu) << s.dump();

    s.send("3\r");
    ASSERT_TRUE(shows(s, 1, "screen three") && at_pause(s)) << s.dump();
    const std::vector<std::string> last = s.screen();

    s.send(escape);
    expect_clean_end(s);
    EXPECT_EQ(s.screen(), last) << s.dump();
    EXPECT_EQ(s.cursor(), (Position{25, 1}));  // below the pause prompt, for the shell's
}

TEST(Session, MenuAfterTheFileVanished) {
    HelpFiles files;
    const std::string path = files.write("gone.hlp", crlf_lines({"Gone", " 1,One", "##", "one", "##2"}));
    // A name relative to the file's folder: the message fits one row whatever TMPDIR is.
    Launch launch = helpview({"gone.hlp"});
    launch.directory = files.dir();
    TerminalSession s(launch);
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
    std::filesystem::remove(path);
    s.send("m");
    // A blank line from the start of row 24, then the message.
    const std::string message = "Help File gone.hlp not found. Press Enter";
    ASSERT_TRUE(shows(s, 25, message)) << s.dump();
    EXPECT_EQ(s.row_text(1), "one");
    EXPECT_EQ(s.row_text(24), "Enter=Continue M=Menu Esc=End");
    s.send(enter);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
