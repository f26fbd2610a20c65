// SPDX-License-Identifier: MIT
// helpview-build's output held against the checker (every file it writes
// must pass clean) and against the viewer on the fake console (what the
// Markdown says is what a reader sees).
#include "builder/build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/characters.hpp"
#include "builder/encoding_survey.hpp"
#include "builder/markdown_tree.hpp"
#include "check/help_file_check.hpp"
#include "helpfile/diagnostics.hpp"
#include "fakes.hpp"
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "services/file_table.hpp"
#include "services/key_codes.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview::builder {
namespace {

using helpview::testing::MemoryFileSystem;
using helpview::testing::ScreenConsole;

// Puts each diagnostic on a line of its own, indented by two blanks, under the made-up file name
// in.md. The tests stream the result into their assertions, so a failure shows what the builder
// reported; with no diagnostics it is an empty string.
std::string messages(const Diagnostics& diagnostics) {
    std::string out;
    for (const Diagnostic& d : diagnostics) out += "\n  " + format_diagnostic("in.md", d);
    return out;
}

// Splits at CR LF alone, so a lone CR or LF stays inside its line, where build() looks for it. A
// closing CR LF gives no empty last line, because the loop stops once `at` reaches the size:
// "a\r\nb\r\n" gives "a" and "b". Empty bytes give no lines.
std::vector<std::string> file_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at));  // no CR LF: the test fails on it below
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        // Steps over both bytes of the CR LF. Two pairs in a row therefore give an empty line,
        // which is how blank rows are kept.
        at = end + 2;
    }
    return lines;
}

// The build's outcome beside its reports, as the tests look at them.
struct BuildResult {
    // False until a build has succeeded. While it is false the bytes, the counts and the encoding
    // below are only their defaults, so Cp437 there does not say what a failed build chose; the
    // diagnostics are filled in either way.
    bool ok = false;
    std::string bytes;
    Encoding encoding = Encoding::Cp437;
    int screens = 0;
    int topics = 0;
    std::string encoding_reason;
    Diagnostics diagnostics;
};

// Runs the builder with none of the checks build() makes, for tests that expect a failure or that
// look only at the bytes and the reports.
BuildResult build_result(const std::string& markdown, const BuildOptions& options) {
    Reporter reporter;
    Outcome<BuiltFile> built = build_help_file(markdown, options, reporter);
    BuildResult r;
    // Taken before the outcome is tested, so that a failed build brings its diagnostics along too.
    // The tests of refused characters and bad bytes depend on this.
    r.diagnostics = reporter.finish();
    if (!built) return r;
    r.ok = true;
    r.bytes = std::move(built->bytes);
    r.encoding = built->encoding;
    r.screens = built->screens;
    r.topics = built->topics;
    r.encoding_reason = std::move(built->encoding_reason);
    return r;
}

// A built file, taken apart the way the viewer reads it.
struct Built {
    // What build_result() gave, kept whole beside the parsed parts so that a test can look at
    // both. When the build failed, the title, entries and screens below stay empty.
    BuildResult result;
    std::string title;
    std::vector<std::string> entries;               // the contents lines
    std::vector<std::vector<std::string>> screens;  // screens[0] is screen 1

    // The screen's body: its lines after the heading, its underline and the blank.
    std::vector<std::string> body(std::size_t screen) const {
        // The index counts from 0, so body(1) is the body of screen 2. at() throws for a screen
        // that is not there, which fails the test instead of reading past the end. A screen of
        // three lines or fewer has only its heading part, and its body is empty.
        const auto& s = screens.at(screen);
        return s.size() > 3 ? std::vector<std::string>(s.begin() + 3, s.end()) : std::vector<std::string>{};
    }
    // Joins the bodies in screen order with nothing between them, so a paragraph or code block
    // split over screens reads on. Index screens are screens like the others here: their rows are
    // in the result too.
    std::vector<std::string> all_bodies() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const auto b = body(i);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
};

// Builds, and fails the test unless the file is sound by construction: CR LF
// throughout, no byte 26, lines short of 128 bytes and 80 cells, markers
// numbered 2, 3, ... in order, and helpview-check silent on it.
Built build(const std::string& markdown, BuildOptions options = {}) {
    // A document with no title of its own falls back to the name "in", which is why so many tests
    // expect it. The options are a copy, so the caller's stay as they were.
    if (options.fallback_title.empty()) options.fallback_title = "in";
    Built built;
    built.result = build_result(markdown, options);
    const BuildResult& r = built.result;
    // A failed build is handed back without an expectation failing here. Callers assert result.ok
    // first, then look at the screens, and print the diagnostics when it is false.
    if (!r.ok) return built;
    EXPECT_EQ(r.bytes.find('\x1a'), std::string::npos);
    EXPECT_TRUE(r.bytes.ends_with("\r\n"));
    const std::vector<std::string> lines = file_lines(r.bytes);
    // Judged by the mark in the bytes, as a reader of the file has to, and not by the encoding the
    // builder says it chose. The widths below are measured in this encoding, where a two-byte
    // letter may take one cell.
    const Encoding encoding = starts_with_utf8_mark(r.bytes) ? Encoding::Utf8 : Encoding::Cp437;
    bool in_screens = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone CR or LF on line " << i + 1;
        EXPECT_LT(line.size(), 128u) << "line " << i + 1;
        // The first line is the title whatever it holds, so it is never taken for a marker or a
        // contents entry. It skips the layout test below but has already passed the tests for line
        // ends and for 128 bytes.
        if (i == 0) {
            built.title = std::string(read_title_line(line).title);
            continue;
        }
        // A line must neither wrap nor reach the last column. Text of 79 cells passes; one more
        // cell would fill column 80.
        const LineLayout layout = lay_out_line(line, 1, encoding);
        EXPECT_TRUE(layout.wraps_at == std::string_view::npos && !layout.fills_last_column)
            << "line " << i + 1 << " takes " << layout.columns << " columns: " << line;
        // The first marker is a bare "##" and opens screen 1. A later one must carry the number of
        // the screen it opens: with one screen read so far it has to be "##2". The comparison
        // comes before emplace_back, so size() + 1 is the number of the new screen.
        if (is_screen_marker(line)) {
            if (in_screens) {
                EXPECT_EQ(line, "##" + std::to_string(built.screens.size() + 1));
            } else {
                EXPECT_EQ(line, "##");
            }
            in_screens = true;
            built.screens.emplace_back();
        } else if (in_screens) {
            built.screens.back().push_back(line);
        } else {
            // Before the first marker, so the line belongs to the contents list.
            built.entries.push_back(line);
        }
    }
    EXPECT_TRUE(in_screens) << "no screen marker";
    EXPECT_EQ(static_cast<int>(built.screens.size()), r.screens);
    // Row 24 is where the viewer writes its pause prompt, so 23 rows are left for a screen, its
    // heading included.
    for (std::size_t s = 0; s < built.screens.size(); ++s)
        EXPECT_LE(built.screens[s].size(), 23u) << "screen " << s + 1;

    // The checker reads through a file system, so the bytes are put in one held in memory under a
    // name of their own.
    MemoryFileSystem files;
    files.files["t.hlp"] = r.bytes;
    const check::FileCheck check = *check::check_help_file(files, "t.hlp");
    // The lambda is called on the spot, but googletest evaluates what is streamed only when the
    // expectation fails, so a clean file costs no formatting.
    EXPECT_EQ(check.errors + check.warnings, 0) << "the checker reports:" << [&] {
        std::string out;
        for (const auto& d : check.diagnostics) out += "\n  " + format_diagnostic("t.hlp", d);
        return out;
    }();
    return built;
}

// Matches a part of the message and asks for the severity too: the same words in an error or a
// note do not count. The parts the tests pass hold the numbers of the message, so a wrong width or
// limit is noticed.
bool has_warning(const BuildResult& r, const std::string& part) {
    for (const Diagnostic& d : r.diagnostics)
        if (d.severity == Severity::Warning && d.message.find(part) != std::string::npos) return true;
    return false;
}

// The line is there, and the named warning, or else no diagnostic at all.
void expect_line_and_warning(const std::vector<std::string>& lines, const std::string& line, const BuildResult& r,
                             const char* warning) {
    // The whole line has to match, not a part of it. Both tests are EXPECT, so a missing line and
    // a wrong warning are reported together.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << ::testing::PrintToString(lines);
    if (warning) {
        EXPECT_TRUE(has_warning(r, warning)) << messages(r.diagnostics);
    } else {
        // With no warning named, not even a note may be there. A case that newly sets off a
        // diagnostic has to name it.
        EXPECT_TRUE(r.diagnostics.empty()) << messages(r.diagnostics);
    }
}

