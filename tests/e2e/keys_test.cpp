// SPDX-License-Identifier: MIT
// Keys at the pause prompt as a terminal sends them: single keys, escape
// sequences of special keys read whole, and Esc alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "viewer_session.hpp"

namespace e2e {
namespace {

std::string three_screens(const HelpFiles& files) {
    return files.write("k.hlp", crlf_lines({"Keys", " 1,One", "##", "screen one", "##2", "screen two",
                                            "##3", "screen three"}));
}

// The viewer at the pause after screen 1.
void open_screen_one(TerminalSession& s) {
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(shows(s, 1, "screen one") && at_pause(s)) << s.dump();
}

TEST(Keys, EachPauseKeyDoesItsOneThing) {
    enum class Then { next_screen, menu, end };
    const struct {
        const char* what;
        std::string_view key;
        Then then;
    } cases[] = {
        {"Enter", "\r", Then::next_screen},
        {"keypad Enter", "\x1bOM", Then::next_screen},
        {"M", "M", Then::menu},
        {"m", "m", Then::menu},
        {"Esc", "\x1b", Then::end},
    };
    HelpFiles files;
    const std::string path = three_screens(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession s(helpview({path}));
        open_screen_one(s);
        if (HasFatalFailure()) return;
        const std::size_t before = s.output().size();
        s.send(c.key);
        switch (c.then) {
        case Then::next_screen:
            ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
            s.send(escape);
            break;
        case Then::menu:
            ASSERT_TRUE(at_selection(s)) << s.dump();
            EXPECT_EQ(s.row_text(4), "One" + dots(67) + "1");
            s.send(enter);
            break;
        case Then::end: {
            // Timed to its first reaction: the exit itself may be slow on a busy machine.
            ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before || !s.running(); }, 500ms))
                << "Esc alone did not end it promptly\n" << s.dump();
            ASSERT_TRUE(s.wait_exit()) << s.dump();
            EXPECT_EQ(s.row_text(1), "screen one");
            break;
        }
        }
        expect_clean_end(s);
    }
}

TEST(Keys, SpecialKeysAreReadWholeAndIgnored) {
    HelpFiles files;
    TerminalSession s(helpview({three_screens(files)}));
    open_screen_one(s);
    if (HasFatalFailure()) return;

    s.send("\x1b[A\x1b[B\x1b[C\x1b[D"       // arrows
           "\x1bOA\x1bOB\x1bOC\x1bOD"       // arrows, application mode
           "\x1b[2~\x1b[3~"                 // Ins Del (PgUp, PgDn, Home and End move)
           "\x1bOQ\x1bOR\x1bOS"              // F2 to F4 (F1 shows the keys)
           "\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~"
           "\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"  // F2 to F12
           "\x1b[1;5A\x1b[1;2B\x1b[5;5~\x1b[1;5P\x1b[15;5~\x1b[24;2~\x1b[1;3H"  // with modifiers
           "xzj");                           // ordinary keys the pause ignores
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_TRUE(s.running()) << "a part of a sequence was taken as Esc\n" << s.dump();
    EXPECT_EQ(s.row_text(1), "screen one") << s.dump();

    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    // Nothing of the burst is left over to act on the next screen.
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.row_text(1), "screen two") << s.dump();
    EXPECT_TRUE(s.running());
    s.send(escape);
    expect_clean_end(s);
}

