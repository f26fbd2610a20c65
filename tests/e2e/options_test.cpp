// SPDX-License-Identifier: MIT
// --help and --version: printed to standard output without a byte to the
// terminal or a change of its modes, unless a file has that name.
#include <fstream>
#include <sstream>

#include "viewer_session.hpp"

namespace e2e {
namespace {

// Binary mode keeps the line ends as they were written, so the comparisons are byte for byte. A
// file that cannot be opened reads as an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Options, HelpAndVersionPrintAndLeaveTheTerminalAlone) {
    const struct {
        const char* option;
        std::string first_line;
    } cases[] = {
        {"--help", "usage: helpview FILE\n"},
        {"--version", "helpview " HELPVIEW_VERSION "\n"},
    };
    HelpFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        {
            Launch launch = helpview({c.option});
            // With standard output going to a file, whatever the session still collects was
            // written to the terminal directly.
            launch.stdout_path = files.path("out");
            TerminalSession s(launch);
            expect_clean_end(s);
            EXPECT_EQ(s.output(), "");  // not one byte to the terminal
            const std::string printed = contents(files.path("out"));
            EXPECT_EQ(printed.substr(0, c.first_line.size()), c.first_line) << printed;
            // The version is the whole output, while the help text may go on after its first line.
            if (std::string(c.option) == "--version") {
                EXPECT_EQ(printed, c.first_line);
            }
        }
        {
            // On the terminal itself: the text alone, its line ends as the
            // terminal's own modes make them.
            TerminalSession s(helpview({c.option}));
            expect_clean_end(s);
            std::string expected = c.first_line;
            // Puts a CR before the final LF, so "FILE\n" is expected as "FILE\r\n", the way the
            // terminal's output processing sends it.
            expected.insert(expected.size() - 1, "\r");
            EXPECT_EQ(s.output().substr(0, expected.size()), expected);
            EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << s.dump();
        }
    }
}

TEST(Options, AFileOfThatNameOpensAsAHelpFile) {
    HelpFiles files;
    for (const char* name : {"--help", "--version"}) {
        SCOPED_TRACE(name);
        files.write(name, crlf_lines({"Named Like An Option", " 1,One", "##", "one", "##2", "two"}));
        Launch in_dir;
        in_dir.program = "/bin/sh";
        // The shell takes the viewer's path as $0, the directory as $1 and the name as $2. The cd
        // lets the bare name be found as a file, and exec puts the viewer in the shell's place, so
        // the exit seen is its own.
        in_dir.args = {"-c", "cd \"$1\" && exec \"$0\" \"$2\"", HELPVIEW_PATH, files.dir(), name};
        TerminalSession s(in_dir);
        ASSERT_TRUE(at_selection(s)) << s.dump();
        EXPECT_EQ(s.row_text(2), std::string(29, ' ') + "Named Like An Option");
        // Enter with no number typed ends the viewer from the selection screen.
        s.send(enter);
        expect_clean_end(s);
    }
}

TEST(Options, OutputThatCannotBeWrittenIsAFailure) {
    Launch launch = helpview({"--help"});
    // On Linux every write to this device fails with ENOSPC, which gives the error text expected
    // below.
    launch.stdout_path = "/dev/full";
    TerminalSession s(launch);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.dump();
    EXPECT_TRUE(status->exited() && status->code() == 2) << status->describe();
    EXPECT_TRUE(s.wait_for_row(1, "helpview: cannot write to standard output: No space left on device"))
        << s.dump();
    EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
}

}  // namespace
}  // namespace e2e
