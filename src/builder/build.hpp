// SPDX-License-Identifier: MIT
// helpview-build's work, without file access: a Markdown document in, the
// bytes of a help file that helpview-check passes clean out.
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

// Reports go to the reporter as found; a failure means it holds an error.
Outcome<BuiltFile> build_help_file(std::string_view markdown, const BuildOptions& options, Reporter& reporter);

}  // namespace helpview::builder
