// SPDX-License-Identifier: MIT
#include "services/cell_model.hpp"

#include "services/cp437_glyphs.hpp"
#include "services/locale.hpp"

namespace helpview {

namespace {

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

// Gives -1 for a control character, and for a character outside the CP437 glyphs when no tables
// are installed; callers must test for it before adding widths.
int cell_width(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return 1;
    if (is_control(cp)) return -1;
    // Every glyph takes one cell; only other characters need the tables.
    if (is_cp437_glyph(cp)) return 1;
    const CharacterTables* tables = installed_character_tables();
    return tables != nullptr ? tables->cells(cp) : -1;
}

}  // namespace helpview
