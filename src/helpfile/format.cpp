// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"

#include "helpfile/layout.hpp"

namespace helpview {

namespace {

// mid_text(text, start, to_the_end) without a copy.
std::string_view from_position(std::string_view text, std::size_t start) {
    // Positions count from 1, so start must not be 0: start - 1 would wrap round. A start past the
    // end gives an empty view.
    return start > text.size() ? std::string_view() : text.substr(start - 1, to_the_end);
}

}  // namespace

TitleLine read_title_line(std::string_view first_line) {
    if (!starts_with_utf8_mark(first_line)) return {Encoding::Cp437, first_line};
    return {Encoding::Utf8, first_line.substr(utf8_mark.size())};
}

std::int16_t marker_number(std::string_view marker) {
    return low_16(text_to_number(from_position(marker, 3)));
}

// Blanks may stand before and after one minus sign, but a digit must follow: "## - 5" has a
// number, "##" and "##-" have none. This tells a written 0 from the default.
bool marker_has_number(std::string_view marker) {
    const std::string_view rest = from_position(marker, 3);
    std::size_t i = 0;
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i < rest.size() && rest[i] == '-') ++i;
    while (i < rest.size() && rest[i] == ' ') ++i;
    return i < rest.size() && rest[i] >= '0' && rest[i] <= '9';
}

ContentsEntry parse_entry(std::string_view line) {
    const std::size_t found = line.find(',');
    const auto comma = static_cast<std::uint16_t>(found == std::string_view::npos ? 0 : found + 1);
    // In 16 bits: no comma, or one in position 1, wraps round to the end.
    const auto count = static_cast<std::uint16_t>(comma - 2u);
    // For "A12,Intro" the comma is 4 and count 2, giving "12" and the title from position 5.
    // Without a comma count is 65534, which substr cuts to what is there. The size test keeps
    // substr(1) from throwing on an empty line.
    const std::string_view digits = line.size() < 2 ? std::string_view() : line.substr(1, count);
    const std::string_view title =
        from_position(line, static_cast<std::uint16_t>(comma + 1u));
    return {low_16(text_to_number(digits)), title, comma};
}

Text entry_row(const ContentsEntry& entry, Encoding encoding) {
    Text row(entry.title);
    const auto length = static_cast<std::int16_t>(display_length(entry.title, encoding));
    // A title that reaches leader_end or passes it gets no dots, and the number follows it
    // directly.
    if (length < leader_end) row.append(static_cast<std::size_t>(leader_end - length), '.');
    row += number_to_text(entry.number);
    row += ' ';
    return row;
}

}  // namespace helpview
