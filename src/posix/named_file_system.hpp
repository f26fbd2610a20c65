// SPDX-License-Identifier: MIT
// The file system as the viewer sees it when the name it was given stands
// for another file: a help file found on the help path, or a converted
// document held by a descriptor. The viewer tests, opens and reopens the
// name as usual; every other name goes to the system.
#pragma once

#include <map>
#include <memory>

#include "services/file_system.hpp"

namespace helpview {

// `name` opens the file at `path`, reopened afresh each time.
std::unique_ptr<FileSystem> name_for_path(FileSystem& system, const Text& name, const Text& path);

// `name` opens the file behind `fd` (which the file system then owns):
// each open has a reading position of its own.
std::unique_ptr<FileSystem> name_for_descriptor(FileSystem& system, const Text& name, int fd);

}  // namespace helpview
