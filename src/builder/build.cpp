// SPDX-License-Identifier: MIT
// The builder's steps: the source checked, parsed, surveyed for its
// encoding, walked into topics and written as a help file.
#include "builder/build.hpp"

#include <optional>

#include "builder/anchors.hpp"
#include "builder/characters.hpp"
#include "builder/document_writer.hpp"
#include "builder/encoding_survey.hpp"
#include "builder/help_file_writer.hpp"
#include "builder/line_renderer.hpp"
#include "builder/markdown_tree.hpp"
#include "builder/source_text.hpp"
#include "services/cell_model.hpp"

namespace helpview::builder {

namespace {

struct Title {
    std::string text;
    std::uint32_t line = 0;
    bool given = false;  // by --title or the front matter
};

// --title, the front matter's, the title heading's or the file's name, as
// one line of UTF-8.
Title choose_title(const BuildOptions& options, const std::optional<std::string>& front_matter_title,
                   const Headings& headings) {
    Title title;
    if (options.has_title) {
        title = {options.title, 0, true};
    } else if (front_matter_title && !only_blanks(*front_matter_title)) {
        title = {*front_matter_title, 1, true};
    } else if (headings.title != nullptr && !only_blanks(plain_text(headings.title))) {
        title = {plain_text(headings.title), line_of(headings.title), false};
    } else {
        title = {options.fallback_title, 0, false};
    }
    for (char& c : title.text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    // A file's name need not be UTF-8: its bytes that are not go, the rest
    // stays. (The command checks --title itself.)
    if (decode_utf8(title.text).status != Utf8Status::Valid && !title.text.empty()) {
        std::string valid;
        for (std::string_view rest = title.text; !rest.empty();) {
            const Utf8Sequence seq = decode_utf8(rest);
            if (seq.status == Utf8Status::Valid) valid.append(rest.substr(0, seq.size));
            rest.remove_prefix(seq.status == Utf8Status::Valid ? seq.size : 1);
        }
        title.text = std::move(valid);
    }
    return title;
}

// From every character the file will hold, before anything is laid out:
// a line's byte limit depends on the encoding.
Outcome<EncodingDecision> choose_encoding(cmark_node* document, const Title& title, EncodingChoice choice,
                                          Reporter& reporter) {
    CharacterSurvey survey = survey_document(document, choice, reporter);
    survey_line(title.text, title.line, choice, reporter, survey);
    if (reporter.failed()) return Failure{"characters without a code page 437 glyph"};
    return decide_encoding(survey, choice);
}

// The title line as written: no controls, off a marker, cut to what the
// menu can centre and what the line holds beside the mark.
std::string title_line(const Title& title, Encoding encoding, Reporter& reporter) {
    CleanText clean = clean_text(title.text);
    // A heading's controls are reported where the heading is written.
    if (clean.dropped && title.given)
        reporter.warn("control character", title.line,
                      "control or invisible character left out of the title: help files show such characters "
                      "by their bytes");
    std::string line = encode(clean.text, encoding);
    if (reads_as_marker(line)) line.insert(line.begin(), ' ');
    const std::size_t bytes = row_bytes - (encoding == Encoding::Utf8 ? utf8_mark.size() : 0);
    const CutText cut = cut_to_cells(line, encoding, title_cells, bytes, cut_blanks);
    if (cut.cut && text_cells(line, encoding) > title_cells)
        reporter.warn("title too long", title.line,
                      "title is " + std::to_string(text_cells(line, encoding)) + " columns wide and " +
                          std::to_string(title_cells) + " can be centred: it is cut with an ellipsis");
    else if (cut.cut)
        reporter.warn("title too long", title.line,
                      "title is " + std::to_string(line.size()) + " bytes long and " +
                          std::to_string(bytes) + " fit after the byte-order mark: it is cut with an ellipsis");
    return cut.text;
}

// The document laid out in one encoding. The tree goes before the file is
// made unless it is kept for another layout. Links within the document
// name screens their own text may move: laid out again until they settle.
Outcome<HelpFile> lay_out(MarkdownTree& tree, bool keep_tree, const Headings& headings, const Title& title,
                          Encoding encoding, References& references, Reporter& reporter) {
    const std::string line = title_line(title, encoding, reporter);
    std::string intro_name = line;
    while (!intro_name.empty() && intro_name.front() == ' ') intro_name.erase(0, 1);
    if (intro_name.empty()) intro_name = "Introduction";
    const Reporter before_layout = reporter;
    for (int layout = 1;; ++layout) {
        DocumentWriter writer(encoding, reporter, headings, intro_name);
        // A title line from --title or the front matter would hide the title
        // heading's text: it goes at the top of the first screen instead.
        if (title.given && headings.title != nullptr) writer.show_title_heading();
        if (references.any_links()) {
            references.start_layout(layout);
            writer.use_references(references);
        }
        writer.walk(tree.get());
        std::vector<Topic> topics = writer.finish();
        const bool last = !references.any_links() || layout == References::most_layouts;
        if (last && !keep_tree) tree.reset();
        Outcome<HelpFile> file = write_help_file(line, topics, encoding, reporter);
        if (!file || last || references.settle(topics)) {
            if (!keep_tree) tree.reset();
            return file;
        }
        reporter = before_layout;
    }
}

}  // namespace

Outcome<BuiltFile> build_help_file(std::string_view markdown, const BuildOptions& options, Reporter& reporter) {
    Outcome<SourceText> source = prepare_source(markdown, reporter);
    if (!source) return Failure{source.reason()};
    MarkdownTree tree = parse(source->text);
    // The tree holds its own copy of the text; only the title is kept.
    const std::optional<std::string> front_matter_title = std::move(source->front_matter_title);
    std::string().swap(source->text);
    const Headings headings = find_headings(tree.get());
    References references(tree.get());
    const Title title = choose_title(options, front_matter_title, headings);
    const Outcome<EncodingDecision> decided = choose_encoding(tree.get(), title, options.encoding, reporter);
    if (!decided) return Failure{decided.reason()};

    EncodingDecision decision = *decided;
    const bool keep_tree = may_lay_out_again(decision, options.encoding);
    Outcome<HelpFile> file = lay_out_in(decision, options.encoding, reporter, [&](Encoding encoding) {
        return lay_out(tree, keep_tree && encoding == Encoding::Cp437, headings, title, encoding, references,
                       reporter);
    });
    if (!file) return Failure{file.reason()};
    BuiltFile built;
    built.encoding = decision.encoding;
    built.encoding_reason = decision.reason;
    built.bytes = std::move(file->bytes);
    built.screens = file->screens;
    built.topics = file->topics;
    return built;
}

}  // namespace helpview::builder
