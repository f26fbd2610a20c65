// SPDX-License-Identifier: MIT
#include "check/help_file_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/line_scan.hpp"
#include "check/report.hpp"
#include "fakes.hpp"
#include "services/file_table.hpp"
#include "services/utf8.hpp"

namespace helpview::check {
namespace {

using helpview::testing::MemoryFileSystem;

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// The contents of screen 1 and a marker 2 after it, so that a case needs to
// add only what it is about.
std::vector<std::string> with_lines(std::vector<std::string> head, std::vector<std::string> screen) {
    head.insert(head.end(), screen.begin(), screen.end());
    return head;
}

// The count must not be negative, since the cast to an unsigned size would turn it into a huge
// one. The line is copied count times, so 23 copies of "row" make a screen of 23 one-row lines.
std::vector<std::string> repeated(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// Runs the checker on one file held in memory and returns its reports as the text lines a user
// would see. The name "t.hlp" is given both to the check and to the formatting, which is why each
// expected line in the tables starts with it.
std::vector<std::string> checked(const std::string& bytes) {
    MemoryFileSystem files;
    files.files["t.hlp"] = bytes;
    const Outcome<FileCheck> check = check_help_file(files, "t.hlp");
    // This has to be EXPECT and not ASSERT: a fatal assertion returns without a value, which does
    // not compile in a function that returns a vector. After a failure the code therefore goes on,
    // and the reason for it is in the message.
    EXPECT_TRUE(check) << check.reason();
    std::vector<std::string> out;
    // The reports are taken through reports(), not from the FileCheck itself, because it also
    // accepts an outcome that failed and gives that failure as a diagnostic. Their order is kept,
    // so the tables test the order of the reports as well as their text.
    for (const Diagnostic& d : reports(check)) out.push_back(format_diagnostic("t.hlp", d));
    return out;
}

// Puts a line break and two blanks before each line, so that a list in a failure message starts
// below its heading. An empty list gives an empty string, and the heading then stands alone.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "\n  " + line;
    return out;
}

// Each expected entry is the start of one output line, in order; together
// they name the line, the kind and the numbers involved.
void expect_lines(const char* what, const std::string& bytes, const std::vector<std::string>& expected) {
    const std::vector<std::string> actual = checked(bytes);
    // Comparing the sizes first does two things: a report too many or too few fails the case, and
    // the loop below can index both lists with the same i. An empty expected list thus demands a
    // file without any report.
    bool same = actual.size() == expected.size();
    // Stops at the first line that differs, because same is part of the loop condition. Only the
    // start of a line is compared, so an expected entry may leave out the rest of a long message,
    // but a wrong line number, severity or opening word fails.
    for (std::size_t i = 0; same && i < actual.size(); ++i) same = actual[i].starts_with(expected[i]);
    // The one assertion for the whole case shows both lists in full, since a single missing report
    // shifts the lines after it and a message about one pair of lines would say little.
    EXPECT_TRUE(same) << what << "\nexpected lines starting with:" << joined(expected)
                      << "\nactual:" << joined(actual);
}

TEST(HelpFileCheckTest, OneCasePerDiagnostic) {
    // The longest line the viewer takes whole: its CR is then byte 128, the last one of a read.
    // Followed by "\rQR", it puts a lone CR at that last place, so that the byte lost after it, Q,
    // lies beyond what was read. It also takes 127 columns, so these cases expect the report on
    // wrapping at column 80 too.
    const std::string k127(127, 'k');
    const std::string k130(130, 'k');
    const struct {
        // Printed when the case fails; the table has no other key, so the text should tell the
        // cases apart.
        const char* what;
        // A std::string and not a C string, because a case may hold zero bytes: the gzip one gives
        // its length, 16, for otherwise the text would end at its fourth byte. Where a hexadecimal
        // escape is followed by a character that is itself a hexadecimal digit, the literal has to
        // be split, as in "AB\x1a" "CD"; unsplit, the C and the D would be read as part of the
        // escape.
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"clean file", crlf({"Title", " 1,One", " 2,Two", "##", "one", "##2", "two"}), {}},
        {"gaps between marker numbers", crlf({"T", " 5,Five", " 9,Nine", "##", "a", "##5", "b", "##9", "c"}), {}},

        {"no marker at all", crlf({"Title", " 1,One", "text"}),
         {"t.hlp:1: error: no screen marker: without a line that starts with \"##\""}},
        {"empty file", "", {"t.hlp:1: error: no screen marker"}},

        {"LF line ends throughout", "Title\n 1,One\n##\none\n",
         {"t.hlp:1: error: line ends are LF alone on 4 lines, the first here: helpview needs CR LF "
          "and shows such lines run together in 128-byte pieces; convert the file with unix2dos "
          "(Debian package dos2unix)"}},
        {"LF line ends outnumber CR LF: one error, structure left alone",
         "Title\r\n 7,Seven\n##\none\n",
         {"t.hlp:2: error: line ends are LF alone on 3 lines, the first here: helpview needs CR LF"}},
        {"one LF line end among CR LF: a staircase, and the other checks still run",
         "Title\r\n 7,Seven\r\n##\r\none\nmore\r\n",
         {"t.hlp:2: warning: contents entry 7 matches no screen",
          "t.hlp:4: warning: line end is LF alone: helpview takes the next line as part of this one and "
          "starts it one row down at the same column, not at column 1 (a staircase); end the line with CR LF"}},
        {"a stray LF before a marker hides it",
         "T\r\n 1,A\r\n 2,B\r\n##\r\none\n##2\r\ntwo\r\n",
         {"t.hlp:3: warning: contents entry 2 matches no screen: typing 2 runs past the last screen",
          "t.hlp:5: warning: line end is LF alone: helpview takes the next line as part of this one and "
          "starts it one row down at the same column, not at column 1 (a staircase); its \"##\" does not "
          "make a screen marker; end the line with CR LF"}},

        {"lone carriage return", crlf({"T", "##", "A\rBC"}),
         {"t.hlp:3: warning: carriage return without a line feed: helpview loses the byte after it ('B')"}},
        {"lone carriage return as byte 128: the lost byte lies past the read",
         crlf({"T", "##", k127 + "\rQR", "A\r\tC"}),
         {"t.hlp:3: warning: carriage return without a line feed: helpview loses the byte after it ('Q')",
          "t.hlp:3: warning: line takes 127 columns",
          "t.hlp:4: warning: carriage return without a line feed: helpview loses the byte after it (code 9)"}},
        {"CR CR LF: the second CR is lost, the LF is not LF alone", "T\r\n##\r\nA\r\r\nB\r\n",
         {"t.hlp:3: warning: carriage return without a line feed: helpview loses the byte after it (code 13)"}},
        {"carriage return as the last byte loses nothing", "T\r\n##\r\nA\r", {}},

        {"line of 200 bytes", crlf({"T", "##", std::string(200, 'x'), "next"}),
         {"t.hlp:3: warning: line is 200 bytes long (127 at most): helpview cuts it after 128 bytes "
          "and reads the rest as a line of its own"}},
        {"line of 128 bytes gives an empty line", crlf({"T", "##", std::string(128, 'y')}),
         {"t.hlp:3: warning: line is 128 bytes long"}},
        {"line of 127 bytes comes whole, and wraps", crlf({"T", "##", k127}),
         {"t.hlp:3: warning: line takes 127 columns (a TAB counts to the next multiple of 8): it wraps "
          "at column 80, so its text from character 81 on shows on the next row; break it before column 80"}},
        {"a line of TABs that wraps twice: the first wrap is the one named", crlf({"T", "##", std::string(25, '\t')}),
         {"t.hlp:3: warning: line takes 200 columns (a TAB counts to the next multiple of 8): it wraps "
          "at column 80, so its text from character 11 on shows on the next row"}},
        {"the rest of a long line is a marker", crlf({"T", "##", std::string(128, 'x') + "##7", "z"}),
         {"t.hlp:3: warning: line is 131 bytes long (127 at most): helpview cuts it after 128 bytes and "
          "reads the rest as a line of its own, which starts with \"##\" and is taken as a screen marker"}},
        {"a later piece of a long line is a marker", crlf({"T", "##", std::string(256, 'x') + "##9", "z"}),
         {"t.hlp:3: warning: line is 259 bytes long (127 at most): helpview cuts it after 128 bytes and "
          "reads the rest as a line of its own; its piece from byte 257 on starts with \"##\" and is taken "
          "as a screen marker"}},
        {"a last line of 128 bytes with no line end is not cut", "T\r\n##\r\n" + std::string(128, 'e'), {}},
        // A byte 26 ends the reader's line but not the editor's.
        {"a long line with a byte 26 is measured whole, on either side of the cut",
         crlf({"T", "##", "ab\x1a" + std::string(135, 'c'),
               std::string(130, 'x') + "\x1ay" + std::string(130, 'z')}),
         {"t.hlp:3: warning: end-of-file character (code 26) before the end of the file: helpview ends the line",
          "t.hlp:3: warning: line is 138 bytes long (127 at most): helpview cuts it after byte 132 and reads the "
          "rest as a line of its own",
          "t.hlp:4: warning: end-of-file character (code 26) before the end of the file: helpview ends the line",
          "t.hlp:4: warning: line is 262 bytes long (127 at most): helpview cuts it after 128 bytes"}},
        // The CR of the line end is byte 128 of the reader's second line and
        // its LF lies past it; after a byte 26 the CR is passed over and the
        // LF starts the next reader's line. Neither is part of the length.
        {"a CR LF split across the limit is the line's end, not its bytes",
         crlf({"T", "##", std::string(255, 'x'), std::string(255, 'y') + "\x1a", "z"}),
         {"t.hlp:3: warning: line is 255 bytes long (127 at most): helpview cuts it after 128 bytes",
          "t.hlp:4: warning: end-of-file character (code 26) before the end of the file: helpview ends the line",
          "t.hlp:4: warning: line is 256 bytes long (127 at most): helpview cuts it after 128 bytes"}},
        {"long line later in the file keeps line numbers right",
         crlf({"T", "##", std::string(300, 'x'), "A\rB"}),
         {"t.hlp:3: warning: line is 300 bytes long",
          "t.hlp:4: warning: carriage return without a line feed"}},

        {"title of 79 characters", crlf({std::string(79, 't'), "##"}),
         {"t.hlp:1: warning: title is 79 characters long: at most 78 can be centred on 80 columns"}},
        {"title of 78 characters", crlf({std::string(78, 't'), "##"}), {}},
        {"a title of TABs and text wraps: the title says so, and the covered entry gives it as the reason",
         crlf(with_lines(with_lines({"\t\t\t\t\tA title after five TABs that runs long enough"}, repeated(18, " 1,E")),
                         {"##"})),
         {"t.hlp:1: warning: TAB in the title: the centring counts it as one character, but it moves on to the next "
          "multiple of 8 columns, so the title takes 79 columns from column 15, wraps at column 80 and takes 2 rows: "
          "the contents list starts 1 row lower; use blanks",
          "t.hlp:19: warning: the number prompt on row 22 is written over this entry: after a title of 2 rows the "
          "contents list is too long for 80 x 25 (17 one-row entries fit)"}},
        {"a TAB in a short title puts it off centre", crlf({"Ta\tble", "##"}),
         {"t.hlp:1: warning: TAB in the title: the centring counts it as one character, but it moves on to the next "
          "multiple of 8 columns, so the title takes 7 columns from column 37 to column 43, not 42: it is not "
          "centred; use blanks"}},
        {"a TAB in the title that takes one column moves nothing", crlf({"abc\tde", "##"}), {}},
        // Too long to centre, such a title is reported already: its TAB
        // only when it adds a row.
        {"a title of 80 with a TAB wraps anyway", crlf({"\t" + std::string(79, 't'), "##"}),
         {"t.hlp:1: warning: title is 80 characters long"}},
        {"a title of 79 wraps only for its TAB", crlf({"\t" + std::string(78, 't'), "##"}),
         {"t.hlp:1: warning: title is 79 characters long",
          "t.hlp:1: warning: TAB in the title: the centring counts it as one character, but it moves on to the next "
          "multiple of 8 columns, so the title takes 86 columns from column 1, wraps at column 80 and takes 2 rows"}},
        {"a 78-column title put off centre by a TAB", crlf({"aaaaaa\t" + std::string(71, 'b'), "##"}),
         {"t.hlp:1: warning: TAB in the title: the centring counts it as one character, but it moves on to the next "
          "multiple of 8 columns, so the title takes 79 columns from column 1 to column 79, not 78: it is not "
          "centred; use blanks"}},
        {"title that starts with ##", crlf({"##", " 1,One", "##", "one"}),
         {"t.hlp:1: warning: the first line is the title even though it starts with \"##\""}},

        {"markers that do not rise, and the entry they mislead",
         crlf({"T", " 2,Two", " 3,Three", "##", "one", "##3", "three", "##2", "two"}),
         {"t.hlp:2: warning: contents entry 2 matches no screen: typing 2 shows screen 3 (marker on line 6)",
          "t.hlp:8: warning: screen marker 2 follows 3 (line 6): typing 2 shows screen 3, so this "
          "screen is reached only with Enter"}},
        {"two markers of one number", crlf({"T", "##", "one", "##2", "a", "##2", "b"}),
         {"t.hlp:6: warning: screen marker 2 follows 2 (line 4)"}},
        {"marker without a number, before any numbered one", crlf({"T", "##", "one", "##x", "a", "##3", "b"}),
         {"t.hlp:4: warning: screen marker has no number (it counts as 0): no number above 0 shows this screen"}},
        {"marker without a number after a numbered one", crlf({"T", "##", "one", "##2", "a", "##", "b"}),
         {"t.hlp:6: warning: screen marker has no number (it counts as 0) and follows 2 (line 4): no "
          "number typed shows this screen"}},
        {"marker 1 after the first: the answer 1 never searches",
         crlf({"T", "##", "one", "##1", "a", "##2", "b"}),
         {"t.hlp:4: warning: screen marker 1 after the first marker: typing 1 always shows screen 1, so "
          "this screen is reached only with Enter or the answer 0"}},
        {"marker 1 after a marker 0: not even the answer 0 reaches it",
         crlf({"T", "##", "one", "##0", "a", "##1", "b", "##-2", "c"}),
         {"t.hlp:6: warning: screen marker 1 after the first marker: typing 1 always shows screen 1, so "
          "this screen is reached only with Enter",
          "t.hlp:8: warning: screen marker -2 follows 0 (line 4): typing -2 shows screen 0"}},
        {"a marker 0 after the first is found by 0", crlf({"T", "##", "one", "##0", "a", "##2", "b"}), {}},
        {"marker numbers read as the search reads them", crlf({"T", "##", "a", "## 1 2", "b", "##-3", "c"}),
         {"t.hlp:6: warning: screen marker -3 follows 12 (line 4): typing -3 shows screen 12"}},

        {"contents entry past the last screen", crlf({"T", " 4,Four", "##", "one", "##2", "two"}),
         {"t.hlp:2: warning: contents entry 4 matches no screen: typing 4 runs past the last screen and "
          "ends helpview"}},
        {"contents entry whose first character is a digit",
         crlf({"T", "12,Twelve", "##", "one", "##12", "x"}),
         {"t.hlp:2: warning: contents entry starts with a digit: its first character, '1', is skipped, so "
          "it shows the number 2, which matches no screen: typing 2 shows screen 12 (marker on line 5); "
          "start the entry with a blank"}},
        {"a first digit is reported even when the rest finds a screen",
         crlf({"T", "12,Two", "31,One", "##", "one", "##2", "x"}),
         {"t.hlp:2: warning: contents entry starts with a digit: its first character, '1', is skipped, so "
          "it shows the number 2; start the entry with a blank",
          "t.hlp:3: warning: contents entry starts with a digit: its first character, '3', is skipped, so "
          "it shows the number 1; start"}},
        {"a first digit in an entry without a comma", crlf({"T", "12 Twelve", "##", "one", "##2", "x"}),
         {"t.hlp:2: warning: contents entry has no comma: the whole line shows as its title, with the "
          "number 2; its first character, '1', is skipped"}},
        {"contents entry without a comma", crlf({"T", " 2 Two", "##", "one", "##2", "two"}),
         {"t.hlp:2: warning: contents entry has no comma: the whole line shows as its title, with the number 2"}},
        {"empty line in the contents list", crlf({"T", "", "##", "x"}),
         {"t.hlp:2: warning: empty line in the contents list: it shows as a row of dots and the number 0"}},

        {"18 contents entries fit", crlf(with_lines(with_lines({"T"}, repeated(18, " 1,E")), {"##"})), {}},
        {"19 contents entries", crlf(with_lines(with_lines({"T"}, repeated(19, " 1,E")), {"##"})),
         {"t.hlp:20: warning: the number prompt on row 22 is written over this entry: the contents list "
          "is too long for 80 x 25 (18 one-row entries fit)"}},
        {"an entry of 80 columns takes two rows",
         crlf(with_lines(with_lines({"T", " 1," + std::string(78, 'L')}, repeated(17, " 1,E")), {"##"})),
         {"t.hlp:2: warning: contents entry takes two rows: its title, number and blank come to 80 columns",
          "t.hlp:19: warning: the number prompt on row 22 is written over this entry"}},
        {"a title of 80 characters takes two rows",
         crlf(with_lines(with_lines({std::string(80, 't')}, repeated(18, " 1,E")), {"##"})),
         {"t.hlp:1: warning: title is 80 characters long", "t.hlp:19: warning: the number prompt on row 22"}},

        {"screen of 23 rows fits", crlf(with_lines(with_lines({"T", "##"}, repeated(23, "row")), {"##2"})), {}},
        {"screen of 24 rows", crlf(with_lines(with_lines({"T", "##"}, repeated(24, "row")), {"##2"})),
         {"t.hlp:26: warning: screen 1 takes 24 rows: at 80 x 25 only 23 fit above the pause prompt"}},
        {"the pause prompt over a 24th row that shows nothing",
         crlf(with_lines(with_lines({"T", "##"}, repeated(22, "row")),
                         {std::string(80, 'w'), "##2", "two", "##3"})),
         {"t.hlp:25: warning: line takes exactly 80 columns: the cursor is already on the next row when "
          "the line ends, so an empty row follows it; shorten it to 79 columns"}},
        {"the pause prompt over a 24th row of blanks",
         crlf(with_lines(with_lines({"T", "##"}, repeated(23, "row")), {"   \t ", "##2"})), {}},
        {"a 25th row scrolls even when it shows nothing",
         crlf(with_lines(with_lines({"T", "##"}, repeated(24, "")), {"", "##2"})),
         {"t.hlp:27: warning: screen 1 takes 25 rows"}},
        {"ten TABs fill a row, so what follows them is on the next",
         crlf(with_lines(with_lines({"T", "##", "one", "##2"}, repeated(22, "row")),
                         {std::string(10, '\t') + "x", "##3"})),
         {"t.hlp:27: warning: line takes 81 columns (a TAB counts to the next multiple of 8): it wraps at "
          "column 80, so its text from character 11 on shows on the next row",
          "t.hlp:27: warning: screen 2 takes 24 rows"}},
        {"the last screen has no pause prompt: 24 rows fit",
         crlf(with_lines({"T", "##", "one", "##2"}, repeated(24, "row"))), {}},
        {"the last screen scrolls at its 25th row",
         crlf(with_lines({"T", "##", "one", "##2"}, repeated(25, "row"))),
         {"t.hlp:29: warning: screen 2, the last in the file, takes 25 rows: at 80 x 25 it has no pause "
          "prompt, but only 24 fit before the screen scrolls"}},
        {"a long screen after an unnumbered marker",
         crlf(with_lines({"T", "##", "##"}, repeated(30, "row"))),
         {"t.hlp:3: warning: screen marker has no number",
          "t.hlp:28: warning: the screen after line 3, the last in the file, takes 30 rows"}},

        {"a compressed file: one error, not its bytes as line ends",
         std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\n\r\x1a\xFF\n\n", 16) + std::string(300, '\n'),
         {"t.hlp: error: compressed with gzip (its first bytes are 1F 8B): check the help file in it instead, "
          "decompressed with zcat"}},
        {"CR line ends throughout: one error, nothing else", "T\r##\rone\r##2\rtwo\r",
         {"t.hlp:1: error: line ends are CR alone on 5 lines, the first here: helpview needs CR LF and "
          "loses the first character of every line after such an end; convert the file with mac2unix "
          "and then unix2dos (Debian package dos2unix)"}},
        // The reader passes over the CR of an empty line and the first byte
        // of a one-byte line; each is still a line end of the file.
        {"CR line ends with empty and one-byte lines: every one counted", "T\r\r\r##\rx\ry\rone\r",
         {"t.hlp:1: error: line ends are CR alone on 7 lines, the first here"}},
        {"UTF-8 text without the mark, all of it in code page 437",
         crlf({"T", "##", "plain", "Caf\xC3\xA9 \xC2\xBD \xE2\x95\x94 ok"}),
         {"t.hlp:4: warning: line holds UTF-8 text (bytes C3 A9 at character 4): helpview shows each of those "
          "bytes as a code page 437 character of its own; mark the file as UTF-8 by putting the byte-order "
          "mark (bytes EF BB BF) in front of its title, for instance with printf '\\357\\273\\277' | cat - "
          "old.hlp > new.hlp, or convert it with iconv -f UTF-8 -t CP437 old.hlp > new.hlp"}},
        {"a UTF-8 file: the mark declares it, its characters show",
         "\xEF\xBB\xBF" + crlf({"Titl\xC3\xA9", " 2,Caf\xC3\xA9 \xE6\x97\xA5", "##",
                                "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 e\xCC\x81", "##2", "x"}),
         {}},
        {"a UTF-8 file: bytes that are no UTF-8, one report a line",
         "\xEF\xBB\xBF" + crlf({"T", "##", "caf\xE9 \xFF", "ok \xC3\xA9", "\xED\xA0\x80", "Caf\xC3"}),
         {"t.hlp:3: warning: byte E9 at character 4 is not part of a well-formed UTF-8 character: helpview shows "
          "it as a code page 437 character",
          "t.hlp:5: warning: byte ED at character 1 is not part",
          "t.hlp:6: warning: byte C3 at character 4 is not part"}},
        {"a UTF-8 file: a character cut by the line limit",
         "\xEF\xBB\xBF" + crlf({"T", "##", std::string(127, 'x') + "\xC3\xA9 more"}),
         {"t.hlp:3: warning: a UTF-8 character is cut by the line limit (bytes C3 at character 128): helpview "
          "reads 128 bytes as one line and the rest as the next",
          "t.hlp:3: warning: line is 134 bytes long"}},
        {"a UTF-8 file: characters shown by their bytes, a second mark among them",
         "\xEF\xBB\xBF" + crlf({"\xEF\xBB\xBFT", "##", "a \xE2\x80\xAE b", "\xC2\x85", "\xE2\x80\x8B"}),
         {"t.hlp:1: warning: U+FEFF (bytes EF BB BF at character 1) is a byte-order mark: only the one at the very "
          "start of the file marks it as UTF-8: helpview shows its bytes as code page 437 characters instead",
          "t.hlp:3: warning: U+202E (bytes E2 80 AE at character 3) is invisible and hides or reorders the text",
          "t.hlp:4: warning: U+0085 (bytes C2 85 at character 1) is a control character",
          "t.hlp:5: warning: U+200B (bytes E2 80 8B at character 1) is invisible"}},
        {"a UTF-8 file lays out by cells",
         "\xEF\xBB\xBF" + crlf({"\xE6\x97\xA5" + std::string(77, 'T'), " 2," + std::string(66, 'x') + "\xC3\xA9", "##",
                                std::string(20, 'x') + std::string(60, '\xC4'),
                                std::string(79, 'x') + "\xE6\x97\xA5", "##2"}),
         {"t.hlp:1: warning: title is 79 columns wide: at most 78 can be centred on 80 columns",
          "t.hlp:4: warning: byte C4 at character 21 is not part",
          "t.hlp:4: warning: line takes exactly 80 columns",
          "t.hlp:5: warning: line takes 82 columns (a TAB counts to the next multiple of 8): it wraps at "
          "column 80, so its text from character 80 on shows on the next row"}},
        // Box drawing pairs such as "═╗" (CD BB) are well-formed UTF-8 too;
        // the rest of the file tells code page 437 from UTF-8.
        {"code page 437 box drawing is not UTF-8",
         crlf({"T", "##", "\xC9\xCD\xCD\xBB", "\xBA ok \xBA", "\xC8\xCD\xBB", "caf\x82"}), {}},
        // One well-formed pair among stray high bytes: wherever the strays
        // stand, the file is code page 437.
        {"stray high bytes before the one well-formed pair", crlf({"T", "##", "caf\x82 \xBA", "\xCD\xBB"}), {}},
        {"a stray lead byte cut by the line limit and never finished",
         crlf({"T", "##", std::string(126, 'x') + "\xE4\xB8 more", "\xCD\xBB"}),
         {"t.hlp:3: warning: line is 133 bytes long"}},
        {"a stray lead byte cut at the very end of the file",
         crlf({"T", "##", "\xCD\xBB"}) + std::string(126, 'x') + "\xE4\xB8", {}},
        {"one # and a digit among the screens", crlf({"T", "##", "one", "#2", "two", "#x", "##3", "#12 b"}),
         {"t.hlp:4: warning: line starts with one \"#\" and a digit: it shows as text and does not start "
          "a screen; write \"##2\" for a screen marker",
          "t.hlp:8: warning: line starts with one \"#\" and a digit: it shows as text and does not start "
          "a screen; write \"##12\" for a screen marker"}},
        {"TAB in a contents title", crlf({"T", " 1,\tTabbed", " 1,Ta\tb", "##"}),
         {"t.hlp:2: warning: TAB in a contents title: the leader dots count it as one character, but it "
          "moves on to the next multiple of 8 columns, so the number starts at column 78, not 71; use "
          "blanks",
          "t.hlp:3: warning: TAB in a contents title: the leader dots count it as one character, but it "
          "moves on to the next multiple of 8 columns, so the number starts at column 76, not 71"}},
        {"a TAB that takes one column moves nothing", crlf({"T", " 1,1234567\tx", "##"}), {}},
        {"23 entries: the title scrolls off and the prompt covers entry 21",
         crlf(with_lines(with_lines({"T"}, repeated(23, " 1,E")), {"##"})),
         {"t.hlp:1: warning: the title scrolls off the top: the contents list runs 2 rows past the bottom "
          "of the screen, so the screen scrolls before the number prompt; keep the list within 18 one-row "
          "entries",
          "t.hlp:22: warning: the number prompt on row 22 is written over this entry"}},
        {"22 entries scroll by one row: the title stays",
         crlf(with_lines(with_lines({"T"}, repeated(22, " 1,E")), {"##"})),
         {"t.hlp:21: warning: the number prompt on row 22 is written over this entry"}},
        {"a few reports of a kind, then how many more",
         crlf(with_lines(with_lines({"T"}, repeated(8, " no comma")), {"##"})),
         {"t.hlp:2: warning: contents entry has no comma", "t.hlp:3: warning: contents entry has no comma",
          "t.hlp:4: warning: contents entry has no comma", "t.hlp:5: warning: contents entry has no comma",
          "t.hlp:6: warning: contents entry has no comma",
          "t.hlp:7: note: 3 more warnings of this kind (contents entry has no comma) not shown, up to line 9"}},
        {"two notes on one line: in the order of the kinds, not of their first report",
         "T\r\n##\r\n" + crlf(repeated(5, k130)) + "s\ns\ns\ns\ns\n" + k130 + "\n",
         {"t.hlp:3: warning: line is 130", "t.hlp:4: warning: line is 130", "t.hlp:5: warning: line is 130",
          "t.hlp:6: warning: line is 130", "t.hlp:7: warning: line is 130", "t.hlp:8: warning: line end is LF alone",
          "t.hlp:9: warning: line end is LF alone", "t.hlp:10: warning: line end is LF alone",
          "t.hlp:11: warning: line end is LF alone", "t.hlp:12: warning: line end is LF alone",
          "t.hlp:13: note: 1 more warning of this kind (line end is LF alone) not shown",
          "t.hlp:13: note: 1 more warning of this kind (line is too long) not shown"}},
        {"one bad line gives one report of a kind",
         crlf({"T", "##", std::string(40, '\x1a') + "x"}),
         {"t.hlp:3: warning: end-of-file character (code 26) before the end of the file: helpview shows it",
          "t.hlp:3: warning: end-of-file character", "t.hlp:3: warning: end-of-file character",
          "t.hlp:3: warning: end-of-file character", "t.hlp:3: warning: end-of-file character",
          "t.hlp:3: note: 35 more warnings of this kind (end-of-file character) not shown"}},
        {"a line of exactly 80 columns after TABs", crlf({"T", "##", std::string(1, '\t').append(72, 'x')}),
         {"t.hlp:3: warning: line takes exactly 80 columns"}},

        {"end-of-file character as the last byte", crlf({"T", "##", "one"}) + "\x1a", {}},
        {"end-of-file character ending a line: no CR in the same 128 bytes", "T\r\n##\r\nAB\x1a" "CD",
         {"t.hlp:3: warning: end-of-file character (code 26) before the end of the file: helpview ends "
          "the line here, loses the byte after it ('C') and reads on"}},
        {"end-of-file character inside a line", "T\r\n##\r\nA\x1a" "B\r\n",
         {"t.hlp:3: warning: end-of-file character (code 26) before the end of the file: helpview shows "
          "it as a character here"}},
    };
    // The title cases with a TAB can be worked out by hand. "Ta\tble" has 6 characters and is
    // centred from column (80 - 6) / 2 = 37. T and a take columns 37 and 38, the TAB fills 39 and
    // 40 up to a multiple of 8, and ble ends at column 43, not 42. In a contents entry, "Ta\tb"
    // has a TAB that takes 6 columns but counts as 1, so the number starts 5 columns late, at 76
    // and not 71.
    for (const auto& c : cases) expect_lines(c.what, c.bytes, c.expected);
}

// The encoding reports point at the byte in the editor's line, however many
// 128-byte pieces the viewer reads it in, once for each line; their advice
// must work when followed.
TEST(HelpFileCheckTest, EncodingReportsPointIntoTheEditorsLine) {
    // Put in front of a case's bytes, the mark makes the checker take the file as UTF-8. Its three
    // bytes count towards the 128-byte limit but not as columns. A title of 124 letters and one
    // byte FF is 125 columns wide, yet its line is 3 + 125 = 128 bytes long and so is cut; without
    // the mark it would fit.
    const std::string mark = "\xEF\xBB\xBF";
    // Three bytes and two columns on the screen, so a limit counted in bytes, in characters and in
    // columns falls at a different place for each.
    const std::string zhong = "\xE4\xB8\xAD";  // not in code page 437
    std::string zhongs;
    // Gives 60 characters in 180 bytes. Since 128 is not a multiple of 3, the first read ends
    // inside a character: 42 of them fill 126 bytes, and the 43rd, which starts at byte 127, has
    // its first two bytes in this read and its third in the next. That is where "bytes E4 B8 at
    // character 43, byte 127 of the line" comes from.
    for (int i = 0; i < 60; ++i) zhongs += zhong;
    // Seven of these in one line test the limit of reports per kind: the ones at characters 2 to 6
    // are shown and a note counts the other two.
    const std::string zwsp = "\xE2\x80\x8B";  // zero-width space
    // Stands in front of a "##" in two cases. The marker must then not count, since the line no
    // longer starts with "##", and contents entries that name it match no screen.
    const std::string lrm = "\xE2\x80\x8E";   // left-to-right mark
    std::string e_acute40;
    // Gives 40 characters in 80 bytes, and the two wrap cases depend on that difference. In a
    // marked file they take 40 columns, so with 45 letters after them the text wraps at character
    // 81. In an unmarked file each byte takes a column of its own, so the same 40 characters fill
    // the row and the wrap is at character 41.
    for (int i = 0; i < 40; ++i) e_acute40 += "\xC3\xA9";
    // With the 80 bytes before it the line comes to 125 bytes, below the limit of 127, so the
    // report on the wrap is the only one expected; the text still takes 40 + 45 = 85 columns.
    const std::string x45(45, 'x');
    const std::string no_iconv = "mark the file as UTF-8 by putting the byte-order mark (bytes EF BB BF) in front of "
                                 "its title, for instance with printf '\\357\\273\\277' | cat - old.hlp > new.hlp "
                                 "(converting it to code page 437 would cut it short: it holds characters code page "
                                 "437 lacks, the first ";
    const struct {
        const char* what;
        // Cases with the mark put it outside crlf(), directly before the title. A mark given
        // inside an element is a character among others: it is reported, and before a "##" it
        // hides the marker.
        std::string bytes;
        // Positions are counted in the editor's line from 1, in characters. In the case of two
        // cuts, 120 characters come first, so the byte FF is at character 121, and the blanks and
        // the byte FE put the two hidden characters at 125 and 127. Cuts and bad bytes are
        // reported once for a line, at the first of them, while hidden characters are reported one
        // by one.
        std::vector<std::string> expected;
    } cases[] = {
        {"a bad byte in the second piece of a line", mark + crlf({"T", "##", std::string(199, 'a') + "\xFF" + "bbb"}),
         {"t.hlp:3: warning: byte FF at character 200 is not part of a well-formed UTF-8 character",
          "t.hlp:3: warning: line is 203 bytes long"}},
        {"a cut at the end of the second piece, none in the first",
         mark + crlf({"T", "##", std::string(128, 'a') + std::string(127, 'b') + "\xC3\xA9" + "c"}),
         {"t.hlp:3: warning: a UTF-8 character is cut by the line limit (bytes C3 at character 256): helpview reads "
          "128 bytes as one line and the rest as the next, and shows the bytes of the cut character as code page "
          "437 characters; break the line before character 256",
          "t.hlp:3: warning: line is 258 bytes long"}},
        {"a 4-byte character cut after its first byte: its other three are no bad bytes",
         mark + crlf({"T", "##", std::string(127, 'a') + "\xF0\x9F\x98\x80" + " more"}),
         {"t.hlp:3: warning: a UTF-8 character is cut by the line limit (bytes F0 at character 128)",
          "t.hlp:3: warning: line is 136 bytes long"}},
        {"two cuts, bad bytes and two hidden characters in one line: one report of the cuts and the bytes, "
         "one of each hidden character",
         mark + crlf({"T", "##", zhongs + zhongs + "\xFF \xFE \xE2\x80\x8B \xE2\x80\x8B"}),
         {"t.hlp:3: warning: a UTF-8 character is cut by the line limit (bytes E4 B8 at character 43, byte 127 of "
          "the line): helpview reads 128 bytes as one line and the rest as the next, and shows the bytes of the cut "
          "character as code page 437 characters; break the line before character 43",
          "t.hlp:3: warning: byte FF at character 121 is not part",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 125) is invisible",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 127) is invisible",
          "t.hlp:3: warning: line is 371 bytes long"}},
        {"a right-to-left override after a control character in the same line",
         mark + crlf({"T", "##", "a \xC2\x85 b \xE2\x80\xAE c"}),
         {"t.hlp:3: warning: U+0085 (bytes C2 85 at character 3) is a control character",
          "t.hlp:3: warning: U+202E (bytes E2 80 AE at character 7) is invisible and hides or reorders the text"}},
        {"characters shown by their bytes, five of them in one line and the rest counted",
         mark + crlf({"T", "##", "a" + zwsp + zwsp + zwsp + zwsp + zwsp + zwsp + zwsp + "b"}),
         {"t.hlp:3: warning: U+200B (bytes E2 80 8B at character 2)",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 3)",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 4)",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 5)",
          "t.hlp:3: warning: U+200B (bytes E2 80 8B at character 6)",
          "t.hlp:3: note: 2 more warnings of this kind (character shown by its bytes) not shown"}},
        {"bytes after a stray LF count from it, and that line gets its own report",
         mark + crlf({"T", "##", "\xFF a\nb \xFE"}),
         {"t.hlp:3: warning: line end is LF alone", "t.hlp:3: warning: byte FF at character 1 is not part",
          "t.hlp:4: warning: byte FE at character 3 is not part"}},
        {"UTF-8 text without the mark in a line read in two pieces: one report",
         crlf({"T", "##", zhongs}),
         {"t.hlp:3: warning: line holds UTF-8 text (bytes E4 B8 AD at character 1): helpview shows each of those "
          "bytes as a code page 437 character of its own; " + no_iconv + "U+4E2D on line 3)",
          "t.hlp:3: warning: line is 180 bytes long"}},
        {"no conversion for a file with characters code page 437 lacks, the first named wherever it is",
         crlf({"Help caf\xC3\xA9", " 1,Start", "##", "Use \xE2\x80\x9Cquotes\xE2\x80\x9D and \xE2\x82\xAC here", "##2",
               "more"}),
         {"t.hlp:1: warning: line holds UTF-8 text (bytes C3 A9 at character 9): helpview shows each of those bytes as "
          "a code page 437 character of its own; " + no_iconv + "U+201C on line 4)",
          "t.hlp:4: warning: line holds UTF-8 text (bytes E2 80 9C at character 5)"}},
        {"the character code page 437 lacks is cut by the line limit",
         crlf({"Caf\xC3\xA9", "##", std::string(127, 'x') + "\xE2\x80\x9C"}),
         {"t.hlp:1: warning: line holds UTF-8 text (bytes C3 A9 at character 4): helpview shows each of those bytes as "
          "a code page 437 character of its own; " + no_iconv + "U+201C on line 3)",
          "t.hlp:3: warning: line is 130 bytes long"}},
        {"a mark in front of a marker among the screens",
         mark + crlf({"T", " 1,One", "##", "one", mark + "##2", "two"}),
         {"t.hlp:5: warning: U+FEFF (bytes EF BB BF at character 1) is a byte-order mark: only the one at the very "
          "start of the file marks it as UTF-8: helpview shows its bytes as code page 437 characters instead; it "
          "stands in front of the line's \"##\", so the line is no screen marker: helpview shows it as text, and "
          "what follows it as more of the screen before; remove the mark"}},
        {"a mark in front of the first marker, in a file without the mark",
         crlf({"T", " 1,Caf\xC3\xA9", mark + "##", " 2,x", "##", "one"}),
         {"t.hlp:2: warning: line holds UTF-8 text (bytes C3 A9 at character 7)",
          "t.hlp:3: warning: line holds UTF-8 text (bytes EF BB BF at character 1): helpview shows each of those bytes "
          "as a code page 437 character of its own; " + no_iconv + "U+FEFF on line 3); it stands in front of the "
          "line's \"##\", so the line is no screen marker: helpview shows it as text, and what follows it as more "
          "of the contents list; remove the mark",
          "t.hlp:3: warning: contents entry has no comma",
          "t.hlp:4: warning: contents entry 2 matches no screen"}},
        // Five reports of invisible characters use up their kind: the
        // hidden marker after them must still be shown.
        {"a direction mark in front of a marker, after five other invisible characters",
         mark + crlf(with_lines(with_lines({"T", " 3,x", "##"}, repeated(5, "a" + zwsp + "b")), {lrm + "##3", "three"})),
         {"t.hlp:2: warning: contents entry 3 matches no screen",
          "t.hlp:4: warning: U+200B", "t.hlp:5: warning: U+200B", "t.hlp:6: warning: U+200B",
          "t.hlp:7: warning: U+200B", "t.hlp:8: warning: U+200B",
          "t.hlp:9: warning: U+200E (bytes E2 80 8E at character 1) is invisible and hides or reorders the text "
          "around it: helpview shows its bytes as code page 437 characters instead; it stands in front of the "
          "line's \"##\", so the line is no screen marker: helpview shows it as text, and what follows it as more "
          "of the screen before; remove it"}},
        {"two invisible characters in front of a marker, in a file without the mark",
         crlf({"T", " 2,x", "##", "one", lrm + "\xE2\x80\x8F##2", "two"}),
         {"t.hlp:2: warning: contents entry 2 matches no screen",
          "t.hlp:5: warning: line holds UTF-8 text (bytes E2 80 8E at character 1): helpview shows each of those "
          "bytes as a code page 437 character of its own; " + no_iconv + "U+200E on line 5); it and the 1 invisible "
          "character after it stand in front of the line's \"##\", so the line is no screen marker: helpview "
          "shows it as text, and what follows it as more of the screen before; remove them"}},

        // Columns count characters as the editor shows them; the 128-byte
        // limit goes on counting bytes, the mark's among them.
        {"the marked title line: the mark is not counted in a column, but pushes the line over the limit",
         mark + crlf({std::string(124, 'a') + "\xFF", "##"}),
         {"t.hlp:1: warning: byte FF at character 125 is not part",
          "t.hlp:1: warning: title is 125 columns wide",
          "t.hlp:1: warning: line is 128 bytes long (127 at most), 3 of them the byte-order mark, which is what "
          "pushes it over: helpview cuts it after 128 bytes",
          "t.hlp:1: warning: empty line in the contents list"}},
        {"a marked title line over the limit without the mark says the mark is counted",
         mark + crlf({std::string(130, 'a'), "##"}),
         {"t.hlp:1: warning: title is 125 columns wide",
          "t.hlp:1: warning: line is 133 bytes long (127 at most), 3 of them the byte-order mark: helpview cuts it "
          "after 128 bytes",
          "t.hlp:1: warning: contents entry has no comma"}},
        {"a marked title line of 128 bytes after the mark is over the limit without it",
         mark + crlf({std::string(128, 'a'), "##"}),
         {"t.hlp:1: warning: title is 125 columns wide",
          "t.hlp:1: warning: line is 131 bytes long (127 at most), 3 of them the byte-order mark: helpview cuts it "
          "after 128 bytes",
          "t.hlp:1: warning: contents entry has no comma"}},
        {"a wrap after two-byte characters in a UTF-8 file is at a character", mark + crlf({"T", "##", e_acute40 + x45}),
         {"t.hlp:3: warning: line takes 85 columns (a TAB counts to the next multiple of 8): it wraps at column 80, "
          "so its text from character 81 on shows on the next row"}},
        {"a wrap in UTF-8 text without the mark is at the editor's character, not the byte",
         crlf({"T", "##", e_acute40 + "xxxxxxx"}),
         {"t.hlp:3: warning: line holds UTF-8 text (bytes C3 A9 at character 1)",
          "t.hlp:3: warning: line takes 87 columns (a TAB counts to the next multiple of 8): it wraps at column 80, "
          "so its text from character 41 on shows on the next row"}},
    };
    // The comparison goes by position, so these cases also fix the order of reports on one line:
    // those on the encoding come before the one on its length, and a stray LF is reported before a
    // bad byte.
    for (const auto& c : cases) expect_lines(c.what, c.bytes, c.expected);
}

