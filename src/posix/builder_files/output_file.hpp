// SPDX-License-Identifier: MIT
// helpview-build's output: the help file replaced so that the name holds
// either the old file or the whole new one, with what the old one had.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/outcome.hpp"

namespace helpview {

struct Written {
    // What could not be kept of the old file, or a write that was not atomic.
    std::vector<std::string> warnings;
};

// "-" is standard output; a device, FIFO or socket is written as it is. A
// regular file (through links, dangling ones too) is made anew in its folder
// and put over the old one, keeping its owner, group, mode, ACL and extended
// attributes; one with more than one link, or in a folder that takes no new
// file, is written in place.
Outcome<Written> write_output_file(const std::string& name, std::string_view bytes);

// Whether two names are one file (the same device and inode).
bool same_file(const std::string& a, const std::string& b);

}  // namespace helpview
