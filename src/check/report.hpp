// The checker's output: one line per problem in the form compilers use, so
// that editors jump to the line, then a one-line summary.
#pragma once

#include <string>
#include <vector>

#include "check/help_file_check.hpp"

namespace helpview::check {

// "NAME:LINE: error: message", or "NAME: error: message" for the whole file.
std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic);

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
