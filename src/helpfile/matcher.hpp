// SPDX-License-Identifier: MIT
// Finding typed text in the lines of a help file. The text is typed in the
// terminal's encoding and matched against what the screen shows: as code
// page 437 bytes in a file without the mark, as UTF-8 in a marked one. Case
// is ignored unless the typed text holds an upper-case letter. Pure: the
// case of characters beyond code page 437's own letters comes from the
// C library's tables, through CaseRules.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/glyphs.hpp"
#include "services/utf8.hpp"

namespace helpview {

// The case of a character, as the C library's tables give it.
class CaseRules {
public:
    virtual ~CaseRules() = default;
    virtual bool is_upper(char32_t c) const = 0;
    virtual char32_t to_lower(char32_t c) const = 0;
};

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
    // Code page 437: the bytes, folded when case is ignored. UTF-8: each
    // character (folded) or a byte that is no character as raw_unit(b).
    std::vector<char32_t> units;
    // Each byte as it is compared: folded when case is ignored. In a UTF-8
    // file only ASCII, for lines that hold nothing else.
    std::array<char32_t, 256> byte_unit{};
    const CaseRules* cases = nullptr;  // folds the characters of a UTF-8 line
    // How many bytes compare as the first unit (3 for three or more), and
    // the first two of them: with one or two, a line is scanned for them
    // with memchr.
    std::array<unsigned char, 2> first_bytes{};
    int first_byte_count = 0;
    bool can_match() const { return problem == PatternProblem::None; }
};

// How a byte that is no UTF-8 character compares: apart from every character.
constexpr char32_t raw_unit(unsigned char b) {
    return 0x110000 + b;
}

// `typed` came from a terminal whose characters are `typed_charset`'s: UTF-8
// text is converted character by character (a byte that is no character is
// taken as itself); any other locale's bytes are taken as they are.
Pattern compile_pattern(std::string_view typed, Charset typed_charset, Encoding file_encoding,
                        const CaseRules& cases);

// A match: the bytes [begin, end) of the line.
struct Match {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const Match&) const = default;
};

// Every match in the line, overlapping ones too, in order of their start.
void find_matches(std::string_view line, const Pattern& pattern, std::vector<Match>& out);

// Whether the line holds a match at all.
bool holds_match(std::string_view line, const Pattern& pattern);

// Code page 437's own letters: the lower-case byte of an upper-case one,
// and whether a byte is an upper-case letter.
unsigned char cp437_to_lower(unsigned char b);
bool cp437_is_upper(unsigned char b);

}  // namespace helpview
