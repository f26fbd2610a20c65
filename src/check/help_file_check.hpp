// SPDX-License-Identifier: MIT
// One help file checked as the viewer reads it.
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

// Reads the file twice, a line at a time, and never changes it. Fails when
// it cannot be opened or read to its end; all else is in the reports.
Outcome<FileCheck> check_help_file(FileSystem& files, const Text& name);

}  // namespace helpview::check