// The two ways a check can go without reading a line. A name that is no regular file is a finding
// and gives a successful outcome with one error in it; a file that is there but cannot be opened
// gives a failed outcome. The difference matters to the caller, as add_to_totals takes either and
// the exit status tells them apart.
TEST(HelpFileCheckTest, FilesThatCannotBeChecked) {
    MemoryFileSystem files;
    files.files["locked.hlp"] = crlf({"T", "##"});
    // The contents are valid, so the refusal to open the file is the one thing that can make this
    // check fail.
    files.unreadable["locked.hlp"] = true;

    // No file of this name was added to the file system, so the checker has nothing regular to
    // open under it.
    const Outcome<FileCheck> missing = check_help_file(files, "dir");
    // Fatal, because the lines below use missing-> and would otherwise reach into an outcome that
    // holds no value. The check of the size is fatal for the same reason: element 0 must exist
    // before it is formatted.
    ASSERT_TRUE(missing);
    ASSERT_EQ(missing->diagnostics.size(), 1u);
    EXPECT_EQ(format_diagnostic("dir", missing->diagnostics[0]),
              "dir: error: not a regular file: helpview reports it as not found");

    const Outcome<FileCheck> locked = check_help_file(files, "locked.hlp");
    EXPECT_FALSE(locked);
    // A failed outcome holds no FileCheck, but reports() still turns its reason into one
    // diagnostic. A program that prints reports() thus shows a failure in the same form as a
    // finding.
    ASSERT_EQ(reports(locked).size(), 1u);
    EXPECT_EQ(format_diagnostic("locked.hlp", reports(locked)[0]),
              "locked.hlp: error: cannot read: the file cannot be opened");
}