// The viewer on the fake console: the answers typed at the number prompt,
// one after the other (M after each screen brings the menu back).
struct Viewer {
    // Members are constructed in the order they are declared, and `table` is given `fs`, so the
    // file system has to stay above it.
    MemoryFileSystem fs;
    ScreenConsole console;
    FileTable table{fs};
    explicit Viewer(const std::string& bytes) { fs.files["help.hlp"] = bytes; }
    void show(const std::string& answer) {
        // Input left over from an earlier call would otherwise be read as the answer to this
        // number prompt.
        console.script.clear();
        console.type_line(answer);
        // A full run from the start state: the file is opened, the menu drawn and the answer read.
        // The display is looked at afterwards through row(), whose rows count from 1.
        run_viewer(console, table, "help.hlp");
    }
    std::string row(int r) const { return console.row_text(r); }
};

// " 12,Title": a contents line. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on short concatenations once inlined.
std::string entry(std::size_t number, const std::string& title) {
    // entry(63, "Index") gives " 63,Index". The blank in front is part of the file's line, and it
    // also keeps a title such as "#1" from standing at column 1.
    std::string out(1, ' ');
    out += std::to_string(number);
    out += ',';
    out += title;
    return out;
}

// word_of(7) is "w7x". The closing x parts this number from the one repeat_words() appends:
// "w1x11" and "w11x1" stay different words, where "w111" would stand for both.
std::string word_of(int i) {
    std::string out(1, 'w');
    out += std::to_string(i);
    out += 'x';
    return out;
}

// Used mostly with strings of several bytes, such as a letter or a combining mark in UTF-8, for
// which std::string's own count of one char will not do.
std::string times(int count, const std::string& text) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// repeat_words(3, "w7x") gives "w7x0 w7x1 w7x2", with no blank at the end. The words differ, so a
// lost, doubled or moved word shows when the text is searched.
std::string repeat_words(int count, const std::string& word) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + word + std::to_string(i);
    return out;
}

// ---------------------------------------------------------------- titles

