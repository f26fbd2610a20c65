// SPDX-License-Identifier: MIT
#include "builder/source_text.hpp"

#include <algorithm>
#include <vector>

#include "builder/characters.hpp"
#include "services/utf8.hpp"

namespace helpview::builder {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool blank(std::string_view line) { return trim(line).empty(); }
bool indented(std::string_view line) { return !line.empty() && (line.front() == ' ' || line.front() == '\t'); }

// The lines of a text, each without its line end.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A line as YAML writes a mapping, at any depth: "key:" alone or followed
// by a blank and its value; the key plain (no blank or '#' first) or quoted.
bool key_line(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#' || line.front() == '-' || line.front() == ':') return false;
    std::size_t colon = 0;
    if (line.front() == '"' || line.front() == '\'') {
        colon = line.find(line.front(), 1);
        if (colon == std::string_view::npos) return false;
        ++colon;
    } else {
        colon = line.find(": ");
        if (colon == std::string_view::npos) colon = line.back() == ':' ? line.size() - 1 : std::string_view::npos;
        if (colon == std::string_view::npos) return false;
        // A plain key is one word: a sentence with a colon in it is text,
        // and text shown is safer than text taken for front matter.
        if (line.substr(0, colon).find_first_of(" \t") != std::string_view::npos) return false;
    }
    return colon < line.size() && line[colon] == ':' && (colon + 1 == line.size() || line[colon + 1] == ' ');
}

// A line that YAML front matter holds: blank, a comment, a list item, a
// key and its value, or an indented line that goes on from the one above
// (a block or a long value).
bool yaml_line(std::string_view line, bool first) {
    if (blank(line)) return true;
    const std::string_view t = trim(line);
    if (t.front() == '#') return true;
    if (t == "-" || t.starts_with("- ")) return true;
    if (key_line(line)) return true;
    return indented(line) && !first;
}

// The front matter, when the text opens with it: a line "---", lines that
// look like YAML, then a line "---" or "...". Returns the length of the
// block (up to and including the closing line's end), 0 for none: a text
// that opens with a thematic break is Markdown.
std::size_t front_matter_length(std::string_view text) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos || trim_end(text.substr(0, end)) != "---") return 0;
    bool first = true;
    for (std::size_t at = end + 1; at < text.size();) {
        end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(at, stop - at);
        const std::string_view closing = trim_end(line);
        if (closing == "---" || closing == "...") return end == std::string_view::npos ? text.size() : end + 1;
        if (!yaml_line(line, first)) return 0;
        if (!blank(line)) first = false;
        at = stop + 1;
    }
    return 0;
}

std::size_t indent_of(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
    return n;
}

// YAML's folding of a value over lines: a line break between two lines is a
// blank, each blank line between them a line break.
std::string folded(const std::vector<std::string_view>& lines) {
    std::string out;
    int breaks = -1;  // before the first line, nothing
    for (const std::string_view line : lines) {
        const std::string_view t = trim(line);
        if (t.empty()) {
            if (breaks >= 0) ++breaks;
            continue;
        }
        if (breaks == 0) out += ' ';
        out.append(static_cast<std::size_t>(std::max(breaks, 0)), '\n');
        out += t;
        breaks = 0;
    }
    return out;
}

void append_hex_escape(std::string& out, std::string_view digits) {
    char32_t cp = 0;
    for (const char d : digits) {
        const int v = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        if (v < 0) return;  // not an escape: nothing of it
        cp = cp * 16 + static_cast<char32_t>(v);
    }
    // A surrogate or a number beyond Unicode names no character.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
    append_utf8(out, cp);
}

