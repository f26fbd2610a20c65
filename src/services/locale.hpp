// SPDX-License-Identifier: MIT
// What the locale gives the pure logic: the terminal's character set and the
// C library's tables for UTF-8, installed once at the start by the platform
// layer, so the logic needs no locale of its own.
#pragma once

#include <cstdint>

namespace helpview {

// What the terminal can show.
enum class Charset : std::uint8_t {
    Utf8,   // the glyphs themselves
    Ascii,  // printable ASCII as itself, '?' for the rest
};

// The C library's tables for UTF-8 text, whatever the program's own locale is.
class CharacterTables {
public:
    virtual ~CharacterTables() = default;
    // Cells on a UTF-8 terminal, or -1 for no printable character.
    virtual int cells(char32_t code_point) const = 0;
};

// Installed once, before the first text is laid out, to live as long as the
// program; until then nothing beyond ASCII is printable.
void install_character_tables(const CharacterTables* tables);
const CharacterTables* installed_character_tables();

}  // namespace helpview
