// SPDX-License-Identifier: MIT
// The Markdown source before the parser sees it: checked to be UTF-8 (an
// error at the line of the first byte that is not), its byte-order mark
// and NUL bytes left out, and YAML front matter taken off the top, its
// lines kept as blank ones so that every report keeps its line number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "helpfile/diagnostics.hpp"
#include "services/outcome.hpp"

namespace helpview::builder {

struct SourceText {
    std::string text;
    std::optional<std::string> front_matter_title;
};

// Fails when the input is not UTF-8, with the error at its line on the reporter.
Outcome<SourceText> prepare_source(std::string_view input, Reporter& reporter);

}  // namespace helpview::builder
