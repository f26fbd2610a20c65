// SPDX-License-Identifier: MIT
#include "helpfile/matcher.hpp"

#include <algorithm>
#include <cstring>

namespace helpview {

namespace {

// Code page 437's letters that have both cases in it, upper then lower.
// The others (the Greek capitals Gamma, Theta and Omega) are upper-case
// letters with no lower-case byte.
constexpr unsigned char cp437_pairs[][2] = {
    {0x80, 0x87},  // C and c with cedilla
    {0x9A, 0x81},  // U and u with diaeresis
    {0x90, 0x82},  // E and e with acute
    {0x8E, 0x84},  // A and a with diaeresis
    {0x8F, 0x86},  // A and a with ring
    {0x92, 0x91},  // AE and ae
    {0x99, 0x94},  // O and o with diaeresis
    {0xA5, 0xA4},  // N and n with tilde
    {0xE4, 0xE5},  // Sigma and sigma
    {0xE8, 0xED},  // Phi and phi
};
constexpr unsigned char cp437_lone_capitals[] = {0xE2, 0xE9, 0xEA};  // Gamma, Theta, Omega

// The byte whose glyph the character is; -1 for none. Controls and DEL,
// which a terminal can type only through literal next, are their own bytes;
// so is the glyph of a control byte, as the screen shows it.
int cp437_byte(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (const unsigned char b = cp437_upper_byte(cp); b != 0) return b;
    for (unsigned b = 1; b < 0x80; ++b)
        if ((b < 0x20 || b == 0x7F) && cp437_glyph(static_cast<unsigned char>(b)) == cp) return static_cast<int>(b);
    return -1;
}

void find_first_bytes(Pattern& p);

bool is_ascii(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line as units to compare, with where each begins: one per byte for
// code page 437 and ASCII lines, one per character (or stray byte) else.
struct Units {
    std::vector<char32_t> unit;
    std::vector<std::size_t> at;  // at[i] is unit i's first byte; at[size] the end
};

void decode_line(std::string_view line, const Pattern& p, Units& u) {
    u.unit.clear();
    u.at.clear();
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Sequence s = decode_utf8(line.substr(i));
        char32_t unit = raw_unit(static_cast<unsigned char>(line[i]));
        std::size_t size = 1;
        if (s.status == Utf8Status::Valid) {
            unit = p.ignore_case && p.cases ? p.cases->to_lower(s.code_point) : s.code_point;
            size = s.size;
        }
        u.unit.push_back(unit);
        u.at.push_back(i);
        i += size;
    }
    u.at.push_back(line.size());
}

// Calls found(begin, end) for each match of the pattern's units among the
// first `count` units given by unit_at, with byte bounds from byte_at.
template <typename UnitAt, typename ByteAt, typename Found>
void scan(std::size_t count, const Pattern& p, UnitAt unit_at, ByteAt byte_at, Found found) {
    const std::size_t m = p.units.size();
    if (m == 0 || m > count) return;
    const char32_t first = p.units[0];
    for (std::size_t i = 0; i + m <= count; ++i) {
        if (unit_at(i) != first) continue;
        std::size_t j = 1;
        while (j < m && unit_at(i + j) == p.units[j]) ++j;
        if (j == m && !found(byte_at(i), byte_at(i + m))) return;
    }
}

// The byte-by-byte scan with the first unit's bytes found by memchr: the
// common case, where a line holds the first byte seldom.
template <typename Found>
void scan_bytes(std::string_view line, const Pattern& p, Found found) {
    const std::size_t m = p.units.size();
    if (m > line.size()) return;
    const char* base = line.data();
    const std::size_t last_start = line.size() - m;
    for (std::size_t i = 0; i <= last_start;) {
        const std::size_t span = last_start - i + 1;
        const auto* hit = static_cast<const char*>(std::memchr(base + i, p.first_bytes[0], span));
        if (p.first_byte_count == 2) {
            const auto* other = static_cast<const char*>(std::memchr(base + i, p.first_bytes[1], span));
            if (other != nullptr && (hit == nullptr || other < hit)) hit = other;
        }
        if (hit == nullptr) return;
        i = static_cast<std::size_t>(hit - base);
        std::size_t j = 1;
        while (j < m && p.byte_unit[static_cast<unsigned char>(base[i + j])] == p.units[j]) ++j;
        if (j == m && !found(i, i + m)) return;
        ++i;
    }
}

// found returns false to stop.
template <typename Found>
void each_match(std::string_view line, const Pattern& p, Found found) {
    if (!p.can_match()) return;
    if (p.encoding == Encoding::Cp437 || is_ascii(line)) {
        if (p.first_byte_count == 0) return;  // no byte starts a match
        if (p.first_byte_count <= 2) {
            scan_bytes(line, p, found);
            return;
        }
        const auto unit_at = [&](std::size_t i) { return p.byte_unit[static_cast<unsigned char>(line[i])]; };
        const auto byte_at = [](std::size_t i) { return i; };
        scan(line.size(), p, unit_at, byte_at, found);
        return;
    }
    Units u;
    decode_line(line, p, u);
    const auto unit_at = [&](std::size_t i) { return u.unit[i]; };
    const auto byte_at = [&](std::size_t i) { return u.at[i]; };
    scan(u.unit.size(), p, unit_at, byte_at, found);
}

}  // namespace

unsigned char cp437_to_lower(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b - 'A' + 'a');
    for (const auto& pair : cp437_pairs)
        if (pair[0] == b) return pair[1];
    return b;
}

