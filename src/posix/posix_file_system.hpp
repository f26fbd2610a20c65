// SPDX-License-Identifier: MIT
// The system's own files, through open(2), read(2), lseek(2), fstat(2) and close(2).
#pragma once

#include <string>

#include "services/file_system.hpp"

namespace helpview {

FileSystem& posix_file_system();

// Why the system will not let `name` be read, in its own words ("No such
// file or directory", "Permission denied"), taken while errno is fresh;
// empty for a regular file that opens, and for anything else that exists
// (a directory, a FIFO: the caller says what it is, and never waits on it).
std::string reason_not_readable(const Text& name);

}  // namespace helpview
