// SPDX-License-Identifier: MIT
// Help by name: a bare name looked up on the help path, then among the
// manual pages; Markdown, manual pages and compressed files converted by
// helpview-build into a file with no name; the builds that fail, the names
// and settings that must not run anything, and nothing left behind.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "viewer_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A page with a section longer than a screen, a subsection and a table.
std::string demo_page_source() {
    std::string roff = "'\\\" t\n.TH DEMO 1 \"January 2027\" \"demo 1.0\" \"User Commands\"\n";
    roff += ".SH NAME\ndemo \\- show a demonstration\n";
    roff += ".SH SYNOPSIS\n.B demo\n[\\fIOPTION\\fR]...\n";
    roff += ".SH DESCRIPTION\n";
    for (int p = 1; p <= 12; ++p) roff += ".PP\nParagraph " + std::to_string(p) + " of the description.\n";
    roff += ".SS Subsection\nUnder the subsection.\n";
    roff += ".TS\nl l.\nkey\tvalue\n.TE\n";
    roff += ".SH \"SEE ALSO\"\n.BR ls (1)\n";
    // Long words, which the formatter breaks and spaces by its line length.
    roff += ".SH NOTES\nCharacteristically, internationalization of uncharacteristically incomprehensible "
            "documentation necessitates extraordinarily comprehensive understanding; notwithstanding, "
            "counterintuitive responsibilities accumulate disproportionately whenever representatives "
            "misunderstand.\n";
    return roff;
}

void write_gzip(const std::string& path, std::string_view bytes) {
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
    ASSERT_EQ(gzclose(out), Z_OK);
}

