// SPDX-License-Identifier: MIT
// The help file from its topics: their screens, each under its topic's
// heading, and the contents list, with an index of every topic and section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/diagnostics.hpp"
#include "builder/line_renderer.hpp"
#include "services/outcome.hpp"

namespace helpview::builder {

// A heading one level below the topics, listed in the index under its topic.
struct SectionHeading {
    std::string name;  // in the help file's encoding
    std::uint32_t line = 0;
    std::size_t at = 0;  // the topic's line count where it starts
};

struct Topic {
    std::string name;  // in the help file's encoding
    std::uint32_t line = 0;
    std::vector<OutputLine> lines;
    std::vector<SectionHeading> sections;
    // Set as its screens are made: the first one's number, and where each one's text ends among the lines.
    int first_screen = 0;
    std::vector<std::size_t> screen_ends;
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