// Lines of every length up to past the read limit, ended by CR LF, a lone
// CR or byte 26, so that line ends and lost bytes fall on every side of the
// line reader's refills.
std::string many_line_ends() {
    std::string out;
    // The number k decides both the length and the line end. Because 131 has no common factor with
    // 3 or 5, each length from 0 to 130 meets each of the line ends chosen below within the first
    // 131 * 15 = 1965 rounds. The result is far larger than one refill of 4096 bytes, so the
    // refills fall at many different places in a line.
    for (int k = 0; k < 3000; ++k) {
        out.append(static_cast<std::size_t>(k % 131), static_cast<char>('a' + k % 26));
        // Multiples of 3 get a lone CR, the other multiples of 5 a byte 26, and the rest CR LF: k
        // = 15 ends with CR, k = 20 with byte 26, k = 22 with CR LF.
        out += k % 3 == 0 ? "\r" : k % 5 == 0 ? "\x1a" : "\r\n";
        // The extra LF changes what the end before it means. For k = 21 it makes a CR LF out of
        // the lone CR, for k = 35 it is the byte that follows a byte 26, and for k = 7 it comes
        // after a complete CR LF as a stray LF.
        if (k % 7 == 0) out += '\n';
    }
    return out;
}

// A lone CR as byte 128 of a line that ends exactly where the checker's
// first refill of 4096 bytes does: the byte it loses comes only with the
// next refill.
std::string cr_at_a_refill() {
    std::string out;
    // Each of these lines is 126 + 2 = 128 bytes, so 31 of them fill 3968 bytes. The 127 letters
    // and the CR added below bring that to 4096 exactly, and the Q after them is the first byte of
    // the next refill. A change to the size of the refill needs new numbers here, or the case no
    // longer tests the boundary.
    for (int k = 0; k < 31; ++k) out += std::string(126, 'p') + "\r\n";
    return out + std::string(127, 'k') + "\rQR\r\n";
}

