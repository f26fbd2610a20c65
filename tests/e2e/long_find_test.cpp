// SPDX-License-Identifier: MIT
// A find that reads a long file shows how far it has read, and Esc or
// Ctrl+C stops it: the screen stays, the find is given up, the viewer goes
// on, and a key typed after the stop acts.
#include <unistd.h>

#include <cctype>
#include <string>

#include "viewer_session.hpp"

namespace e2e {
namespace {

// Screen 1, then a screen 2 of 64 GiB of zero bytes (a hole: nothing on disk).
std::string long_file(const HelpFiles& files) {
    const std::string path = files.write("long.hlp", crlf_lines({"Long", "##", "one", "##2"}));
    EXPECT_EQ(::truncate(path.c_str(), 64LL << 30), 0);
    return path;
}

// Row 24 shows `"fox" N%` right of the pause prompt.
bool shows_progress(TerminalSession& s) {
    return s.wait_until([&] {
        const std::string row = s.row_text(24);
        const std::string head = std::string(pause_prompt) + "\"fox\" ";
        return row.size() > head.size() && row.starts_with(head) && row.back() == '%' &&
               std::isdigit(static_cast<unsigned char>(row[head.size()]));
    });
}

TEST(LongFind, ShowsHowFarItHasRead) {
    HelpFiles files;
    TerminalSession s(helpview({long_file(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
    s.send("/fox\r");
    ASSERT_TRUE(shows_progress(s)) << s.dump();
    s.send(escape);
    ASSERT_TRUE(shows(s, 24, std::string(pause_prompt) + "\"fox\" stopped")) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

TEST(LongFind, EscOrCtrlCStopsItAndTheNextKeyActs) {
    for (const std::string_view stop : {escape, std::string_view("\x03")}) {
        SCOPED_TRACE(stop == escape ? "Esc" : "Ctrl+C");
        HelpFiles files;
        TerminalSession s(helpview({long_file(files)}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send("1\r");
        ASSERT_TRUE(shows(s, 1, "one") && at_pause(s)) << s.dump();
        s.send("/fox\r");
        ASSERT_TRUE(shows_progress(s)) << s.dump();
        if (stop == escape) {
            // Esc alone is told from a sequence by the pause after it.
            s.send(stop);
            ASSERT_TRUE(shows(s, 24, std::string(pause_prompt) + "\"fox\" stopped")) << s.dump();
            s.send("n/");
        } else {
            s.send(std::string(stop) + "n/");
        }
        // `n` does nothing once the find is given up; `/` opens the find line.
        ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).starts_with("Find:"); })) << s.dump();
        EXPECT_EQ(s.row_text(1), "one");
        s.send(escape);
        ASSERT_TRUE(at_pause(s)) << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

}  // namespace
}  // namespace e2e
