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

// "-" is standard input. A FIFO (from its first writer on) or a terminal
// is read to its end; a directory is refused, and so is any other device
// unless it is empty at once (/dev/null), so that /dev/zero is not read at
// all. More than `limit` bytes is refused, a regular file by its size
// before anything is read.
Outcome<InputFile> read_input_file(const std::string& name, std::size_t limit);

}  // namespace helpview
