#include <string>

#include "check/checks.hpp"

namespace helpview::check {

namespace {

// Whether helpview reads a file that starts with the UTF-8 byte-order mark
// as UTF-8. While it does not, such a file is code page 437 like any other,
// and the only way to show UTF-8 text as written is to convert it.
constexpr bool utf8_help_files = false;

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";

// What an author can do about UTF-8 text in a file without the mark.
std::string utf8_advice() {
    std::string advice = "convert the file with iconv -f UTF-8 -t CP437";
    if (utf8_help_files)
        advice += ", or mark it as UTF-8 by putting the byte-order mark (bytes EF BB BF) "
                  "in front of the title";
    return advice;
}

std::string hex(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

}  // namespace

std::size_t utf8_sequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

bool starts_with_byte_order_mark(const ScannedLine& line) {
    return line.index == 0 && line.text.compare(0, 3, byte_order_mark) == 0;
}

void EncodingChecks::visit(const ScannedLine& line) {
    const Text& text = line.text;
    std::size_t from = 0;
    if (starts_with_byte_order_mark(line)) {
        marked_ = true;
        from = 3;
        if (!utf8_help_files)
            reporter_.add(Kind::ByteOrderMark, line.line, Severity::Warning,
                          "UTF-8 byte-order mark (bytes EF BB BF) at the start: helpview reads "
                          "the file as code page 437 and shows the mark as three characters in "
                          "front of the title; remove the mark and convert the rest with iconv -f "
                          "UTF-8 -t CP437");
    }
    // A marked file is either read as UTF-8 or was told about once, above.
    if (marked_ || !survey_.utf8_throughout || !survey_.has_utf8) return;
    for (std::size_t i = from; i < text.size(); ++i) {
        const std::size_t length = utf8_sequence(text, i);
        if (length == 0) continue;
        if (!reporter_.shows(Kind::Utf8Text)) {
            reporter_.count_only(Kind::Utf8Text, line.line_at(i), Severity::Warning);
            return;
        }
        std::string bytes;
        for (std::size_t k = 0; k < length; ++k) {
            if (k > 0) bytes += ' ';
            bytes += hex(static_cast<unsigned char>(text[i + k]));
        }
        reporter_.add(Kind::Utf8Text, line.line_at(i), Severity::Warning,
                      "line holds UTF-8 text (bytes " + bytes + " at byte " + std::to_string(i + 1) +
                          "): helpview shows each of those bytes as a code page 437 character of "
                          "its own; " + utf8_advice());
        return;  // one report a line
    }
}

}  // namespace helpview::check
