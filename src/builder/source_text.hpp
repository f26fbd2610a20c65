// SPDX-License-Identifier: MIT
// The source before the parser sees it: checked UTF-8, without its mark and
// NUL bytes, its front matter blanked so that every line keeps its number.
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
