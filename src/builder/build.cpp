// SPDX-License-Identifier: MIT
// The builder's steps: the source checked, parsed, surveyed for its
// encoding, walked into topics and written as a help file.
#include "builder/build.hpp"

#include <optional>

#include "builder/characters.hpp"
#include "builder/document_writer.hpp"
#include "builder/encoding_survey.hpp"
#include "builder/help_file_writer.hpp"
#include "builder/line_renderer.hpp"
#include "builder/markdown_tree.hpp"
#include "builder/source_text.hpp"
#include "services/cell_model.hpp"

namespace helpview::builder {

BuildResult build_help_file(std::string_view markdown, const BuildOptions& options) {
    BuildResult result;
    Reporter reporter;
    std::optional<SourceText> source = prepare_source(markdown, reporter);
    if (!source) {
        result.diagnostics = reporter.finish();
        return result;
    }
    Document document = parse(source->text);
    // The tree holds its own copy of the text; only the title is kept.
    std::optional<std::string> front_matter_title = std::move(source->front_matter_title);
    source.reset();
    const Headings headings = find_headings(document.get());

    // The title line: --title, the front matter's, the title heading's, the
    // file's name.
    std::string title;
    std::uint32_t title_line = 0;
    bool title_given = true;  // by --title or the front matter
    if (options.has_title) {
        title = options.title;
    } else if (front_matter_title && !only_blanks(*front_matter_title)) {
        title = *front_matter_title;
        title_line = 1;
    } else if (headings.title != nullptr && !only_blanks(plain_text(headings.title))) {
        title = plain_text(headings.title);
        title_line = line_of(headings.title);
        title_given = false;
    } else {
        title = options.fallback_title;
        title_given = false;
    }
    for (char& c : title)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (decode_utf8(title).status != Utf8Status::Valid && !title.empty()) {
        // A file's name need not be UTF-8: its bytes that are not go, the
        // rest stays. (The command checks --title itself.)
        std::string valid;
        for (std::string_view rest = title; !rest.empty();) {
            const Utf8Sequence seq = decode_utf8(rest);
            if (seq.status == Utf8Status::Valid) valid.append(rest.substr(0, seq.size));
            rest.remove_prefix(seq.status == Utf8Status::Valid ? seq.size : 1);
        }
        title = std::move(valid);
    }

    Survey survey = survey_document(document.get(), options.encoding, reporter);
    survey_text(title, title_line, options.encoding, reporter, survey);
    if (reporter.failed()) {
        result.diagnostics = reporter.finish();
        return result;
    }
    const Encoding encoding =
        options.encoding == EncodingChoice::Utf8 || (options.encoding == EncodingChoice::Auto && survey.first_foreign != 0)
            ? Encoding::Utf8
            : Encoding::Cp437;
    if (options.encoding == EncodingChoice::Auto && encoding == Encoding::Utf8) {
        result.encoding_reason = "it holds characters code page 437 lacks, the first " +
                                 code_point_quoted(survey.first_foreign) +
                                 (survey.first_foreign_line > 0 ? " on line " + std::to_string(survey.first_foreign_line) : "");
    }

    // The title is centred on 80 columns: 78 at most, and short of the
    // byte limit with the mark.
    CleanText clean_title = clean_text(title);
    // A heading's controls are reported where the heading is written.
    if (clean_title.dropped && title_given)
        reporter.warn("control character", title_line,
                      "control or invisible character left out of the title: help files show such characters "
                      "by their bytes");
    title = std::move(clean_title.text);
    if (reads_as_marker(title)) title.insert(title.begin(), ' ');
    const std::size_t title_bytes = row_bytes - (encoding == Encoding::Utf8 ? utf8_mark.size() : 0);
    const Cut cut = cut_to(title, title_cells, title_bytes, encoding);
    // Only a UTF-8 title can run out of bytes first: the mark takes three.
    if (cut.cut && text_cells(title, encoding) > title_cells)
        reporter.warn("title too long", title_line,
                      "title is " + std::to_string(text_cells(title, encoding)) + " columns wide and " +
                          std::to_string(title_cells) + " can be centred: it is cut with an ellipsis");
    else if (cut.cut)
        reporter.warn("title too long", title_line,
                      "title is " + std::to_string(text_bytes(title, encoding)) + " bytes long and " +
                          std::to_string(title_bytes) + " fit after the byte-order mark: it is cut with an ellipsis");
    title = cut.text;

    std::string intro_name = title;
    while (!intro_name.empty() && intro_name.front() == ' ') intro_name.erase(0, 1);
    if (intro_name.empty()) intro_name = "Introduction";
    DocumentWriter writer(encoding, reporter, headings, intro_name);
    // A title line from --title or the front matter would hide the title
    // heading's text: it goes at the top of the first screen instead.
    if (title_given && headings.title != nullptr) writer.show_title_heading();
    writer.walk(document.get());
    std::vector<Topic> topics = writer.finish();
    document.reset();  // the lines are all out of the tree: its memory goes before the file is made

    HelpFile file;
    if (!write_help_file(title, title_line, topics, encoding, reporter, file)) {
        result.diagnostics = reporter.finish();
        return result;
    }
    // Code page 437 bytes whose every byte above 127 happens to make up
    // UTF-8 (box drawing before an accented letter can) read as UTF-8 to
    // the checker and to editors: such a file is written marked instead.
    if (encoding == Encoding::Cp437 && reads_as_utf8(file.bytes)) {
        if (options.encoding == EncodingChoice::Auto) {
            BuildOptions marked = options;
            marked.encoding = EncodingChoice::Utf8;
            BuildResult again = build_help_file(markdown, marked);
            again.encoding_reason = "its code page 437 bytes would read as UTF-8 text";
            return again;
        }
        reporter.warn("reads as UTF-8", 0,
                      "every byte above 127 of the help file makes up UTF-8 characters, so editors and "
                      "helpview-check take it for UTF-8 text; --encoding utf-8 or auto writes it marked");
    }
    result.ok = true;
    result.bytes = std::move(file.bytes);
    result.encoding = encoding;
    result.screens = file.screens;
    result.topics = static_cast<int>(topics.size());
    result.diagnostics = reporter.finish();
    return result;
}

}  // namespace helpview::builder

