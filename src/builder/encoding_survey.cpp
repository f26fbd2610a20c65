// SPDX-License-Identifier: MIT
#include "builder/encoding_survey.hpp"

#include <algorithm>
#include <vector>

#include "builder/characters.hpp"
#include "builder/markdown_tree.hpp"
#include "services/cell_model.hpp"
#include "services/text_unit.hpp"

namespace helpview::builder {

namespace {

// Inline nodes that put nothing between the text before and after them:
// emphasis, raw HTML (its tags go), a picture's text, a link's start.
bool joins_text(cmark_node_type type) {
    // A type not named here, such as a line break or a paragraph, falls to the default and parts
    // the run.
    switch (type) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG:
    case CMARK_NODE_HTML_INLINE:
    case CMARK_NODE_IMAGE:
    case CMARK_NODE_LINK: return true;
    default: return false;
    }
}

}  // namespace

// Once a run has failed, the verdict cannot change and further text is skipped. any_ was set
// before that failure, so any_above_ascii still answers true.
void Utf8Lookalike::add(std::string_view text) {
    if (!all_valid_) return;
    // ASCII alone parts the run if anything of it is kept, as below.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Text made up of other control characters leaves no ASCII in the file, so the high bytes
        // on either side of it still meet and the run goes on. Empty text parts nothing either.
        const auto kept = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
        if (std::any_of(text.begin(), text.end(), kept)) part();
        return;
    }
    // A character without a glyph becomes ASCII here, and parts the run.
    for (const char c : encode(clean_text(text).text, Encoding::Cp437)) {
        // For example "─é" becomes the bytes C4 82, which form one well-formed UTF-8 sequence,
        // while "é" alone is 82, a continuation byte with no lead, and fails.
        if (static_cast<unsigned char>(c) < 0x80) {
            part();
        } else {
            run_.push_back(c);
        }
    }
}

void Utf8Lookalike::part() {
    // An empty run is no evidence: any_ stays false for plain ASCII, which therefore never counts
    // as a lookalike.
    if (run_.empty()) return;
    any_ = true;
    all_valid_ = all_valid_ && reads_as_utf8(run_);
    run_.clear();
}

// Closes the run still open before answering, so text added afterwards starts a new run.
bool Utf8Lookalike::would_read_as_utf8() {
    part();
    return any_ && all_valid_;
}

void survey_text(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 CharacterSurvey& survey) {
    // Only the characters above ASCII can lack a glyph.
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) ++first;
    if (first == text.size()) return;
    // The ASCII byte before the first high one goes along, so that clean_text sees that character
    // with its neighbour. The ASCII before that is left out.
    const CleanText clean = clean_text(text.substr(first > 0 ? first - 1 : 0));
    std::string_view rest = clean.text;
    // Kept for one call: a character repeated in this text is reported once, and again if another
    // text holds it.
    std::vector<char32_t> told;
    while (!rest.empty()) {
        // ASCII always has a glyph: skipped a byte at a time, undecoded.
        if (static_cast<unsigned char>(rest.front()) < 0x80) {
            rest.remove_prefix(1);
            continue;
        }
        const TextUnit c = first_decoded_unit(rest);
        rest.remove_prefix(c.size);
        if (c.code_point < 0x80 || cp437_byte(c.code_point) != 0) continue;
        // Zero means none found yet. The survey is shared between calls, so the earliest character
        // surveyed keeps its place and its line.
        if (survey.first_foreign == 0) {
            survey.first_foreign = c.code_point;
            survey.first_foreign_line = line;
        }
        // Outside cp437 mode one such character settles the matter; in cp437 mode the loop goes on
        // to report the others.
        if (choice != EncodingChoice::Cp437) return;
        if (std::find(told.begin(), told.end(), c.code_point) != told.end()) continue;
        told.push_back(c.code_point);
        std::string why = " has no code page 437 glyph";
        // cp437_byte gave 0 for these as well, so the branch changes the wording and not the
        // outcome.
        if (const unsigned char control = cp437_control_byte(c.code_point); control != 0) {
            why = " is code page 437's glyph of control byte " + byte_hex(control) +
                  ", which helpview-build does not write (other programs take it for a control)";
        }
        reporter.error("no code page 437 glyph", line,
                       "character " + code_point_quoted(c.code_point) + why +
                           ": it cannot be written with --encoding cp437");
    }
}

