// SPDX-License-Identifier: MIT
#include "build/source_text.hpp"

#include "services/utf8.hpp"

namespace helpview::build {

namespace {

std::string hex(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The lines of the front matter, when the text opens with one: a line
// "---", then anything, then a line "---" or "...". Returns the length of
// the block (up to and including the closing line's end), 0 for none.
std::size_t front_matter_length(std::string_view text) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos || trim(text.substr(0, end)) != "---") return 0;
    std::size_t at = end + 1;
    while (at < text.size()) {
        end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = trim(text.substr(at, stop - at));
        if (line == "---" || line == "...") return end == std::string_view::npos ? text.size() : end + 1;
        at = stop + 1;
    }
    return 0;
}

// YAML's plain and quoted scalars, as a title is written in practice.
std::optional<std::string> title_of(std::string_view block) {
    std::size_t at = 0;
    while (at < block.size()) {
        std::size_t end = block.find('\n', at);
        if (end == std::string_view::npos) end = block.size();
        const std::string_view line = block.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, 6) != "title:") continue;
        std::string_view value = trim(line.substr(6));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SourceText> prepare_source(std::string_view input, Reporter& reporter) {
    if (starts_with_utf8_mark(input)) input.remove_prefix(utf8_mark.size());
    SourceText source;
    source.text.reserve(input.size());
    std::uint32_t line = 1;
    std::uint32_t told_nul = 0;
    for (std::size_t i = 0; i < input.size();) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (byte == '\n') ++line;
        if (byte == 0) {
            // The parser would make it U+FFFD; a help file shows neither.
            if (told_nul != line) reporter.warn("NUL byte", line, "NUL byte left out");
            told_nul = line;
            ++i;
            continue;
        }
        if (byte < 0x80) {
            std::size_t end = i + 1;
            while (end < input.size()) {
                const auto b = static_cast<unsigned char>(input[end]);
                if (b == 0 || b == '\n' || b >= 0x80) break;
                ++end;
            }
            source.text.append(input.substr(i, end - i));
            i = end;
            continue;
        }
        const Utf8Sequence seq = decode_utf8(input.substr(i));
        if (seq.status != Utf8Status::Valid) {
            reporter.error("not UTF-8", line, "byte " + hex(byte) + " is not UTF-8: the input must be UTF-8 text "
                                 "(convert it first, for instance with iconv -f CP437 -t UTF-8)");
            return std::nullopt;
        }
        source.text.append(input.substr(i, seq.size));
        i += seq.size;
    }
    if (const std::size_t length = front_matter_length(source.text); length > 0) {
        source.front_matter_title = title_of(std::string_view(source.text).substr(0, length));
        // Blank lines in its place keep the line numbers of what follows.
        for (std::size_t i = 0; i < length; ++i)
            if (source.text[i] != '\n') source.text[i] = ' ';
    }
    return source;
}

}  // namespace helpview::build