// The folders of one test: a manual page in its own MANPATH, help path
// folders, a TMPDIR that must stay empty, and the documents.
struct Folders {
    HelpFiles files;
    std::string man, tmp, canary;
    // The variables the tests set, given back as they were.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    Folders() {
        for (const char* name : {"MANPATH", "TMPDIR", "HELPVIEW_PATH", "XDG_DATA_HOME", "PATH", "MANPAGER", "PAGER",
                                 "BROWSER", "HTMLPAGER", "MANROFFSEQ", "MANOPT", "MAN_KEEP_FORMATTING", "GROFF_SGR",
                                 "MANWIDTH"}) {
            const char* value = getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        man = files.path("man");
        fs::create_directories(man + "/man1");
        std::ofstream(man + "/man1/demo.1") << demo_page_source();
        tmp = files.path("tmp");
        fs::create_directories(tmp);
        canary = files.path("CANARY");
        setenv("MANPATH", man.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("HELPVIEW_PATH", files.path("no-such-folder").c_str(), 1);
    }
    ~Folders() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    bool tmp_empty() const { return fs::is_empty(tmp); }
};

bool shows_menu_titled(TerminalSession& s, std::string_view title) {
    return s.wait_until([&] { return s.row_text(2).find(title) != std::string::npos; }) && at_selection(s);
}

TEST(ByName, AManualPageAMarkdownFileAndACompressedHelpFile) {
    Folders setup;
    {
        TerminalSession s(helpview({"demo"}));
        ASSERT_TRUE(shows_menu_titled(s, "demo(1) - show a demonstration")) << s.dump();
        EXPECT_EQ(s.row_text(4).substr(0, 4), "NAME");
        EXPECT_EQ(s.row_text(6).substr(0, 11), "DESCRIPTION");
        EXPECT_TRUE(s.row_text(6).ends_with("3"));
        s.send("3\r");
        ASSERT_TRUE(at_pause(s)) << s.dump();
        EXPECT_EQ(s.row_text(1), "DESCRIPTION");
        EXPECT_EQ(s.row_text(4), "       Paragraph 1 of the description.");
        s.send(enter);
        ASSERT_TRUE(shows(s, 1, "DESCRIPTION (continued)")) << s.dump();
        ASSERT_TRUE(at_pause(s));
        s.send(escape);
        expect_clean_end(s);
    }
    {
        const std::string notes = setup.files.write("notes.md", "# Notes\n\n## First\n\nSome *notes*.\n\n## Second\n\nMore.\n");
        TerminalSession s(helpview({notes}));
        ASSERT_TRUE(shows_menu_titled(s, "Notes")) << s.dump();
        EXPECT_EQ(s.row_text(4).substr(0, 5), "First");
        s.send("1\r");
        ASSERT_TRUE(at_pause(s)) << s.dump();
        EXPECT_EQ(s.row_text(4), "Some notes.");
        s.send(escape);
        expect_clean_end(s);
    }
    {
        const std::string guide = setup.files.path("guide.hlp.gz");
        write_gzip(guide, crlf_lines({"Packed Guide", " 1,Only topic", "##", "Inside the gzip file"}));
        TerminalSession s(helpview({guide}));
        ASSERT_TRUE(shows_menu_titled(s, "Packed Guide")) << s.dump();
        s.send("1\r");
        ASSERT_TRUE(shows(s, 1, "Inside the gzip file")) << s.dump();
        s.send(enter);
        s.send(enter);
        expect_clean_end(s);
    }
    EXPECT_TRUE(setup.tmp_empty());
}

// The lines man itself writes for a page to a pipe, with none of the
// user's settings: the text it shows on a terminal of 80 columns. `page`
// is the words after man, quoted for the shell.
std::vector<std::string> man_lines(const std::string& page, const std::string& manpath = "") {
    std::vector<std::string> lines;
    FILE* man = popen(("env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 MANPATH='" + manpath + "' man " + page).c_str(), "r");
    if (man == nullptr) return lines;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, man)) > 0;) text.append(buffer, n);
    pclose(man);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(ByName, APageReadsLineForLineAsManShowsIt) {
    Folders setup;
    const std::vector<std::string> man = man_lines("-l '" + setup.man + "/man1/demo.1'");
    const auto notes = std::find(man.begin(), man.end(), "NOTES");
    ASSERT_GE(man.end() - notes, 5) << "man gave no NOTES section";
    TerminalSession s(helpview({"demo"}));
    ASSERT_TRUE(shows_menu_titled(s, "demo(1) - show a demonstration")) << s.dump();
    const std::string entry = s.row_text(8);
    ASSERT_TRUE(entry.starts_with("NOTES")) << s.dump();
    s.send(entry.substr(entry.find_last_not_of("0123456789") + 1) + "\r");
    ASSERT_TRUE(shows(s, 1, "NOTES")) << s.dump();
    ASSERT_TRUE(shows(s, 7, notes[4])) << s.dump();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.row_text(4 + i), notes[1 + i]);
    // The index lists the subsection under its section, at the screen that holds it.
    s.send(enter);
    std::string listed;
    ASSERT_TRUE(s.wait_until([&] {
        for (int row = 2; row <= 23; ++row)
            if (s.row_text(row).starts_with("  Subsection")) listed = s.row_text(row);
        return !listed.empty();
    })) << s.dump();
    EXPECT_EQ(s.row_text(1), "Index of topics and sections");
    s.send(listed.substr(listed.find_last_not_of("0123456789") + 1) + "\r");
    ASSERT_TRUE(s.wait_until([&] {
        for (int row = 2; row <= 23; ++row)
            if (s.row_text(row) == "   Subsection") return true;
        return false;
    })) << s.dump();
    s.send(escape);
    expect_clean_end(s);
}