// The text of each node that writes some, joined as the file joins it, so
// that a run of letters split over emphasis is judged whole.
CharacterSurvey survey_document(cmark_node* document, EncodingChoice choice, Reporter& reporter) {
    CharacterSurvey survey;
    Utf8Lookalike& runs = survey.as_cp437;
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if (ev == CMARK_EVENT_EXIT) {
            if (type == CMARK_NODE_LINK) runs.add(link_address(node, plain_text(node)));
            if (!joins_text(type)) runs.part();
            continue;
        }
        std::string_view text;
        // Owns the bytes that text views when a case builds a new string, so it must live until
        // the end of this pass.
        std::string stripped;
        switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_CODE_BLOCK: text = literal(node); break;
        case CMARK_NODE_HTML_BLOCK: stripped = html_text(literal(node)); text = stripped; break;
        case CMARK_NODE_LINK: stripped = link_address(node, {}); text = stripped; break;
        default:
            // Entering emphasis or a picture leaves the run open, and so does inline HTML; its
            // text is not surveyed.
            if (!joins_text(type)) runs.part();
            continue;
        }
        survey_text(text, line_of(node), choice, reporter, survey);
        // Leaves the walk with as_cp437 incomplete. That is harmless because decide_encoding
        // settles on UTF-8 from the choice or from first_foreign before it would ask for the
        // lookalike verdict.
        if (survey.first_foreign != 0 && choice != EncodingChoice::Cp437) break;
        // A link's address goes after its text; a block is parted from its
        // neighbours by their own events.
        if (type != CMARK_NODE_LINK) runs.add(text);
    }
    cmark_iter_free(iter);
    return survey;
}

void survey_line(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 CharacterSurvey& survey) {
    survey_text(text, line, choice, reporter, survey);
    survey.as_cp437.part();
    survey.as_cp437.add(text);
    survey.as_cp437.part();
}

EncodingDecision decide_encoding(CharacterSurvey& survey, EncodingChoice choice) {
    EncodingDecision decision;
    // A foreign character is tested separately, since the walk may have stopped before adding its
    // text to the runs.
    decision.above_ascii = survey.as_cp437.any_above_ascii() || survey.first_foreign != 0;
    if (choice == EncodingChoice::Utf8) {
        decision.encoding = Encoding::Utf8;
    } else if (choice == EncodingChoice::Auto && survey.first_foreign != 0) {
        decision.encoding = Encoding::Utf8;
        decision.reason =
            "it holds characters code page 437 lacks, the first " + code_point_quoted(survey.first_foreign) +
            (survey.first_foreign_line > 0 ? " on line " + std::to_string(survey.first_foreign_line) : "");
    } else if (choice == EncodingChoice::Auto && survey.as_cp437.would_read_as_utf8()) {
        // Box drawing before an accented letter can: the file is written marked.
        decision.encoding = Encoding::Utf8;
        decision.reason = "its code page 437 bytes would read as UTF-8 text";
    }
    // With cp437 asked for, no branch above applies: the default encoding stands and the reason
    // stays empty.
    return decision;
}

// The survey sees whole text, but layout may cut some away. If "─é" (C4 82) stays and a lone "é"
// (82) elsewhere is cut off, the bytes that remain all read as UTF-8. Pure ASCII cannot come to
// that.
bool may_lay_out_again(const EncodingDecision& decision, EncodingChoice choice) {
    return choice == EncodingChoice::Auto && decision.encoding == Encoding::Cp437 && decision.above_ascii;
}

// lay_out may be called twice, so it must be able to start afresh from its inputs.
Outcome<HelpFile> lay_out_in(EncodingDecision& decision, EncodingChoice choice, Reporter& reporter,
                             const std::function<Outcome<HelpFile>(Encoding)>& lay_out) {
    // Copied before the first layout so that its reports can be rolled back.
    const Reporter before_layout = reporter;
    Outcome<HelpFile> file = lay_out(decision.encoding);
    // A failed layout returns here with its reports kept, before its bytes are looked at.
    if (!file || decision.encoding != Encoding::Cp437 || !reads_as_utf8(file->bytes)) return file;
    if (!may_lay_out_again(decision, choice)) {
        reporter.warn("reads as UTF-8", 0,
                      "every byte above 127 of the help file makes up UTF-8 characters, so editors and "
                      "helpview-check take it for UTF-8 text; --encoding utf-8 or auto writes it marked");
        return file;
    }
    // Line limits differ between encodings, so warnings from the dropped layout might not hold for
    // the second, or would appear twice.
    reporter = before_layout;
    decision.encoding = Encoding::Utf8;
    decision.reason = "its code page 437 bytes would read as UTF-8 text";
    return lay_out(Encoding::Utf8);
}

bool reads_as_utf8(std::string_view bytes) {
    bool any = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
        const Utf8Sequence seq = decode_utf8(bytes.substr(i));
        if (seq.status != Utf8Status::Valid) return false;
        any = true;
        // The loop's own increment takes the last byte: a two-byte sequence at 4 moves i to 5
        // here, then to 6.
        i += seq.size - 1u;
    }
    // False for empty or pure ASCII input, which has no sequence to show.
    return any;
}

}  // namespace helpview::builder
