// SPDX-License-Identifier: MIT
#include "builder/man_page.hpp"

#include <algorithm>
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
    out.reserve(line.size());
    for (std::string_view rest = line; !rest.empty();) {
        // ASCII goes over a run at a time; only a backspace changes it.
        std::size_t run = 0;
        while (run < rest.size() && static_cast<unsigned char>(rest[run]) < 0x80 && rest[run] != '\b') ++run;
        if (run > 0) {
            out.append(rest.substr(0, run));
            rest.remove_prefix(run);
            continue;
        }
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

// A subsection's heading as the formatters write it: at column 4, every
// character struck over by itself (bold) but the blanks between words.
bool subsection_heading(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line.size() < 6 || line.substr(0, 3) != "   " || line[3] == ' ') return false;
    for (std::string_view rest = line.substr(3); !rest.empty();) {
        if (rest.front() == ' ') {
            rest.remove_prefix(1);
            continue;
        }
        if (static_cast<unsigned char>(rest.front()) < 0x20 || rest.front() == 0x7F) return false;
        const Utf8Sequence seq = decode_utf8(rest);
        const std::size_t size = seq.status == Utf8Status::Valid ? seq.size : 1;
        const std::string_view glyph = rest.substr(0, size);
        if (rest.size() < 2 * size + 1 || rest[size] != '\b' || rest.substr(size + 1, size) != glyph) return false;
        rest.remove_prefix(2 * size + 1);
    }
    return true;
}

// A box-drawing character (U+2500 to U+257F) as ASCII: a line, a bar or a corner.
char box_in_ascii(char32_t c) {
    switch (c) {
    case 0x2500: case 0x2501: case 0x2504: case 0x2505: case 0x2508: case 0x2509: case 0x254C: case 0x254D:
    case 0x2550: case 0x2574: case 0x2576: case 0x2578: case 0x257A: case 0x257C: case 0x257E: return '-';
    case 0x2502: case 0x2503: case 0x2506: case 0x2507: case 0x250A: case 0x250B: case 0x254E: case 0x254F:
    case 0x2551: case 0x2575: case 0x2577: case 0x2579: case 0x257B: case 0x257D: case 0x257F: return '|';
    default: return '+';
    }
}

bool has_box_drawing(std::string_view line) { return line.find("\xE2\x94") != std::string_view::npos || line.find("\xE2\x95") != std::string_view::npos; }

using Lines = std::vector<std::pair<std::string, std::uint32_t>>;

// A table drawn in boxes whose rules take more bytes in UTF-8 than a line
// may hold, though they fit the row: drawn in ASCII, every line of it alike.
// Empty when the lines hold no such table.
Lines wide_boxes_in_ascii(const Lines& text) {
    const auto wide = [](const auto& line) { return line.first.size() > row_bytes && has_box_drawing(line.first); };
    if (std::none_of(text.begin(), text.end(), wide)) return {};
    Lines lines = text;
    for (std::size_t start = 0; start < lines.size();) {
        if (!has_box_drawing(lines[start].first)) {
            ++start;
            continue;
        }
        std::size_t end = start;
        bool too_long = false;
        for (; end < lines.size() && has_box_drawing(lines[end].first); ++end)
            if (lines[end].first.size() > row_bytes) too_long = true;
        for (std::size_t i = start; too_long && i < end; ++i) {
            std::string ascii;
            for (std::string_view rest = lines[i].first; !rest.empty();) {
                const Utf8Sequence seq = decode_utf8(rest);
                const std::size_t size = seq.status == Utf8Status::Valid ? seq.size : 1;
                if (seq.status == Utf8Status::Valid && seq.code_point >= 0x2500 && seq.code_point <= 0x257F)
                    ascii += box_in_ascii(seq.code_point);
                else
                    ascii.append(rest.substr(0, size));
                rest.remove_prefix(size);
            }
            lines[i].first = std::move(ascii);
        }
        start = end;
    }
    return lines;
}

struct Section {
    std::string heading;
    std::uint32_t line = 0;
    Lines lines;
    Lines utf8_lines;  // the lines as a UTF-8 file holds them, when they differ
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

std::string name_in_page(std::string_view rendered) {
    std::string joined;
    bool in_name = false;
    for (std::string_view rest = rendered; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string line = clean_text(plain_line(rest.substr(0, end))).text;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!blank(line) && line.front() != ' ' && line.front() != '\t') {
            if (in_name) break;
            in_name = line == "NAME";
        } else if (in_name && !blank(line)) {
            joined += line.substr(line.find_first_not_of(" \t")) + " ";
        }
    }
    // The names end at the dash before the description, the first at a comma.
    for (const std::string_view dash : {" - ", " \u2212 ", " \u2013 ", " \u2014 "}) {
        const std::size_t at = joined.find(dash);
        if (at == std::string::npos) continue;
        std::string name = joined.substr(0, std::min(at, joined.find(',')));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        for (char& c : name)
            if (c == '\t') c = ' ';
        return name;
    }
    return {};
}

