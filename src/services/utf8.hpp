// SPDX-License-Identifier: MIT
// The program's one UTF-8 decoder and encoder, and which characters hide others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace helpview {

// How a help file's bytes are shown: each as its code page 437 glyph, or as
// UTF-8 (a file that begins with the byte-order mark).
enum class Encoding : std::uint8_t { Cp437, Utf8 };

// A help file that begins with the byte-order mark is a UTF-8 help file.
inline constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

bool starts_with_utf8_mark(std::string_view text);

enum class Utf8Status : std::uint8_t {
    Valid,    // a well-formed sequence
    Invalid,  // no character starts at this byte
    Cut,      // a well-formed start that the end of the text cuts short
};

struct Utf8Sequence {
    Utf8Status status = Utf8Status::Invalid;
    std::uint8_t size = 0;  // bytes of a valid sequence; 1 otherwise, 0 for no text
    char32_t code_point = 0;
};

// The sequence at the front of the text, in shortest form only: overlong
// forms, surrogates and code points above U+10FFFF are invalid.
Utf8Sequence decode_utf8(std::string_view text);

// The length of the sequence a lead byte begins, 0 for none: for gathering
// a character that arrives byte by byte.
std::size_t utf8_sequence_length(unsigned char lead);

void append_utf8(std::string& out, char32_t code_point);

// Invisible characters that hide, reorder or reshape the text around them
// (format characters and the Hangul fillers, not combining accents): such a
// character is shown by its bytes, never as itself.
bool hides_or_reorders(char32_t code_point);

}  // namespace helpview
