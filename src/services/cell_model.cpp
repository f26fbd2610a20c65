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

// Non-empty text gives a unit of at least one byte: whatever can't be shown as a character falls
// back to its first byte alone, one cell wide. The bytes C3 A9 give size 2, one cell, code point
// E9; a lone C3 gives size 1.
Utf8Unit first_utf8_unit(std::string_view text) {
    if (text.empty()) return {};
    const auto byte = static_cast<unsigned char>(text[0]);
    const Utf8Unit glyph{1, 1, false, byte};
    if (byte < 0x80) return byte >= 0x20 && byte < 0x7F ? Utf8Unit{1, 1, true, byte} : glyph;
    const Utf8Sequence seq = decode_utf8(text);
    if (seq.status != Utf8Status::Valid || is_control(seq.code_point) || hides_or_reorders(seq.code_point))
        return glyph;
    const int cells = cell_width(seq.code_point);
    // Zero cells is accepted, so a combining mark stays a unit of its own.
    if (cells < 0 || cells > 2) return glyph;
    return {seq.size, static_cast<std::uint8_t>(cells), true, seq.code_point};
}

Utf8Unit first_unit(std::string_view text, Encoding encoding) {
    if (text.empty()) return {};
    if (encoding == Encoding::Utf8) return first_utf8_unit(text);
    return {1, 1, false, static_cast<unsigned char>(text[0])};
}

std::uint16_t utf8_length(std::string_view text) {
    // Counts cells, not bytes; the sum wraps past 65535.
    std::uint16_t length = 0;
    while (!text.empty()) {
        const Utf8Unit unit = first_utf8_unit(text);
        length = static_cast<std::uint16_t>(length + unit.cells);
        text.remove_prefix(unit.size);
    }
    return length;
}

}  // namespace helpview
