// SPDX-License-Identifier: MIT
#include "services/text.hpp"

namespace helpview {

// Stateless conversions on byte strings, callable in any order. Slicing and searching share
// 1-based positions, so a search that finds nothing gives 0, which the slice by position turns
// into the empty text. Parsing wraps at 32 bits; narrowing to 16 then gives the range that
// formatting takes.
Text left_text(const Text& text, std::uint16_t n) {
    return text.substr(0, n);
}

Text mid_text(const Text& text, std::uint16_t start, std::uint16_t count) {
    // Guards substr, which throws on an offset past the end: start 0 would wrap to a huge one.
    if (start == 0 || start > text.size()) return Text();
    return text.substr(start - 1u, count);
}

std::uint16_t find_text(const Text& text, const Text& pattern) {
    const auto at = text.find(pattern);
    return at == Text::npos ? 0 : static_cast<std::uint16_t>(at + 1);
}

std::int32_t text_to_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::uint32_t value = 0;  // unsigned: the wrap modulo 2^32 is defined
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // So "1 2" reads as 12 and "- 5" as -5.
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::int16_t low_16(std::int32_t value) {
    // 40000 comes out as -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

Text number_to_text(std::int16_t n) {
    // Widen first so that -32768 has a positive counterpart.
    std::int32_t value = n;
    const bool negative = value < 0;
    if (negative) value = -value;
    char digits[6];
    int count = 0;
    // Runs at least once so that 0 gives "0"; digits are stored lowest first, hence the backward
    // copy.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Text result;
    if (negative) result.push_back('-');
    while (count > 0) result.push_back(digits[--count]);
    return result;
}

Text repeat_char(std::uint16_t count, char c) {
    // Parentheses, not braces: those would select the initializer-list constructor.
    return Text(count, c);
}

Text char_text(std::int16_t code) {
    return Text(1, static_cast<char>(static_cast<std::uint16_t>(code) & 0xFF));
}

std::uint16_t text_length(const Text& text) {
    return static_cast<std::uint16_t>(text.size());
}

}  // namespace helpview
