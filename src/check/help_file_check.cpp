// SPDX-License-Identifier: MIT
#include "check/help_file_check.hpp"

#include "check/checks.hpp"
#include "check/kinds.hpp"
#include "check/structure_checks.hpp"

namespace helpview::check {

namespace {

FileCheck whole_file_error(const char* message) { return {{{0, Severity::Error, message}}, 1, 0}; }

constexpr const char* not_regular = "not a regular file: helpview reports it as not found";

// The checks of the second pass, each seeing every line in turn.
class AllChecks final : public LineVisitor {
public:
    // The checks keep references to the survey and the reporter, so both must outlive this object.
    AllChecks(const HelpFileSurvey& survey, Reporter& reporter)
        : line_ends_(reporter), encoding_(survey, reporter), structure_(survey, reporter) {}

    // Lines must come in file order, since EncodingChecks carries a cut character and the last
    // seen marker from one line to the next.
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

Outcome<FileCheck> check_help_file(FileSystem& files, const Text& name) {
    // A name that is not a regular file gives a finished report with one error, not a Failure.
    if (!files.is_regular_file(name)) return whole_file_error(not_regular);
    const Outcome<HelpFileSurvey> survey = survey_help_file(files, name);
    if (!survey) return Failure{survey.reason()};
    if (survey->compressed)
        return whole_file_error("compressed with gzip (its first bytes are 1F 8B): check the help file in it "
                                "instead, decompressed with zcat");

    Reporter reporter(shown_per_kind, Reporter::Notes::InLineOrder, every_kind);
    // True means the one error on line ends is already on the reporter, so the second pass is
    // skipped and the results are collected below.
    if (!report_foreign_line_ends(*survey, reporter)) {
        // The file may have changed since the survey: the report is on what it holds now.
        if (!files.is_regular_file(name)) return whole_file_error(not_regular);
        AllChecks checks(*survey, reporter);
        // A read that fails midway drops the reports gathered so far, as they would cover only
        // part of the file.
        if (Outcome<> scanned = scan_help_file(files, name, checks, editor_columns(*survey)); !scanned)
            return Failure{scanned.reason()};
        checks.finish();
    }
    FileCheck result;
    result.diagnostics = reporter.finish();
    // Totals include the reports that were counted but not shown.
    result.errors = reporter.errors();
    result.warnings = reporter.warnings();
    return result;
}

}  // namespace helpview::check
