// SPDX-License-Identifier: MIT
#include "helpfile/matcher.hpp"

#include <algorithm>
#include <cstring>

#include "services/text_unit.hpp"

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

// The bytes that compare as `unit`. Folding pairs a byte with at most one
// other (a letter's two cases), so two is the most.
int bytes_comparing_as(const Pattern& p, char32_t unit, std::array<unsigned char, 2>& bytes) {
    int count = 0;
    for (unsigned b = 0; b < 256 && count < 2; ++b)
        if (p.byte_unit[b] == unit) bytes[static_cast<std::size_t>(count++)] = static_cast<unsigned char>(b);
    return count;
}

void find_first_bytes(Pattern& p) {
    p.first_byte_count = 0;
    p.last_byte_count = 0;
    if (p.units.empty()) return;
    p.first_byte_count = bytes_comparing_as(p, p.units.front(), p.first_bytes);
    p.last_byte_count = bytes_comparing_as(p, p.units.back(), p.last_bytes);
}

// Whether the line holds one of the `count` bytes.
bool holds_any(std::string_view line, const std::array<unsigned char, 2>& bytes, int count) {
    for (int k = 0; k < count; ++k)
        if (std::memchr(line.data(), bytes[static_cast<std::size_t>(k)], line.size()) != nullptr) return true;
    return false;
}

// The characters beyond ASCII that case folding can touch lie below this.
constexpr char32_t folded_below = 0x20000;

// For a UTF-8 file: the bytes of the last ASCII unit that no character
// beyond ASCII compares as, so that a line without them is passed over.
void find_sign_bytes(Pattern& p) {
    p.sign_byte_count = 0;
    for (auto unit = p.units.rbegin(); unit != p.units.rend(); ++unit) {
        if (*unit >= 0x80) continue;
        bool only_ascii = true;
        if (p.ignore_case && p.cases)
            for (char32_t c = 0x80; c < folded_below && only_ascii; ++c) only_ascii = p.cases->to_lower(c) != *unit;
        if (!only_ascii) continue;
        p.sign_byte_count = bytes_comparing_as(p, *unit, p.sign_bytes);
        return;
    }
}

bool is_ascii(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line of UTF-8 beyond ASCII: one unit per character (folded when case is
// ignored) or per stray byte.
void decode_line(std::string_view line, const Pattern& p, TextUnits& u) {
    decoded_units_of(line, u);
    for (TextUnit& unit : u.unit) {
        if (!unit.is_character) {
            unit.code_point = raw_unit(static_cast<unsigned char>(unit.code_point));
        } else if (p.ignore_case && p.cases) {
            unit.code_point = p.cases->to_lower(unit.code_point);
        }
    }
}

// One unit more of a line into the scan: `matched` units of the pattern
// were matched before it; gives how many are matched after it.
inline std::size_t step(const Pattern& p, std::size_t matched, char32_t unit) {
    while (matched > 0 && unit != p.units[matched]) matched = p.borders[matched - 1];
    return unit == p.units[matched] ? matched + 1 : 0;
}

// The scan of a decoded line; found(begin, end) returns false to stop.
// Each unit is taken once: linear in the line, whatever the pattern.
template <typename Found>
void scan_units(const TextUnits& u, const Pattern& p, Found found) {
    const std::size_t m = p.units.size();
    const std::size_t count = u.unit.size();
    if (m == 0 || m > count) return;
    std::size_t matched = 0;
    for (std::size_t i = 0; i < count; ++i) {
        matched = step(p, matched, u.unit[i].code_point);
        if (matched < m) continue;
        if (!found(u.at[i + 1 - m], u.at[i + 1])) return;
        matched = p.borders[m - 1];
    }
}

// The scan byte by byte; where nothing is matched, the bytes that compare as
// the first unit are found by memchr: a line seldom holds them.
template <typename Found>
void scan_bytes(std::string_view line, const Pattern& p, Found found) {
    const std::size_t m = p.units.size();
    if (p.first_byte_count == 0 || m > line.size()) return;
    const char* base = line.data();
    const std::size_t n = line.size();
    std::size_t matched = 0;
    bool checked_last = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (matched == 0) {
            if (i + m > n) return;
            const std::size_t span = n - m - i + 1;
            const auto* hit = static_cast<const char*>(std::memchr(base + i, p.first_bytes[0], span));
            if (p.first_byte_count == 2) {
                const auto* other = static_cast<const char*>(std::memchr(base + i, p.first_bytes[1], span));
                if (other != nullptr && (hit == nullptr || other < hit)) hit = other;
            }
            if (hit == nullptr) return;
            i = static_cast<std::size_t>(hit - base);
            // A line that holds the first unit seldom holds the last after it.
            if (!checked_last) {
                checked_last = true;
                if (!holds_any(line.substr(i + m - 1), p.last_bytes, p.last_byte_count)) return;
            }
        }
        matched = step(p, matched, p.byte_unit[static_cast<unsigned char>(base[i])]);
        if (matched < m) continue;
        if (!found(i + 1 - m, i + 1)) return;
        matched = p.borders[m - 1];
    }
}

// The borders of the pattern's prefixes.
void prepare_scans(Pattern& p) {
    const std::size_t m = p.units.size();
    p.borders.assign(m, 0);
    for (std::size_t j = 1, k = 0; j < m; ++j) {
        while (k > 0 && p.units[j] != p.units[k]) k = p.borders[k - 1];
        if (p.units[j] == p.units[k]) ++k;
        p.borders[j] = k;
    }
}

template <typename Found>
void each_match(std::string_view line, const Pattern& p, Found found) {
    if (!p.can_match()) return;
    if (p.encoding == Encoding::Cp437 || is_ascii(line)) {
        scan_bytes(line, p, found);
        return;
    }
    if (p.sign_byte_count > 0 && !holds_any(line, p.sign_bytes, p.sign_byte_count)) return;
    static thread_local TextUnits units;
    decode_line(line, p, units);
    scan_units(units, p, found);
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

    // The typed text as the terminal's characters, or bytes taken as themselves.
    std::vector<TextUnit> chars;
    for (std::size_t i = 0; i < typed.size();) {
        const auto b = static_cast<unsigned char>(typed[i]);
        const TextUnit unit = typed_charset == Charset::Utf8 ? first_decoded_unit(typed.substr(i))
                                                              : TextUnit{1, -1, b < 0x80, b};
        chars.push_back(unit);
        i += unit.size;
    }

    if (file_encoding == Encoding::Cp437) {
        std::string bytes;
        for (const TextUnit& c : chars) {
            const int b = c.is_character ? cp437_byte(c.code_point) : static_cast<int>(c.code_point);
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
        prepare_scans(p);
        return p;
    }

    p.ignore_case = std::none_of(chars.begin(), chars.end(),
                                 [&](const TextUnit& c) { return c.is_character && cases.is_upper(c.code_point); });
    for (const TextUnit& c : chars) {
        if (!c.is_character) {
            p.units.push_back(raw_unit(static_cast<unsigned char>(c.code_point)));
        } else {
            p.units.push_back(p.ignore_case ? cases.to_lower(c.code_point) : c.code_point);
        }
    }
    // An ASCII line compares byte by byte; the bytes above ASCII there are
    // stray bytes of no character.
    for (unsigned b = 0; b < 256; ++b)
        p.byte_unit[b] = b >= 0x80 ? raw_unit(static_cast<unsigned char>(b))
                                   : p.ignore_case ? cases.to_lower(b) : b;
    find_first_bytes(p);
    find_sign_bytes(p);
    prepare_scans(p);
    return p;
}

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