TEST(BuildTitleTest, TitleAndTopicsComeFromTheHeadings) {
    // The cases pin which headings become the title, which become topics and which only sections.
    // Entries are compared whole, so a heading that wrongly starts a topic fails its case as
    // surely as a missing one.
    struct Case {
        const char* what;
        std::string markdown;
        std::string title;
        std::vector<std::string> entries;
    };
    // With "# 2.0" and "# 1.0" no single level-1 heading can be the title, so both are topics 1
    // and 2, "Fixes" is a section and the title falls back to "in". That one section is enough for
    // an index entry, numbered 3, while documents with topics alone and few of them get none.
    const Case cases[] = {
        {"one level-1 heading is the title; level 2 are topics, text before them an intro",
         "# Guide\n\nintro\n\n## Start\n\ntext\n\nSetext\n------\n\nmore\n", "Guide",
         {" 1,Guide", " 2,Start", " 3,Setext"}},
        {"no intro screen without text before the first topic", "Guide\n=====\n\n## A\n\n## B\n", "Guide",
         {" 1,A", " 2,B"}},
        {"a document that starts at level 3, no title heading: the file's name", "### One\n\nx\n\n### Two\n", "in",
         {" 1,One", " 2,Two"}},
        {"a level-1 heading per release: all topics, the next level their sections",
         "# 2.0\n\nnew\n\n# 1.0\n\nold\n\n## Fixes\n", "in", {" 1,2.0", " 2,1.0", " 3,Index of all 2 topics and 1 section"}},
        {"front matter gives the title and is not shown; the title heading opens the first screen",
         "---\ntitle: \"From the matter\"\nauthor: x\n---\n# Heading\n\n## A\n", "From the matter",
         {" 1,From the matter", " 2,A"}},
        {"deeper headings and headings in lists or quotes start no topic",
         "# T\n\n## A\n\n### Sub\n\n- ## in a list\n\n> ## in a quote\n", "T",
         {" 1,A", " 2,Index of all 1 topic and 1 section"}},
        {"a heading with no text", "# T\n\n##\n\nx\n", "T", {" 1,(untitled)"}},
        {"a TAB in a heading is a blank", "## a\tb\n\n## c\n", "in", {" 1,a b", " 2,c"}},
        {"an empty document still gives a help file", "", "in", {" 1,in"}},
        {"level-6 headings under a title are topics", "# T\n\n###### A\n\nx\n\n###### B\n", "T", {" 1,A", " 2,B"}},
        {"only level-6 headings: all topics", "###### A\n\nx\n\n###### B\n", "in", {" 1,A", " 2,B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built b = build(c.markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        EXPECT_EQ(b.title, c.title);
        EXPECT_EQ(b.entries, c.entries);
    }
    // A title given in the options wins over both the front matter and the heading.
    BuildOptions options;
    options.has_title = true;
    options.title = "Given";
    EXPECT_EQ(build("---\ntitle: Matter\n---\n# Heading\n", options).title, "Given");
    // Controls in a given title go, and the author hears of it.
    options.title = "esc\x1b]0;x\a bell";
    const Built controls = build("text\n", options);
    EXPECT_EQ(controls.title, "esc]0;x bell");
    EXPECT_TRUE(has_warning(controls.result, "left out of the title")) << messages(controls.result.diagnostics);
}

TEST(BuildTitleTest, ATitleLineFromElsewhereKeepsTheTitleHeadingOnTheFirstScreen) {
    // The whole first screen is compared here, heading and underline included, because the point
    // is where the document's own level-1 heading goes when the title line came from somewhere
    // else.
    struct Case {
        const char* what;
        std::string markdown;
        const char* given;  // --title, or nullptr
        std::vector<std::string> first_screen;
    };
    // With "Given" as the title the screen opens with it and its underline of five signs, and
    // "Heading" follows as an underlined heading in the text. When the heading itself is the title
    // line it stands only once, at the top.
    const Case cases[] = {
        {"--title", "# Heading\n\nintro\n\n## A\n\nx\n", "Given",
         {"Given", "=====", "", "Heading", "=======", "", "intro"}},
        {"the front matter, with no other text before the first topic", "---\ntitle: Matter\n---\n# Heading\n\n## A\n",
         nullptr, {"Matter", "======", "", "Heading", "======="}},
        {"the title heading as the title line is not repeated", "# Heading\n\nintro\n\n## A\n", nullptr,
         {"Heading", "=======", "", "intro"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildOptions options;
        // has_title is what says a title was given; without it the builder is left to find one in
        // the document.
        if (c.given) {
            options.has_title = true;
            options.title = c.given;
        }
        const Built b = build(c.markdown, options);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        // An ASSERT, since the next line would otherwise index an empty vector.
        ASSERT_FALSE(b.screens.empty());
        EXPECT_EQ(b.screens[0], c.first_screen);
        EXPECT_EQ(b.entries.back(), " 2,A");  // the title heading is still no topic
    }
}

TEST(BuildTitleTest, TheFrontMatterIsNeverText) {
    // The key `secret` stands for any key the builder has no use for: the body must hold the
    // paragraph and nothing of the block above it.
    const Built b = build("---\ntitle: T\nsecret: 1\n---\n\nBody text.\n");
    EXPECT_EQ(b.all_bodies(), std::vector<std::string>{"Body text."});
    // Unclosed, it was no front matter: a thematic break and text.
    const Built open = build("---\ntitle: T\n");
    EXPECT_EQ(open.title, "in");
}

TEST(BuildTitleTest, TheFrontMatterTitleIsReadAsYamlReadsAScalar) {
    struct Case {
        const char* what;
        std::string matter;  // the lines between the opening "---" and the closing line
        std::string title;
    };
    const Case cases[] = {
        {"single-quoted: '' is one quote", "title: 'It''s here'\n", "It's here"},
        {"double-quoted: escapes read", "title: \"say \\\"hi\\\" \\\\ caf\\u00e9 \\x41\" # note\n",
         "say \"hi\" \\ caf\x82 A"},
        {"double-quoted: a line break escape is a blank in the title", "title: \"one\\ntwo\"\n", "one two"},
        {"plain: a comment after a blank goes, a # inside stays", "title: C# notes # the draft\n", "C# notes"},
        {"plain: over indented lines, folded", "title: A long\n  title\nauthor: x\n", "A long title"},
        {"folded block", "title: >\n  Folded\n  over lines\n\nauthor: x\n", "Folded over lines"},
        {"literal block, stripped", "title: |-\n  Kept\n", "Kept"},
        {"comments, lists and nested keys around it", "# notes\ntags:\n  - a\n- b\nmeta:\n  title: no\ntitle: T\n", "T"},
        {"a title key deeper down is not the title", "meta:\n  title: no\n", "in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // YAML lets a document end with "---" or "...", and either has to close the front matter.
        // Each case runs with both, and the body must start just after the closing line.
        for (const char* closing : {"---", "..."}) {
            const Built b = build("---\n" + c.matter + closing + "\n\nBody.\n");
            ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
            EXPECT_EQ(b.title, c.title) << closing;
            EXPECT_EQ(b.all_bodies(), std::vector<std::string>{"Body."}) << closing;
        }
    }
}

TEST(BuildTitleTest, ABlockThatIsNotYamlAtTheTopIsMarkdown) {
    // The reverse of the test above: blocks that look like front matter but have to stay text,
    // since taking them for YAML would silently drop what the author wrote.
    struct Case {
        const char* what;
        std::string markdown;
        std::string kept;  // a body line that must be there
    };
    // In each case a blank line stands before the second "---". Without it Markdown would read the
    // text above as a heading underlined with dashes, and the case would no longer test a
    // paragraph.
    const Case cases[] = {
        {"a thematic break and a paragraph", "---\nA paragraph, not YAML.\n\n---\n\nafter\n",
         "A paragraph, not YAML."},
        {"a sentence with a colon", "---\nThe reason: it was late.\n\n---\n\nafter\n", "The reason: it was late."},
        {"the opening line indented", " ---\ntitle: x\n\n---\n\nafter\n", "title: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built b = build(c.markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        EXPECT_EQ(b.title, "in");
        // The kept line is searched for, not compared at a fixed place, because the breaks around
        // it also start new screens.
        const auto bodies = b.all_bodies();
        EXPECT_NE(std::find(bodies.begin(), bodies.end(), c.kept), bodies.end()) << ::testing::PrintToString(bodies);
    }
}

TEST(BuildTitleTest, LongTitlesAndHeadingsAreCutWithAnEllipsis) {
    // One name of 100 columns meets three limits. The title is cut to 75 + 3 = 78 columns, the
    // contents entry to 66 + 3 = 69 after its " 1,", and the heading on the screen to 76 + 3 = 79,
    // a full row.
    const std::string long_text(100, 'x');
    const Built b = build("# " + long_text + "\n\n## " + long_text + "\n\ntext\n");
    EXPECT_EQ(b.title, std::string(75, 'x') + "...");
    ASSERT_EQ(b.entries.size(), 1u);
    EXPECT_EQ(b.entries[0], " 1," + std::string(66, 'x') + "...");
    EXPECT_EQ(b.screens[0][0], std::string(76, 'x') + "...");
    EXPECT_TRUE(has_warning(b.result, "title is 100 columns wide"));
    EXPECT_TRUE(has_warning(b.result, "heading is 100 columns wide"));

    // 61 columns but 140 bytes: cut by its bytes, never inside a letter's
    // marks, and underlined as wide as it is shown.
    const std::string heavy = std::string(60, 'x') + "a" + times(40, "\xCC\x81");
    const Built marks = build("# T\n\n## " + heavy + "\n\n### " + heavy + "\n\ntext\n");
    // The last letter and its marks take 80 bytes and cannot be parted, so the cut falls before
    // the letter: 60 + 3 = 63 columns, which is also the length of the underline.
    const std::string cut = std::string(60, 'x') + "...";
    EXPECT_EQ(marks.entries, (std::vector<std::string>{" 1," + cut, " 2,Index of all 1 topic and 1 section"}));
    ASSERT_GE(marks.screens.at(0).size(), 2u);
    EXPECT_EQ(marks.screens[0][0], cut);
    EXPECT_EQ(marks.screens[0][1], std::string(63, '='));
    EXPECT_EQ(marks.body(0), (std::vector<std::string>{cut, std::string(63, '-'), "", "text"}));
    // A line holds 127 bytes. The contents entry spends three of them on " 1,", so 124 are left
    // for the name, while a heading on a screen may use all 127.
    EXPECT_TRUE(has_warning(marks.result, "heading is 140 bytes long and 124 fit in the contents list, 127 on its "
                                          "screens"))
        << messages(marks.result.diagnostics);
    EXPECT_TRUE(has_warning(marks.result, "heading is 140 bytes long and 127 fit: it is cut"));
    // The section's index row starts with two blanks and ends with a blank, a dot and the
    // one-digit number: 2 + 122 + 2 + 1 = 127. The topic further down has no indent but the number
    // 19: 123 + 2 + 2 = 127.
    EXPECT_TRUE(has_warning(marks.result, "heading is 140 bytes long and 122 fit in the index")) << messages(marks.result.diagnostics);
    // A topic only the index lists is told about in the index's terms.
    std::string many = "# T\n\n";
    // Eighteen topics come first, so the long one is the nineteenth. The contents list then holds
    // 17 topics and the index entry, and the long name does not appear there.
    for (int i = 0; i < 18; ++i) many += "## T" + std::to_string(i) + "\n\n";
    const Built indexed = build(many + "## " + heavy + "\n\ntext\n");
    EXPECT_TRUE(has_warning(indexed.result, "heading is 140 bytes long and 123 fit in the index"))
        << messages(indexed.result.diagnostics);
}

// Each name where its room ends, in bytes as well as columns: the title
// beside the mark, a heading where "(continued)" follows it, an index row.
TEST(BuildTitleTest, NamesAreCutWhereTheirRoomEnds) {
    const std::string zh = "\xD0\xB6";  // two bytes, one cell
    std::string long_body;                // enough for continued screens
    // Thirty paragraphs of more than one row each, far beyond the 20 rows a screen has under its
    // heading, so the topic is sure to go on over continued screens.
    for (int i = 0; i < 30; ++i) long_body += repeat_words(20, word_of(i)) + "\n\n";
    std::string only_in_index = "# T\n\n";  // the next topic is number 19
    for (int i = 1; i <= 18; ++i) only_in_index += "## T" + std::to_string(i) + "\n\nx\n\n";
    struct Case {
        const char* what;
        std::string markdown;
        std::string line;  // a line of the file, the title without its mark
        const char* warning = nullptr;
    };
    // " (continued)" takes 12 bytes and 12 columns, so 127 - 12 = 115 bytes and 79 - 12 = 67
    // columns are left for the name. One a and 57 two-byte letters make 115 and stay whole; 58
    // such letters make 116 and are cut to 56 x 2 + 3 = 115. In the index, 61 letters and " ..19"
    // make 122 + 5 = 127.
    const Case cases[] = {
        {"a UTF-8 title of 125 bytes: the mark leaves 124", "# a" + times(62, zh) + "\n\ntext\n",
         "a" + times(60, zh) + "...", "title is 125 bytes long and 124 fit after the byte-order mark"},
        {"a title of 79 columns is cut by its columns", "# " + std::string(79, 'x') + "\n\ntext\n",
         std::string(75, 'x') + "...", "title is 79 columns wide and 78 can be centred"},
        {"a name of 68 columns fits the contents, not its continued screens", "## " + std::string(68, 'x') +
         "\n\n" + long_body, std::string(64, 'x') + "... (continued)",
         "heading is 68 columns wide and 67 fit on its continued screens"},
        {"a name of 69 columns", "## " + std::string(69, 'x') + "\n\n" + long_body,
         std::string(64, 'x') + "... (continued)", "heading is 69 columns wide and 67 fit on its continued screens"},
        {"a continued heading of 127 bytes", "## a" + times(57, zh) + "\n\n" + long_body,
         "a" + times(57, zh) + " (continued)"},
        {"a continued heading one byte over", "## " + times(58, zh) + "\n\n" + long_body,
         times(56, zh) + "... (continued)", "heading is 116 bytes long and 115 fit on its continued screens"},
        {"an index row of 127 bytes, fewer dots", only_in_index + "## " + times(61, zh) + "\n\nx\n",
         times(61, zh) + " ..19"},
        {"an index row of 127 bytes, one dot", only_in_index + "## a" + times(61, zh) + "\n\nx\n",
         "a" + times(61, zh) + " .19"},
        {"an index row cut by its bytes", only_in_index + "## " + times(62, zh) + "\n\nx\n",
         times(60, zh) + "... .19", "heading is 124 bytes long and 123 fit in the index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built b = build(c.markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        // The title and the screens only: the contents entries are left out, so a name that is
        // whole in the list but cut on a continued screen is judged by the screen.
        std::vector<std::string> lines{b.title};
        for (const auto& screen : b.screens) lines.insert(lines.end(), screen.begin(), screen.end());
        expect_line_and_warning(lines, c.line, b.result, c.warning);
    }
}

// --------------------------------------------------------------- screens

TEST(BuildScreensTest, TheContentsListTakesEighteenTopicsAndAnIndexTakesItsLastRowBeyond) {
    // Takes the number of topics over the edge of the list: 17 and 18 fit, and the nineteenth
    // makes the last entry give way to the index.
    struct Case {
        int topics;
        std::size_t screens;
        std::string last_entry;
    };
    // For 19 topics the list holds 17 of them and the index. The index starts on screen 20 and
    // needs two screens for its 19 rows, 18 to a screen, so the file has 19 + 2 = 21.
    const Case cases[] = {
        {17, 17, " 17,T17"},
        {18, 18, " 18,T18"},
        {19, 21, " 20,Index of all 19 topics"},  // 18 index rows a screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topics);
        std::string markdown = "# T\n\n";
        for (int i = 1; i <= c.topics; ++i) markdown += "## T" + std::to_string(i) + "\n\nx\n\n";
        const Built b = build(markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        EXPECT_EQ(b.entries.size(), std::min<std::size_t>(static_cast<std::size_t>(c.topics), 18u));
        EXPECT_EQ(b.entries.back(), c.last_entry);
        EXPECT_EQ(b.screens.size(), c.screens);
    }
}

TEST(BuildScreensTest, AScreenEndsBetweenBlocksOnlyWhenThatLeavesItHalfFull) {
    // The long block of 31 lines fits no screen and has to be split somewhere. What is tested is
    // whether it starts below the short block or on a screen of its own.
    struct Case {
        int first_block;  // lines of the paragraph before a long one
        std::size_t first_screen;
    };
    // 20 rows under the heading: a break after 10 lines keeps half of them.
    const Case cases[] = {{9, 20}, {10, 10}, {11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_block);
        std::string markdown = "## A\n\n";
        // A backslash at the end of a line is a hard break, so every word here gets a row. The
        // loop writes one line fewer than first_block and "end" is the last of them: for 9 there
        // are 8 words and "end". With the blank row and 10 lines of the long block, that fills the
        // 20 rows.
        for (int i = 1; i < c.first_block; ++i) markdown += "short" + std::to_string(i) + "\\\n";
        markdown += "end\n\n";
        for (int i = 0; i < 30; ++i) markdown += "long" + std::to_string(i) + "\\\n";
        markdown += "end\n";
        const Built b = build(markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        EXPECT_EQ(b.body(0).size(), c.first_screen);
    }
}

TEST(BuildScreensTest, LongTopicsGoOnOverContinuationScreensTheViewerFinds) {
    std::string markdown = "# Manual\n\n## Short\n\none\n\n## Long\n\n";
    // Each paragraph takes several rows, so 120 of them fill well over ten screens and the topics
    // after them get numbers of two digits.
    for (int i = 0; i < 120; ++i) markdown += repeat_words(25, word_of(i)) + "\n\n";
    markdown += "## After\n\nlast\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok);
    ASSERT_GT(b.screens.size(), 12u);  // the long topic alone takes more than ten screens
    ASSERT_EQ(b.entries.size(), 3u);
    EXPECT_EQ(b.entries[0], " 1,Short");
    EXPECT_EQ(b.entries[1], " 2,Long");
    // "After" is the last topic and there is no index behind it, so the number of screens is also
    // the number of its screen.
    const std::size_t after = b.screens.size();
    EXPECT_EQ(b.entries[2], entry(after, "After"));
    EXPECT_EQ(b.screens[1][0], "Long");
    // Index 1 is screen 2, where the long topic starts under its plain name. The loop covers the
    // screens after it, up to but not including the last, which is "After".
    for (std::size_t s = 2; s + 1 < after; ++s) EXPECT_EQ(b.screens[s][0], "Long (continued)") << s;
    // No paragraph is split across screens when one fits: each body starts
    // with a paragraph's first word.
    for (std::size_t s = 1; s + 1 < after; ++s) EXPECT_TRUE(b.body(s).at(0).starts_with("w")) << s;
    // Every word is there once, in order.
    std::string text;
    // Rows are joined with one blank, which undoes the filling: a paragraph broken over rows can
    // be searched for as it was typed. Empty rows between paragraphs add nothing.
    for (const auto& line : b.all_bodies()) text += line.empty() ? "" : line + " ";
    for (int i = 0; i < 120; ++i)
        EXPECT_NE(text.find(repeat_words(25, word_of(i))), std::string::npos) << i;

    // The same number the contents list shows is typed in the viewer, so this holds the builder's
    // markers against the viewer's search. Rows 1 to 3 are the heading, its underline and a blank;
    // the text starts on row 4.
    Viewer v(b.result.bytes);
    v.show(std::to_string(after));
    EXPECT_EQ(v.row(1), "After");
    EXPECT_EQ(v.row(4), "last");
    v.show("2");
    EXPECT_EQ(v.row(1), "Long");
    EXPECT_EQ(v.row(2), "====");
    EXPECT_EQ(v.row(24), "Enter=Continue M=Menu Esc=End");
}

TEST(BuildScreensTest, AThematicBreakStartsANewScreenAndABlockTallerThanAScreenIsSplitByLines) {
    // The blank lines around "---" make it a thematic break and not the underline of "before". The
    // 50 code lines exceed the 20 rows under a heading twice over, so they need at least three
    // screens beside that of "before".
    const Built b = build("## A\n\nbefore\n\n---\n\nafter\n\n```\n" + [] {
        std::string code;
        for (int i = 0; i < 50; ++i) code += "line " + std::to_string(i) + "\n";
        return code;
    }() + "```\n");
    ASSERT_GE(b.screens.size(), 4u);
    EXPECT_EQ(b.body(0), std::vector<std::string>{"before"});
    EXPECT_EQ(b.screens[1][0], "A (continued)");
    EXPECT_EQ(b.body(1).at(0), "after");
    // The code fills each screen it needs, losing no line.
    int count = 0;
    for (const auto& line : b.all_bodies()) count += line.starts_with("line ") ? 1 : 0;
    EXPECT_EQ(count, 50);
}

TEST(BuildScreensTest, AQuoteOverManyScreensNeitherStartsNorEndsOneWithABareBar) {
    std::string markdown = "## A\n\n";
    // Each ">" alone gives a blank row inside the quote, shown as a bare bar. About 79 rows come
    // out, and with 20 to a screen some break would fall on a bar unless the builder takes care of
    // it.
    for (int i = 0; i < 40; ++i) markdown += "> quoted " + std::to_string(i) + "\n>\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
    ASSERT_GT(b.screens.size(), 2u);
    for (std::size_t s = 0; s < b.screens.size(); ++s) {
        const std::vector<std::string> body = b.body(s);
        ASSERT_FALSE(body.empty()) << s;
        EXPECT_NE(body.front(), "|") << s;
        EXPECT_NE(body.back(), "|") << s;
    }
}

TEST(BuildScreensTest, MoreTopicsThanContentsRowsGiveAnIndexOfEveryTopic) {
    std::string markdown = "# Many\n\n";
    // 62 topics of one screen each, so topic n is screen n and the index follows as screen 63.
    for (int i = 1; i <= 62; ++i) markdown += "## Topic " + std::to_string(i) + "\n\ntext " + std::to_string(i) + "\n\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok);
    ASSERT_EQ(b.entries.size(), 18u);  // rows 4 to 21: the number prompt stays clear
    EXPECT_EQ(b.entries[16], " 17,Topic 17");
    const std::string index_number = std::to_string(63);
    EXPECT_EQ(b.entries[17], entry(63, "Index of all 62 topics"));

    Viewer v(b.result.bytes);
    v.show(index_number);
    EXPECT_EQ(v.row(1), "Index of all topics");
    EXPECT_EQ(v.row(4), "Type a topic's number to go to it, here or at the contents list.");
    // The dots end at column 70, so the numbers line up from column 71: "Topic 1 " takes 8 columns
    // and 62 dots, "Topic 62 " takes 9 and 61 dots. The row is the sixth because heading,
    // underline, blank, hint and blank come first, which leaves 23 - 5 = 18 for topics.
    EXPECT_EQ(v.row(6), "Topic 1 " + std::string(62, '.') + "1");
    // The index goes on over as many screens as it needs: 18 topics each.
    EXPECT_EQ(b.screens.size(), 62u + 4u);
    EXPECT_EQ(b.screens.back()[0], "Index of all topics (continued)");
    EXPECT_EQ(b.screens.back().back(), "Topic 62 " + std::string(61, '.') + "62");
    // A topic only the index lists is found by its number.
    v.show("40");
    EXPECT_EQ(v.row(1), "Topic 40");
    // The title stays on the menu.
    v.show("");
    EXPECT_EQ(v.row(2), std::string(37, ' ') + "Many");
}

TEST(BuildScreensTest, TopicNamesThatReadAsMarkersAreShiftedWhereverTheyStartALine) {
    // Headings, continuation headings and index rows all start at column 1.
    std::string markdown;
    // The heading's text is "#1" and so on. The break inside each topic gives it a second screen,
    // so topic 1 has the screens at index 0 and 1, and twenty topics are enough to call for an
    // index: all three places where a name starts a line are reached.
    for (int i = 1; i <= 20; ++i) markdown += "## #" + std::to_string(i) + "\n\nx\n\n---\n\ny\n\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok);
    EXPECT_EQ(b.entries[0], " 1,#1");  // an entry starts with a blank anyway
    EXPECT_EQ(b.screens[0][0], " #1");
    EXPECT_EQ(b.screens[1][0], " #1 (continued)");
    EXPECT_TRUE(b.screens.back().back().starts_with(" #20 ..."));
}

TEST(BuildScreensTest, MoreScreensThanAMarkerCanNumberIsAnError) {
    std::string markdown;
    // One screen for each x. The last break has nothing after it and adds none, so the count in
    // the message is 32800, above the 32767 screens that markers can number.
    for (int i = 0; i < 32800; ++i) markdown += "x\n\n---\n\n";
    // A failure is expected here, so the checks of build() have nothing to work on. The bytes have
    // to be empty too: no part of a file is handed out.
    const BuildResult r = build_result(markdown, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bytes.empty());
    // Guards the back() on the next line, which must not be called on an empty list.
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_NE(r.diagnostics.back().message.find("32800 screens"), std::string::npos) << messages(r.diagnostics);
}

// ---------------------------------------------------------------- blocks

TEST(BuildBlocksTest, EachKindOfBlockAsTheReaderSeesIt) {
    // Each case is a fragment put under a topic heading and the exact rows expected for it.
    // `warning` is a part of a message; a case without one must give no diagnostic at all.
    struct Case {
        const char* what;
        std::string markdown;
        std::vector<std::string> body;
        const char* warning = nullptr;
    };
    // In the first case the row up to "thirteen" has 71 columns; " fourteen" would make 80, one
    // more than the 79 a row may take. The table of 38 + 2 + 39 = 79 columns just fits. Of the 80
    // marks on one a, the first joins the letter to make three bytes; 39 more below and 23 above
    // fill 3 + 78 + 46 = 127, and 17 are left out.
    const Case cases[] = {
        {"paragraphs filled short of column 80",
         "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen\nsixteen\n",
         {"one two three four five six seven eight nine ten eleven twelve thirteen", "fourteen fifteen sixteen"}},
        {"a word longer than a row is broken at the row's end", std::string(100, 'a') + " b\n",
         {std::string(79, 'a'), std::string(21, 'a') + " b"}},
        {"a hard line break", "one  \ntwo\\\nthree\n", {"one", "two", "three"}},
        {"emphasis, code and entities keep their text", "*em* **strong** `a  b` &amp; &lt; ~~del~~\n",
         {"em strong a b & < ~~del~~"}},
        {"lists: hanging indents, nesting, numbers",
         "- one\n- two two two two two two two two two two two two two two two two two two two two\n  - deep\n\n"
         "9. nine\n10. ten\n",
         {"- one", "- two two two two two two two two two two two two two two two two two two two",
          "  two", "  - deep", "", "9.  nine", "10. ten"}},
        {"a quote is indented with a bar, its blank lines too", "> quoted\n>\n> again\n",
         {"| quoted", "|", "| again"}},
        {"a blank in a quote keeps the bar however deep its blocks", "> - one\n>\n> - two\n>\n>     code\n",
         {"| - one", "|", "| - two", "|", "|   code"}},
        {"two quotes apart keep a bare blank between them", "> one\n\n> two\n", {"| one", "", "| two"}},
        {"code: TABs expanded, no filling", "```\na\tb\n  keep   spaces\n```\n", {"a       b", "  keep   spaces"}},
        {"a code line wider than the row is broken with a warning", "    " + std::string(85, 'c') + "\n",
         {std::string(79, 'c'), std::string(6, 'c')}, "code line is 85 columns wide"},
        {"a line that would start with ## is shifted", "```\n## not a marker\n#1\n```\n",
         {" ## not a marker", " #1"}, "would start with \"##\""},
        {"links: text and address, one of them when they are the same, in the document its screen",
         "[site](https://example.org) <https://example.org> [here](#topic) ![a picture](p.png)\n",
         {"site (https://example.org) https://example.org here (screen 1) a picture"}},
        {"raw HTML: tags dropped, text kept, comments give nothing",
         "<!-- a comment -->\n\n<a name=\"x\"></a>\n\n<div>\nkept\n</div>\n\nsome <b>bold</b> text\n",
         {"kept", "", "some bold text"}},
        {"a table in aligned columns", "| a | bb | c |\n|---|---:|:-:|\n| 1 | 2 | 333 |\n",
         {"a  bb   c", "-  --  ---", "1   2  333"}},
        {"a table with a row that would read as a marker moves right whole", "| #1 | b |\n|---|---|\n| ## | c |\n",
         {" #1  b", " --  -", " ##  c"}},
        {"a table exactly as wide as a row stays a table",
         "| " + std::string(38, 'a') + " | " + std::string(39, 'b') + " |\n|---|---|\n| x | y |\n",
         {std::string(38, 'a') + "  " + std::string(39, 'b'), std::string(38, '-') + "  " + std::string(39, '-'),
          "x" + std::string(39, ' ') + "y"}},
        {"a table too wide: header: cell lines", "| name | what |\n|---|---|\n| x | " + std::string(80, 'y') + " |\n",
         {"name: x", "what: " + std::string(73, 'y'), "    " + std::string(7, 'y')}, "table is"},
        // Two bytes a letter: the 25th word would make 128 bytes with its blank.
        {"a Cyrillic paragraph fills to 127 bytes, the blanks between words counted",
         "abc" + times(25, " \xD0\xB6\xD0\xB6") + "\n",
         {"abc" + times(24, " \xD0\xB6\xD0\xB6"), "\xD0\xB6\xD0\xB6"}},
        {"controls and invisible characters are left out", "a\xC2\xAD" "b &#7;c\n", {"ab c"}, "left out"},
        // A combining mark counts its bytes and stays on its letter's line.
        {"a run no row holds breaks before a letter whose marks do not fit",
         times(31, "\xF0\x9F\x98\x80") + "a" + times(5, "\xCC\x80") + "\n",
         {times(31, "\xF0\x9F\x98\x80"), "\xC3\xA0" + times(4, "\xCC\x80")}},
        {"a letter with more marks than a line holds keeps those that fit",
         "word a" + times(40, "\xCC\xA3") + times(40, "\xCC\x81") + " end\n",
         {"word", "\xE1\xBA\xA1" + times(39, "\xCC\xA3") + times(23, "\xCC\x81"), "end"}, "the last 17 marks"},
        {"a code line too long in bytes breaks before a letter and its marks",
         "    " + std::string(70, 'x') + "a" + times(40, "\xCC\x81") + "\n",
         {std::string(70, 'x'), "\xC3\xA1" + times(39, "\xCC\x81")}, "code line is 150 bytes long and 127 fit"},
        {"a code line full in bytes breaks before an ASCII letter whose mark does not fit",
         "    " + times(40, "\xE2\x82\xAC") + "xxxxxxq\xCC\x81\n",
         {times(40, "\xE2\x82\xAC") + "xxxxxx", "q\xCC\x81"}, "code line is 129 bytes long and 127 fit"},
        {"a code line of one letter with too many marks keeps those that fit",
         "```\n" "a" + times(70, "\xCC\x81") + "\n```\n", {"\xC3\xA1" + times(62, "\xCC\x81")}, "the last 7 marks"},
        {"a heading in a list or a quote: its underline takes the item's indent, the quote's bar",
         "- ## heading\n- item\n\n> ## quoted\n", {"- heading", "  -------", "- item", "", "| quoted", "| ------"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The heading makes the fragment's text the body of screen 1, clear of the title rules,
        // and gives the link to "#topic" in one of the cases something to name.
        const Built b = build("## Topic\n\n" + c.markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        EXPECT_EQ(b.body(0), c.body);
        if (c.warning) {
            EXPECT_TRUE(has_warning(b.result, c.warning)) << messages(b.result.diagnostics);
        } else {
            EXPECT_TRUE(b.result.diagnostics.empty()) << messages(b.result.diagnostics);
        }
    }
}

TEST(BuildBlocksTest, DeepNestingIsReportedAndKeepsRoomForText) {
    // Sixty levels at two columns each would put the innermost item past column 79, and the 200
    // quote bars would fill more than two rows, so neither can be shown with its full indent.
    std::string markdown;
    for (int i = 0; i < 60; ++i)
        markdown += std::string(static_cast<std::size_t>(i) * 2, ' ') + "- level " + std::to_string(i) + "\n";
    markdown += std::string(200, '>') + " deep quote words words words words\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok);
    EXPECT_TRUE(has_warning(b.result, "nested too deep"));
    // However deep, an item keeps its marker: the outer indent gives way.
    const std::vector<std::string> lines = b.all_bodies();
    ASSERT_GE(lines.size(), 60u);
    // The items are rows 0 to 59 in order. Only the end of each row is compared, since how much
    // indent is left is for the builder to choose.
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(lines[static_cast<std::size_t>(i)].ends_with("- level " + std::to_string(i)))
            << lines[static_cast<std::size_t>(i)];
    // A row with nothing but blanks, bars and dashes would mean that the indent had eaten the room
    // for text. Empty rows between blocks are allowed.
    for (const auto& line : b.all_bodies()) {
        if (!line.empty()) {
            EXPECT_NE(line.find_first_not_of(" |-"), std::string::npos) << line;
        }
    }
}

TEST(BuildBlocksTest, HugeInputsBuildClean) {
    // A paragraph of 1 MB with no blank, a code line of 100,000 characters.
    const Built b = build(std::string(1000000, 'p') + "\n\n```\n" + std::string(100000, 'z') + "\n```\n");
    ASSERT_TRUE(b.result.ok);
    // The document has no heading, so it is one topic without an index, and its rows hold only the
    // p's and z's. Their sizes can then be summed: 1,000,000 + 100,000.
    std::size_t letters = 0;
    for (const auto& line : b.all_bodies()) letters += line.size();
    EXPECT_EQ(letters, 1100000u);  // nothing lost
    // 10,000 topics: every one in the index, the contents list still fits.
    std::string topics;
    // Topics without text still get a screen each. The index adds 556 more, 10,000 at 18 a screen,
    // which stays below what markers can number. Numbering starts at T0, so the last row is T9999.
    for (int i = 0; i < 10000; ++i) topics += "## T" + std::to_string(i) + "\n\n";
    const Built many = build(topics);
    ASSERT_TRUE(many.result.ok);
    EXPECT_EQ(many.entries.size(), 18u);
    EXPECT_EQ(many.result.topics, 10000);
    EXPECT_TRUE(many.screens.back().back().starts_with("T9999 ")) << many.screens.back().back();
}

// -------------------------------------------------------------- encoding

// Each letter and acute accent composes to its own letter, asked again after
// thousands of other runs have passed through the normaliser.
TEST(BuildEncodingTest, NormalFormsStayRightAmongManyRuns) {
    // Pairs of a letter followed by the combining acute accent and the single letter the two
    // compose to, both in UTF-8.
    const std::pair<std::string, std::string> accented[] = {
        {"a\xCC\x81", "\xC3\xA1"}, {"e\xCC\x81", "\xC3\xA9"}, {"i\xCC\x81", "\xC3\xAD"},
        {"o\xCC\x81", "\xC3\xB3"}, {"u\xCC\x81", "\xC3\xBA"}};
    // The second pass asks for the same five letters again once the other runs have gone through,
    // so an answer that changed with what came between would show.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [decomposed, composed] : accented)
            EXPECT_EQ(to_nfc("x" + decomposed + "y"), "x" + composed + "y") << pass;
        for (char base = 'A'; base <= 'Z'; ++base) {
            std::string degrees;
            for (int n = 1; n <= 30; ++n) {
                // A degree sign composes with no letter, so the text must come back as it went in.
                // Making the run one sign longer each time gives a different run at each step.
                degrees += "\xC2\xB0";
                ASSERT_EQ(to_nfc(std::string(1, base) + degrees), std::string(1, base) + degrees);
            }
        }
    }
}

TEST(BuildEncodingTest, AutoWritesCodePage437WhenItCanAndMarkedUtf8Otherwise) {
    // A decomposed e and acute accent is one code page 437 glyph.
    const Built latin = build("# Caf" "e\xCC\x81\n\nna\xC3\xAFve \xE2\x94\x80\n");
    ASSERT_TRUE(latin.result.ok);
    EXPECT_EQ(latin.result.encoding, Encoding::Cp437);
    EXPECT_EQ(latin.title, "Caf\x82");
    // In code page 437 the byte 8B is the i with diaeresis and C4 the horizontal line. 8B after an
    // ASCII letter is not valid UTF-8, so these bytes cannot be taken for it and no mark is
    // needed.
    EXPECT_EQ(latin.body(0), std::vector<std::string>{"na\x8Bve \xC4"});

    const Built wide = build("# \xE6\x97\xA5\xE6\x9C\xAC\n\n" + std::string(50, 'x') + " " +
                             [] {
                                 std::string s;
                                 for (int i = 0; i < 45; ++i) s += "\xE6\x97\xA5";
                                 return s;
                             }() + "\n");
    ASSERT_TRUE(wide.result.ok);
    EXPECT_EQ(wide.result.encoding, Encoding::Utf8);
    EXPECT_TRUE(wide.result.bytes.starts_with("\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\r\n"));
    EXPECT_NE(wide.result.encoding_reason.find("U+65E5"), std::string::npos);
    // A run no row holds is broken where the row ends: 50 + 1 + 2 x 14 = 79.
    EXPECT_EQ(wide.body(0).at(0).size(), 50u + 1u + 14u * 3u);

    // Box drawing before an accented letter: code page 437 bytes C4 82 would
    // read as UTF-8 (U+0102), so the file is written marked.
    const Built lookalike = build("\xE2\x94\x80\xC3\xA9\n");
    ASSERT_TRUE(lookalike.result.ok);
    EXPECT_EQ(lookalike.result.encoding, Encoding::Utf8);
    EXPECT_NE(lookalike.result.encoding_reason.find("would read as UTF-8"), std::string::npos);

    // Plain ASCII would do without a mark, but UTF-8 asked for by name gets one.
    BuildOptions utf8;
    utf8.encoding = EncodingChoice::Utf8;
    EXPECT_TRUE(build("# plain\n", utf8).result.bytes.starts_with("\xEF\xBB\xBF" "plain\r\n"));
    // Two bytes a cell: 127 bytes end the line before 79 cells do.
    std::string accents;
    // Three accented letters and a blank make 7 bytes but only 4 cells. Eighteen words without the
    // last blank take 18 x 7 - 1 = 125 bytes; a nineteenth would pass 127 although just 71 of the
    // 79 cells are used.
    for (int i = 0; i < 60; ++i) accents += "\xC3\xA9\xC3\xA9\xC3\xA9 ";
    const Built filled = build(accents, utf8);
    EXPECT_EQ(filled.body(0).at(0).size(), 18u * 7u - 1u);  // 18 words, 71 cells
}

// Code page 437 bytes that would all read as UTF-8 (box drawing C4 before
// an accented letter 82) are written marked, judged on the runs of letters
// as the file holds them.
TEST(BuildEncodingTest, CodePage437BytesThatWouldReadAsUtf8) {
    // The two letters are the bytes C4 and 82 in code page 437. Side by side they form a valid
    // UTF-8 pair; either of them alone does not, and that is what the cases turn on.
    const std::string box = "\xE2\x94\x80", e = "\xC3\xA9";
    struct Case {
        const char* what;
        std::string markdown;
        EncodingChoice choice;
        Encoding written;
        const char* warning = nullptr;
        std::string title = {};  // --title when not empty
    };
    // A lone 82 elsewhere spoils the whole file as UTF-8, so it can stay in code page 437. In the
    // title case the lone letter is the 79th column: the title is cut to 78 with its dots, the
    // letter goes, and the pair alone decides for UTF-8. Only what is written counts.
    const Case cases[] = {
        {"one run", box + e + "\n", EncodingChoice::Auto, Encoding::Utf8},
        {"one run over emphasis", box + "*" + e + "*\n", EncodingChoice::Auto, Encoding::Utf8},
        {"one run before a link's address", box + "[" + e + "](https://x.org)\n", EncodingChoice::Auto,
         Encoding::Utf8},
        {"parted by a blank", box + " " + e + "\n", EncodingChoice::Auto, Encoding::Cp437},
        {"parted by a link's address", "[" + box + "](https://x.org)" + e + "\n", EncodingChoice::Auto,
         Encoding::Cp437},
        {"a lone letter elsewhere", box + e + "\n\n" + e + "\n", EncodingChoice::Auto, Encoding::Cp437},
        {"a lone letter only in what the title's cut leaves out", "x\n", EncodingChoice::Auto, Encoding::Utf8,
         nullptr, box + e + std::string(76, 'x') + e},
        {"code page 437 asked: kept, with a word", box + e + "\n", EncodingChoice::Cp437, Encoding::Cp437,
         "take it for UTF-8 text"},
        {"UTF-8 asked", box + e + "\n", EncodingChoice::Utf8, Encoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildOptions options;
        options.encoding = c.choice;
        // build_result() sets no title of its own as build() does, so the fallback is given here.
        options.fallback_title = "in";
        options.has_title = !c.title.empty();
        options.title = c.title;
        const BuildResult r = build_result(c.markdown, options);
        ASSERT_TRUE(r.ok) << messages(r.diagnostics);
        EXPECT_EQ(r.encoding, c.written);
        EXPECT_EQ(starts_with_utf8_mark(r.bytes), c.written == Encoding::Utf8);
        if (c.choice == EncodingChoice::Auto && c.written == Encoding::Utf8) {
            EXPECT_EQ(r.encoding_reason, "its code page 437 bytes would read as UTF-8 text");
        }
        if (c.warning) {
            EXPECT_TRUE(has_warning(r, c.warning)) << messages(r.diagnostics);
        } else if (c.title.empty()) {
            EXPECT_TRUE(r.diagnostics.empty()) << messages(r.diagnostics);
        }
    }
}

// The survey alone, before any layout: the runs of letters above ASCII as
// the file will join them.
TEST(BuildEncodingTest, TheSurveyJoinsRunsOfLettersAsTheFileDoes) {
    const std::string box = "\xE2\x94\x80", e = "\xC3\xA9";
    struct Case {
        const char* what;
        std::string markdown;
        bool reads_as_utf8;
    };
    // What is shown counts, not what is typed. The link whose text and address are the same is
    // shown once, so the box stands right before the letter and the pair reads as UTF-8; with
    // another address the ASCII of the address comes between. In the code case the second line is
    // a lone C4, which no UTF-8 text could hold.
    const Case cases[] = {
        {"one run", box + e + "\n", true},
        {"over emphasis and raw HTML", box + "*" + e + "*<b>" + box + e + "</b>\n", true},
        {"a link's text joins the text before it", box + "[" + e + "](https://x.org)\n", true},
        {"a link's address parts what follows", "[" + box + "](https://x.org)" + e + "\n", false},
        {"a link shown by its address alone adds nothing", "[" + box + "](" + box + ")" + e + "\n", true},
        {"a soft break parts", box + "\n" + e + "\n", false},
        {"two paragraphs", box + "\n\n" + e + "\n", false},
        {"two table cells", "| " + box + " | " + e + " |\n|---|---|\n", false},
        {"code lines", "```\n" + box + e + "\n" + box + "\n```\n", false},
        {"ASCII only", "plain\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reporter reporter;
        // The tree is kept in a variable of its own because survey_document() gets only a pointer
        // into it.
        const MarkdownTree document = parse(c.markdown);
        CharacterSurvey survey = survey_document(document.get(), EncodingChoice::Auto, reporter);
        EXPECT_EQ(survey.as_cp437.would_read_as_utf8(), c.reads_as_utf8);
    }
}

TEST(BuildEncodingTest, Cp437RefusesEachCharacterWithoutAGlyph) {
    BuildOptions cp437;
    cp437.encoding = EncodingChoice::Cp437;
    const BuildResult r = build_result("# ok\n\nfine \xC3\xA9\n\n\xE2\x82\xAC and \xE2\x86\x92\n", cp437);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.diagnostics.size(), 2u) << messages(r.diagnostics);
    EXPECT_EQ(r.diagnostics[0].line, 5u);
    EXPECT_NE(r.diagnostics[0].message.find("U+20AC"), std::string::npos);
    EXPECT_NE(r.diagnostics[1].message.find("U+2192"), std::string::npos);
    // A glyph of a control byte has one, but at a byte that is not written.
    const BuildResult smile = build_result("\xE2\x98\xBA \xE2\x8C\x82\n", cp437);
    ASSERT_EQ(smile.diagnostics.size(), 2u) << messages(smile.diagnostics);
    EXPECT_NE(smile.diagnostics[0].message.find("U+263A (\xE2\x98\xBA) is code page 437's glyph of control byte 01"),
              std::string::npos) << messages(smile.diagnostics);
    EXPECT_NE(smile.diagnostics[1].message.find("control byte 7F"), std::string::npos);
    // A document in another script: the first few, then the count.
    std::string cyrillic;
    for (int c = 0; c < 20; ++c)  // U+0410 to U+0423, three paragraphs each
        for (int line = 0; line < 3; ++line)
            cyrillic += std::string("x \xD0") + static_cast<char>(0x90 + c) + "\n\n";
    const BuildResult many = build_result("# T\n\n" + cyrillic, cp437);
    EXPECT_FALSE(many.ok);
    ASSERT_EQ(many.diagnostics.size(), static_cast<std::size_t>(Reporter::shown_per_kind) + 1);
    EXPECT_EQ(many.diagnostics.back().severity, Severity::Note);
    EXPECT_NE(many.diagnostics.back().message.find("more errors of this kind"), std::string::npos)
        << messages(many.diagnostics);
}

TEST(BuildEncodingTest, BytesThatAreNotUtf8StopTheBuildAtTheirLine) {
    // The byte FF occurs nowhere in valid UTF-8. One error is expected and nothing after it: the
    // text is not laid out once it is known to be bad.
    const BuildResult r = build_result("# T\n\nok\n\nbad \xFF byte\n", {});
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].line, 5u);
    EXPECT_EQ(r.diagnostics[0].severity, Severity::Error);
    // NUL bytes are left out with a word.
    const Built nul = build(std::string("a\0b\n", 4));
    EXPECT_EQ(nul.all_bodies(), std::vector<std::string>{"ab"});
    EXPECT_TRUE(has_warning(nul.result, "NUL"));
}


// ----------------------------------------------------- references, index

// Every line of the file: the title, the contents and the screens.
std::vector<std::string> every_line(const Built& b) {
    // Unlike the list made in the test of cut names, this one takes in the contents entries, so a
    // link in a topic's heading can be looked for there too.
    std::vector<std::string> lines{b.title};
    lines.insert(lines.end(), b.entries.begin(), b.entries.end());
    for (const auto& screen : b.screens) lines.insert(lines.end(), screen.begin(), screen.end());
    return lines;
}

bool screen_holds(const Built& b, int number, const std::string& line) {
    // Screens are numbered from 1 here, as the reader types them. A number outside the file gives
    // false, so a wrong reference fails its expectation instead of reading past the vector.
    if (number < 1 || static_cast<std::size_t>(number) > b.screens.size()) return false;
    const auto& screen = b.screens[static_cast<std::size_t>(number) - 1];
    return std::find(screen.begin(), screen.end(), line) != screen.end();
}

TEST(BuildReferencesTest, ALinkWithinTheDocumentNamesTheScreenOfItsHeading) {
    // Each case is put under "# T". Text before the first topic then makes an intro on screen 1
    // and the first "##" is screen 2; a case that opens with its topic has that topic on screen 1.
    struct Case {
        const char* what;
        std::string markdown;
        std::string line;  // a line of the file
        const char* warning = nullptr;
    };
    // Repeated names get -1, -2 and so on in document order. Where a heading "X 1" already owns
    // "x-1", the second "X" moves on to "x-2", so [b] names screen 4. The number is written after
    // the whole word a link's text begins: "[option](#x)s" becomes "options (screen 2)".
    const Case cases[] = {
        {"a topic", "[Setup](#setup) first.\n\n## Setup\n", "Setup (screen 2) first."},
        {"lower case, punctuation and pictures dropped, blanks to dashes",
         "[it](#the-café-function_2--x)\n\n## The `Café()` Function_2 ![pic](p.png) *x*!\n", "it (screen 2)"},
        {"repeats numbered in document order", "[a](#x) [b](#x-1) [c](#x-2)\n\n## X\n\n## x\n\n## X!\n",
         "a (screen 2) b (screen 3) c (screen 4)"},
        {"a heading whose own anchor is a repeat's moves the repeat on",
         "[a](#x-1) [b](#x-2)\n\n## X\n\n## X 1\n\n## X\n", "a (screen 3) b (screen 4)"},
        {"an anchor written percent-encoded or in capitals", "[a](#caf%C3%A9) [b](#CAFÉ)\n\n## Café\n",
         "a (screen 2) b (screen 2)"},
        {"the id of a tag, in a heading or before a block",
         "[a](#intro) [b](#later)\n\n## <a id=\"intro\">1.</a> Start\n\nbefore\n\n---\n\n<a name='later'></a>\n\n"
         "after\n",
         "a (screen 2) b (screen 3)"},
        {"a section, and a cell", "## A\n\n### Deep\n\n| [to](#deep) |\n|---|\n| x |\n", "to (screen 1)"},
        {"#top, which no heading names, is the first screen", "## A\n\n[up](#top)\n", "up (screen 1)"},
        {"after the word the link's text begins, in any letters", "[option](#x)s and [caf](#x)és, [x](#x)-y\n\n## X\n",
         "options (screen 2) and caf\x82s (screen 2), x (screen 2)-y"},
        {"before a break, code or another link", "[a](#x)\n[b](#x)`c`[d](#x)[e](#x)\n\n## X\n",
         "a (screen 2) b (screen 2)cd (screen 2)e (screen 2)"},
        {"a link in a heading keeps only its text", "## See [x](#x)\n\n## X\n", "See x"},
        {"an anchor that names no heading keeps its text", "[gone](#nowhere) here\n", "gone here",
         "link to \"#nowhere\" names no heading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built b = build("# T\n\n" + c.markdown);
        ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
        expect_line_and_warning(every_line(b), c.line, b.result, c.warning);
    }
}

// References whose numbers, once written, take more room than the layout
// before them gave: every number still shows its heading's screen.
TEST(BuildReferencesTest, NumbersThatMoveTheScreensStillNameTheirHeadings) {
    std::string markdown = "# Guide\n\n";
    // 150 links forward, named p1 to p150, whose screens cannot be known until the text is laid
    // out, while the text cannot be laid out without their width.
    for (int k = 1; k <= 150; ++k) markdown += "[p" + std::to_string(k) + "](#part-" + std::to_string(k) + ") ";
    markdown += "\n\n## Parts\n\n";
    for (int k = 1; k <= 150; ++k)
        markdown += "### Part " + std::to_string(k) + "\n\n" + repeat_words(12, word_of(k)) + " [up](#guide)\n\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
    std::string text;
    // Rows are joined with a blank so that a reference broken at a row's end, such as "(screen"
    // and "12)", is found in one piece.
    for (const auto& line : b.all_bodies()) text += line + " ";
    int found = 0;
    for (std::size_t at = text.find(" (screen "); at != std::string::npos; at = text.find(" (screen ", at + 1)) {
        // The name is the word just before the reference. For the first word of the text rfind()
        // gives npos, and npos + 1 wraps to 0, the start of the text.
        const std::size_t word = text.rfind(' ', at - 1) + 1;
        const std::string name = text.substr(word, at - word);
        // " (screen " is nine characters long, so the number starts at at + 9; stoi() stops at the
        // closing bracket.
        const int screen = std::stoi(text.substr(at + 9));
        if (name == "up") {
            EXPECT_EQ(screen, 1);
            continue;
        }
        ++found;
        // Takes the p off "p12" to look for "Part 12". The line has to match whole, so neither
        // "Part 120" nor an index row with its dots can pass for the heading.
        EXPECT_TRUE(screen_holds(b, screen, "Part " + name.substr(1))) << name << " (screen " << screen << ")";
    }
    // Without the count, references that were dropped would leave the loop with nothing to fail
    // on.
    EXPECT_EQ(found, 150);
    EXPECT_GT(b.screens.size(), 9u);  // two-digit numbers, where the first layout wrote one digit
}

// The viewer on the built file from a typed script, as the reader would:
// the number prompt's answer, then keys and lines at the pause.
struct Walk {
    // `fs` has to stay above `table`, which is constructed with it.
    MemoryFileSystem fs;
    ScreenConsole console;
    FileTable table{fs};
    explicit Walk(const std::string& bytes) { fs.files["help.hlp"] = bytes; }
    void run(const std::string& answer, const std::vector<testing::Input>& steps) {
        console.script.clear();
        console.type_line(answer);
        // The steps go in after the answer, since the script is read in order and the number
        // prompt comes before the first pause.
        console.script.insert(console.script.end(), steps.begin(), steps.end());
        run_viewer(console, table, "help.hlp");
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        // Stops at row 23, leaving out the prompt on row 24, so that only the screen's own text is
        // searched.
        for (int r = 1; r <= 23; ++r) out.push_back(console.row_text(r));
        return out;
    }
};

// Typed at the pause: a digit opens the go-to line, the rest follows it.
std::vector<testing::Input> go_to(int number) {
    // For 12 this gives the key 1 and then a line with "2"; for 3 the line is empty, and its Enter
    // alone ends the number. The first digit must come as a key, since it is what opens the go-to
    // line and is carried into it.
    const std::string digits = std::to_string(number);
    return {{false, static_cast<KeyCode>(digits[0]), {}}, {true, 0, digits.substr(1)}};
}

TEST(BuildIndexTest, SectionsAreListedUnderTheirTopicsWithTheScreensThatHoldThem) {
    std::string long_text;  // pushes the next section onto a continued screen
    // Twelve paragraphs of one row with a blank after each need 24 rows, more than the 20 under a
    // heading, so "From a package" lands on screen 3.
    for (int i = 0; i < 12; ++i) long_text += repeat_words(10, word_of(i)) + "\n\n";
    const std::string wide(75, 'w');
    const std::string markdown = "# Guide\n\nintro, see [the package](#from-a-package)\n\n## Install\n\n"
                                 "### From source\n\n" + long_text + "### From a package\n\nshort\n\n## Use\n\n### " +
                                 wide + "\n\ntext\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
    ASSERT_EQ(b.entries.size(), 4u);
    // Guide is screen 1, Install 2 and 3, Use 4, and the index follows as 5.
    const int use = 4, index = 5;
    EXPECT_EQ(b.entries[2], entry(use, "Use"));
    EXPECT_EQ(b.entries[3], entry(index, "Index of all 3 topics and 3 sections"));
    ASSERT_EQ(b.screens.size(), static_cast<std::size_t>(index));
    // Fills with dots up to column 70 so that the number starts at 71. The name may have at most
    // 69 columns, or the unsigned subtraction would wrap. The cut section name takes just that, 2
    // + 64 + 3 = 69, and gets no dots.
    const auto row = [](const std::string& name, int number) {
        return name + " " + std::string(69 - name.size(), '.') + std::to_string(number);
    };
    EXPECT_EQ(b.screens[index - 1],
              (std::vector<std::string>{"Index of topics and sections", std::string(28, '='), "",
                                        "Type a number to go to its screen, here or at the contents list.", "",
                                        row("Guide", 1), row("Install", 2), row("  From source", 2),
                                        row("  From a package", 3), row("Use", use),
                                        row("  " + std::string(64, 'w') + "...", use)}));
    EXPECT_TRUE(has_warning(b.result, "heading is 75 columns wide and 67 fit in the index"))
        << messages(b.result.diagnostics);
    EXPECT_TRUE(screen_holds(b, 3, "From a package"));

    // A number typed on the index shows that screen; Left comes back.
    Walk w(b.result.bytes);
    w.run(std::to_string(index), go_to(3));
    EXPECT_EQ(w.console.row_text(1), "Install (continued)");
    const auto rows = w.rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "From a package"), rows.end()) << ::testing::PrintToString(rows);
    // The go-to is a jump and leaves the index behind as a place to return to, which the Left key
    // then shows again.
    w.run(std::to_string(index), {go_to(3)[0], go_to(3)[1], {false, keys::left, {}}});
    EXPECT_EQ(w.console.row_text(1), "Index of topics and sections");
    // And a reference's number from the first screen, the same way.
    w.run("1", go_to(3));
    EXPECT_EQ(w.console.row_text(1), "Install (continued)");
    EXPECT_EQ(b.body(0), std::vector<std::string>{"intro, see the package (screen 3)"});

    // With eighteen topics the index takes the contents list's last row.
    std::string eighteen;
    // Eighteen topics alone would fit the contents list. Their sections call for an index, so T18
    // gives up its row, and the index starts at screen 19 after the eighteen topics.
    for (int i = 1; i <= 18; ++i) eighteen += "## T" + std::to_string(i) + "\n\n### S" + std::to_string(i) + "\n\n";
    const Built full = build(eighteen);
    ASSERT_EQ(full.entries.size(), 18u);
    EXPECT_EQ(full.entries[16], entry(17, "T17"));
    EXPECT_EQ(full.entries[17], entry(19, "Index of all 18 topics and 18 sections"));
    EXPECT_EQ(full.screens.size(), 18u + 2u);  // 36 rows, 18 a screen
}

// Ten thousand sections, all of one name: the index lists each, and a
// link to a repeat far down still finds it.
TEST(BuildIndexTest, TenThousandSectionsOfOneName) {
    // The link stands before the first topic and makes an intro, which is a topic too: 101 in all.
    // The anchors run s, s-1, s-2 and on, so s-5000 is the 5001st section, the first one under
    // T50, whose text is "b50x0".
    std::string markdown = "[far](#s-5000)\n\n";
    for (int t = 0; t < 100; ++t) {
        markdown += "## T" + std::to_string(t) + "\n\n";
        for (int s = 0; s < 100; ++s) markdown += "### S\n\nb" + std::to_string(t) + "x" + std::to_string(s) + "\n\n";
    }
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
    // The index has 101 + 10000 = 10101 rows. Adding 17 before dividing by 18 rounds up to 562
    // screens, the last ones of the file, so its first is the count less 562 plus 1.
    EXPECT_EQ(b.entries.back(), entry(b.screens.size() - (10101 + 17) / 18 + 1, "Index of all 101 topics and 10000 sections"));
    std::size_t rows = 0;
    for (const auto& screen : b.screens)
        if (screen.at(0).starts_with("Index of topics and sections")) rows += screen.size() - 5;
    EXPECT_EQ(rows, 10101u);  // the intro, 100 topics and their sections
    const std::string first = b.body(0).at(0);
    ASSERT_TRUE(first.starts_with("far (screen ")) << first;
    // "far (screen " is twelve characters long, and the number follows.
    EXPECT_TRUE(screen_holds(b, std::stoi(first.substr(12)), "b50x0"));
}


// Sections that would take the file past the screens a marker numbers are
// left out of the index, rather than the file failing for them.
TEST(BuildIndexTest, AnIndexPastTheScreenLimitLeavesTheSectionsOut) {
    std::string markdown = "# T\n\n## A\n\n";
    // Each break starts a new screen, giving 32000 of them. An index of 32001 rows would need 1778
    // more, 33778 together, above 32767. The file without it still fits, so the build succeeds
    // with a warning.
    for (int i = 0; i < 32000; ++i) markdown += "### S\n\n---\n\n";
    const Built b = build(markdown);
    ASSERT_TRUE(b.result.ok) << messages(b.result.diagnostics);
    // No index entry may be left in the contents list, as it would name a screen the file does not
    // have.
    EXPECT_EQ(b.entries, std::vector<std::string>{" 1,A"});
    EXPECT_EQ(b.screens.size(), 32000u);
    EXPECT_TRUE(has_warning(b.result, "an index of 32000 sections would take the help file past the 32767 screens"))
        << messages(b.result.diagnostics);
}

}  // namespace
}  // namespace helpview::builder