// A marked file of two- to four-byte characters and bad bytes in lines of
// every length, so that characters are cut by the read limit, ended lines
// lose lead bytes and lines start with continuation bytes.
std::string many_characters() {
    // Characters of two, three and four bytes, a byte that can occur nowhere in UTF-8, the first
    // two bytes of a three-byte character, and a plain letter. No piece starts with a continuation
    // byte, so the unfinished one is not completed by the piece after it and stays two bad bytes.
    const std::string pieces[] = {"\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xFF", "\xE4\xB8", "q"};
    std::string out = "\xEF\xBB\xBF";
    for (int k = 0; k < 900; ++k) {
        // The square makes neighbouring pieces vary without a random source, so a failure can be
        // repeated. For k = 4 the indexes are 4, 5, 2 and 1: the unfinished character, the letter,
        // the four-byte and the three-byte character. Lines run from 0 to 96 pieces, and the
        // longer ones go well past 128 bytes, where the reader cuts characters.
        for (int n = 0; n < k % 97; ++n) out += pieces[static_cast<std::size_t>((k + n * n) % 6)];
        // A lone CR or a byte 26 makes the reader drop the byte after it. Where the next line
        // begins with a character of several bytes, that is its lead byte, and the reader's next
        // line then starts with a continuation byte.
        out += k % 3 == 0 ? "\r" : k % 5 == 0 ? "\x1a" : "\r\n";
        if (k % 7 == 0) out += '\n';
    }
    return out;
}

