// SPDX-License-Identifier: MIT
#include "builder/characters.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <utf8proc.h>

#include "services/cell_model.hpp"
#include "services/cp437_glyphs.hpp"
#include "services/text_unit.hpp"

namespace helpview::builder {

namespace {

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
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<char32_t, unsigned char>{cp, 0});
        return it != sorted.end() && it->first == cp ? it->second : 0;
    }
};

const UpperGlyphs& upper_glyphs() {
    static const UpperGlyphs glyphs;
    return glyphs;
}

}  // namespace

namespace {

void append_nfc_uncached(std::string& out, std::string_view utf8) {
    utf8proc_uint8_t* normal = nullptr;
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                     &normal, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (n == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
    // Any other failure leaves the text as it was: it is checked UTF-8, so
    // only a code point the library does not know could refuse it.
    if (n < 0) {
        out.append(utf8);
        return;
    }
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(normal, &std::free);
    out.append(reinterpret_cast<const char*>(normal), static_cast<std::size_t>(n));
}

// The same few accented words recur all through a document and each is
// normalised more than once: the last forms of short runs are kept by hash.
void append_nfc(std::string& out, std::string_view utf8) {
    constexpr std::size_t longest_kept = 64;
    if (utf8.size() > longest_kept) {
        append_nfc_uncached(out, utf8);
        return;
    }
    struct Kept {
        std::string run;
        std::string nfc;
    };
    thread_local std::array<Kept, 256> kept;
    Kept& slot = kept[std::hash<std::string_view>{}(utf8) % kept.size()];
    if (slot.run != utf8) {
        // Emptied first, so a failed normalisation leaves no stale pair.
        slot.run.clear();
        slot.nfc.clear();
        append_nfc_uncached(slot.nfc, utf8);
        slot.run.assign(utf8);
    }
    out.append(slot.nfc);
}

}  // namespace

// Only the runs above ASCII are normalised, each with the character before
// it as the base a mark may join: NFC never changes or moves ASCII.
std::string to_nfc(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        if (run == utf8.size()) {
            out.append(utf8.substr(i));
            break;
        }
        const std::size_t start = run > i ? run - 1 : run;
        out.append(utf8.substr(i, start - i));
        std::size_t end = run;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
        append_nfc(out, utf8.substr(start, end - start));
        i = end;
    }
    return out;
}

bool is_writable(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return true;
    if (cp < 0xA0 || hides_or_reorders(cp)) return false;
    // A glyph of code page 437 shows in any locale; anything else only as
    // UTF-8, where the viewer must know it as printable.
    if (cp437_byte(cp) != 0) return true;
    std::string bytes;
    append_utf8(bytes, cp);
    const TextUnit unit = first_utf8_unit(bytes);
    return unit.is_character && unit.size == bytes.size();
}

unsigned char cp437_byte(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
    if (cp < 0xA0) return 0;  // the glyphs of control bytes are never written as those bytes
    return upper_glyphs().find(cp);
}

unsigned char cp437_control_byte(char32_t cp) {
    if (cp < 0xA0) return 0;
    for (unsigned b = 1; b < 0x80; b = b == 31 ? 127 : b + 1)
        if (cp437_glyph(static_cast<unsigned char>(b)) == cp) return static_cast<unsigned char>(b);
    return 0;
}

CleanText clean_text(std::string_view utf8) {
    CleanText clean;
    const bool ascii = is_ascii(utf8);
    const std::string nfc = ascii ? std::string() : to_nfc(utf8);
    std::string_view rest = ascii ? utf8 : std::string_view(nfc);
    clean.text.reserve(rest.size());
    while (!rest.empty()) {
        // Runs of printable ASCII go over whole; they are nearly all text.
        std::size_t run = 0;
        while (run < rest.size()) {
            const auto b = static_cast<unsigned char>(rest[run]);
            if (b < 0x20 || b >= 0x7F) break;
            ++run;
        }
        clean.text.append(rest.substr(0, run));
        rest.remove_prefix(run);
        if (rest.empty()) break;
        const auto b = static_cast<unsigned char>(rest[0]);
        if (b < 0x80) {
            if (b == '\t' || b == '\n' || b == '\r')
                clean.text.push_back(static_cast<char>(b));
            else
                clean.dropped = true;
            rest.remove_prefix(1);
            continue;
        }
        const Utf8Sequence seq = decode_utf8(rest);
        const std::size_t size = seq.status == Utf8Status::Valid ? seq.size : 1;
        if (seq.status == Utf8Status::Valid && is_writable(seq.code_point))
            clean.text.append(rest.substr(0, size));
        else
            clean.dropped = true;
        rest.remove_prefix(size);
    }
    return clean;
}

int text_cells(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::Cp437) return static_cast<int>(text.size());
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const TextUnit unit = first_utf8_unit(text.substr(i));
        cells += unit.cells;
        i += unit.size;
    }
    return cells;
}

std::string encode(std::string_view clean, Encoding encoding) {
    if (encoding == Encoding::Utf8) return std::string(clean);
    std::string out;
    out.reserve(clean.size());
    while (!clean.empty()) {
        std::size_t run = 0;
        while (run < clean.size() && static_cast<unsigned char>(clean[run]) < 0x80) ++run;
        out.append(clean.substr(0, run));
        clean.remove_prefix(run);
        if (clean.empty()) break;
        const TextUnit c = first_decoded_unit(clean);
        const unsigned char b = cp437_byte(c.code_point);
        // The encoding was chosen so that every character has its byte.
        out.push_back(static_cast<char>(b != 0 ? b : '?'));
        clean.remove_prefix(c.size);
    }
    return out;
}

std::string byte_hex(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

std::string code_point_name(char32_t cp) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (; cp != 0 || hex.size() < 4; cp >>= 4) hex.insert(hex.begin(), digits[cp & 15]);
    return "U+" + hex;
}

std::string code_point_quoted(char32_t code_point) {
    std::string out = code_point_name(code_point);
    if (cell_width(code_point) > 0) {
        out += " (";
        append_utf8(out, code_point);
        out += ')';
    }
    return out;
}

}  // namespace helpview::builder
