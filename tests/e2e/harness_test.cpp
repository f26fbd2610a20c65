// SPDX-License-Identifier: MIT
// The harness itself, on small programs whose output is known: if these fail,
// the viewer's end-to-end results mean nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <signal.h>

#include "help_files.hpp"
#include "terminal_session.hpp"

namespace e2e {
namespace {

Launch shell(const std::string& script) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", script};
    return launch;
}

TEST(Harness, RendersOutputCursorModesAndExit) {
    Launch launch = shell(
        "printf '\\033[3;5Hab\\342\\206\\220'; printf '\\r\\n%080d' 0; stty -echo -icanon; exit 3");
    launch.screen_before = "earlier\r\n";
    TerminalSession s(launch);
    ASSERT_EQ(s.start_error(), "");
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.dump();
    EXPECT_TRUE(status->exited());
    EXPECT_EQ(status->code(), 3);
    EXPECT_EQ(s.row_text(1), "earlier");
    EXPECT_EQ(s.row_text(3), "    ab\u2190");
    // The emulator wraps only when the next character comes, so after a
    // full row the cursor waits in the last column.
    EXPECT_EQ(s.row_text(4), std::string(80, '0'));
    EXPECT_EQ(s.cursor(), (Position{4, 80}));
    EXPECT_NE(s.output().find("\x1b[3;5H"), std::string::npos);
    EXPECT_NE(mode_difference(s.modes_before(), s.modes_now()), "");
}

TEST(Harness, SignalsAndRedirectedStreams) {
    TerminalSession killed(shell("kill -INT $$"));
    const auto status = killed.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->signaled()) << status->describe();
    EXPECT_EQ(status->signal(), SIGINT);

    HelpFiles dir;
    Launch launch = shell("cat; echo on-terminal >&2");
    launch.stdin_data = "piped\r\n";
    launch.stdout_path = dir.path("out");
    TerminalSession cat(launch);
    ASSERT_TRUE(cat.wait_exit());
    std::ifstream in(dir.path("out"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "piped\r\n");
    EXPECT_EQ(cat.row_text(1), "on-terminal") << cat.dump();
}

// A writer that outlives the program, as a pipeline's last one may: its
// bytes are read before the exit is reported, however late they come.
TEST(Harness, TheExitWaitsForTheTerminalsLastWriter) {
    TerminalSession s(shell("trap '' HUP; (sleep 0.3; printf late) & exit 0"));
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.row_text(1), "late") << s.dump();
}

TEST(Harness, FlagsUnsafeOutput) {
    const struct {
        std::string_view bytes;
        bool unsafe;
    } cases[] = {
        {"plain text\r\n\x1b[2J\x1b[5;1H", false},
        {"\u2190\u00a2\u255b", false},  // the last one's UTF-8 holds a 0x9B byte
        {"\x1b]0;title\x07", true},
        {"\x1b]52;c;eA==\x1b\\", true},
        {"\x9b" "2J", true},
        {"\xc2\x9b", true},
        {"\xc0\x80", true},
        {"\xe2\x86", true},
        {"\x1b[?1049h", true},
        {"\x1b[6n", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unsafe_output(c.bytes) != "", c.unsafe) << testing::PrintToString(std::string(c.bytes));
    }
}

}  // namespace
}  // namespace e2e
