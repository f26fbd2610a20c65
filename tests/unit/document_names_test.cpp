// SPDX-License-Identifier: MIT
// What a name says: the kind of document, the folders of the help path, the
// manual pages it may mean, and the reason a failed build gives.
#include <gtest/gtest.h>

#include "services/document_names.hpp"

namespace helpview {
namespace {

// Gives fixed strings to four functions that interpret names, paths and error text, and compares
// each result with the expected one. The tests share no state, so they can run in any order. Where
// a table is used, the trace names the input of the row that failed.
TEST(DocumentNames, KindByTheLastExtensions) {
    struct Case {
        const char* name;
        DocumentKind kind;
        bool compressed;
    };
    // A final .gz only sets the compressed flag, and the extension before it decides the kind:
    // "ls.9.gz" is taken as "ls.9", a manual page. A page needs exactly one digit from 1 to 9
    // there, so "ls.0", "ls.10" and "x.1ssl" stay help files.
    const Case cases[] = {
        {"guide.hlp", DocumentKind::HelpFile, false},
        {"guide", DocumentKind::HelpFile, false},
        {"README.md", DocumentKind::Markdown, false},
        {"notes.markdown", DocumentKind::Markdown, false},
        {"NEWS.md.gz", DocumentKind::Markdown, true},
        {"guide.hlp.gz", DocumentKind::HelpFile, true},
        {"ls.1", DocumentKind::ManualPage, false},
        {"ls.9.gz", DocumentKind::ManualPage, true},
        {"/usr/share/man/man1/ls.1.gz", DocumentKind::ManualPage, true},
        {".md", DocumentKind::HelpFile, false},       // a hidden file, no extension
        {"docs.md/guide", DocumentKind::HelpFile, false},  // a folder's extension is not the file's
        {"ls.0", DocumentKind::HelpFile, false},
        {"ls.10", DocumentKind::HelpFile, false},
        {"x.1ssl", DocumentKind::HelpFile, false},
        {".gz", DocumentKind::HelpFile, false},
        {"md", DocumentKind::HelpFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentType type = document_type(c.name);
        EXPECT_EQ(type.kind, c.kind);
        EXPECT_EQ(type.compressed, c.compressed);
    }
}

TEST(DocumentNames, HelpPathFolders) {
    using Folders = std::vector<Text>;
    // The folders expected last whenever no help path is given.
    const Folders system = {"/usr/local/share/helpview", "/usr/share/helpview"};
    // Splitting at the colons gives "/a", nothing, "/b" and nothing; the empty pieces are dropped,
    // and the system folders are not added.
    EXPECT_EQ(help_path_folders("/a::/b:", "/x", "/home/u"), (Folders{"/a", "/b"}));
    EXPECT_EQ(help_path_folders("", "/x", "/home/u"), Folders{});
    // A path of separators alone still counts as given, so it yields no folders, while a null path
    // below brings in the defaults.
    EXPECT_EQ(help_path_folders(":", nullptr, nullptr), Folders{});
    Folders expected = {"/x/helpview"};
    expected.insert(expected.end(), system.begin(), system.end());
    // The data folder wins over the home folder: "/x" becomes "/x/helpview" and "/home/u" adds
    // nothing.
    EXPECT_EQ(help_path_folders(nullptr, "/x", "/home/u"), expected);
    // A relative data folder is ignored, as the base directory rules say.
    expected[0] = "/home/u/.local/share/helpview";
    EXPECT_EQ(help_path_folders(nullptr, "relative", "/home/u"), expected);
    EXPECT_EQ(help_path_folders(nullptr, nullptr, "/home/u"), expected);
    // With neither a data folder nor a home, only the system folders remain.
    EXPECT_EQ(help_path_folders(nullptr, nullptr, nullptr), system);
}

TEST(DocumentNames, ManualPageCandidates) {
    using Pages = std::vector<ManualPageName>;
    EXPECT_EQ(manual_page_candidates("ls"), (Pages{{"ls", ""}}));
    EXPECT_EQ(manual_page_candidates("printf(3)"), (Pages{{"printf", "3"}}));
    // Inside parentheses a section may have letters after its digit.
    EXPECT_EQ(manual_page_candidates("openssl-x509(1ssl)"), (Pages{{"openssl-x509", "1ssl"}}));
    // A dot is ambiguous, so there are two candidates in order: first the name split at its last
    // dot, then the whole name.
    EXPECT_EQ(manual_page_candidates("printf.3"), (Pages{{"printf", "3"}, {"printf.3", ""}}));
    EXPECT_EQ(manual_page_candidates("systemd.unit.5"), (Pages{{"systemd.unit", "5"}, {"systemd.unit.5", ""}}));
    // No section: the name as it stands.
    EXPECT_EQ(manual_page_candidates("a(b)"), (Pages{{"a(b)", ""}}));
    // Nothing stands before the parenthesis to be a page name, so the text is not split.
    EXPECT_EQ(manual_page_candidates("(3)"), (Pages{{"(3)", ""}}));
    EXPECT_EQ(manual_page_candidates("x.md"), (Pages{{"x.md", ""}}));
    EXPECT_EQ(manual_page_candidates(".3"), (Pages{{".3", ""}}));
    EXPECT_EQ(manual_page_candidates("-s(1)"), (Pages{{"-s", "1"}}));
}

TEST(DocumentNames, BuildFailureReason) {
    struct Case {
        const char* errors;
        const char* reason;
    };
    // The first error line gives the reason, and warnings before it are skipped. Of that line only
    // the text after the last colon and blank is kept: "./x: error: y.md:2: error: the reason"
    // gives "the reason".
    const Case cases[] = {
        {"helpview-build: ./a.md.gz: cannot read: not in gzip format\n", "not in gzip format"},
        {"./a.md:3:1: warning: x\n./a.md:4: error: byte FF is not UTF-8\n./a.md:9: error: later\n",
         "byte FF is not UTF-8"},
        {"./x: error: y.md:2: error: the reason\n", "the reason"},
        {"helpview-build: out of memory\n", "out of memory"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        EXPECT_EQ(build_failure_reason(c.errors), c.reason);
    }
}

}  // namespace
}  // namespace helpview
