// SPDX-License-Identifier: MIT
// A help file changed by another program while a screen is shown: each
// screen that follows is what the file holds when it is drawn, never what
// the viewer read of it before. A file replaced by a rename is still the
// file that was opened.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "viewer_session.hpp"

namespace e2e {
namespace {

const std::string three_screens =
    crlf_lines({"Changes", " 1,One", "##1", "one a", "one b", "##2", "two a", "two b", "##3", "three a"});

struct Screen {
    std::vector<std::string> rows;  // from row 1; the row after them is blank
    bool pauses;                    // else the wait at the end of the file
};

bool shows_screen(TerminalSession& s, const Screen& expected) {
    return s.wait_until([&] {
        for (std::size_t i = 0; i <= expected.rows.size(); ++i) {
            const std::string want = i < expected.rows.size() ? expected.rows[i] : "";
            if (s.row_text(static_cast<int>(i) + 1) != want) return false;
        }
        if (s.cursor() != Position{24, 1} || !s.key_mode()) return false;
        return expected.pauses ? s.row_text(24, Trim::none).starts_with(pause_prompt) : s.row_text(24).empty();
    });
}

TEST(ChangedFile, EachScreenShowsWhatTheFileHoldsWhenItIsDrawn) {
    const std::size_t end_of_two_a = three_screens.find("two b");
    const struct {
        const char* what;
        std::function<void(const HelpFiles&, const std::string& path)> change;
        std::vector<Screen> then;  // the screens that Enter shows, one after the other
    } cases[] = {
        {"truncated to nothing", [](const HelpFiles&, const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 0), 0); },
         {{{}, false}}},
        {"shrunk inside the next screen",
         [&](const HelpFiles&, const std::string& path) {
             ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(end_of_two_a)), 0);
         },
         {{{"two a"}, false}}},
        {"grown by a line in the next screen",
         [](const HelpFiles& files, const std::string&) {
             files.write("c.hlp", crlf_lines({"Changes", " 1,One", "##1", "one a", "one b", "##2", "two a",
                                              "added", "two b", "##3", "three a"}));
         },
         {{{"two a", "added", "two b"}, true}, {{"three a"}, false}}},
        {"rewritten in place, the same size",
         [](const HelpFiles& files, const std::string&) {
             files.write("c.hlp", crlf_lines({"Changes", " 1,One", "##1", "one a", "one b", "##2", "TWO A",
                                              "TWO B", "##3", "THREE"}));
         },
         {{{"TWO A", "TWO B"}, true}, {{"THREE"}, false}}},
        {"replaced by a rename: still the file opened",
         [](const HelpFiles& files, const std::string& path) {
             const std::string other = files.write("new.hlp", crlf_lines({"New", "##1", "new one", "##2", "new two"}));
             std::filesystem::rename(other, path);
         },
         {{{"two a", "two b"}, true}, {{"three a"}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelpFiles files;
        const std::string path = files.write("c.hlp", three_screens);
        TerminalSession s(helpview({path}));
        [&] {
            ASSERT_TRUE(at_selection(s)) << s.dump();
            s.send("1\r");
            ASSERT_TRUE(shows_screen(s, {{"one a", "one b"}, true})) << s.dump();
            c.change(files, path);
            for (const Screen& next : c.then) {
                s.send(enter);
                ASSERT_TRUE(shows_screen(s, next)) << s.dump();
            }
            s.send(c.then.back().pauses ? escape : enter);
            expect_clean_end(s);
        }();
    }
}

// The number typed at the selection is looked for in the file as it is then.
TEST(ChangedFile, TheSearchReadsTheFileAsItIsWhenTheNumberIsTyped) {
    HelpFiles files;
    const std::string path = files.write("c.hlp", three_screens);
    TerminalSession s(helpview({path}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    files.write("c.hlp", crlf_lines({"Changes", " 1,One", "##1", "one a", "one b", "##2", "2nd a",
                                     "2nd b", "##3", "three a"}));
    s.send("2\r");
    ASSERT_TRUE(shows_screen(s, {{"2nd a", "2nd b"}, true})) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