// The editor's column of each byte that starts a character, decoded over
// the whole file at once; 0 for the other bytes.
std::vector<std::uint64_t> editor_columns_of(const std::string& bytes) {
    std::vector<std::uint64_t> columns(bytes.size(), 0);
    std::uint64_t column = 0;
    // The bytes of the mark keep column 0, since the mark is no character of the title; the
    // title's first character is in column 1.
    for (std::size_t at = starts_with_utf8_mark(bytes) ? 3 : 0; at < bytes.size();) {
        // The column is given before the byte is looked at, so the LF itself gets the column after
        // the last character of its line. CR and byte 26 count as characters as well, and only LF
        // starts a new line.
        columns[at] = ++column;
        if (bytes[at] == '\n') {
            column = 0;
            ++at;
            continue;
        }
        // The view keeps this cheap: substr on the std::string itself would copy the rest of the
        // file for each character.
        const Utf8Sequence seq = decode_utf8(std::string_view(bytes).substr(at));
        // A byte that starts no valid character is one column wide by itself, and the decoding
        // goes on at the next byte. The bytes a, C3, A9, FF, b thus give the columns 1, 2, 0, 3,
        // 4. Each step moves on by at least one byte, so the loop ends even in a file of bad
        // bytes.
        at += seq.status == Utf8Status::Valid ? seq.size : 1;
    }
    return columns;
}

