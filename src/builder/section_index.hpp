// SPDX-License-Identifier: MIT
// The index after the last topic: every topic and, under it, each of its
// sections, with the number of the screen that holds it, laid out as the
// contents list is.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "builder/help_file_writer.hpp"
#include "helpfile/diagnostics.hpp"

namespace helpview::builder {

// The screen holding a topic's line; a line between two screens' text is
// on the later one, where the text goes on.
int screen_of(const Topic& topic, std::size_t line);

// An index row's bytes for a name, short of a blank, a dot and the number.
std::size_t index_row_bytes(int number);

struct IndexScreen {
    std::string heading;
    std::vector<std::string> lines;
};

struct Index {
    std::string entry;  // the contents list's last row, naming it
    std::vector<IndexScreen> screens;  // none when there is no index
};

// An index when the contents list cannot hold every topic, or when there
// are sections to list. Needs each topic's screens made. Sections that
// would take it past `room` screens are left out, with a warning; a
// section's name cut in its row is reported.
Index make_index(const std::vector<Topic>& topics, std::size_t room, Encoding encoding, Reporter& reporter);

}  // namespace helpview::builder
