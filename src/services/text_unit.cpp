// SPDX-License-Identifier: MIT
#include "services/text_unit.hpp"

#include <algorithm>

#include "services/cell_model.hpp"

namespace helpview {

// Bytes below 0x80 are settled without the decoder: 0x20 to 0x7E are characters of one cell, the
// controls and 0x7F are glyphs. A text that is not empty gives a size of at least 1, which the
// loops below need in order to end.
TextUnit first_utf8_unit(std::string_view text) {
    if (text.empty()) return {};
    const auto byte = static_cast<unsigned char>(text[0]);
    const TextUnit glyph{1, 1, false, byte};
    if (byte < 0x80) return byte >= 0x20 && byte < 0x7F ? TextUnit{1, 1, true, byte} : glyph;
    const Utf8Sequence seq = decode_utf8(text);
    // U+0080 to U+009F are well-formed UTF-8 but control characters. The bytes C2 85 therefore
    // give a glyph for C2 alone, and the next step of a walk meets 85, which starts no character
    // and becomes a glyph too.
    if (seq.status != Utf8Status::Valid || seq.code_point <= 0x9F || hides_or_reorders(seq.code_point))
        return glyph;
    const int cells = cell_width(seq.code_point);
    // With any other width sent back as a one-byte glyph, callers can add up cells without meeting
    // a negative number.
    if (cells < 0 || cells > 2) return glyph;
    return {seq.size, cells, true, seq.code_point};
}

TextUnit first_unit(std::string_view text, Encoding encoding) {
    if (text.empty()) return {};
    if (encoding == Encoding::Utf8) return first_utf8_unit(text);
    return {1, 1, false, static_cast<unsigned char>(text[0])};
}

TextUnit first_decoded_unit(std::string_view utf8) {
    if (utf8.empty()) return {};
    const Utf8Sequence seq = decode_utf8(utf8);
    // Only one byte is given up, so a good character right behind a broken sequence is still
    // found.
    if (seq.status != Utf8Status::Valid) return {1, -1, false, static_cast<unsigned char>(utf8[0])};
    return {seq.size, -1, true, seq.code_point};
}

namespace {

template <typename First>
void cut_into_units(std::string_view text, First first, TextUnits& out) {
    out.unit.clear();
    out.at.clear();
    for (std::size_t i = 0; i < text.size();) {
        const TextUnit unit = first(text.substr(i));
        out.unit.push_back(unit);
        out.at.push_back(i);
        i += unit.size;
    }
    // This makes `at` one longer than `unit`: two one-byte units give at = 0, 1, 2, and at[k + 1]
    // is the end of unit k even for the last one. An empty text leaves no unit and at = 0.
    out.at.push_back(text.size());
}

}  // namespace

void units_of(std::string_view text, Encoding encoding, TextUnits& out) {
    cut_into_units(text, [encoding](std::string_view rest) { return first_unit(rest, encoding); }, out);
}

void decoded_units_of(std::string_view utf8, TextUnits& out) {
    cut_into_units(utf8, first_decoded_unit, out);
}

TextUnit first_unit_with_marks(std::string_view text, Encoding encoding) {
    TextUnit unit = first_unit(text, encoding);
    if (unit.size == 0 || encoding != Encoding::Utf8) return unit;
    while (unit.size < text.size()) {
        const TextUnit mark = first_utf8_unit(text.substr(unit.size));
        // A glyph takes one cell, so a bad byte or a control ends the run of marks as a new
        // character does.
        if (!mark.is_character || mark.cells != 0) break;
        unit.size += mark.size;
        ++unit.marks;
    }
    return unit;
}

std::uint16_t utf8_length(std::string_view text) {
    std::uint16_t length = 0;
    while (!text.empty()) {
        const TextUnit unit = first_utf8_unit(text);
        // Narrowed at each step, so the length wraps past 65535 instead of growing beyond 16 bits.
        length = static_cast<std::uint16_t>(length + unit.cells);
        text.remove_prefix(unit.size);
    }
    return length;
}

CutText cut_to_cells(std::string_view text, Encoding encoding, int cells, std::size_t bytes,
                     BlanksBeforeEllipsis blanks) {
    int total = 0;
    for (std::size_t i = 0; i < text.size();) {
        const TextUnit unit = first_unit(text.substr(i), encoding);
        total += unit.cells;
        i += unit.size;
    }
    // Room for the ellipsis is given up only when the text does not fit: "abcde" stays whole in 5
    // cells and becomes "a..." in 4.
    if (total <= cells && text.size() <= bytes) return {std::string(text), total, false};

    const int room = std::max(0, cells - static_cast<int>(ellipsis.size()));
    // Both sizes are unsigned, so a limit below 3 bytes would wrap to a huge room without this
    // test.
    const std::size_t byte_room = bytes > ellipsis.size() ? bytes - ellipsis.size() : 0;
    std::size_t kept = 0;
    int used = 0;
    while (kept < text.size()) {
        const TextUnit unit = first_unit_with_marks(text.substr(kept), encoding);
        if (used + unit.cells <= room && kept + unit.size <= byte_room) {
            used += unit.cells;
            kept += unit.size;
            continue;
        }
        // A character with more marks than the room holds could never be
        // shown whole: it keeps the marks that fit.
        if (unit.cells > room || unit.size > byte_room) {
            const std::size_t stop = kept + unit.size;
            for (std::size_t end = kept; end < stop;) {
                const TextUnit part = first_unit(text.substr(end), encoding);
                if (used + part.cells > room || end + part.size > byte_room) break;
                used += part.cells;
                end += part.size;
                kept = end;
            }
        }
        break;
    }
    if (blanks == BlanksBeforeEllipsis::Dropped)
        while (kept > 0 && text[kept - 1] == ' ') {
            // A blank is one byte and one cell in both encodings, so the two counts step down
            // together.
            --kept;
            --used;
        }
    CutText out{std::string(text.substr(0, kept)), used + static_cast<int>(ellipsis.size()), true};
    out.text += ellipsis;
    return out;
}

}  // namespace helpview