// The checker reads through its own recording layer: the lines it sees must
// be exactly the viewer's, each found at its offset with the bytes around
// its end, its line number and its columns as the file holds them.
TEST(HelpFileCheckTest, LinesAreTheViewersLines) {
    // The samples range from an empty file to some built so that line ends and characters meet the
    // reader's limits. The split literals keep the letters after \x1a out of the escape. The
    // sample of 1000 LF bytes has no CR near its start, so the reader takes it in pieces that hold
    // many of the editor's lines at once, which makes line numbers and columns change inside a
    // piece.
    const std::string samples[] = {
        crlf({"Title", " 1,One", "##", "one"}),
        std::string(127, 'k') + "\rQR\r\n" + std::string(300, 'x') + "\r\n",
        "AB\x1a" "CD\r\nA\x1a" "B\r\nC\r\n\x1a",
        "lf\nonly\n" + std::string(200, 'b') + "\n",
        "A\r\r\nB\n\nC\r",
        std::string(1000, '\n') + "x\r\n",
        "Q\r",
        "",
        many_line_ends(),
        cr_at_a_refill(),
        many_characters(),
    };
    // Keeps a copy of each line it is shown, in the order of the scan, so that the comparisons can
    // run after the scan has ended and the file is closed.
    struct Collect final : LineVisitor {
        std::vector<ScannedLine> lines;
        void visit(const ScannedLine& line) override { lines.push_back(line); }
    };
    for (const std::string& bytes : samples) {
        // The viewer's reader and the checker get a file system each with the same bytes, so that
        // opening and closing in one cannot affect the count of open files tested in the other.
        MemoryFileSystem direct;
        direct.files["f"] = bytes;
        FileTable table(direct);
        EXPECT_TRUE(table.open_for_reading("f", 3));
        // The first line is read before the end of the file is asked about, so even an empty file
        // gives one line, and the checker has to give one as well. The number 3 is the one the
        // file was opened under above, and the calls that read it must use the same.
        std::vector<Text> expected{table.read_file_line(3)};
        while (!table.at_end_of_file(3)) expected.push_back(table.read_file_line(3));

        MemoryFileSystem recorded;
        recorded.files["f"] = bytes;
        Collect collect;
        // Fatal, because lines collected from a scan that failed would only add misleading
        // differences to the real one.
        ASSERT_TRUE(scan_help_file(recorded, "f", collect));
        std::vector<Text> actual;
        // Gives the byte at an offset as a number from 0 to 255, or -1 outside the file. The value
        // -1 keeps "no byte there" apart from a zero byte, and going through unsigned char keeps
        // bytes from 128 up from turning negative and being mistaken for it.
        const auto byte = [&](std::int64_t at) {
            return at < 0 || at >= static_cast<std::int64_t>(bytes.size())
                       ? -1
                       : static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]);
        };
        for (const ScannedLine& line : collect.lines) {
            actual.push_back(line.text);
            const auto start = static_cast<std::size_t>(line.start);
            // The text must be the file's own bytes, found at the offset the scan gives; a line
            // shifted by one lost byte fails here even if its length is right.
            EXPECT_EQ(bytes.substr(start, line.text.size()), line.text);
            EXPECT_EQ(line.line, 1 + std::count(bytes.begin(), bytes.begin() + line.start, '\n'));
            // The search starts one byte before the piece, so that an LF which is the piece's
            // first byte is not taken for the one that starts its line. At offset 0 there is
            // nothing before, and start - 1 would wrap round to the largest size and search the
            // whole file, which is why that case is handled apart.
            const std::size_t feed = start == 0 ? std::string::npos : bytes.rfind('\n', start - 1);
            EXPECT_EQ(line.line_start, feed == std::string::npos ? 0 : static_cast<std::int64_t>(feed) + 1);
            // The loop goes one past the last byte of the text, because reports may also point at
            // the place where the line ends, and its column must be right too.
            for (std::size_t i = 0; i <= line.text.size(); ++i) {
                const std::size_t in_file = start + i;
                const std::size_t before = in_file == 0 ? std::string::npos : bytes.rfind('\n', in_file - 1);
                // Bytes are counted from 1 after the last LF before them. For offset 128 in the
                // sample "lf\nonly\n" with 200 letters, that LF is at offset 7, so the byte is
                // number 128 - 7 = 121 of its line. In the first line of a file there is no LF to
                // subtract, and the number is the offset plus 1. The assertion is fatal since one
                // wrong start would otherwise fail again for each byte after it.
                ASSERT_EQ(line.byte_in_line(i), before == std::string::npos ? in_file + 1 : in_file - before);
            }
            // For the piece at the start of the file this is byte(-1), so the scan has to give -1
            // there and not 0.
            EXPECT_EQ(line.before, byte(line.start - 1));
            const std::int64_t stop = line.start + static_cast<std::int64_t>(line.text.size());
            // These are the two ends at which the reader takes an end byte and drops the one after
            // it. Where a line ends in some other way, such as at the 128-byte limit, nothing is
            // dropped.
            const bool ended = line.end == LineEnd::CarriageReturn || line.end == LineEnd::EndOfFileChar;
            // The offset stop is that of the end byte itself, so the lost byte is at stop + 1. In
            // the second sample the CR is at offset 127 and the lost byte is the Q at 128. If the
            // end byte is the last of the file, byte() gives -1, the same value as for a line that
            // loses nothing.
            EXPECT_EQ(line.lost, ended ? byte(stop + 1) : -1);
            if (ended) {
                EXPECT_EQ(byte(stop), line.end == LineEnd::CarriageReturn ? 13 : 26);
            }
        }
        // Compares the whole sequence, so a line too many or too few fails even when the checks on
        // the single lines above have passed.
        EXPECT_EQ(actual, expected) << joined(expected);
        EXPECT_EQ(recorded.open_count(), 0) << "the file is closed after the check";

        // Read as UTF-8, a column counts characters, however the reader
        // cut the editor's line.
        Collect utf8;
        // The same file is scanned again, now with columns counted in characters; the scan above
        // left the choice of columns to its default, under which they are not compared here.
        ASSERT_TRUE(scan_help_file(recorded, "f", utf8, Columns::Utf8));
        const std::vector<std::uint64_t> columns = editor_columns_of(bytes);
        for (const ScannedLine& line : utf8.lines) {
            // Stops before the end of the text, unlike the loop over bytes above: columns has one
            // element for each byte of the file, and at the end of the file the place after the
            // text would lie outside it.
            for (std::size_t i = 0; i < line.text.size(); ++i) {
                const std::uint64_t want = columns[static_cast<std::size_t>(line.start) + i];
                // A zero marks a byte inside a character, or one of the mark's three, which has no
                // column of its own to compare. Such bytes turn up at the start of a piece when
                // the reader has cut a character or dropped its lead byte.
                if (want == 0) continue;
                ASSERT_EQ(line.column_at(i), want) << "line " << line.line << ", byte " << line.byte_in_line(i);
            }
        }
    }
}

