// SPDX-License-Identifier: MIT
// Checks one help file the way the viewer will read it and says what its
// readers would run into.
#pragma once

#include "helpfile/diagnostics.hpp"
#include "services/file_system.hpp"
#include "services/outcome.hpp"
#include "services/text.hpp"

namespace helpview::check {

struct FileCheck {
    Diagnostics diagnostics;  // in line order; line 0 first; a few of each kind
    int errors = 0;           // every one found, shown or not
    int warnings = 0;
};

// Reads only; the file is never changed. Reads the file twice, a line at a
// time, and keeps no more of it than a few lines' worth. Fails when the file
// cannot be opened or read to its end; what is wrong with a file that can
// be read, that it is no regular file included, is in the reports.
Outcome<FileCheck> check_help_file(FileSystem& files, const Text& name);

}  // namespace helpview::check
