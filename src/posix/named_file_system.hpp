// SPDX-License-Identifier: MIT
// A file system where the viewer's name stands for another file (one found
// on the help path, or a converted document behind a descriptor); every
// other name goes to the system.
#pragma once

#include <map>
#include <memory>

#include "services/file_system.hpp"

namespace helpview {

// `name` opens the file at `path`, reopened afresh each time.
std::unique_ptr<FileSystem> name_for_path(FileSystem& system, const Text& name, const Text& path);

// `name` opens the file behind `fd`, which the file system then owns.
std::unique_ptr<FileSystem> name_for_descriptor(FileSystem& system, const Text& name, int fd);

}  // namespace helpview
