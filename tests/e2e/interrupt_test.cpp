// Ctrl+C keeps its usual effect at every wait: the program ends by SIGINT,
// with the terminal's modes put back.
#include <signal.h>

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

}  // namespace
}  // namespace e2e
