// SPDX-License-Identifier: MIT
#include "builder/encoding_survey.hpp"

#include <algorithm>
#include <vector>

#include "builder/characters.hpp"
#include "builder/markdown_tree.hpp"
#include "services/cell_model.hpp"

namespace helpview::builder {

void survey_text(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 Survey& survey) {
    // Only the characters above ASCII can lack a glyph.
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) ++first;
    if (first == text.size()) return;
    const CleanText clean = clean_text(text.substr(first > 0 ? first - 1 : 0));
    std::string_view rest = clean.text;
    std::vector<char32_t> told;
    while (!rest.empty()) {
        const Character c = first_character(rest, Encoding::Utf8);
        rest.remove_prefix(c.size);
        if (c.code_point < 0x80 || cp437_byte(c.code_point) != 0) continue;
        if (survey.first_foreign == 0) {
            survey.first_foreign = c.code_point;
            survey.first_foreign_line = line;
        }
        if (choice != EncodingChoice::Cp437) return;
        if (std::find(told.begin(), told.end(), c.code_point) != told.end()) continue;
        told.push_back(c.code_point);
        std::string why = " has no code page 437 glyph";
        if (const unsigned char control = cp437_control_byte(c.code_point); control != 0) {
            why = " is code page 437's glyph of control byte " + byte_hex(control) + ", which helpview-build does not write (other programs take it for a control)";
        }
        reporter.error("no code page 437 glyph", line,
                       "character " + code_point_quoted(c.code_point) + why + ": it cannot be written with --encoding cp437");
    }
}

Survey survey_document(cmark_node* document, EncodingChoice choice, Reporter& reporter) {
    Survey survey;
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (ev != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        std::string_view text;
        std::string stripped;
        switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_CODE_BLOCK: text = literal(node); break;
        case CMARK_NODE_HTML_BLOCK: stripped = html_text(literal(node)); text = stripped; break;
        case CMARK_NODE_LINK: stripped = link_address(node, {}); text = stripped; break;
        default: continue;
        }
        survey_text(text, line_of(node), choice, reporter, survey);
        if (survey.first_foreign != 0 && choice != EncodingChoice::Cp437) break;
    }
    cmark_iter_free(iter);
    return survey;
}

// Every byte above 127 part of a well-formed UTF-8 sequence, and one there.
bool reads_as_utf8(std::string_view bytes) {
    bool any = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
        const Utf8Sequence seq = decode_utf8(bytes.substr(i));
        if (seq.status != Utf8Status::Valid) return false;
        any = true;
        i += seq.size - 1u;
    }
    return any;
}

}  // namespace helpview::builder
