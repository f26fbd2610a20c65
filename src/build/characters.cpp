// SPDX-License-Identifier: MIT
#include "build/characters.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <utf8proc.h>

#include "services/glyphs.hpp"

namespace helpview::build {

namespace {

// Turns UTF-8 text into what a help file can hold and measures it before it is written. clean_text
// comes first: it composes the text, drops what is_writable refuses and keeps TAB, LF and CR.
// text_cells and encode then step through the result by the size first_character gives, without
// checking the UTF-8 again. The one shared state is the reverse code page 437 table, constant once
// built on first use.
bool is_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The 128 glyphs above ASCII, looked up by a sorted copy: a document of
// accented text asks for them once per character.
struct UpperGlyphs {
    std::array<std::pair<char32_t, unsigned char>, 128> sorted{};
    UpperGlyphs() {
        for (int b = 128; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            sorted[static_cast<std::size_t>(b - 128)] = {cp437_glyph(byte), byte};
        }
        std::sort(sorted.begin(), sorted.end());
    }
    unsigned char find(char32_t cp) const {
        // Byte 0 sorts below the stored bytes, all 128 or more, so the search lands on the first
        // entry for cp if there is one. For the same reason 0 can mean that nothing was found.
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<char32_t, unsigned char>{cp, 0});
        return it != sorted.end() && it->first == cp ? it->second : 0;
    }
};

const UpperGlyphs& upper_glyphs() {
    static const UpperGlyphs glyphs;
    return glyphs;
}

}  // namespace

std::string to_nfc(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    utf8proc_uint8_t* out = nullptr;
    // Composing joins a letter and its mark where one code point stands for both: e and U+0301,
    // three bytes, become U+00E9, two bytes.
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                     &out, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (n == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
    // Any other failure leaves the text as it was: it is checked UTF-8, so
    // only a code point the library does not know could refuse it.
    if (n < 0) return std::string(utf8);
    // The library allocates the result with malloc, so it must go back through free, even if
    // building the string throws.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

// TAB, LF and CR count as not writable here; clean_text lets them through itself.
bool is_writable(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return true;
    if (cp < 0xA0 || hides_or_reorders(cp)) return false;
    // A glyph of code page 437 shows in any locale; anything else only as
    // UTF-8, where the viewer must know it as printable.
    if (cp437_byte(cp) != 0) return true;
    std::string bytes;
    append_utf8(bytes, cp);
    const Utf8Unit unit = first_utf8_unit(bytes);
    return unit.is_character && unit.size == bytes.size();
}

// Gives 0 when the code page has no byte for cp: U+00E9 gives 0x82, U+4E2D gives 0.
unsigned char cp437_byte(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
    if (cp < 0xA0) return 0;  // the glyphs of control bytes are never written as those bytes
    return upper_glyphs().find(cp);
}

Character first_character(std::string_view utf8, Encoding encoding) {
    if (utf8.empty()) return {};
    const auto byte = static_cast<unsigned char>(utf8[0]);
    if (byte < 0x80) return {1, byte, 1, 1};
    const Utf8Sequence seq = decode_utf8(utf8);
    Character c{seq.size, seq.code_point, 1, 1};
    if (encoding == Encoding::Utf8) {
        c.bytes = seq.size;
        // A negative width would make the sum in text_cells shrink, so it counts as one cell. A
        // width of 0 is kept: the line renderer knows a combining mark by it.
        const int cells = character_cells(seq.code_point);
        c.cells = cells < 0 ? 1 : cells;
    }
    return c;
}

CleanText clean_text(std::string_view utf8) {
    CleanText clean;
    if (is_ascii(utf8)) {
        clean.text.reserve(utf8.size());
        for (const char c : utf8) {
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r')
                clean.text.push_back(c);
            else
                clean.dropped = true;
        }
        return clean;
    }
    // Composed before the check, so that a letter and its mark are judged as the character they
    // form.
    const std::string nfc = to_nfc(utf8);
    clean.text.reserve(nfc.size());
    std::string_view rest = nfc;
    while (!rest.empty()) {
        const Utf8Sequence seq = decode_utf8(rest);
        // A malformed sequence gives up one byte only, so valid text right after it is kept.
        const std::size_t size = seq.status == Utf8Status::Valid ? seq.size : 1;
        const char32_t cp = seq.code_point;
        if (seq.status == Utf8Status::Valid && (is_writable(cp) || cp == '\t' || cp == '\n' || cp == '\r'))
            clean.text.append(rest.substr(0, size));
        else
            clean.dropped = true;
        rest.remove_prefix(size);
    }
    return clean;
}

int text_cells(std::string_view clean, Encoding encoding) {
    int cells = 0;
    while (!clean.empty()) {
        const Character c = first_character(clean, encoding);
        cells += c.cells;
        clean.remove_prefix(c.size);
    }
    return cells;
}

std::size_t text_bytes(std::string_view clean, Encoding encoding) {
    if (encoding == Encoding::Utf8) return clean.size();
    std::size_t n = 0;
    // One byte per character in code page 437, so continuation bytes are skipped: U+00E9, stored
    // as C3 A9, counts once.
    for (const char c : clean) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string encode(std::string_view clean, Encoding encoding) {
    if (encoding == Encoding::Utf8 || is_ascii(clean)) return std::string(clean);
    std::string out;
    out.reserve(clean.size());
    while (!clean.empty()) {
        const Character c = first_character(clean, encoding);
        const unsigned char b = cp437_byte(c.code_point);
        // The encoding was chosen so that every character has its byte.
        out.push_back(static_cast<char>(b != 0 ? b : '?'));
        clean.remove_prefix(c.size);
    }
    return out;
}

std::string code_point_name(char32_t cp) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Digits go in front, lowest first, until cp is used up and there are at least four: 0xE9
    // gives U+00E9, 0x1F600 gives U+1F600.
    for (; cp != 0 || hex.size() < 4; cp >>= 4) hex.insert(hex.begin(), digits[cp & 15]);
    return "U+" + hex;
}

}  // namespace helpview::build
