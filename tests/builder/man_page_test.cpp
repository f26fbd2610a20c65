// SPDX-License-Identifier: MIT
// A manual page as its formatter writes it, made into a help file; and the
// gzip reader under the inputs a compressed file can hold.
#include "builder/man_page.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "builder/document_input.hpp"
#include "builder/gzip_input.hpp"
#include "check/help_file_check.hpp"
#include "helpfile/diagnostics.hpp"
#include "fakes.hpp"

namespace helpview::builder {
namespace {

// The build's outcome beside its reports.
struct BuildResult {
    bool ok = false;
    std::string bytes;
    Diagnostics diagnostics;
};

BuildResult built_page(std::string_view rendered, const std::string& page, const std::string& section,
                       const BuildOptions& options) {
    Reporter reporter;
    Outcome<BuiltFile> built = build_manual_page(rendered, page, section, options, reporter);
    BuildResult r;
    r.diagnostics = reporter.finish();
    if (built) {
        r.ok = true;
        r.bytes = std::move(built->bytes);
    }
    return r;
}

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The page's screens as the viewer reads them: each from its marker on.
std::vector<std::vector<std::string>> screens_of(const std::string& bytes) {
    std::vector<std::vector<std::string>> screens;
    for (const std::string& line : lines_of(bytes)) {
        if (line.starts_with("##")) {
            screens.emplace_back();
        } else if (!screens.empty()) {
            screens.back().push_back(line);
        }
    }
    return screens;
}

void expect_checker_clean(const std::string& bytes) {
    testing::MemoryFileSystem files;
    files.files["t.hlp"] = bytes;
    const check::FileCheck check = *check::check_help_file(files, "t.hlp");
    std::string reports;
    for (const auto& d : check.diagnostics) reports += "\n  " + format_diagnostic("t.hlp", d);
    EXPECT_EQ(check.errors + check.warnings, 0) << reports;
}

std::string bold(const std::string& word) {
    std::string out;
    for (char c : word) out += std::string{c, '\b', c};
    return out;
}

// A formatter's page: header and footer, a long section with blank lines
// between its paragraphs, a subsection, overstrike and a table.
std::string demo_page() {
    std::string page = "DEMO(1)                      User Commands                      DEMO(1)\n\n";
    page += bold("NAME") + "\n       demo - show a demonstration\n\n";
    page += bold("SYNOPSIS") + "\n       " + bold("demo") + " [_\bO_\bP_\bT_\bI_\bO_\bN]...\n\n";
    page += bold("DESCRIPTION") + "\n";
    for (int p = 1; p <= 6; ++p) {
        for (int l = 1; l <= 5; ++l)
            page += "       Paragraph " + std::to_string(p) + " line " + std::to_string(l) + "  kept  as  set.\n";
        page += "\n";
    }
    page += "   Subsection\n       Under the subsection.\n\n";
    page += "       " + std::string(90, 'x') + "\n\n";
    page += bold("SEE ALSO") + "\n       ls(1)\n\n";
    page += "demo 1.0                        January 2027                       DEMO(1)\n";
    return page;
}

TEST(ManualPage, SectionsAreTopicsAndLinesStayAsTheFormatterSetThem) {
    const BuildResult r = built_page(demo_page(), "demo", "1", {});
    ASSERT_TRUE(r.ok);
    expect_checker_clean(r.bytes);
    const std::vector<std::string> lines = lines_of(r.bytes);
    EXPECT_EQ(lines[0], "demo(1) - show a demonstration");
    const std::vector<std::string> entries(lines.begin() + 1, lines.begin() + 5);
    EXPECT_EQ(entries, (std::vector<std::string>{" 1,NAME", " 2,SYNOPSIS", " 3,DESCRIPTION", " 6,SEE ALSO"}));
    EXPECT_EQ(r.bytes.find("DEMO(1)"), std::string::npos) << "header or footer shown";
    EXPECT_EQ(r.bytes.find("January 2027"), std::string::npos);
    // A footer with nothing but the page's name and section is no text either.
    std::string bare = demo_page();
    bare.replace(bare.rfind("demo 1.0"), std::string("demo 1.0                        January 2027").size(),
                 std::string(44, ' '));
    EXPECT_EQ(built_page(bare, "demo", "1", {}).bytes.find("DEMO(1)"), std::string::npos);
    EXPECT_EQ(r.bytes.find('\b'), std::string::npos);

    const auto screens = screens_of(r.bytes);
    ASSERT_EQ(screens.size(), 6u);
    EXPECT_EQ(screens[1], (std::vector<std::string>{"SYNOPSIS", "========", "", "       demo [OPTION]..."}));
    // The long section goes on at a paragraph's start, its screen ending
    // at the blank line before it.
    const auto& first = screens[2];
    EXPECT_EQ(first[3], "       Paragraph 1 line 1  kept  as  set.");
    EXPECT_EQ(first.back(), "       Paragraph 3 line 5  kept  as  set.");
    const auto& next = screens[3];
    EXPECT_EQ(next[0], "DESCRIPTION (continued)");
    EXPECT_EQ(next[3], "       Paragraph 4 line 1  kept  as  set.");
    // Subsection headings stay text.
    EXPECT_EQ(std::vector<std::string>(next.end() - 2, next.end()),
              (std::vector<std::string>{"   Subsection", "       Under the subsection."}));
    // A line too long for a row is broken where the row ends, never refilled.
    const auto& last = screens[4];
    EXPECT_EQ(std::vector<std::string>(last.begin() + 3, last.end()),
              (std::vector<std::string>{"       " + std::string(72, 'x'), std::string(18, 'x')}));
}

TEST(ManualPage, ManySectionsGoToTheIndexAndAnEmptyPageIsAnError) {
    std::string page;
    for (int i = 1; i <= 20; ++i) page += "SECTION " + std::to_string(i) + "\n       text\n\n";
    const BuildResult many = built_page(page, "many", "5", {});
    ASSERT_TRUE(many.ok);
    expect_checker_clean(many.bytes);
    EXPECT_EQ(lines_of(many.bytes)[0], "many(5)");
    EXPECT_NE(many.bytes.find(" 21,Index of all 20 topics\r\n"), std::string::npos);

    for (const char* empty : {"", "\n\n", "X(1)   header only   X(1)\n"}) {
        SCOPED_TRACE(empty);
        const BuildResult r = built_page(empty, "x", "1", {});
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.diagnostics.empty());
        EXPECT_EQ(r.diagnostics[0].severity, Severity::Error);
    }
}

// Subsections, which the formatters write in bold at column 4, are listed
// in the index under their section; other lines at column 4 are not.
TEST(ManualPage, SubsectionsAreListedInTheIndex) {
    std::string page = bold("NAME") + "\n       sub - subsections\n\n" + bold("DESCRIPTION") + "\n";
    page += "   " + bold("Two") + " " + bold("Words") + "  \n       text\n\n";
    page += "   plain at column four\n   " + bold("Half") + "plain\n       " + bold("Deeper") + "\n\n";
    page += "   " + bold("Caf") + "\xC3\xA9\b\xC3\xA9\n       more\n";
    const BuildResult r = built_page(page, "sub", "1", {});
    ASSERT_TRUE(r.ok);
    expect_checker_clean(r.bytes);
    const auto screens = screens_of(r.bytes);
    ASSERT_EQ(screens.size(), 3u);
    ASSERT_EQ(screens[2][0], "Index of topics and sections");
    // Each row: the name, leader dots, the screen's number.
    std::vector<std::pair<std::string, std::string>> listed;
    for (auto row = screens[2].begin() + 5; row != screens[2].end(); ++row)
        listed.emplace_back(row->substr(0, row->find(" .")), row->substr(row->find_last_not_of("0123456789") + 1));
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(listed, (std::vector<Row>{{"NAME", "1"}, {"DESCRIPTION", "2"}, {"  Two Words", "2"},
                                        {"  Caf\x82", "2"}}));  // in code page 437
    // They stay in the text as the formatter set them.
    EXPECT_EQ(screens[1][3], "   Two Words");
}

// Text no formatter writes, as a hostile copy of a page may hold it: a
// clean help file all the same.
TEST(ManualPage, StrayControlsMakeNoHeadingAndNoBrokenLine) {
    // Backspaces struck over backspaces; a carriage return and a TAB in headings.
    const std::string page = bold("NAME") + "\n       odd - struck\n   " + bold("X") + "\b\b\b" + bold("Y") + "\n" +
                             "MO\rRE\n       a\n" + "SEE\tALSO\n       x\n";
    const BuildResult odd = built_page(page, "odd", "1", {});
    ASSERT_TRUE(odd.ok);
    expect_checker_clean(odd.bytes);
    EXPECT_EQ(odd.bytes.find("Index of"), std::string::npos);
}

// A box table as wide as the row takes more bytes in UTF-8 than a line may
// hold: it is drawn in ASCII, whole; a narrow one keeps its boxes.
TEST(ManualPage, WideBoxTablesStayWhole) {
    const auto rule = [](const char* left, const char* cross, const char* right, int cells) {
        std::string line = "       " + std::string(left);
        for (int i = 0; i < cells; ++i) line += i == cells / 2 ? cross : "\u2500";
        return line + right + "\n";
    };
    std::string page = bold("NAME") + "\n       box \u2010 tables\n\n" + bold("ATTRIBUTES") + "\n";
    page += rule("\u250C", "\u252C", "\u2510", 70) + "       \u2502a" + std::string(34, ' ') + "\u2502b" +
            std::string(33, ' ') + "\u2502\n" + rule("\u2514", "\u2534", "\u2518", 70) + "\n";
    page += rule("\u250C", "\u252C", "\u2510", 10) + rule("\u2514", "\u2534", "\u2518", 10);
    const BuildResult r = built_page(page, "box", "3", {});
    ASSERT_TRUE(r.ok);
    expect_checker_clean(r.bytes);
    const auto screens = screens_of(r.bytes);
    ASSERT_GE(screens.size(), 2u);
    const std::vector<std::string> table(screens[1].begin() + 3, screens[1].end());
    EXPECT_EQ(table, (std::vector<std::string>{
                         "       +" + std::string(35, '-') + "+" + std::string(34, '-') + "+",
                         "       |a" + std::string(34, ' ') + "|b" + std::string(33, ' ') + "|",
                         "       +" + std::string(35, '-') + "+" + std::string(34, '-') + "+", "",
                         "       \u250C\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2510",
                         "       \u2514\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2518"}));
}

TEST(ManualPage, ThePageNameIsTheFirstInItsNameSection) {
    const std::pair<std::string, std::string> cases[] = {
        {"LS(1)\n\nNAME\n       ls - list directory contents\n\nSYNOPSIS\n       ls\n", "ls"},
        {"NAME\n       printf, fprintf - formatted\n       output conversion\n", "printf"},
        {"N\bNA\bAM\bME\bE\n       b\bba\bas\bsh\bh \xE2\x80\x93 a shell\n", "bash"},
        {"NAME\n       -dash - a page with a dash\n", "-dash"},
        {"NAME\n       no dash here\nSYNOPSIS\n       x - y\n", ""},
        {"DESCRIPTION\n       x - y\n", ""},
    };
    for (const auto& [rendered, name] : cases) {
        SCOPED_TRACE(rendered);
        EXPECT_EQ(name_in_page(rendered), name);
    }
}

// The bytes gzip writes for the text.
std::string gzip(const std::string& text) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, text.size()) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST(Gunzip, WholeMembersOrTheReason) {
    const std::string text = "# News\n\nSome text.\n";
    std::string corrupt = gzip(text);
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    struct Case {
        const char* what;
        std::string bytes;
        const char* content;  // null: a failure with this reason
        const char* reason;
    };
    const Case cases[] = {
        {"one member", gzip(text), text.c_str(), nullptr},
        {"two members", gzip("ab") + gzip("cd"), "abcd", nullptr},
        {"empty content", gzip(""), "", nullptr},
        {"an empty file", "", nullptr, "not in gzip format"},
        {"not gzip at all", "# plain Markdown\n", nullptr, "not in gzip format"},
        {"truncated", gzip(text).substr(0, 12), nullptr, "the gzip data is cut short"},
        {"corrupt", corrupt, nullptr, "the gzip data is corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome<std::string> out = gunzip(c.bytes, 1 << 20);
        ASSERT_EQ(static_cast<bool>(out), c.content != nullptr) << (out ? *out : out.reason());
        if (out) {
            EXPECT_EQ(*out, c.content);
        } else {
            EXPECT_EQ(out.reason(), c.reason);
        }
    }
}

TEST(Gunzip, ABombStopsAtTheLimit) {
    // 64 MiB of zeros in some 64 KiB: refused at 1 MiB, never held whole.
    const std::string bomb = gzip(std::string(64u << 20, '\0'));
    ASSERT_LT(bomb.size(), 100'000u);
    const Outcome<std::string> out = gunzip(bomb, 1 << 20);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.reason(), "too large: it unpacks to more than 1 MiB");
    EXPECT_TRUE(gunzip(gzip(std::string(1 << 20, 'a')), 1 << 20));
}

// A compressed file as the builder reads it by its name: what it unpacks
// to is bounded, so a small file cannot make it hold a gigabyte.
TEST(Gunzip, ACompressedDocumentIsTakenByItsNameAndUnpacksToAtMost64MiB) {
    char folder[] = "/tmp/helpview-gzip-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string help = "Title\r\n 1,Topic\r\n##\r\ntext\r\n";
    const std::string bomb = gzip(std::string((64u << 20) + 1, '\0'));
    const char* const twice = "it is compressed twice: unpack it once with gunzip first";
    struct Case {
        const char* name;
        std::string bytes;
        Document::Kind kind;
        const char* reason;  // null: read
    };
    const Case cases[] = {
        {"notes.md.gz", gzip("# Notes\n"), Document::Kind::Markdown, nullptr},
        {"guide.hlp.gz", gzip(help), Document::Kind::HelpFile, nullptr},
        {"bomb.md.gz", bomb, Document::Kind::Markdown, "too large: it unpacks to more than 64 MiB"},
        {"bomb.hlp.gz", bomb, Document::Kind::HelpFile, "too large: it unpacks to more than 64 MiB"},
        {"twice.md.gz.gz", gzip(gzip("# Twice\n")), Document::Kind::Markdown, twice},
        {"twice.hlp.gz", gzip(gzip(help)), Document::Kind::HelpFile, twice},
        {"twice.md.gz", gzip(gzip("# Twice\n")), Document::Kind::Markdown, twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(folder) + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        Outcome<Document> in = read_document(path, false, std::size_t{1} << 30);
        std::remove(path.c_str());
        ASSERT_EQ(static_cast<bool>(in), c.reason == nullptr) << (in ? "read" : in.reason());
        if (!in) {
            EXPECT_EQ(in.reason(), c.reason);
            continue;
        }
        EXPECT_EQ(in->kind, c.kind);
        if (c.kind != Document::Kind::HelpFile) continue;
        Reporter reporter;
        const Outcome<BuiltFile> built = build_document(std::move(*in), {}, reporter);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->bytes, help);
    }
    rmdir(folder);
}

}  // namespace
}  // namespace helpview::builder
