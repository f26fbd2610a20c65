// SPDX-License-Identifier: MIT
// The help file's encoding is chosen before anything is laid out, since the
// byte limit of a line depends on it: from every character the file will
// hold, found in a walk over the tree.
#pragma once

#include <cmark-gfm.h>

#include <cstdint>
#include <string_view>

#include "builder/build.hpp"
#include "helpfile/diagnostics.hpp"

namespace helpview::builder {

// Every character the help file will hold, for the choice of encoding: the
// text of the nodes that write any, links' addresses, and the title.
struct Survey {
    char32_t first_foreign = 0;  // without a code page 437 glyph
    std::uint32_t first_foreign_line = 0;
};

// Notes the first character of the text without a code page 437 glyph;
// with --encoding cp437, reports each one as an error at the line given.
void survey_text(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 Survey& survey);
Survey survey_document(cmark_node* document, EncodingChoice choice, Reporter& reporter);

// Every byte above 127 part of a well-formed UTF-8 sequence, and one there:
// bytes that editors and the checker take for UTF-8 text.
bool reads_as_utf8(std::string_view bytes);

}  // namespace helpview::builder
