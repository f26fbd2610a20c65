// SPDX-License-Identifier: MIT
// The system's own files, through open(2), read(2), lseek(2), fstat(2) and close(2).
#pragma once

#include "services/file_system.hpp"
#include "services/outcome.hpp"

namespace helpview {

FileSystem& posix_file_system();

// Whether the system lets `name` be read; when not, why, in its own words
// ("No such file or directory", "Permission denied"). Anything that exists
// and is no regular file (a directory, a FIFO) passes: the caller says what
// it is, and is never made to wait on it.
Outcome<> check_readable(const Text& name);

}  // namespace helpview
