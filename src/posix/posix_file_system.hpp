// SPDX-License-Identifier: MIT
// The system's own files, through open(2), read(2), lseek(2), fstat(2) and close(2).
#pragma once

#include "services/file_system.hpp"

namespace helpview {

FileSystem& posix_file_system();

}  // namespace helpview
