// SPDX-License-Identifier: MIT
#include "check/help_file_check.hpp"

#include <optional>

#include "check/checks.hpp"
#include "check/kinds.hpp"
#include "check/structure_checks.hpp"

namespace helpview::check {

namespace {

FileCheck whole_file_error(bool readable, const char* message) {
    return {readable, {{0, Severity::Error, message}}, 1, 0};
}

std::optional<FileCheck> unread(ReadStatus status) {
    switch (status) {
    case ReadStatus::NotRegular:
        return whole_file_error(true, "not a regular file: helpview reports it as not found");
    case ReadStatus::CannotOpen:
        return whole_file_error(false, "cannot read: the file cannot be opened");
    case ReadStatus::ReadFailed:
        return whole_file_error(false, "cannot read: a read failed before the end of the file");
    case ReadStatus::Read:
        break;
    }
    return std::nullopt;
}

// The checks of the second pass, each seeing every line in turn.
class AllChecks final : public LineVisitor {
public:
    AllChecks(const Survey& survey, Reporter& reporter)
        : line_ends_(reporter), encoding_(survey, reporter), structure_(survey, reporter) {}

    void visit(const ScannedLine& line) override {
        line_ends_.visit(line);
        encoding_.visit(line);
        structure_.visit(line);
    }
    void finish() { structure_.finish(); }

private:
    LineEndChecks line_ends_;
    EncodingChecks encoding_;
    StructureChecks structure_;
};

}  // namespace

FileCheck check_help_file(FileSystem& files, const Text& name) {
    ReadStatus status;
    const Survey survey = survey_help_file(files, name, status);
    if (auto failed = unread(status)) return *failed;

    Reporter reporter(shown_per_kind, Reporter::Notes::InLineOrder);
    if (!report_foreign_line_ends(survey, reporter)) {
        AllChecks checks(survey, reporter);
        // The file may have changed between the passes; what it holds now
        // is what is reported on.
        if (auto failed = unread(scan_help_file(files, name, checks, editor_columns(survey)))) return *failed;
        checks.finish();
    }
    FileCheck result;
    result.diagnostics = reporter.finish();
    result.errors = reporter.errors();
    result.warnings = reporter.warnings();
    return result;
}

}  // namespace helpview::check
