// SPDX-License-Identifier: MIT
#include "check/report.hpp"

namespace helpview::check {

namespace {

// Appends "1 error", "2 errors". Texts here are built by appending: g++ 12
// warns falsely (-Wrestrict) on short concatenations once inlined.
void append_counted(std::string& out, int n, const char* one, const char* many) {
    out += std::to_string(n);
    out += ' ';
    out += n == 1 ? one : many;
}

}  // namespace

std::string display_name(const std::string& name, Charset charset) {
    // An empty argument names no file; the line must still say which one.
    if (name.empty()) return "(empty name)";
    std::string out;
    CursorColumn unknown;  // no wrapping: the line is the terminal's to fold
    render_name(out, name, charset, 80, unknown);
    return out;
}

std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic,
                              Charset charset) {
    std::string out = display_name(name, charset);
    if (diagnostic.line > 0) {
        out += ':';
        out += std::to_string(diagnostic.line);
    }
    out += diagnostic.severity == Severity::Error     ? ": error: "
           : diagnostic.severity == Severity::Warning ? ": warning: "
                                                      : ": note: ";
    out += diagnostic.message;
    return out;
}

void add_to_totals(Totals& totals, const FileCheck& check) {
    ++totals.files;
    if (!check.readable) totals.unreadable = true;
    totals.errors += check.errors;
    totals.warnings += check.warnings;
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
    if (totals.unreadable) return 2;
    return totals.errors > 0 ? 1 : 0;
}

}  // namespace helpview::check
