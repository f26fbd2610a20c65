// SPDX-License-Identifier: MIT
// The checker's output: one line per problem in the form compilers use, so
// that editors jump to the line, then a one-line summary.
#pragma once

#include <string>
#include <vector>

#include "check/help_file_check.hpp"
#include "services/glyphs.hpp"

namespace helpview::check {

// A file name as the terminal can show it safely: printable characters as
// themselves, every other byte as a glyph, so that a name can neither drive
// the terminal nor start a line of its own. An empty name is "(empty name)".
std::string display_name(const std::string& name, Charset charset);

// "NAME:LINE: error: message", or "NAME: error: message" for the whole file.
std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic,
                              Charset charset = Charset::Ascii);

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
