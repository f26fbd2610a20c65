// SPDX-License-Identifier: MIT
// helpview-build's input: the Markdown document read whole, within a limit.
#pragma once

#include <cstddef>
#include <string>

#include "services/outcome.hpp"

namespace helpview {

struct InputFile {
    std::string bytes;
    bool regular = false;  // a regular file (after following links)
};

// "-" is standard input. A FIFO (from its first writer) or a terminal is
// read to its end; a directory is refused, as is any other device not empty
// at once, so /dev/zero is never read. More than `limit` bytes is refused,
// a regular file's by its size before any read.
Outcome<InputFile> read_input_file(const std::string& name, std::size_t limit);

}  // namespace helpview