bool cp437_is_upper(unsigned char b) {
    return cp437_to_lower(b) != b ||
           std::find(std::begin(cp437_lone_capitals), std::end(cp437_lone_capitals), b) !=
               std::end(cp437_lone_capitals);
}

Pattern compile_pattern(std::string_view typed, Charset typed_charset, Encoding file_encoding,
                        const CaseRules& cases) {
    Pattern p;
    p.encoding = file_encoding;
    p.cases = &cases;
    p.problem = typed.empty() ? PatternProblem::Empty : PatternProblem::None;

    // The typed text as characters of the terminal, each with whether it
    // is a character (false: a byte taken as itself).
    struct Typed {
        char32_t value;
        bool is_character;
    };
    std::vector<Typed> chars;
    for (std::size_t i = 0; i < typed.size();) {
        const auto b = static_cast<unsigned char>(typed[i]);
        if (typed_charset != Charset::Utf8) {
            chars.push_back({b, b < 0x80});
            ++i;
            continue;
        }
        const Utf8Sequence s = decode_utf8(typed.substr(i));
        if (s.status == Utf8Status::Valid) {
            chars.push_back({s.code_point, true});
            i += s.size;
        } else {
            chars.push_back({b, false});
            ++i;
        }
    }

    if (file_encoding == Encoding::Cp437) {
        std::string bytes;
        for (const Typed& c : chars) {
            const int b = c.is_character ? cp437_byte(c.value) : static_cast<int>(c.value);
            if (b < 0) {
                p.problem = PatternProblem::NotInCodePage;
                continue;
            }
            bytes.push_back(static_cast<char>(b));
        }
        p.ignore_case = std::none_of(bytes.begin(), bytes.end(),
                                     [](char b) { return cp437_is_upper(static_cast<unsigned char>(b)); });
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            p.byte_unit[b] = p.ignore_case ? cp437_to_lower(byte) : byte;
        }
        for (const char b : bytes) p.units.push_back(p.byte_unit[static_cast<unsigned char>(b)]);
        find_first_bytes(p);
        return p;
    }

    p.ignore_case = std::none_of(chars.begin(), chars.end(),
                                 [&](const Typed& c) { return c.is_character && cases.is_upper(c.value); });
    for (const Typed& c : chars) {
        if (!c.is_character) {
            p.units.push_back(raw_unit(static_cast<unsigned char>(c.value)));
        } else {
            p.units.push_back(p.ignore_case ? cases.to_lower(c.value) : c.value);
        }
    }
    // An ASCII line compares byte by byte; the bytes above ASCII there are
    // stray bytes of no character.
    for (unsigned b = 0; b < 256; ++b)
        p.byte_unit[b] = b >= 0x80 ? raw_unit(static_cast<unsigned char>(b))
                                   : p.ignore_case ? cases.to_lower(b) : b;
    find_first_bytes(p);
    return p;
}

namespace {

void find_first_bytes(Pattern& p) {
    p.first_byte_count = 0;
    if (p.units.empty()) return;
    int count = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (p.byte_unit[b] != p.units[0]) continue;
        if (count < 2) p.first_bytes[static_cast<std::size_t>(count)] = static_cast<unsigned char>(b);
        ++count;
    }
    p.first_byte_count = std::min(count, 3);
}

}  // namespace

void find_matches(std::string_view line, const Pattern& pattern, std::vector<Match>& out) {
    out.clear();
    each_match(line, pattern, [&](std::size_t begin, std::size_t end) {
        out.push_back({begin, end});
        return true;
    });
}

bool holds_match(std::string_view line, const Pattern& pattern) {
    bool found = false;
    each_match(line, pattern, [&](std::size_t, std::size_t) {
        found = true;
        return false;
    });
    return found;
}

}  // namespace helpview
