// SPDX-License-Identifier: MIT
#include "helpfile/matcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posix/c_library_case.hpp"
#include "posix/library_normal_form.hpp"

namespace helpview {
namespace {

// The forms of a system where the Unicode library cannot be loaded.
const NormalForm& missing_forms() {
    // The static is built on the first call and kept until the program ends, so the reference
    // returned here, and the pointers to it that table rows hold, stay valid for the whole run.
    static const auto forms = normal_form_from("libhelpview-no-such-library.so.0");
    return *forms;
}

// One row of the table: a text typed, a line to search and the matches expected. Rows are brace
// lists without member names, so the order of the members matters. A new member belongs at the end
// with a default value, or the existing rows would no longer fit.
struct Case {
    // Used only to name the row when a check fails.
    const char* what;
    std::string typed;
    // The bytes of the line as the file holds them, so a row for a code page file writes its
    // letters as escapes such as \x82. Rows build it from a literal, which ends at the first zero
    // byte.
    std::string line;
    Encoding file;
    // Byte offsets, the end one past the last byte, listed from left to right with overlaps
    // included. Offsets count bytes, not characters: in "犬 DOG" the first character takes three
    // bytes and the space one, so "dog" is expected at {4, 7}.
    std::vector<Match> matches;
    // How the typed bytes are to be read, apart from the encoding of the file. The default suits
    // literals written in UTF-8; the row that types the lone byte \x82 in another locale sets
    // Ascii.
    Charset terminal = Charset::Utf8;
    // Rows that leave this out use the library's forms. The row does not own what it points to.
    const NormalForm* forms = &library_normal_form();
};

// Runs one row the way a search goes: the typed text is compiled once for the file's encoding,
// then the line is searched with the result.
std::vector<Match> matches_of(const Case& c) {
    const Pattern p = compile_pattern(c.typed, c.terminal, c.file, c_library_case(), *c.forms);
    // Starts empty for each row, so what it holds afterwards comes from this line alone.
    std::vector<Match> found;
    find_matches(c.line, p, found);
    // The yes-or-no search must agree with the one that lists matches, so each row of the table
    // tests both. It is an EXPECT because a fatal ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_EQ(holds_match(c.line, p), !found.empty());
    return found;
}

TEST(Matcher, Table) {
    // 127 letters match a line of 127 as {0, 127}, while the same text against 126 letters finds
    // nothing.
    const std::string full(127, 'x');
    // 64 bytes that repeat one letter up to the last, so a partial match fails as late as it can.
    // In 126 letters a and then b, the b is at byte 126, so the match begins at 126 - 63 = 63 and
    // ends at 127.
    const std::string a63b = std::string(63, 'a') + "b";
    const Case cases[] = {
        // The case rule: ignored unless the typed text holds a capital.
        {"lower finds any case", "fox", "The Fox and the FOX", Encoding::Cp437, {{4, 7}, {16, 19}}},
        {"a capital makes case count", "Fox", "fox Fox FOX", Encoding::Cp437, {{4, 7}}},
        {"digits and signs have no case", "12:", "A12:b12:", Encoding::Cp437, {{1, 4}, {5, 8}}},
        {"overlapping matches each count", "aa", "aAa", Encoding::Cp437, {{0, 2}, {1, 3}}},
        {"empty text finds nothing", "", "abc", Encoding::Cp437, {}},
        {"longer than the line", "abcd", "abc", Encoding::Cp437, {}},
        {"a full line", full, full, Encoding::Cp437, {{0, 127}}},
        {"cut by the piece rule", full, std::string(126, 'x'), Encoding::Cp437, {}},
        // Code page 437: typed characters become its bytes; its letters fold.
        {"e acute is 0x82", "café", "un caf\x82 noir", Encoding::Cp437, {{3, 7}}},
        {"lower finds the capital byte", "café", "CAF\x90", Encoding::Cp437, {{0, 4}}},
        {"a capital E acute counts case", "CAFÉ", "caf\x82 CAF\x90", Encoding::Cp437, {{5, 9}}},
        {"sigma folds within the code page", "σ", "\xE4\xE5", Encoding::Cp437, {{0, 1}, {1, 2}}},
        {"Gamma is a capital with no lower", "Γ", "\xE2", Encoding::Cp437, {{0, 1}}},
        {"a glyph of the control range", "☺", "a\x01z", Encoding::Cp437, {{1, 2}}},
        {"escape bytes match as bytes", "\x1b[", "x\x1b[2Jy", Encoding::Cp437, {{1, 3}}},
        {"a UTF-8 line in a code page file is bytes", "é", "caf\xC3\xA9", Encoding::Cp437, {}},
        {"a byte typed in another locale is itself", "\x82", "caf\x82", Encoding::Cp437, {{3, 4}},
         Charset::Ascii},
        {"a stray byte typed is itself", "\xFF", "a\xFFz", Encoding::Cp437, {{1, 2}}},
        {"C cedilla folds to c cedilla", "ça", "\x80" "A \x87" "a", Encoding::Cp437, {{0, 2}, {3, 5}}},
        {"a typed C cedilla counts case", "Ç", "\x87\x80", Encoding::Cp437, {{1, 2}}},
        {"the house is the glyph of DEL", "⌂", "a\x7F", Encoding::Cp437, {{1, 2}}},
        // UTF-8: characters folded by the C library's tables.
        {"accented capitals fold", "été", "ÉTÉ", Encoding::Utf8, {{0, 5}}},
        {"a typed accented capital counts case", "Été", "été Été", Encoding::Utf8, {{6, 11}}},
        {"Greek folds", "σοφία", "ΣΟΦΊΑ", Encoding::Utf8, {{0, 10}}},
        {"ASCII in a line of other scripts", "dog", "犬 DOG", Encoding::Utf8, {{4, 7}}},
        {"a line of ASCII alone folds too", "dog", "hot DOG", Encoding::Utf8, {{4, 7}}},
        {"a capital in an ASCII line counts case", "Dog", "dog Dog", Encoding::Utf8, {{4, 7}}},
        {"C cedilla folds", "ça", "ÇA ça", Encoding::Utf8, {{0, 3}, {4, 7}}},
        {"the house as a character", "⌂", "a⌂", Encoding::Utf8, {{1, 4}}},
        {"wide characters", "犬", "犬犬", Encoding::Utf8, {{0, 3}, {3, 6}}},
        {"a stray byte is no character", "\xFF", "ÿ\xFFz", Encoding::Utf8, {{2, 3}}},
        {"a character is no stray bytes", "ÿ", "\xC3\xBF\xC3", Encoding::Utf8, {{0, 2}}},
        {"a lead byte cut off matches nothing", "é", "caf\xC3", Encoding::Utf8, {}},
        {"matches start on a character", "\xA9", "é\xA9", Encoding::Utf8, {{2, 3}}},
        // A failed partial match goes on from the longest part of it that
        // can still begin one.
        {"after a run of the first letter", "aab", "aaab", Encoding::Cp437, {{1, 4}}},
        {"a text that overlaps itself", "abab", "abababab", Encoding::Cp437, {{0, 4}, {2, 6}, {4, 8}}},
        {"as it is, overlapping", "ABAB", "ABABAB abab", Encoding::Cp437, {{0, 4}, {2, 6}}},
        {"a partial match inside another", "abac", "ababac", Encoding::Cp437, {{2, 6}}},
        {"folded, inside another", "abac", "ABaBAC", Encoding::Cp437, {{2, 6}}},
        {"many a and then b", a63b, std::string(127, 'a'), Encoding::Cp437, {}},
        {"many a, b at the end", a63b, std::string(126, 'a') + "b", Encoding::Cp437, {{63, 127}}},
        {"characters overlapping", "éaé", "éaéaé", Encoding::Utf8, {{0, 5}, {3, 8}}},
        {"characters after a run", "ééb", "ÉÉÉb", Encoding::Utf8, {{2, 7}}},
        {"a sign beyond ASCII that folds to a letter of it", "k", "5 \u212A", Encoding::Utf8, {{2, 5}}},
        {"an ASCII line of a UTF-8 file", a63b, std::string(126, 'A') + "B", Encoding::Utf8, {{63, 127}}},
        // One normal form: either form of a letter with its marks finds
        // both, and the match covers the marks' bytes.
        {"composed finds decomposed", "café", "un cafe\u0301 noir", Encoding::Utf8, {{3, 9}}},
        {"decomposed finds composed", "cafe\u0301", "un café noir", Encoding::Utf8, {{3, 8}}},
        {"composed finds composed", "café", "café", Encoding::Utf8, {{0, 5}}},
        {"decomposed, with case", "CAFE\u0301", "café CAFÉ CAFE\u0301", Encoding::Utf8, {{6, 11}, {12, 18}}},
        {"decomposed, case ignored", "cafe\u0301", "CAFÉ", Encoding::Utf8, {{0, 5}}},
        {"marks in either order", "q\u0323\u0307", "q\u0307\u0323", Encoding::Utf8, {{0, 5}}},
        {"Hangul letters find the syllable", "\u1100\u1161", "\uAC00", Encoding::Utf8, {{0, 3}}},
        {"a sign that is a letter", "K", "5 \u212A", Encoding::Utf8, {{2, 5}}},
        {"a sign that is a mark of ASCII", ";", "x\u037E", Encoding::Utf8, {{1, 3}}},
        {"a decomposed text in a code page file", "cafe\u0301", "un caf\x82", Encoding::Cp437, {{3, 7}}},
        // A match never ends or begins between a letter and its marks.
        {"a bare letter is not its accented form", "fe", "fe\u0301", Encoding::Utf8, {}},
        {"nor its marked form with no composed one", "q", "q\u0301 q", Encoding::Utf8, {{4, 5}}},
        {"a mark is not found apart from its letter", "\u0301", "q\u0301", Encoding::Utf8, {}},
        {"the second of two marks", "e\u0323", "e\u0323\u0301", Encoding::Utf8, {}},
        {"a letter with all its marks", "e\u0323\u0301", "xe\u0301\u0323", Encoding::Utf8, {{1, 6}}},
        {"a stray byte parts a letter from a mark", "e", "e\xFF\u0301", Encoding::Utf8, {{0, 1}}},
        // Where the library cannot be loaded, characters compare as they are.
        {"no library: composed misses decomposed", "café", "cafe\u0301", Encoding::Utf8, {}, Charset::Utf8,
         &missing_forms()},
        {"no library: the bare letter matches", "fe", "fe\u0301", Encoding::Utf8, {{0, 2}}, Charset::Utf8,
         &missing_forms()},
        {"no library: each form finds itself", "cafe\u0301", "cafe\u0301", Encoding::Utf8, {{0, 6}}, Charset::Utf8,
         &missing_forms()},
    };
    for (const Case& c : cases) {
        // The trace lasts to the end of the loop body, so it also names the row when the check
        // inside matches_of fails.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(matches_of(c), c.matches);
    }
}

// Compiling reports why a text can find nothing, and the reason depends on the file: the euro sign
// has no byte in code page 437, yet the same text is fine for a UTF-8 file.
TEST(Matcher, SaysWhatCannotMatch) {
    const struct {
        const char* typed;
        Encoding file;
        PatternProblem problem;
    } cases[] = {
        {"", Encoding::Cp437, PatternProblem::Empty},
        {"euro €", Encoding::Cp437, PatternProblem::NotInCodePage},
        {"euro €", Encoding::Utf8, PatternProblem::None},
        {"café", Encoding::Cp437, PatternProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Pattern p = compile_pattern(c.typed, Charset::Utf8, c.file, c_library_case(), library_normal_form());
        EXPECT_EQ(p.problem, c.problem);
        // A text that cannot match finds nothing, not the rest of it.
        if (c.problem == PatternProblem::NotInCodePage) {
            // "euro " is the typed text with its last character left out. A pattern made from only
            // the characters that convert would match this line in full.
            EXPECT_FALSE(holds_match("euro ", p));
        }
    }
}

}  // namespace
}  // namespace helpview
