// SPDX-License-Identifier: MIT
// Out of memory in a big window: the copy of the screen, the console's
// largest allocation, is given up and the viewer goes on without its
// repaints, saying nothing on the screen. The runs are held to an address
// space a little larger than a run in 80 x 25 needs, far too small for the
// copy of a 600 x 300 window.
#include <signal.h>

#include <fstream>
#include <string>

#include "viewer_session.hpp"

namespace e2e {
namespace {

const std::string three_screens =
    crlf_lines({"Memory", " 1,One", "##1", "screen one", "##2", "screen two", "##3", "screen three"});

// The most address space (kB) a run at the pause of an 80 x 25 window took.
long peak_kb(const std::string& path) {
    TerminalSession s(helpview({path}));
    if (!at_selection(s)) return 0;
    s.send("1\r");
    if (!(shows(s, 1, "screen one") && at_pause(s))) return 0;
    long kb = 0;
    std::ifstream status("/proc/" + std::to_string(s.pid()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmPeak:")) kb = std::stol(line.substr(7));
    s.send(escape);
    s.wait_exit();
    return kb;
}

Launch limited(const std::string& path, long kb, int rows, int columns) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "ulimit -v \"$1\" && exec \"$0\" \"$2\"", HELPVIEW_PATH, std::to_string(kb), path};
    launch.rows = rows;
    launch.columns = columns;
    return launch;
}

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = files_.write("m.hlp", three_screens);
        const long peak = peak_kb(path_);
        ASSERT_GT(peak, 0);
        // The copy of 600 x 300 cells alone is about 700 kB.
        limit_kb_ = peak + 256;
    }
    HelpFiles files_;
    std::string path_;
    long limit_kb_ = 0;
};

// Nothing is drawn again after a resize or a stop; the screens go on.
TEST_F(OutOfMemory, ABigWindowGoesOnWithoutItsRepaints) {
    TerminalSession s(limited(path_, limit_kb_, 300, 600));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
    const std::size_t drawn = s.output().size();
    s.resize(300, 590);
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    s.signal(SIGSTOP);
    ASSERT_TRUE(s.wait_until([&] { return s.stopped(); })) << s.dump();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.output().size(), drawn) << s.dump();
    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// Without the copy the find line's row is not put back from it: the
// viewer writes row 24 again as it was, the status of a find included.
TEST_F(OutOfMemory, TheFindLineGivenUpLeavesRow24AsItWas) {
    TerminalSession s(limited(path_, limit_kb_, 300, 600));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
    const std::string prompt = "Enter=Continue M=Menu Esc=End";
    const struct {
        std::string keys;
        std::string row24;
    } steps[] = {
        {"/abc\x1b", prompt},
        {"/\r", prompt},
        {"/screen\r", prompt + " \"screen\" 1/3"},
        {"/x\x1b", prompt + " \"screen\" 1/3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        s.send("/");
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(24) == "Find:" && s.cursor() == Position{24, 7}; }))
            << s.dump();
        s.send(step.keys.substr(1));
        ASSERT_TRUE(s.wait_until([&] {
            return s.row_text(24) == step.row24 && s.cursor() == Position{24, 1} && s.key_mode();
        })) << s.dump();
    }
    s.send(escape);
    expect_clean_end(s);
}

// Without the copy the key help cannot put the screen back: it is read
// again from the file, as it was, the find's highlight and status with it.
TEST_F(OutOfMemory, TheKeyHelpLeavesTheScreenAsItWas) {
    TerminalSession s(limited(path_, limit_kb_, 300, 600));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r/two\r");
    const std::string row24 = "Enter=Continue M=Menu Esc=End \"two\" 1/1";
    const auto at_screen_two = [&] {
        return s.wait_until([&] {
            return s.row_text(1) == "screen two" && s.row_text(24) == row24 && s.cursor() == Position{24, 1} &&
                   s.key_mode();
        });
    };
    ASSERT_TRUE(at_screen_two()) << s.dump();
    s.send("h");
    ASSERT_TRUE(shows(s, 1, "Keys") && at_pause(s)) << s.dump();
    s.send(enter);
    ASSERT_TRUE(at_screen_two()) << s.dump();
    EXPECT_EQ(s.reverse_cells(1), ".......RRR");
    s.send(escape);
    expect_clean_end(s);
}

TEST_F(OutOfMemory, AWindowGrownToABigOneAtThePause) {
    TerminalSession s(limited(path_, limit_kb_, 25, 80));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
    s.resize(300, 600);
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    ASSERT_TRUE(s.running()) << s.dump();
    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
