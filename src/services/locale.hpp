// SPDX-License-Identifier: MIT
// What the locale gives the pure logic: the terminal's character set, and
// the C library's character tables for UTF-8 text. The platform layer
// provides them and the program installs them once at its start; the logic
// here only asks, so it needs no locale of its own and changes nobody's.
#pragma once

#include <cstdint>

namespace helpview {

// What the terminal can show.
enum class Charset : std::uint8_t {
    Utf8,   // the glyphs themselves
    Ascii,  // printable ASCII as itself, '?' for the rest
};

// The C library's tables for UTF-8 text, whatever the program's own locale
// is. Further questions to the same tables (case folding) belong here too.
class CharacterTables {
public:
    virtual ~CharacterTables() = default;
    // Cells the character takes on a UTF-8 terminal (0 for a combining
    // mark, 2 for a wide one), or -1 when the tables know it as no
    // printable character.
    virtual int cells(char32_t code_point) const = 0;
};

// Installed once, before the first text is laid out; the tables must live
// as long as the program. Until then, and with nullptr, nothing beyond
// ASCII counts as printable, as on a system with no UTF-8 locale.
void install_character_tables(const CharacterTables* tables);
const CharacterTables* installed_character_tables();

}  // namespace helpview