// A double-quoted scalar from just after its opening quote (its lines
// already folded): its escapes read.
std::string double_quoted(std::string_view text) {
    std::string raw;  // the text up to the closing quote, escapes read
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') break;
        if (c != '\\' || i + 1 >= text.size()) {
            raw += c;
            continue;
        }
        const char e = text[++i];
        static constexpr std::string_view simple = "0abtnvfre \"/\\N_";
        static constexpr std::string_view means = std::string_view("\0\a\b\t\n\v\f\r\x1b \"/\\", 13);
        if (const std::size_t k = simple.find(e); k != std::string_view::npos && k < means.size()) {
            raw += means[k];
        } else if (e == 'N') {
            raw += "\xC2\x85";
        } else if (e == '_') {
            raw += "\xC2\xA0";
        } else if (e == 'x' || e == 'u' || e == 'U') {
            const std::size_t n = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            append_hex_escape(raw, text.substr(i + 1, std::min(n, text.size() - i - 1)));
            i += std::min(n, text.size() - i - 1);
        } else if (e == '\n') {
            // An escaped line break joins the lines with nothing between.
            while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t')) ++i;
        } else {
            raw += '\\';
            raw += e;
        }
    }
    return raw;
}

// A single-quoted scalar from just after its opening quote: '' is one '.
std::string single_quoted(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                out += '\'';
                ++i;
                continue;
            }
            break;
        }
        out += text[i];
    }
    return out;
}

// A block scalar: its header ("|", ">", with "-", "+" or an indent digit)
// and the lines indented under the key.
std::string block_scalar(std::string_view header, const std::vector<std::string_view>& lines) {
    const bool literal = header.front() == '|';
    std::size_t indent = 0;
    for (const char c : header.substr(1)) {
        if (c == '#' || c == ' ') break;
        if (c >= '1' && c <= '9') indent = static_cast<std::size_t>(c - '0');
    }
    if (indent == 0)
        for (const std::string_view line : lines)
            if (!blank(line)) {
                indent = indent_of(line);
                break;
            }
    std::vector<std::string_view> content;
    for (const std::string_view line : lines) content.push_back(line.size() > indent ? line.substr(indent) : std::string_view());
    if (!literal) return folded(content);
    std::string out;
    for (const std::string_view line : content) out += std::string(trim_end(line)) + '\n';
    return out;
}

// The value of the top-level key "title:", read as YAML reads a scalar in
// the common forms: plain (a " #" starts a comment), single- or
// double-quoted, or a block scalar; a value may go on over the lines
// indented under the key. A title is one line: its line breaks at the end
// go, those inside are the caller's to make blanks.
std::optional<std::string> title_of(std::string_view block) {
    const std::vector<std::string_view> lines = lines_of(block);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (!lines[i].starts_with("title:")) continue;
        const std::string_view first = lines[i].substr(6);
        if (!first.empty() && first.front() != ' ' && first.front() != '\t') continue;
        std::vector<std::string_view> more;
        for (std::size_t j = i + 1; j + 1 < lines.size() && (indented(lines[j]) || blank(lines[j])); ++j)
            more.push_back(lines[j]);
        while (!more.empty() && blank(more.back())) more.pop_back();
        const std::string_view value = trim(first);
        std::string title;
        if (!value.empty() && (value.front() == '|' || value.front() == '>')) {
            title = block_scalar(value, more);
        } else if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            // The value's text from its opening quote to the end of the
            // lines it may go on over, folded first for a quoted scalar's
            // line breaks.
            std::vector<std::string_view> all{value.substr(1)};
            all.insert(all.end(), more.begin(), more.end());
            const std::string joined = folded(all);
            title = value.front() == '"' ? double_quoted(joined) : single_quoted(joined);
        } else {
            std::vector<std::string_view> all{value};
            all.insert(all.end(), more.begin(), more.end());
            for (std::string_view& line : all) {
                // A comment starts at a '#' after a blank.
                for (std::size_t k = 0; k < line.size(); ++k)
                    if (line[k] == '#' && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) {
                        line = line.substr(0, k);
                        break;
                    }
            }
            title = folded(all);
        }
        while (!title.empty() && (title.back() == '\n' || title.back() == ' ')) title.pop_back();
        return title;
    }
    return std::nullopt;
}

}  // namespace

Outcome<SourceText> prepare_source(std::string_view input, Reporter& reporter) {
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
            reporter.error("not UTF-8", line, "byte " + byte_hex(byte) + " is not UTF-8: the input must be UTF-8 text "
                                 "(convert it first, for instance with iconv -f CP437 -t UTF-8)");
            return Failure{"not UTF-8"};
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

}  // namespace helpview::builder
