// SPDX-License-Identifier: MIT
#include <string>

#include "check/checks.hpp"
#include "helpfile/format.hpp"
#include "services/cell_model.hpp"

namespace helpview::check {

namespace {

std::string hex(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

std::string hex_bytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        if (!out.empty()) out += ' ';
        out += hex(static_cast<unsigned char>(c));
    }
    return out;
}

std::string code_point(char32_t cp) {
    std::string digits;
    for (; cp != 0 || digits.size() < 4; cp >>= 4) digits.insert(digits.begin(), "0123456789ABCDEF"[cp & 15]);
    return "U+" + digits;
}

// How to mark a file as UTF-8: the mark keeps every character.
constexpr const char* mark_advice =
    "mark the file as UTF-8 by putting the byte-order mark (bytes EF BB BF) in front of its title, "
    "for instance with printf '\\357\\273\\277' | cat - old.hlp > new.hlp";

// What to do about UTF-8 text without the mark; a conversion to code page
// 437 only when it keeps every character, since a converter stops at the first it cannot map.
std::string utf8_advice(const HelpFileSurvey& survey) {
    std::string advice = mark_advice;
    if (survey.first_foreign == 0) {
        advice += ", or convert it with iconv -f UTF-8 -t CP437 old.hlp > new.hlp";
    } else {
        advice += " (converting it to code page 437 would cut it short: it holds characters code page 437 "
                  "lacks, the first " + code_point(survey.first_foreign) + " on line " +
                  std::to_string(survey.first_foreign_line) + ")";
    }
    return advice;
}

// How many invisible characters at the start of an editor's line hide the
// "##" after them from helpview; 0 when they hide none.
std::size_t hiders_of_marker(const ScannedLine& line) {
    // A piece of a long line is no marker to the author either.
    if (line.index == 0 || line.start != line.line_start) return 0;
    const std::string_view text = line.text;
    std::size_t i = 0;
    std::size_t count = 0;
    for (;;) {
        const Utf8Sequence seq = decode_utf8(text.substr(i));
        if (seq.status != Utf8Status::Valid || !hides_or_reorders(seq.code_point)) break;
        i += seq.size;
        ++count;
    }
    return count > 0 && is_screen_marker(text.substr(i)) ? count : 0;
}

std::string hidden_marker(bool seen_marker, std::size_t hiders, char32_t first) {
    std::string out = hiders == 1 ? "; it stands"
                                  : "; it and the " + std::to_string(hiders - 1) + " invisible character" +
                                        (hiders == 2 ? "" : "s") + " after it stand";
    out += std::string(" in front of the line's \"##\", so the line is no screen marker: helpview shows it as "
                       "text, and what follows it as more of ") +
           (seen_marker ? "the screen before" : "the contents list") + "; remove ";
    out += hiders > 1 ? "them" : first == 0xFEFF ? "the mark" : "it";
    return out;
}

// Why a well-formed character is shown by its bytes; nullptr when it is not.
const char* not_shown_because(char32_t cp) {
    if (cp == 0xFEFF) return "is a byte-order mark: only the one at the very start of the file marks it as UTF-8";
    if (cp >= 0x80 && cp <= 0x9F) return "is a control character";
    if (hides_or_reorders(cp)) return "is invisible and hides or reorders the text around it";
    if (cell_width(cp) < 0) return "is not a printable character";
    return nullptr;
}

}  // namespace

