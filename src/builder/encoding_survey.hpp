// SPDX-License-Identifier: MIT
// The help file's encoding, chosen from a walk over the tree before anything
// is laid out: a line's byte limit depends on it.
#pragma once

#include <cmark-gfm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "builder/build.hpp"
#include "builder/help_file_writer.hpp"
#include "helpfile/diagnostics.hpp"

namespace helpview::builder {

// Whether code page 437 bytes, given run by run, would read as UTF-8:
// every byte above 127 part of a well-formed sequence, and one there.
class Utf8Lookalike {
public:
    // Text as the file holds it next to what came before.
    void add(std::string_view clean);
    // Where the file puts ASCII between the text before and after.
    void part();
    bool would_read_as_utf8();
    bool any_above_ascii() const { return any_ || !run_.empty(); }

private:
    std::string run_;  // code page 437 bytes above 127 since the last part
    bool any_ = false;
    bool all_valid_ = true;
};

// The characters the help file will hold: the text of the nodes that write
// any, links' addresses, and the title.
struct CharacterSurvey {
    char32_t first_foreign = 0;  // without a code page 437 glyph
    std::uint32_t first_foreign_line = 0;
    Utf8Lookalike as_cp437;
};

// The first character without a code page 437 glyph; with --encoding cp437
// each one is an error at the line given.
void survey_text(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 CharacterSurvey& survey);
CharacterSurvey survey_document(cmark_node* document, EncodingChoice choice, Reporter& reporter);
// A line of its own: its characters, and its text parted from its neighbours'.
void survey_line(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 CharacterSurvey& survey);

struct EncodingDecision {
    Encoding encoding = Encoding::Cp437;
    std::string reason;        // why auto chose UTF-8
    bool above_ascii = false;  // the file holds a character beyond ASCII
};

// UTF-8 when asked, or in auto mode for a character code page 437 lacks or
// for code page 437 bytes that would read as UTF-8.
EncodingDecision decide_encoding(CharacterSurvey& survey, EncodingChoice choice);

// Whether a cut in the layout could still leave code page 437 bytes that
// read as UTF-8, so that auto lays the file out again in UTF-8.
bool may_lay_out_again(const EncodingDecision& decision, EncodingChoice choice);

// The help file laid out in the encoding decided; once more in UTF-8, with
// the reports of the first layout dropped, when that comes true.
Outcome<HelpFile> lay_out_in(EncodingDecision& decision, EncodingChoice choice, Reporter& reporter,
                             const std::function<Outcome<HelpFile>(Encoding)>& lay_out);

// Bytes that editors and the checker take for UTF-8: every byte above 127
// in a well-formed sequence, and one there.
bool reads_as_utf8(std::string_view bytes);

}  // namespace helpview::builder