TEST(Keys, KeysTypedAheadAreKeptAcrossWaits) {
    const struct {
        const char* what;
        std::string_view typed;
        std::string last_screen;
    } cases[] = {
        {"Enter after the answer", "2\r\r", "screen three"},
        {"Enters while screens are drawn", "1\r\r\r", "screen three"},
        {"menu and a new answer", "1\rM1\r", "screen one"},
    };
    HelpFiles files;
    const std::string path = files.write("t.hlp", crlf_lines({"Ahead", " 1,One", "##", "screen one", "##2",
                                                              "screen two", "##3", "screen three", "##4"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession s(helpview({path}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send(c.typed);  // all at once, before the first screen is drawn
        ASSERT_TRUE(shows(s, 1, c.last_screen) && at_pause(s)) << s.dump();
        ASSERT_TRUE(s.wait_until_idle()) << s.dump();
        EXPECT_EQ(s.row_text(1), c.last_screen) << s.dump();
        s.send(escape);
        expect_clean_end(s);
    }
}

TEST(Keys, KeyTypedWhileAScreenIsDrawnIsKept) {
    std::string text = crlf_lines({"Drawn", " 1,One", "##"});
    for (int i = 0; i < 3000; ++i) text += "filler line " + std::to_string(i) + std::string(60, '.') + "\r\n";
    text += crlf_lines({"last of one", "##2", "screen two", "##3"});
    HelpFiles files;
    TerminalSession s(helpview({files.write("d.hlp", text)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("1\r");
    // Unread, the terminal fills up and holds the viewer in the middle of the
    // screen; the key comes while it waits there.
    ASSERT_TRUE(s.wait_until_held_writing()) << s.dump();
    s.send(enter);
    ASSERT_TRUE(shows(s, 1, "screen two") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// helpview under strace, with every poll held as `injection` says (an
// argument of strace's -e inject=poll:...), to land keys in a given moment.
// The build names strace's path, or nothing when it is not installed.
bool have_strace() { return std::string_view(HELPVIEW_STRACE) != ""; }

Launch with_polls_held(const char* injection, const std::string& path) {
    Launch slowed;
    slowed.program = HELPVIEW_STRACE;
    // The leak checker of a sanitizer build cannot run under a tracer.
    slowed.args = {"-f", "-o", "/dev/null", "-e", std::string("inject=poll:") + injection,
                   "-E", "ASAN_OPTIONS=detect_leaks=0", HELPVIEW_PATH, path};
    return slowed;
}

// A key that comes just as the selection prompt goes over to the terminal's
// line editing arrives raw and unechoed. strace holds every poll for half a
// second after it has looked, so keys sent shortly after the prompt land in
// that moment each time.
TEST(Keys, KeysTypedAsTheLinePromptStartsAreTakenAsTyped) {
    if (!have_strace()) GTEST_SKIP() << "strace is not installed";
    const struct {
        const char* what;
        std::string_view typed;
        const char* first_row;  // nullptr: the answer was empty and the viewer ended
    } cases[] = {
        {"Enter alone cancels", "\r", nullptr},
        {"a number and Enter", "2\r", "screen two"},
    };
    HelpFiles files;
    const std::string path = three_screens(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession s(with_polls_held("delay_exit=500000", path));
        ASSERT_TRUE(s.wait_for_row(22, selection_prompt)) << s.dump();
        std::this_thread::sleep_for(150ms);
        s.send(c.typed);
        if (c.first_row == nullptr) {
            const auto status = s.wait_exit(5s);
            ASSERT_TRUE(status && status->exited() && status->code() == 0) << s.dump();
            EXPECT_EQ(s.row_text(22), selection_prompt) << s.dump();
            EXPECT_EQ(s.cursor(), (Position{23, 1})) << s.dump();
        } else {
            ASSERT_TRUE(shows(s, 1, c.first_row) && at_pause(s)) << s.dump();
            s.send(escape);
            expect_clean_end(s);
        }
    }
}

// The other side of that moment: a line typed once the terminal edits it is
// echoed by the terminal, and must not be taken as raw keys and echoed again.
TEST(Keys, ALineTypedJustAfterThePromptStartsIsEchoedOnce) {
    if (!have_strace()) GTEST_SKIP() << "strace is not installed";
    HelpFiles files;
    TerminalSession s(with_polls_held("delay_enter=300000", three_screens(files)));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("5\r");  // past the last screen: the answer stays on the screen
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status && status->exited() && status->code() == 0) << s.dump();
    EXPECT_EQ(s.row_text(22), std::string(selection_prompt) + "5") << s.dump();
    EXPECT_EQ(s.cursor(), (Position{23, 1})) << s.dump();
}

// Keys typed before the program starts were taken in by the terminal under
// the shell's modes, which made each Enter a line feed.
TEST(Keys, KeysTypedBeforeTheStartAreKept) {
    HelpFiles files;
    const std::string path = files.write("early.hlp", crlf_lines({"Early", " 1,One", "##", "screen one",
                                                                  "##2", "screen two", "##3", "screen three",
                                                                  "##4", "screen four"}));
    // The shell starts helpview once the test opens the FIFO, after the keys.
    const std::string go = files.path("go");
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    Launch late;
    late.program = "/bin/sh";
    late.args = {"-c", ": < \"$2\"; exec \"$0\" \"$1\"", HELPVIEW_PATH, path, go};
    TerminalSession s(late);
    ASSERT_EQ(s.start_error(), "");
    s.send("2\r\r");
    // Queued by the terminal as two lines, under the shell's modes.
    ASSERT_TRUE(s.wait_until([&] { return s.unread_input() == 3; })) << s.unread_input();
    int opened = -1;
    ASSERT_TRUE(s.wait_until([&] { return (opened = open(go.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    close(opened);
    ASSERT_TRUE(shows(s, 1, "screen three") && at_pause(s)) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

TEST(Keys, SpecialKeysTypedInAnAnswerAreLeftOut) {
    HelpFiles files;
    TerminalSession s(helpview({three_screens(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("\x1b[D3\x1bOP\r");  // Left, 3, F1, Enter
    ASSERT_TRUE(shows(s, 1, "screen three")) << s.dump();
    s.send(enter);
    expect_clean_end(s);
}

// The answer's editing keys act the same whether the keys are typed at the
// prompt or typed ahead of it (sent with the M that brings the menu back).
TEST(Keys, AnswersAreEditedAlikeTypedOrTypedAhead) {
    const struct {
        const char* what;
        std::string_view keys;
    } cases[] = {
        {"erase takes a whole UTF-8 character", "\xc3\xa9\x7f" "3\r"},
        {"word erase", "2\x17" "3\r"},
        {"kill line", "22\x15" "3\r"},
        {"Esc, then the number", "\x1b" "3\r"},
    };
    HelpFiles files;
    const std::string path = three_screens(files);
    for (const bool ahead : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ahead ? ", typed ahead" : ", typed"));
            TerminalSession s(helpview({path}));
            open_screen_one(s);
            if (HasFatalFailure()) return;
            if (ahead) {
                s.send("m" + std::string(c.keys));
            } else {
                s.send("m");
                ASSERT_TRUE(at_selection(s)) << s.dump();
                // Esc and the digit a moment apart, as typed, not as one Alt key.
                for (const char k : c.keys) {
                    s.send(std::string(1, k));
                    if (k == '\x1b') {
                        ASSERT_TRUE(s.wait_until_idle()) << s.dump();
                    }
                }
            }
            ASSERT_TRUE(shows(s, 1, "screen three")) << s.dump();
            s.send(enter);
            expect_clean_end(s);
        }
    }
}

// The answer on the screen is the answer in the line, combining accents and
// all, and so is the screen drawn again.
TEST(Keys, CombiningAccentsInAnAnswerShowAsTheyAreKept) {
    const std::string prompt(selection_prompt);
    HelpFiles files;
    TerminalSession s(helpview({three_screens(files)}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("\xcc\x81" "e\xcc\x81");  // an accent with nothing before it, then e with one
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(22) == prompt + "e\xcc\x81"; })) << s.dump();
    s.send("\x7f");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(22) == prompt && s.cursor() == Position{22, 39}; }))
        << s.dump();
    s.send("\xc3\xa9\xcc\x81");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(22) == prompt + "\xc3\xa9\xcc\x81"; })) << s.dump();
    s.show_from_elsewhere("\x1b[2J");
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(22) == prompt + "\xc3\xa9\xcc\x81"; })) << s.dump();
    s.send("\x7f" "3\r");
    ASSERT_TRUE(shows(s, 1, "screen three")) << s.dump();
    s.send(enter);
    expect_clean_end(s);
}

TEST(Keys, ALiteralLineFeedInAnAnswerLeavesNoKeysOver) {
    HelpFiles files;
    TerminalSession s(helpview({files.write("lf.hlp", crlf_lines({"LF", " 1,One", "##", "screen one",
                                                                  "##3", "screen three", "##4", "four"}))}));
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send("3\x16\nm\r");  // 3, Ctrl+V Ctrl+J, m, Enter
    ASSERT_TRUE(shows(s, 1, "screen three") && at_pause(s)) << s.dump();
    ASSERT_TRUE(s.wait_until_idle()) << s.dump();
    EXPECT_EQ(s.row_text(1), "screen three") << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