std::size_t rest_of_cut_character(std::string_view text) {
    std::size_t n = 0;
    while (n < 3 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return n;
}

void EncodingChecks::visit(const ScannedLine& line) {
    if (survey_.encoding == Encoding::Utf8) {
        check_utf8_line(line);
    } else {
        check_cp437_line(line);
    }
    if (line.index > 0 && is_screen_marker(line.text)) seen_marker_ = true;
}

bool EncodingChecks::first_in_line(std::uint32_t& told, std::uint32_t line) {
    if (told == line) return false;
    told = line;
    return true;
}

// Bad bytes and cut characters once an editor's line, where the first shows
// what to fix; each character shown by its bytes, as each may hide another.
void EncodingChecks::check_utf8_line(const ScannedLine& line) {
    const std::string_view text = line.text;
    std::size_t i = line.index == 0 ? line.text.size() - read_title_line(line.text).title.size() : 0;
    // Its start was reported with the line before.
    if (cut_) i += rest_of_cut_character(text);
    cut_ = false;
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x80) continue;
        const Utf8Sequence seq = decode_utf8(text.substr(i));
        const std::uint32_t at_line = line.line_at(i);
        // Only a report that is shown says where: counting columns is not free.
        const auto at = [&] { return " at " + at_character(line, i); };
        if (seq.status == Utf8Status::Cut && line.end == LineEnd::ReadLimit) {
            cut_ = true;
            // The limit counts bytes: the byte too where the column differs.
            const std::uint64_t byte = line.byte_in_line(i);
            const std::string in_bytes =
                byte == line.column_at(i) ? std::string() : ", byte " + std::to_string(byte) + " of the line";
            if (first_in_line(told_cut_, at_line))
                reporter_.add(kind::cut_character, at_line, Severity::Warning,
                              "a UTF-8 character is cut by the line limit (bytes " + hex_bytes(text.substr(i)) +
                                  at() + in_bytes +
                                  "): helpview reads 128 bytes as one line and the rest as the next, and shows "
                                  "the bytes of the cut character as code page 437 characters; break the line "
                                  "before " + at_character(line, i));
            return;
        }
        if (seq.status != Utf8Status::Valid) {
            if (first_in_line(told_not_utf8_, at_line))
                reporter_.add(kind::not_utf8, at_line, Severity::Warning,
                              "byte " + hex(static_cast<unsigned char>(text[i])) + at() +
                                  " is not part of a well-formed UTF-8 character: helpview shows it as a "
                                  "code page 437 character; write the character as UTF-8, or if the file is "
                                  "code page 437 throughout, remove the byte-order mark");
            continue;
        }
        // A hidden marker is a kind of its own, never left out among the rest.
        if (const char* why = not_shown_because(seq.code_point)) {
            const std::size_t hiders = i == 0 ? hiders_of_marker(line) : 0;
            const char* const kind = hiders > 0 ? kind::hidden_marker : kind::shown_by_bytes;
            if (!reporter_.shows(kind)) {
                reporter_.count_only(kind, at_line, Severity::Warning);
            } else {
                std::string message = code_point(seq.code_point) + " (bytes " +
                                      hex_bytes(text.substr(i, seq.size)) + at() + ") " + why +
                                      ": helpview shows its bytes as code page 437 characters instead";
                if (hiders > 0) message += hidden_marker(seen_marker_, hiders, seq.code_point);
                reporter_.add(kind, at_line, Severity::Warning, std::move(message));
            }
        }
        i += seq.size - 1u;
    }
}

void EncodingChecks::check_cp437_line(const ScannedLine& line) {
    if (!survey_.utf8_throughout || !survey_.has_utf8) return;
    const std::string_view text = line.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x80) continue;
        const Utf8Sequence seq = decode_utf8(text.substr(i));
        if (seq.status != Utf8Status::Valid) continue;  // a character the 128-byte limit cut
        const std::uint32_t at_line = line.line_at(i);
        if (first_in_line(told_utf8_text_, at_line)) {
            const std::size_t hiders = i == 0 ? hiders_of_marker(line) : 0;
            const char* const kind = hiders > 0 ? kind::hidden_marker : kind::utf8_text;
            if (!reporter_.shows(kind)) {
                reporter_.count_only(kind, at_line, Severity::Warning);
            } else {
                std::string message = "line holds UTF-8 text (bytes " + hex_bytes(text.substr(i, seq.size)) +
                                      " at " + at_character(line, i) +
                                      "): helpview shows each of those bytes as a code page 437 character of "
                                      "its own; " + utf8_advice(survey_);
                if (hiders > 0) message += hidden_marker(seen_marker_, hiders, seq.code_point);
                reporter_.add(kind, at_line, Severity::Warning, std::move(message));
            }
        }
        i += seq.size - 1u;
    }
}

}  // namespace helpview::check
