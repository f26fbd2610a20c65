// SPDX-License-Identifier: MIT
#include "check/report.hpp"

namespace helpview::check {

namespace {

// Appends "1 error", "2 errors"; appending avoids a false -Wrestrict of g++ 12.
void append_counted(std::string& out, int n, const char* one, const char* many) {
    out += std::to_string(n);
    out += ' ';
    out += n == 1 ? one : many;
}

}  // namespace

Diagnostics reports(const Outcome<FileCheck>& check) {
    // A failed check still yields one report, so the loop that prints reports needs no case of its
    // own for it.
    if (!check) return {{0, Severity::Error, "cannot read: " + check.reason()}};
    return check->diagnostics;
}

void add_to_totals(Totals& totals, const Outcome<FileCheck>& check) {
    ++totals.files;
    if (!check) {
        totals.unreadable = true;
        // Matches the single error that reports() gives for such a file, so the summary agrees
        // with what was printed.
        ++totals.errors;
        return;
    }
    totals.errors += check->errors;
    totals.warnings += check->warnings;
}

std::string summary_line(const Totals& totals) {
    std::string out = "helpview-check: ";
    append_counted(out, totals.files, "file", "files");
    out += ", ";
    append_counted(out, totals.errors, "error", "errors");
    out += ", ";
    append_counted(out, totals.warnings, "warning", "warnings");
    return out;
}

int exit_status(const Totals& totals) {
    // Tested first: an unreadable file has also raised the error count, and would otherwise end as
    // status 1.
    if (totals.unreadable) return 2;
    return totals.errors > 0 ? 1 : 0;
}

}  // namespace helpview::check
