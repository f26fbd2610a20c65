// SPDX-License-Identifier: MIT
// The matcher against a plain reference. Input: a flags byte (bit 0 a
// UTF-8 file, bit 1 a terminal that is not UTF-8), the length of the typed
// text, the typed text, then the line.
//
// The reference cuts the line into characters one at a time, folds each as
// the case rule says and tries the pattern at every character; the matcher
// must give the same matches, in order, each within the line, and
// holds_match must agree. Typed in a locale that is not UTF-8, the pattern
// of a code page 437 file is the typed bytes themselves, folded or not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "helpfile/matcher.hpp"
#include "posix/c_library_case.hpp"

namespace {

using namespace helpview;

void check(bool ok) {
    if (!ok) std::abort();
}

std::vector<Match> reference(std::string_view line, const Pattern& p) {
    struct Unit {
        char32_t value;
        std::size_t begin;
    };
    std::vector<Unit> units;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (p.encoding == Encoding::Cp437) {
            units.push_back({p.ignore_case ? cp437_to_lower(b) : b, i++});
            continue;
        }
        const Utf8Sequence s = decode_utf8(line.substr(i));
        if (s.status != Utf8Status::Valid) {
            units.push_back({raw_unit(b), i++});
            continue;
        }
        units.push_back({p.ignore_case ? c_library_case().to_lower(s.code_point) : s.code_point, i});
        i += s.size;
    }
    std::vector<Match> found;
    if (!p.can_match()) return found;
    const std::size_t m = p.units.size();
    for (std::size_t i = 0; i + m <= units.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < m && same; ++j) same = units[i + j].value == p.units[j];
        if (same) found.push_back({units[i].begin, i + m < units.size() ? units[i + m].begin : line.size()});
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::size_t typed_length = std::min<std::size_t>(data[1], size - 2);
    const std::string_view typed(reinterpret_cast<const char*>(data + 2), typed_length);
    const std::string_view line(reinterpret_cast<const char*>(data + 2 + typed_length),
                                size - 2 - typed_length);
    const Encoding file = (flags & 1) ? Encoding::Utf8 : Encoding::Cp437;
    const Charset terminal = (flags & 2) ? Charset::Ascii : Charset::Utf8;
    const Pattern p = compile_pattern(typed, terminal, file, c_library_case());

    check(p.can_match() == (!typed.empty() && p.problem == PatternProblem::None));
    if (file == Encoding::Cp437 && terminal == Charset::Ascii) {
        check(p.units.size() == typed.size());
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const auto b = static_cast<unsigned char>(typed[i]);
            check(p.units[i] == (p.ignore_case ? cp437_to_lower(b) : b));
        }
    }

    std::vector<Match> found;
    find_matches(line, p, found);
    check(found == reference(line, p));
    check(holds_match(line, p) == !found.empty());
    for (const Match& m : found) check(m.begin < m.end && m.end <= line.size());
    return 0;
}
