// SPDX-License-Identifier: MIT
// The few file operations the help file access needs from the platform: the
// program is given an implementation that calls the system, tests an
// in-memory one.
#pragma once

#include <cstdint>

#include "services/text.hpp"

namespace helpview {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when the name, taken literally, is a regular file (links followed).
    virtual bool is_regular_file(const Text& name) = 0;

    // A handle of 0 or more, or -1 when the platform refuses the open.
    virtual int open_read_only(const Text& name) = 0;

    // Bytes read into buffer (0 at the end), or -1 when the read fails.
    virtual int read(int handle, char* buffer, int count) = 0;

    virtual void close(int handle) = 0;
};

}  // namespace helpview