// The title row the viewer shows for a name, or the not-found message.
std::string first_screen(const std::vector<std::string>& args) {
    TerminalSession s(helpview(args));
    std::string seen;
    s.wait_until([&] {
        // The rows joined as they wrap: a long name may carry the message over several.
        std::string rows;
        for (int row = 1; row <= 25; ++row) rows += s.row_text(row, Trim::none);
        if (rows.find("Press Enter") != std::string::npos)
            seen = rows.find(" cannot be opened: ") != std::string::npos ? "cannot be opened" : "not found";
        if (seen.empty() && s.row_text(22).starts_with(selection_prompt)) seen = s.row_text(2);
        return !seen.empty();
    });
    s.send(enter);
    s.wait_exit();
    const std::size_t first = seen.find_first_not_of(' ');
    return first == std::string::npos ? seen : seen.substr(first);
}

TEST(ByName, TheHelpPathInItsOrderThenTheManualPages) {
    Folders setup;
    const std::string p1 = setup.files.path("p1"), p2 = setup.files.path("p2"), p3 = setup.files.path("p3");
    for (const std::string& p : {p1, p2, p3}) fs::create_directories(p);
    // Neither a directory nor a FIFO called demo.hlp is a help file.
    fs::create_directories(p1 + "/demo.hlp");
    ASSERT_EQ(mkfifo((p3 + "/demo.hlp").c_str(), 0600), 0);
    std::ofstream(p1 + "/demo", std::ios::binary) << crlf_lines({"Bare name in p1", "##", "x"});
    std::ofstream(p2 + "/demo.hlp", std::ios::binary) << crlf_lines({"demo.hlp in p2", "##", "x"});
    std::ofstream(p2 + "/readme.md") << "# Markdown on the path\n\ntext\n";
    const std::string a_file = setup.files.write("plain-file", "not a folder");
    const std::string odd_file = setup.files.write("it's; x.1", demo_page_source());

    struct Case {
        const char* what;
        std::string path;  // HELPVIEW_PATH
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"folders in order, empty entries and missing folders skipped",
         setup.files.path("missing") + "::" + a_file + ":" + p1 + ":" + p2, "demo", "Bare name in p1"},
        {"NAME.hlp before NAME", p2 + ":" + p1, "demo", "demo.hlp in p2"},
        {"a FIFO is passed over", p3 + ":" + p2, "demo", "demo.hlp in p2"},
        {"a document on the path is converted", p2, "readme.md", "Markdown on the path"},
        {"then the manual page", p3, "demo", "demo(1) - show a demonstration"},
        {"a page in its section", p3, "demo(1)", "demo(1) - show a demonstration"},
        {"a page by name.section", p3, "demo.1", "demo(1) - show a demonstration"},
        {"in no other section", p3, "demo(8)", "not found"},
        {"a name with a slash is never looked up", p2, "./demo", "not found"},
        {"a page's source is titled by its NAME section, not its file's name", p3, odd_file,
         "demo(1) - show a demonstration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("HELPVIEW_PATH", c.path.c_str(), 1);
        EXPECT_EQ(first_screen({c.name}), c.shown);
    }
    // Unset, the path is the data folders: none holds this name.
    unsetenv("HELPVIEW_PATH");
    setenv("XDG_DATA_HOME", setup.files.dir().c_str(), 1);
    fs::rename(p2, setup.files.path("helpview"));
    EXPECT_EQ(first_screen({"demo"}), "demo.hlp in p2");
}

