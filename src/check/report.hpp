// SPDX-License-Identifier: MIT
// The checker's output after the reports on each file: a one-line summary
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

void add_to_totals(Totals& totals, const FileCheck& check);

// "helpview-check: 2 files, 1 error, 3 warnings"
std::string summary_line(const Totals& totals);

// 2 when a file could not be read, otherwise 1 when there are errors, else 0.
int exit_status(const Totals& totals);

}  // namespace helpview::check
