// SPDX-License-Identifier: MIT
// The system's own files, through open(2), read(2), lseek(2), fstat(2) and close(2).
#pragma once

#include "services/file_system.hpp"
#include "services/outcome.hpp"

namespace helpview {

FileSystem& posix_file_system();

// Why the system will not let `name` be read, in its own words. What is no
// regular file (a directory, a FIFO) passes unopened: the caller says what
// it is, and never waits on it.
Outcome<> check_readable(const Text& name);

}  // namespace helpview