// man shows the copy it keeps of a page while the page is unchanged, its
// runs of blank lines made one, and a page it keeps only as a copy; not a
// copy of another version of the page, one cut short, nor a FIFO in a
// copy's place.
TEST(ByName, ThePreformattedCopyManShows) {
    Folders setup;
    const std::string source = setup.man + "/man1/demo.1";
    const std::string copy = setup.man + "/cat1/demo.1.gz";
    fs::create_directories(setup.man + "/cat1");
    const std::string kept = "DEMO(1)     User Commands     DEMO(1)\n\n\n\nNAME\n       demo - kept by man\n\n"
                             "DESCRIPTION\n       First.\n\n  \n\n       Second.\n\n\n";
    struct Case {
        const char* what;
        std::string text;
        std::chrono::seconds later;  // the copy's time after the page's
        std::string title;
    };
    const Case cases[] = {
        {"current", kept, std::chrono::seconds(0), "demo(1) - kept by man"},
        {"of another version", kept, std::chrono::seconds(1), "demo(1) - show a demonstration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_gzip(copy, c.text);
        fs::last_write_time(copy, fs::last_write_time(source) + c.later);
        EXPECT_EQ(first_screen({"demo"}), c.title);
    }
    // A copy cut short is passed over: the page is formatted from its source.
    write_gzip(copy, kept);
    fs::resize_file(copy, 20);
    fs::last_write_time(copy, fs::last_write_time(source));
    EXPECT_EQ(first_screen({"demo"}), "demo(1) - show a demonstration");
    // A FIFO in the copy's place, which would keep man waiting, is passed over.
    fs::remove(copy);
    ASSERT_EQ(mkfifo(copy.c_str(), 0600), 0);
    fs::last_write_time(copy, fs::last_write_time(source));
    EXPECT_EQ(first_screen({"demo"}), "demo(1) - show a demonstration");
    fs::remove(copy);
    write_gzip(setup.man + "/cat1/stray.1.gz", "STRAY(1)  Commands  STRAY(1)\n\nNAME\n       stray - only a copy\n");
    EXPECT_EQ(first_screen({"stray"}), "stray(1) - only a copy");
    // The builder's messages give the line man shows a character on.
    write_gzip(copy, kept + "       Third\u2010.\n");
    fs::last_write_time(copy, fs::last_write_time(source));
    const std::vector<std::string> man = man_lines("demo", setup.man);
    const auto third = std::find(man.begin(), man.end(), "       Third\u2010.");
    ASSERT_NE(third, man.end()) << "man did not show the copy";
    FILE* build = popen(("'" + std::string(HELPVIEW_BUILD_PATH) + "' --man -o /dev/null demo 2>&1").c_str(), "r");
    ASSERT_NE(build, nullptr);
    char said[4096] = {};
    const std::size_t n = fread(said, 1, sizeof said - 1, build);
    pclose(build);
    EXPECT_NE(std::string(said, n).find("on line " + std::to_string(third - man.begin() + 1) + ")"), std::string::npos)
        << said;
}

TEST(ByName, NamesAndSettingsRunNothing) {
    Folders setup;
    const std::string touch = "touch " + setup.canary;
    const std::string args[] = {"a b", "it's", "\"quoted\"", "$(" + touch + ")", "x; " + touch, "`" + touch + "`",
                                "*", "-w", "--help me", "-k ls", "8 mount", "\xff\xfe", std::string(10'000, 'a')};
    for (const std::string& name : args) {
        SCOPED_TRACE(name.substr(0, 40));
        EXPECT_EQ(first_screen({name}), "not found");
    }
    // The user's pager and formatter settings neither run a program nor
    // change the text the page is made from.
    for (const char* variable : {"MANPAGER", "PAGER", "BROWSER", "HTMLPAGER", "MANROFFSEQ"})
        setenv(variable, touch.c_str(), 1);
    setenv("MANOPT", ("--html=" + touch).c_str(), 1);
    setenv("MAN_KEEP_FORMATTING", "1", 1);
    setenv("GROFF_SGR", "1", 1);
    setenv("MANWIDTH", "20", 1);
    {
        TerminalSession s(helpview({"demo"}));
        ASSERT_TRUE(shows_menu_titled(s, "demo(1) - show a demonstration")) << s.dump();
        s.send("2\r");
        ASSERT_TRUE(at_pause(s)) << s.dump();
        EXPECT_EQ(s.row_text(4), "       demo [OPTION]...");
        s.send(escape);
        expect_clean_end(s);
    }
    EXPECT_FALSE(fs::exists(setup.canary));
}

TEST(ByName, AFailedBuildSaysWhyAndLeavesNothing) {
    Folders setup;
    const std::string corrupt = setup.files.write("news.md.gz", "\x1f\x8b not really gzip");
    const std::string latin1 = setup.files.write("latin1.md", "caf\xe9\n");
    const std::string truncated = setup.files.path("cut.md.gz");
    write_gzip(truncated, "# A title\n\nsome text to cut\n");
    fs::resize_file(truncated, 15);
    // helpview alone in a folder, with no builder beside it or on PATH.
    const std::string alone = setup.files.path("alone");
    fs::create_directories(alone);
    fs::copy_file(HELPVIEW_PATH, alone + "/helpview");
    const std::string notes = setup.files.write("notes.md", "# Notes\n");
    // And beside one that cannot be run.
    const std::string beside = setup.files.path("beside");
    fs::create_directories(beside);
    fs::copy_file(HELPVIEW_PATH, beside + "/helpview");
    std::ofstream(beside + "/helpview-build") << "#!/bin/sh\nexit 0\n";
    fs::permissions(beside + "/helpview-build", fs::perms::owner_read | fs::perms::owner_write);

    const std::string empty_page = setup.files.write("empty.1", "");
    const std::string cut_page = setup.files.path("cut.1.gz");
    write_gzip(cut_page, demo_page_source());
    fs::resize_file(cut_page, 40);
    const std::string link_page = setup.files.write("link.1", ".so man1/missing.1\n");
    // Found by name, as man -w finds it, and yet not rendered.
    std::ofstream(setup.man + "/man1/solink.1") << ".so man1/missing.1\n";
    const std::string page = setup.man + "/man1/demo.1";
    // A formatter whose text never ends.
    const std::string endless = setup.files.path("endless");
    fs::create_directories(endless);
    std::ofstream(endless + "/man") << "#!/bin/sh\nexec yes 'a line of the page'\n";
    fs::permissions(endless + "/man", fs::perms::owner_all);

    const std::string path = getenv("PATH");
    struct Case {
        const char* what;
        std::string program;
        std::string path;  // PATH
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"corrupt gzip", HELPVIEW_PATH, path, corrupt, "the gzip data is corrupt"},
        {"truncated gzip", HELPVIEW_PATH, path, truncated, "the gzip data is cut short"},
        {"Markdown that is not UTF-8", HELPVIEW_PATH, path, latin1, "byte E9 is not UTF-8"},
        {"an empty page", HELPVIEW_PATH, path, empty_page, "the manual page has no text"},
        {"a page's gzip source cut short", HELPVIEW_PATH, path, cut_page, "the gzip data is cut short"},
        {"a link to a missing page", HELPVIEW_PATH, path, link_page, "man: can't open man1/missing.1"},
        {"a page by name linking to a missing page", HELPVIEW_PATH, path, "solink",
         "man: can't resolve man1/missing.1"},
        {"a page whose text passes the limit", HELPVIEW_PATH, endless + ":" + path, page,
         "the page's text is larger than 64 MiB"},
        {"no man and no mandoc", HELPVIEW_PATH, setup.files.path("no-such-folder"), page,
         "no manual page formatter is installed (man-db or mandoc)"},
        {"no builder", alone + "/helpview", "/usr/bin:/bin", notes,
         "helpview-build, which converts it, is not installed"},
        {"a builder that cannot be run", beside + "/helpview", "/usr/bin:/bin", notes,
         "helpview-build, which converts it, is not installed"},
        {"a page by name and no builder", alone + "/helpview", "/usr/bin:/bin", "demo",
         "helpview-build, which converts it, is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("PATH", c.path.c_str(), 1);
        Launch launch = helpview({c.name});
        launch.program = c.program;
        launch.screen_before = "$ earlier output";
        TerminalSession s(launch);
        // The message may take more than one row.
        const auto message_rows = [&] {
            std::string rows;
            for (int row = 2; row <= 25; ++row) rows += s.row_text(row, Trim::none);
            return rows.erase(rows.find_last_not_of(' ') + 1);
        };
        ASSERT_TRUE(s.wait_until([&] { return message_rows().ends_with(". Press Enter") && s.key_mode(); }))
            << s.dump();
        EXPECT_EQ(s.row_text(1), "");  // on the cleared screen
        const std::string message = "Help File " + c.name + " cannot be opened: " + c.reason;
        EXPECT_TRUE(message_rows().starts_with(message)) << message_rows();
        s.send(enter);
        expect_clean_end(s);
        EXPECT_TRUE(setup.tmp_empty());
    }
}

// Without man-db a page's source is rendered by mandoc, its overstrike
// taken out.
TEST(ByName, MandocWhereManIsMissing) {
    Folders setup;
    const std::string bin = setup.files.path("bin");
    fs::create_directories(bin);
    fs::create_symlink("/usr/bin/mandoc", bin + "/mandoc");
    setenv("PATH", bin.c_str(), 1);
    TerminalSession s(helpview({setup.man + "/man1/demo.1"}));
    ASSERT_TRUE(shows_menu_titled(s, "demo(1) - show a demonstration")) << s.dump();
    s.send("2\r");
    ASSERT_TRUE(at_pause(s)) << s.dump();
    EXPECT_EQ(s.row_text(4), "       demo [OPTION]...");
    s.send(escape);
    expect_clean_end(s);
}

TEST(ByName, EscAndSignalsLeaveNothing) {
    Folders setup;
    const std::string notes = setup.files.write("notes.md", "# Notes\n\n## One\n\ntext\n\n## Two\n\nmore\n");
    {
        TerminalSession s(helpview({notes}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.send("1\r");
        ASSERT_TRUE(at_pause(s));
        s.send(escape);
        expect_clean_end(s);
    }
    EXPECT_TRUE(setup.tmp_empty());
    {
        TerminalSession s(helpview({"demo"}));
        ASSERT_TRUE(at_selection(s)) << s.dump();
        s.signal(SIGTERM);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->signaled() && status->signal() == SIGTERM) << status->describe();
        EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
    }
    EXPECT_TRUE(setup.tmp_empty());
}

// Gone, or ended and waiting for its parent's successor to reap it.
bool runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) != "Z";
}

// A build that takes long: a stand-in builder beside a copy of helpview,
// which notes its process and waits. Ctrl+C and a kill end both.
TEST(ByName, ASignalDuringABuildEndsTheBuilderToo) {
    Folders setup;
    const std::string bin = setup.files.path("bin");
    fs::create_directories(bin);
    fs::copy_file(HELPVIEW_PATH, bin + "/helpview");
    const std::string pid_file = setup.files.path("builder.pid");
    // It outlives the terminal's hangup, as a builder in another session would.
    std::ofstream(bin + "/helpview-build") << "#!/bin/sh\ntrap '' HUP\necho $$ > " << pid_file << ".new\nmv "
                                           << pid_file << ".new " << pid_file << "\nexec sleep 60\n";
    fs::permissions(bin + "/helpview-build", fs::perms::owner_all);
    const std::string notes = setup.files.write("notes.md", "# Notes\n");
    for (const int sent : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sent);
        fs::remove(pid_file);
        Launch launch = helpview({notes});
        launch.program = bin + "/helpview";
        TerminalSession s(launch);
        ASSERT_TRUE(s.wait_until([&] { return fs::exists(pid_file); })) << s.dump();
        pid_t builder = 0;
        std::ifstream(pid_file) >> builder;
        ASSERT_GT(builder, 0);
        if (sent == SIGINT) {
            s.send("\x03");
        } else {
            s.signal(SIGTERM);
        }
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->signaled() && status->signal() == sent) << status->describe();
        EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
        EXPECT_TRUE(s.wait_until([&] { return !runs(builder); })) << "the builder still runs";
    }
    EXPECT_TRUE(setup.tmp_empty());
}

}  // namespace
}  // namespace e2e
