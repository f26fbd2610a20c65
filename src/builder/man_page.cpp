// SPDX-License-Identifier: MIT
#include "builder/man_page.hpp"

#include <vector>

#include "builder/characters.hpp"
#include "builder/encoding_survey.hpp"
#include "builder/help_file_writer.hpp"
#include "builder/line_renderer.hpp"

namespace helpview::builder {

namespace {

// One line of the formatter's text, its overstrike taken out and its bytes
// that are not UTF-8 left out.
std::string plain_line(std::string_view line) {
    std::string out;
    for (std::string_view rest = line; !rest.empty();) {
        if (rest.front() == '\b') {
            // The character before the backspace is struck over by the next.
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
            if (!out.empty()) out.pop_back();
            rest.remove_prefix(1);
            continue;
        }
        const Utf8Sequence seq = decode_utf8(rest);
        if (seq.status == Utf8Status::Valid) out.append(rest.substr(0, seq.size));
        rest.remove_prefix(seq.status == Utf8Status::Valid ? seq.size : 1);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\r')) out.pop_back();
    return out;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

struct Section {
    std::string heading;
    std::uint32_t line = 0;
    std::vector<std::pair<std::string, std::uint32_t>> lines;
};

// The description after the names in NAME: "ls - list directory contents".
std::string description(const Section& name) {
    std::string joined;
    for (const auto& [text, line] : name.lines) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (!joined.empty()) joined += ' ';
        joined += text.substr(first);
    }
    for (const std::string_view dash : {" - ", " \u2212 ", " \u2013 ", " \u2014 "}) {
        const std::size_t at = joined.find(dash);
        if (at == std::string::npos) continue;
        std::string rest = joined.substr(at + dash.size());
        std::string squeezed;
        for (char c : rest)
            if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
        return squeezed;
    }
    return {};
}

}  // namespace

Outcome<BuiltFile> build_manual_page(std::string_view rendered, const std::string& page, const std::string& section,
                                     const BuildOptions& options, Reporter& reporter) {
    BuiltFile result;
    const Reporter before = reporter;
    std::vector<std::string> lines;
    for (std::string_view rest = rendered; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        lines.push_back(plain_line(rest.substr(0, end)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // The running header and footer ("LS(1) ... LS(1)") are no text.
    std::size_t first = 0, last = lines.size();
    while (first < last && blank(lines[first])) ++first;
    while (last > first && blank(lines[last - 1])) --last;
    if (first < last && lines[first].back() == ')') ++first;
    if (last > first && lines[last - 1].back() == ')' && lines[last - 1].front() != ' ') --last;

    std::vector<Section> sections;
    for (std::size_t i = first; i < last; ++i) {
        const std::string& text = lines[i];
        const auto number = static_cast<std::uint32_t>(i + 1);
        if (!blank(text) && text.front() != ' ' && text.front() != '\t') {
            sections.push_back({text, number, {}});
        } else {
            if (sections.empty()) {
                if (blank(text)) continue;
                sections.push_back({page, number, {}});
            }
            sections.back().lines.emplace_back(text, number);
        }
    }
    if (sections.empty()) {
        reporter.error("empty manual page", 0, "the manual page has no text: its source is empty or not a page");
        return Failure{"an empty manual page"};
    }

    std::string title = options.has_title ? options.title : page + (section.empty() ? "" : "(" + section + ")");
    if (!options.has_title) {
        for (const Section& s : sections) {
            if (s.heading != "NAME") continue;
            if (const std::string what = description(s); !what.empty()) title += " - " + what;
            break;
        }
    }
    title = clean_text(title).text;
    for (char& c : title)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';

    CharacterSurvey survey;
    survey_text(title, 0, options.encoding, reporter, survey);
    for (const Section& s : sections) {
        survey_text(s.heading, s.line, options.encoding, reporter, survey);
        for (const auto& [text, line] : s.lines) survey_text(text, line, options.encoding, reporter, survey);
    }
    if (reporter.failed()) return Failure{"characters without a code page 437 glyph"};
    const Encoding encoding =
        options.encoding == EncodingChoice::Utf8 || (options.encoding == EncodingChoice::Auto && survey.first_foreign != 0)
            ? Encoding::Utf8
            : Encoding::Cp437;

    if (options.encoding == EncodingChoice::Auto && encoding == Encoding::Utf8)
        result.encoding_reason = "it holds characters code page 437 lacks, the first " +
                                 code_point_quoted(survey.first_foreign) + " on line " +
                                 std::to_string(survey.first_foreign_line);
    std::vector<Topic> topics;
    for (const Section& s : sections) {
        LineRenderer renderer(encoding, reporter);
        for (const auto& [text, line] : s.lines) {
            if (blank(text)) {
                renderer.blank_line();
                continue;
            }
            renderer.verbatim(encode(clean_text(text).text, encoding), line);
        }
        topics.push_back({encode(clean_text(s.heading).text, encoding), s.line, renderer.take_lines()});
    }

    title = encode(title, encoding);
    if (reads_as_marker(title)) title.insert(title.begin(), ' ');
    const std::size_t title_bytes = row_bytes - (encoding == Encoding::Utf8 ? utf8_mark.size() : 0);
    title = cut_to_cells(title, encoding, title_cells, title_bytes, cut_blanks).text;
    Outcome<HelpFile> file = write_help_file(title, topics, encoding, reporter);
    if (!file) return Failure{file.reason()};
    // As for Markdown: code page 437 bytes that would read as UTF-8 are
    // written marked instead.
    if (encoding == Encoding::Cp437 && reads_as_utf8(file->bytes) && options.encoding == EncodingChoice::Auto) {
        BuildOptions marked = options;
        marked.encoding = EncodingChoice::Utf8;
        reporter = before;
        Outcome<BuiltFile> again = build_manual_page(rendered, page, section, marked, reporter);
        if (again) again->encoding_reason = "its code page 437 bytes would read as UTF-8 text";
        return again;
    }
    result.bytes = std::move(file->bytes);
    result.encoding = encoding;
    result.screens = file->screens;
    result.topics = file->topics;
    return result;
}

}  // namespace helpview::builder
