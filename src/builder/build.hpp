// SPDX-License-Identifier: MIT
// helpview-build's work: a Markdown document in, the bytes of a help file
// out, laid out so that helpview-check passes it clean. No file access here:
// the program reads the input and writes the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "helpfile/diagnostics.hpp"
#include "services/outcome.hpp"
#include "services/utf8.hpp"

namespace helpview::builder {

enum class EncodingChoice : std::uint8_t {
    Auto,   // code page 437 when every character has a glyph there, else UTF-8
    Cp437,  // a character without a glyph is an error
    Utf8,   // always marked UTF-8
};

struct BuildOptions {
    EncodingChoice encoding = EncodingChoice::Auto;
    bool has_title = false;
    std::string title;           // --title, taken before everything else
    std::string fallback_title;  // the input's name without its extension
};

// A help file made, and what the command says of it.
struct BuiltFile {
    std::string bytes;
    Encoding encoding = Encoding::Cp437;
    int screens = 0;
    int topics = 0;
    std::string encoding_reason;  // why UTF-8 was chosen in auto mode
};

// Every report goes to the reporter in the order found; warnings do not
// stop the build, a failure means the reporter holds an error.
Outcome<BuiltFile> build_help_file(std::string_view markdown, const BuildOptions& options, Reporter& reporter);

}  // namespace helpview::builder