// A name can neither drive the terminal nor start a line of its own: no
// control byte, no DEL and no C1 control (raw or UTF-8 encoded) goes out.
TEST(ReportTest, NamesShowNothingThatDrivesTheTerminal) {
    std::string every_control;
    // The codes are pushed one at a time because a literal would end at the zero byte, and the
    // name has to contain that one as well. DEL, a raw 9B and the same control in its UTF-8 form,
    // C2 9B, are added after the loop.
    for (int c = 0; c < 32; ++c) every_control.push_back(static_cast<char>(c));
    every_control += "\x7f\x9b\xc2\x9b";
    // The third name tries to pass for a report on another file by means of a line break. In the
    // fourth the literal is split because 3 and 1 are hexadecimal digits and would be read as part
    // of the escape.
    const std::string names[] = {
        "\x1b]0;retitled\x07.hlp", "\x1b]52;c;Y2xpcA==\x07", "a.hlp\nb.hlp:1: error: fake",
        "\x9b" "31m.hlp", every_control,
    };
    const Diagnostic d{3, Severity::Warning, "w"};
    // Both character sets are needed, because they differ in what may go out: bytes from 128 up
    // are allowed as parts of characters in one and not at all in the other.
    for (const Charset charset : {Charset::Ascii, Charset::Utf8}) {
        for (const std::string& name : names) {
            const std::string out = format_diagnostic(name, d, charset);
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Without the conversion a byte such as 9B could be negative where char is signed,
                // and the comparisons below would not mean what they say.
                const auto byte = static_cast<unsigned char>(out[i]);
                EXPECT_TRUE(byte >= 32 && byte != 127) << "byte " << int(byte) << " in " << out;
                if (charset == Charset::Ascii) {
                    EXPECT_LT(byte, 128) << out;
                }
                // U+0080..U+009F in UTF-8.
                const bool c1 = byte == 0xC2 && i + 1 < out.size() &&
                                static_cast<unsigned char>(out[i + 1]) < 0xA0;
                // In UTF-8 the controls U+0080 to U+009F are C2 followed by a byte from 80 to 9F.
                // The same C2 before A0 or more is an ordinary character, such as C2 BD for one
                // half, and must not be refused.
                EXPECT_FALSE(c1) << out;
            }
            // Whatever is done to the name, the line number, the severity and the message must
            // follow it unchanged, so that a strange name cannot hide the report.
            EXPECT_TRUE(out.ends_with(":3: warning: w")) << out;
        }
    }
    EXPECT_EQ(format_diagnostic("plain name.hlp", d), "plain name.hlp:3: warning: w");
    EXPECT_EQ(format_diagnostic("", {0, Severity::Error, "e"}), "(empty name): error: e");
}