Outcome<BuiltFile> build_manual_page(std::string_view rendered, const std::string& page, const std::string& section,
                                     const BuildOptions& options, Reporter& reporter) {
    BuiltFile result;
    std::vector<std::string> lines;
    std::vector<bool> subsections;
    for (std::string_view rest = rendered; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        subsections.push_back(subsection_heading(rest.substr(0, end)));
        std::string line = plain_line(rest.substr(0, end));
        // Printable ASCII is clean as it stands.
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            line = clean_text(line).text;
        lines.push_back(std::move(line));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // The running header and footer ("LS(1) ... LS(1)") are no text.
    std::size_t first = 0, last = lines.size();
    while (first < last && blank(lines[first])) ++first;
    while (last > first && blank(lines[last - 1])) --last;
    // A footer with no source or date is its last word alone, as the header ends.
    std::string header_end;
    if (first < last && lines[first].back() == ')') {
        header_end = lines[first].substr(lines[first].find_last_of(" \t") + 1);
        ++first;
    }
    if (last > first && lines[last - 1].back() == ')' &&
        (lines[last - 1].front() != ' ' || lines[last - 1].substr(lines[last - 1].find_first_not_of(' ')) == header_end))
        --last;

    std::vector<Section> sections;
    for (std::size_t i = first; i < last; ++i) {
        const std::string& text = lines[i];
        const auto number = static_cast<std::uint32_t>(i + 1);
        if (!blank(text) && text.front() != ' ' && text.front() != '\t') {
            // A heading is one line of the contents list: no TAB to jump, no carriage return to end it.
            for (char& c : lines[i])
                if (c == '\t' || c == '\r') c = ' ';
            sections.push_back({std::move(lines[i]), number, {}, {}});
        } else {
            if (sections.empty()) {
                if (blank(text)) continue;
                sections.push_back({clean_text(page).text, number, {}, {}});
            }
            sections.back().lines.emplace_back(std::move(lines[i]), number);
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

    // Once a character without a glyph is found, only --encoding cp437
    // wants to hear of the others.
    CharacterSurvey survey;
    const auto settled = [&] { return survey.first_foreign != 0 && options.encoding != EncodingChoice::Cp437; };
    survey_line(title, 0, options.encoding, reporter, survey);
    for (const Section& s : sections) {
        if (settled()) break;
        survey_line(s.heading, s.line, options.encoding, reporter, survey);
        for (const auto& [text, line] : s.lines) {
            if (settled()) break;
            survey_line(text, line, options.encoding, reporter, survey);
        }
    }
    if (reporter.failed()) return Failure{"characters without a code page 437 glyph"};
    EncodingDecision decision = decide_encoding(survey, options.encoding);

    for (Section& s : sections) s.utf8_lines = wide_boxes_in_ascii(s.lines);
    const auto lay_out = [&](Encoding encoding) {
        std::vector<Topic> topics;
        for (const Section& s : sections) {
            LineRenderer renderer(encoding, reporter);
            std::vector<SectionHeading> headings;
            const bool redrawn = encoding == Encoding::Utf8 && !s.utf8_lines.empty();
            for (const auto& [text, line] : redrawn ? s.utf8_lines : s.lines) {
                if (blank(text)) {
                    renderer.blank_line();
                    continue;
                }
                // Subsections stay in the text and are listed in the index.
                if (subsections[line - 1] && text.size() > 3)
                    headings.push_back({encode(text.substr(3), encoding), line, renderer.size()});
                if (encoding == Encoding::Utf8)
                    renderer.verbatim(text, line);
                else
                    renderer.verbatim(encode(text, encoding), line);
            }
            topics.push_back({encode(s.heading, encoding), s.line, renderer.take_lines(), std::move(headings), 0, {}});
        }
        std::string line = encode(title, encoding);
        if (reads_as_marker(line)) line.insert(line.begin(), ' ');
        const std::size_t title_bytes = row_bytes - (encoding == Encoding::Utf8 ? utf8_mark.size() : 0);
        line = cut_to_cells(line, encoding, title_cells, title_bytes, cut_blanks).text;
        return write_help_file(line, topics, encoding, reporter);
    };
    Outcome<HelpFile> file = lay_out_in(decision, options.encoding, reporter, lay_out);
    if (!file) return Failure{file.reason()};
    result.bytes = std::move(file->bytes);
    result.encoding = decision.encoding;
    result.encoding_reason = decision.reason;
    result.screens = file->screens;
    result.topics = file->topics;
    return result;
}

}  // namespace helpview::builder
