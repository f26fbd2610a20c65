#include "check/help_file_check.hpp"

#include <algorithm>

#include "check/checks.hpp"
#include "check/help_file_lines.hpp"

namespace helpview::check {

FileCheck check_help_file(FileSystem& files, const Text& name) {
    const HelpFileLines file = read_help_file_lines(files, name);
    switch (file.status) {
    case ReadStatus::NotRegular:
        return {true, {{0, Severity::Error, "not a regular file: helpview reports it as not found"}}};
    case ReadStatus::CannotOpen:
        return {false, {{0, Severity::Error, "cannot read: the file cannot be opened"}}};
    case ReadStatus::ReadFailed:
        return {false, {{0, Severity::Error, "cannot read: a read failed before the end of the file"}}};
    case ReadStatus::Read:
        break;
    }

    const PhysicalLines lines(file.bytes);
    bool lf_line_ends = false;
    FileCheck result{true, check_line_ends(file, lines, lf_line_ends)};
    // With LF line ends the reader sees 128-byte pieces, not the author's
    // lines: anything said about titles, entries or screens would mislead.
    if (!lf_line_ends) {
        Diagnostics structure = check_structure(file, lines);
        result.diagnostics.insert(result.diagnostics.end(), structure.begin(), structure.end());
    }
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return result;
}

}  // namespace helpview::check
