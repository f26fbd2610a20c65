// SPDX-License-Identifier: MIT
// UTF-8: how its bytes decode and encode, and which characters hide others.
// The one decoder of the program, for help files, names, typed lines and
// rendered text alike. Pure logic; no terminal and no locale here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace helpview {

// How a help file's bytes are shown: each as its code page 437 glyph, or as
// UTF-8 (a file that begins with the byte-order mark).
enum class Encoding : std::uint8_t { Cp437, Utf8 };

// The byte-order mark. A help file that begins with it is a UTF-8 help file;
// no code page 437 file does (it would show as three glyphs before its title).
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

// The length of the sequence a lead byte begins (1 for ASCII), or 0 for a
// byte that begins none: for gathering a character that arrives byte by byte.
std::size_t utf8_sequence_length(unsigned char lead);

void append_utf8(std::string& out, char32_t code_point);

// Invisible characters that hide, reorder or reshape the text around them:
// every format character (zero-width spaces and joiners, the soft hyphen,
// direction marks, embeddings, overrides and isolates, the tag characters,
// the byte-order mark and the rest of them) and the Hangul fillers.
// Combining accents are not among them. Such a character is shown by its
// bytes, never as itself.
bool hides_or_reorders(char32_t code_point);

}  // namespace helpview
