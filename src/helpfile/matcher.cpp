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

// Whether a character beyond ASCII composes to one of the sign bytes, so
// that a line without them may still hold a match.
bool sign_has_other_form(const Pattern& p) {
    if (p.forms == nullptr || !p.forms->available()) return false;
    for (int k = 0; k < p.sign_byte_count; ++k)
        if (p.forms->is_form_of_other(p.sign_bytes[static_cast<std::size_t>(k)])) return true;
    return false;
}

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
        // Once per pattern, not per line: a composed form voids the filter.
        if (sign_has_other_form(p)) p.sign_byte_count = 0;
        return;
    }
}

bool is_ascii(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A UTF-8 text as the scan compares it: a unit per character, composed
// where the forms can be had, or per stray byte; each with the byte its
// character with marks begins at, and whether it begins one.
struct NormalUnits {
    std::vector<char32_t> value;
    std::vector<std::size_t> at;
    std::vector<unsigned char> starts;
    std::size_t end = 0;

    void push(char32_t v, std::size_t byte, bool first) {
        value.push_back(v);
        at.push_back(byte);
        starts.push_back(first ? 1 : 0);
    }
};

void normal_units_of(std::string_view text, const NormalForm* forms, NormalUnits& out) {
    static thread_local TextUnits decoded;
    static thread_local std::u32string composed;
    decoded_units_of(text, decoded);
    out.value.clear();
    out.at.clear();
    out.starts.clear();
    out.end = text.size();
    const bool composing = forms != nullptr && !is_ascii(text) && forms->available();
    const std::vector<TextUnit>& u = decoded.unit;
    int state = 0;
    for (std::size_t i = 0; i < u.size();) {
        if (!u[i].is_character) {
            out.push(raw_unit(static_cast<unsigned char>(u[i].code_point)), decoded.at[i], true);
            state = 0;
            ++i;
            continue;
        }
        if (!composing) {
            out.push(u[i].code_point, decoded.at[i], true);
            ++i;
            continue;
        }
        // A character and its marks are composed together, and never parted.
        std::size_t j = i + 1;
        while (j < u.size() && u[j].is_character && !forms->breaks_between(u[j - 1].code_point, u[j].code_point, state))
            ++j;
        composed.clear();
        forms->compose(text.substr(decoded.at[i], decoded.at[j] - decoded.at[i]), composed);
        for (std::size_t k = 0; k < composed.size(); ++k) out.push(composed[k], decoded.at[i], k == 0);
        i = j;
    }
}

// A line of UTF-8 beyond ASCII, folded when case is ignored.
void decode_line(std::string_view line, const Pattern& p, NormalUnits& u) {
    normal_units_of(line, p.forms, u);
    if (!p.ignore_case || !p.cases) return;
    for (char32_t& v : u.value)
        if (v < raw_unit(0)) v = p.cases->to_lower(v);
}

// One unit more of a line into the scan: `matched` units of the pattern
// were matched before it; gives how many are matched after it.
inline std::size_t step(const Pattern& p, std::size_t matched, char32_t unit) {
    while (matched > 0 && unit != p.units[matched]) matched = p.borders[matched - 1];
    return unit == p.units[matched] ? matched + 1 : 0;
}

// The scan of a decoded line; found(begin, end) returns false to stop.
// Each unit is taken once: linear in the line, whatever the pattern. A match
// counts where it begins and ends on a character with its marks.
template <typename Found>
void scan_units(const NormalUnits& u, const Pattern& p, Found found) {
    const std::size_t m = p.units.size();
    const std::size_t count = u.value.size();
    if (m == 0 || m > count) return;
    std::size_t matched = 0;
    for (std::size_t i = 0; i < count; ++i) {
        matched = step(p, matched, u.value[i]);
        if (matched < m) continue;
        const std::size_t begin = i + 1 - m;
        const std::size_t end = i + 1;
        if (u.starts[begin] != 0 && (end == count || u.starts[end] != 0) &&
            !found(u.at[begin], end == count ? u.end : u.at[end]))
            return;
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
    static thread_local NormalUnits units;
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
                        const CaseRules& cases, const NormalForm& forms) {
    Pattern p;
    p.encoding = file_encoding;
    p.cases = &cases;
    p.forms = &forms;
    p.problem = typed.empty() ? PatternProblem::Empty : PatternProblem::None;

    // The typed text as the terminal's characters, composed, or bytes taken
    // as themselves.
    std::vector<TextUnit> chars;
    if (typed_charset == Charset::Utf8) {
        NormalUnits typed_units;
        normal_units_of(typed, &forms, typed_units);
        for (const char32_t v : typed_units.value)
            chars.push_back(v < raw_unit(0) ? TextUnit{1, -1, true, v} : TextUnit{1, -1, false, v - raw_unit(0)});
    } else {
        for (const char c : typed) {
            const auto b = static_cast<unsigned char>(c);
            chars.push_back(TextUnit{1, -1, b < 0x80, b});
        }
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
