// SPDX-License-Identifier: MIT
// Finding typed text in the lines of a help file, matched against what the
// screen shows: code page 437 bytes in a file without the mark, UTF-8 in a
// marked one. Case is ignored unless the typed text holds a capital, and
// UTF-8 is compared in one normal form, a match beginning and ending only
// where a character with its marks does. Pure: the case of characters beyond
// code page 437's letters comes through CaseRules, the forms through
// NormalForm.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/case_rules.hpp"
#include "services/glyphs.hpp"
#include "services/normal_form.hpp"
#include "services/utf8.hpp"

namespace helpview {

enum class PatternProblem : unsigned char {
    None,
    Empty,
    // A character the file's code page has no byte for: nothing can match.
    NotInCodePage,
};

// Typed text compiled for the lines of one file.
struct Pattern {
    PatternProblem problem = PatternProblem::Empty;
    bool ignore_case = true;
    Encoding encoding = Encoding::Cp437;
    // What each unit compares as: a byte or a character, folded when case
    // is ignored, or raw_unit(b) for a byte that is no character.
    std::vector<char32_t> units;
    // Each byte as it compares in a code page 437 line or an ASCII one.
    std::array<char32_t, 256> byte_unit{};
    const CaseRules* cases = nullptr;  // folds the characters of a UTF-8 line
    const NormalForm* forms = nullptr;  // composes them
    // The bytes that compare as the first unit, found in a line by memchr:
    // none, one, or a letter's two cases.
    std::array<unsigned char, 2> first_bytes{};
    int first_byte_count = 0;
    // For each prefix of `units`, the longest proper prefix that is also
    // its suffix: the scan never steps back in the line.
    std::vector<std::size_t> borders;
    // The bytes that compare as the last unit: a line without them holds no match.
    std::array<unsigned char, 2> last_bytes{};
    int last_byte_count = 0;
    // Bytes without which a UTF-8 line beyond ASCII holds no match, so it
    // need not be decoded: those of an ASCII unit that no other character
    // folds to. None when no unit is such, or one composes to them.
    std::array<unsigned char, 2> sign_bytes{};
    int sign_byte_count = 0;
    bool can_match() const { return problem == PatternProblem::None; }
};

// How a byte that is no UTF-8 character compares: apart from every character.
constexpr char32_t raw_unit(unsigned char b) {
    return 0x110000 + b;
}

// `typed` is in the terminal's charset: UTF-8 is taken character by
// character (a byte that is no character as itself), any other byte by byte.
Pattern compile_pattern(std::string_view typed, Charset typed_charset, Encoding file_encoding,
                        const CaseRules& cases, const NormalForm& forms);

// A match: the bytes [begin, end) of the line.
struct Match {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const Match&) const = default;
};

// Every match in the line, overlapping ones too, in order of their start.
void find_matches(std::string_view line, const Pattern& pattern, std::vector<Match>& out);

bool holds_match(std::string_view line, const Pattern& pattern);

// Code page 437's own letters, which no library knows.
unsigned char cp437_to_lower(unsigned char b);
bool cp437_is_upper(unsigned char b);

}  // namespace helpview
