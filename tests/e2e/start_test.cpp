// SPDX-License-Identifier: MIT
// The start: a name that names no readable regular file gives the not-found
// message where the shell left the cursor, waits for a line and exits with 0.
#include <filesystem>

#include "viewer_session.hpp"

namespace e2e {
namespace {

struct NotFoundCase {
    const char* what;
    std::vector<std::string> args;
    std::string shown_name;  // as the message shows it, UTF-8
};

TEST(Start, NotFoundMessageBelowTheShellsLine) {
    HelpFiles files;
    files.write("guide.hlp", crlf_lines({"Guide", "##", "text"}));
    std::filesystem::create_directory(files.path("chapters"));

    const NotFoundCase cases[] = {
        {"no name at all", {}, ""},
        {"a missing file", {"missing.hlp"}, "missing.hlp"},
        {"leading blanks and TAB dropped", {" \tmissing.hlp"}, "missing.hlp"},
        {"trailing blank kept", {"guide.hlp "}, "guide.hlp "},
        {"a directory", {"chapters"}, "chapters"},
        {"a device", {"/dev/zero"}, "/dev/zero"},
        {"UTF-8 shown as typed", {"caf\xc3\xa9.hlp"}, "caf\u00e9.hlp"},
        {"controls shown as glyphs", {"a\x1b]2;t\x1b\\b\x01"}, "a\u2190]2;t\u2190\\b\u263a"},
        {"invalid UTF-8 shown as glyphs", {"x\x9b" "1m\xff"}, "x\u00a21m\u00a0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch = helpview(c.args);
        // Names relative to the files, so no message wraps whatever TMPDIR is.
        launch.directory = files.dir();
        launch.screen_before = "$ earlier output\r\n$ ";
        TerminalSession s(launch);
        ASSERT_EQ(s.start_error(), "");

        const std::string message = "Help File " + c.shown_name + " not found. Press Enter";
        ASSERT_TRUE(s.wait_until([&] {
            return s.row_text(3) == message && s.cursor() == Position{3, cells(message) + 1} &&
                   s.key_mode();
        })) << s.dump();
        // Written from where the cursor stood: nothing was cleared.
        EXPECT_EQ(s.row_text(1), "$ earlier output");
        EXPECT_EQ(s.row_text(2), "$");

        s.send("ignored\r");  // whatever is typed, Enter ends it
        expect_clean_end(s);
        EXPECT_EQ(s.row_text(3), message + "ignored");
        EXPECT_EQ(s.cursor(), (Position{4, 1}));
    }
}

// A file the kernel makes up as it is read, which says it is empty and never
// ends: the viewer does not read on for ever but says it cannot open it.
TEST(Start, AFileTheKernelMakesUpCannotBeOpened) {
    const std::string name = "/proc/self/pagemap";
    if (!std::filesystem::exists(name)) GTEST_SKIP() << name << " does not exist here";
    TerminalSession s(helpview({name}));
    ASSERT_EQ(s.start_error(), "");
    const std::string message = "Help File " + name + " cannot be opened. Press Enter";
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(2) == message && s.key_mode(); })) << s.dump();
    EXPECT_EQ(s.row_text(1), "");
    s.send("\r");
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
