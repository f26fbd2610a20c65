// SPDX-License-Identifier: MIT
// The help file from its topics: their screens, each under its topic's
// heading, and the contents list, with an index when the list is full.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/diagnostics.hpp"
#include "builder/line_renderer.hpp"
#include "services/outcome.hpp"

namespace helpview::builder {

struct Topic {
    std::string name;  // in the help file's encoding
    std::uint32_t line = 0;
    std::vector<OutputLine> lines;
};

struct HelpFile {
    std::string bytes;
    int screens = 0;
    int topics = 0;
};

// Fails, with the error on the reporter, when the topics need more screens
// than a marker can number. The topics' lines are moved into the screens.
Outcome<HelpFile> write_help_file(const std::string& title, std::vector<Topic>& topics, Encoding encoding,
                                  Reporter& reporter);

}  // namespace helpview::builder
