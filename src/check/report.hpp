// SPDX-License-Identifier: MIT
// The checker's output: the reports on each file, then a one-line summary,
// and the exit status.
#pragma once

#include <string>

#include "check/help_file_check.hpp"

namespace helpview::check {

struct Totals {
    int files = 0;
    int errors = 0;
    int warnings = 0;
    bool unreadable = false;
};

// The reports on a file; for one that could not be read, that it could not.
Diagnostics reports(const Outcome<FileCheck>& check);

void add_to_totals(Totals& totals, const Outcome<FileCheck>& check);

// "helpview-check: 2 files, 1 error, 3 warnings"
std::string summary_line(const Totals& totals);

// 2 when a file could not be read, otherwise 1 when there are errors, else 0.
int exit_status(const Totals& totals);

}  // namespace helpview::check
