// SPDX-License-Identifier: MIT
// Ctrl+C keeps its usual effect at every wait: the program ends by SIGINT,
// with the terminal's modes put back.
#include <signal.h>

#include <string>
#include <vector>

#include "viewer_session.hpp"

namespace e2e {
namespace {

TEST(Interrupt, CtrlCEndsBySigintWithModesRestored) {
    HelpFiles files;
    const std::string path = files.write("i.hlp", crlf_lines({"Interrupt", " 1,One", "##", "one", "##2"}));
    for (bool at_the_pause : {false, true}) {
        SCOPED_TRACE(at_the_pause ? "at the pause" : "at the selection");
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        if (at_the_pause) {
            s.send("1\r");
            ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
        }
        s.send("\x03");
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << s.dump();
        EXPECT_TRUE(status->signaled() && status->signal() == SIGINT) << status->describe();
        EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
        EXPECT_EQ(unsafe_output(s.output()), "");
    }
}

// Ended by a signal at a wait, the viewer leaves its last row as it is and
// the cursor at the start of the next, where the shell writes "Terminated"
// or "Quit"; after Ctrl+C the shell starts that row itself.
TEST(Interrupt, TheShellsMessageGoesBelowTheLastRow) {
    HelpFiles files;
    const std::string path = files.write("i.hlp", crlf_lines({"Interrupt", " 1,One", "##", "one", "##2"}));
    Launch launch;
    launch.program = "/bin/sh";  // no core file for Ctrl+\ .
    launch.args = {"-c", "ulimit -c 0; exec \"$0\" \"$1\"", HELPVIEW_PATH, path};
    const struct {
        const char* what;
        std::string_view typed;  // else sent by kill
        int sent;
    } ways[] = {{"kill", "", SIGTERM}, {"Ctrl+\\", "\x1c", SIGQUIT}, {"hangup", "", SIGHUP}, {"Ctrl+C", "\x03", SIGINT}};
    for (const auto& way : ways) {
        for (const bool at_the_pause : {true, false}) {
            SCOPED_TRACE(std::string(way.what) + (at_the_pause ? " at the pause" : " with 2 typed"));
            TerminalSession s(launch);
            ASSERT_TRUE(at_selection(s)) << s.dump();
            if (at_the_pause) {
                s.send("1\r");
                ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
            } else {
                s.send("2");
                ASSERT_TRUE(s.wait_until([&] { return s.cursor() == Position{22, 40}; })) << s.dump();
            }
            const std::vector<std::string> before = s.screen();
            const Position cursor = s.cursor();
            if (way.typed.empty()) {
                s.signal(way.sent);
            } else {
                s.send(way.typed);
            }
            const auto status = s.wait_exit();
            ASSERT_TRUE(status) << s.dump();
            EXPECT_TRUE(status->signaled() && status->signal() == way.sent) << status->describe();
            EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
            EXPECT_EQ(s.screen(), before);
            const Position next_row{cursor.row + 1, 1};
            EXPECT_EQ(s.cursor(), way.sent == SIGINT ? cursor : next_row);
        }
    }
}

}  // namespace
}  // namespace e2e