// The builder's notes come after its reports and name the first left out;
// the checker's are sorted in by line and name the last.
TEST(ReportTest, NotesOnTheReportsLeftOut) {
    // One call of Reporter::add. The text is "m" for all of them, so the expected lines differ by
    // line, severity and note alone.
    struct Made {
        const char* kind;
        std::uint32_t line;
        Severity severity;
    };
    const struct {
        const char* what;
        // The limit holds for each kind by itself. With a limit of 2 in the first case, the third
        // report of kind a is left out, but the one of kind b after it is still shown.
        int shown;
        Reporter::Notes notes;
        std::vector<Made> made;
        std::vector<std::string> expected;
        // The reports left out are counted as well: the second case shows one error and one
        // warning but expects 2 and 4, so a limit on the output cannot change the totals or the
        // exit status.
        int errors, warnings;
    } cases[] = {
        {"after the reports, one left out", 2, Reporter::Notes::AfterReports,
         {{"a", 1, Severity::Warning}, {"a", 2, Severity::Warning}, {"a", 3, Severity::Warning},
          {"b", 4, Severity::Error}},
         {"f:1: warning: m", "f:2: warning: m", "f:4: error: m",
          "f:3: note: 1 more warning of this kind (a) not shown, the first on line 3"},
         1, 3},
        {"in line order, at the first left out", 1, Reporter::Notes::InLineOrder,
         {{"a", 5, Severity::Warning}, {"a", 6, Severity::Warning}, {"b", 3, Severity::Error},
          {"a", 2, Severity::Warning}, {"a", 9, Severity::Warning}, {"b", 8, Severity::Error}},
         {"f:3: error: m", "f:5: warning: m", "f:6: note: 3 more warnings of this kind (a) not shown, up to line 9",
          "f:8: note: 1 more error of this kind (b) not shown"},
         2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reporter for each case, because it keeps its counts per kind from one add to the
        // next.
        Reporter reporter(c.shown, c.notes);
        for (const Made& m : c.made) reporter.add(m.kind, m.line, m.severity, "m");
        std::vector<std::string> actual;
        // finish() adds the notes and puts the reports into their final order, so it comes after
        // the last add. In the second case it turns the order 5, 3 of the reports shown into 3, 5
        // and sorts the notes in at 6 and 8.
        for (const Diagnostic& d : reporter.finish()) actual.push_back(format_diagnostic("f", d));
        EXPECT_EQ(actual, c.expected);
        EXPECT_EQ(reporter.errors(), c.errors);
        EXPECT_EQ(reporter.warnings(), c.warnings);
    }
}

TEST(ReportTest, SummaryAndExitStatus) {
    const struct {
        // In order: the number of files, errors and warnings, and whether a check failed
        // altogether. The last decides between the statuses 1 and 2, so a script can tell a file
        // with errors from one that could not be checked.
        Totals totals;
        const char* summary;
        // Warnings alone leave the status at 0, errors make it 1, and a failed check makes it 2
        // whatever the counts are.
        int status;
    } cases[] = {
        {{1, 0, 0, false}, "helpview-check: 1 file, 0 errors, 0 warnings", 0},
        {{2, 0, 1, false}, "helpview-check: 2 files, 0 errors, 1 warning", 0},
        {{3, 1, 2, false}, "helpview-check: 3 files, 1 error, 2 warnings", 1},
        {{2, 2, 0, true}, "helpview-check: 2 files, 2 errors, 0 warnings", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary_line(c.totals), c.summary);
        EXPECT_EQ(exit_status(c.totals), c.status) << c.summary;
    }

    // One total collects both kinds of outcome: a finished check adds its own counts, while a
    // failure adds one file and one error.
    Totals totals;
    // The counts after the list are given by hand and agree with the diagnostics in it: one error
    // and one warning.
    add_to_totals(totals, FileCheck{{{3, Severity::Warning, "w"}, {0, Severity::Error, "e"}}, 1, 1});
    add_to_totals(totals, Failure{"cannot read"});
    // The sum is 1 + 1 files, 1 + 1 errors and 1 + 0 warnings, and the words take the plural for 2
    // but not for 1.
    EXPECT_EQ(summary_line(totals), "helpview-check: 2 files, 2 errors, 1 warning");
    // The status is 2 and not 1 although the first file had an error of its own, since a failure
    // outweighs errors that were found.
    EXPECT_EQ(exit_status(totals), 2);
}

}  // namespace
}  // namespace helpview::check
