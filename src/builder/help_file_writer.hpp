// SPDX-License-Identifier: MIT
// The help file from its topics: screens that fit above the pause prompt,
// each continuation repeating its topic's heading, markers numbered in file
// order, a contents list that fits above the number prompt (with an index
// of every topic behind its last row when the topics do not fit), and the
// bytes with CR LF line ends in the chosen encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/diagnostics.hpp"
#include "builder/line_renderer.hpp"

namespace helpview::builder {

// Rows a screen may fill: rows 1 to 23; the pause prompt is on row 24.
constexpr int screen_rows = 23;
// Contents rows: 4 to 21; the number prompt is written over row 22.
constexpr int contents_rows = 18;
// A contents title is at most this wide, so that leader dots show.
constexpr int entry_cells = 69;

struct Topic {
    std::string name;  // clean UTF-8
    std::uint32_t line = 0;
    std::vector<OutputLine> lines;
};

struct HelpFile {
    std::string bytes;
    int screens = 0;
};

// Nothing is written (and the reporter holds the error) when the topics
// need more screens than a marker can number.
// The topics' lines are moved into the screens.
bool write_help_file(const std::string& title, std::uint32_t title_line, std::vector<Topic>& topics,
                     Encoding encoding, Reporter& reporter, HelpFile& out);

}  // namespace helpview::builder
