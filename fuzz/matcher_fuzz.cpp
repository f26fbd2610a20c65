// SPDX-License-Identifier: MIT
// The matcher against a plain reference. Input: a flags byte (bit 0 a
// UTF-8 file, bit 1 a terminal that is not UTF-8, bit 2 no Unicode library),
// the length of the typed text, the typed text, then the line.
//
// The reference cuts the line into characters with their marks one at a
// time (a UTF-8 line beyond ASCII, composed when the library is there),
// folds each as the case rule says and tries the pattern at every one,
// over whole ones only; the matcher must give the same matches, in order,
// each within the line, and holds_match must agree. Typed in a locale that is not UTF-8, the pattern
// of a code page 437 file is the typed bytes themselves, folded or not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/matcher.hpp"
#include "posix/c_library_case.hpp"
#include "posix/library_normal_form.hpp"

namespace {

using namespace helpview;

void check(bool ok) {
    if (!ok) std::abort();
}

// A character with its marks: its units as they compare, and its first byte.
struct Piece {
    std::u32string units;
    std::size_t begin;
};

std::vector<Piece> pieces_of(std::string_view line, const Pattern& p, const NormalForm& forms) {
    std::vector<Piece> pieces;
    const auto fold = [&](char32_t c) { return p.ignore_case ? c_library_case().to_lower(c) : c; };
    if (p.encoding == Encoding::Cp437) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            pieces.push_back({std::u32string(1, p.ignore_case ? cp437_to_lower(b) : b), i});
        }
        return pieces;
    }
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool composing = !ascii && forms.available();
    int state = 0;
    char32_t last = 0;  // the character before, when it was one
    bool after_character = false;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        const Utf8Sequence s = decode_utf8(line.substr(i));
        if (s.status != Utf8Status::Valid) {
            pieces.push_back({std::u32string(1, raw_unit(b)), i++});
            state = 0;
            after_character = false;
            continue;
        }
        const bool joins = composing && after_character && !forms.breaks_between(last, s.code_point, state);
        if (!joins) pieces.push_back({std::u32string(), i});
        pieces.back().units.push_back(s.code_point);  // raw code points for now
        last = s.code_point;
        after_character = true;
        i += s.size;
    }
    // Each piece of characters composed from its own bytes, then folded.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Piece& piece = pieces[k];
        if (piece.units.size() == 1 && piece.units[0] >= raw_unit(0)) continue;
        if (composing) {
            const std::size_t end = k + 1 < pieces.size() ? pieces[k + 1].begin : line.size();
            piece.units.clear();
            forms.compose(line.substr(piece.begin, end - piece.begin), piece.units);
        }
        for (char32_t& u : piece.units) u = fold(u);
    }
    return pieces;
}

std::vector<Match> reference(std::string_view line, const Pattern& p, const NormalForm& forms) {
    std::vector<Match> found;
    if (!p.can_match()) return found;
    const std::vector<Piece> pieces = pieces_of(line, p, forms);
    const std::u32string pattern(p.units.begin(), p.units.end());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::u32string joined;
        for (std::size_t j = i; j < pieces.size() && joined.size() < pattern.size(); ++j) {
            joined += pieces[j].units;
            if (joined == pattern) found.push_back({pieces[i].begin, j + 1 < pieces.size() ? pieces[j + 1].begin : line.size()});
        }
    }
    return found;
}

// The forms of a system without the library.
const NormalForm& missing_forms() {
    static const auto forms = normal_form_from("libhelpview-no-such-library.so.0");
    return *forms;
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
    const NormalForm& forms = (flags & 4) ? missing_forms() : library_normal_form();
    const Pattern p = compile_pattern(typed, terminal, file, c_library_case(), forms);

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
    check(found == reference(line, p, forms));
    check(holds_match(line, p) == !found.empty());
    for (const Match& m : found) check(m.begin < m.end && m.end <= line.size());
    return 0;
}
