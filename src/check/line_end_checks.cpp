// SPDX-License-Identifier: MIT
#include <string>

#include "check/checks.hpp"
#include "services/file_table.hpp"

namespace helpview::check {

// Reports line ends that differ from CR LF, either one by one or once for the whole file.
// LineEndChecks::visit takes one scanned line at a time: first the line feeds and code 26 bytes
// inside its text, then the byte that ended it together with the byte passed over after that.
// report_foreign_line_ends works from the survey's totals instead, and its result tells the caller
// whether it has reported the file as a whole. describe_byte and foreign_ends only word parts of
// the messages.
std::string describe_byte(int byte) {
    if (byte >= 32 && byte < 127) return std::string("'") + static_cast<char>(byte) + "'";
    return "code " + std::to_string(byte);
}

void LineEndChecks::visit(const ScannedLine& line) {
    const Text& text = line.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == end_of_file_char) {
            reporter_.add(kind::end_of_file_char, line.line_at(i), Severity::Warning,
                          "end-of-file character (code 26) before the end of the file: "
                          "helpview shows it as a character here");
            continue;
        }
        if (byte != line_feed) continue;
        // A line feed after a CR that was passed over is that CR's report.
        const int previous = i > 0 ? static_cast<unsigned char>(text[i - 1]) : line.before;
        // For a line feed at index 0 the byte comes from line.before, which is -1 at the start of
        // the file and so never matches a CR.
        if (previous == carriage_return) continue;
        if (!reporter_.shows(kind::stray_lf)) {
            reporter_.count_only(kind::stray_lf, line.line_at(i), Severity::Warning);
            continue;
        }
        std::string message =
            "line end is LF alone: helpview takes the next line as part of this one and starts "
            "it one row down at the same column, not at column 1 (a staircase)";
        // i + 1 is at most text.size(), which compare accepts; with fewer than two characters left
        // the result is simply unequal.
        if (text.compare(i + 1, 2, "##") == 0) message += "; its \"##\" does not make a screen marker";
        message += "; end the line with CR LF";
        reporter_.add(kind::stray_lf, line.line_at(i), Severity::Warning, std::move(message));
    }

    if (line.lost < 0) return;  // nothing after the line end is lost
    const std::uint32_t at_end = line.line_at(text.size());
    // In a CR LF the LF is the byte passed over, so a lost byte of 10 is the normal end and gives
    // no report.
    if (line.end == LineEnd::CarriageReturn && line.lost != line_feed)
        reporter_.add(kind::lone_cr, at_end, Severity::Warning,
                      "carriage return without a line feed: helpview loses the byte after it (" +
                          describe_byte(line.lost) + ")");
    if (line.end == LineEnd::EndOfFileChar)
        reporter_.add(kind::end_of_file_char, at_end, Severity::Warning,
                      "end-of-file character (code 26) before the end of the file: helpview ends "
                      "the line here, loses the byte after it (" + describe_byte(line.lost) +
                          ") and reads on");
}

namespace {

// "line end is LF alone", or how many there are and where the first is.
std::string foreign_ends(const char* end, std::uint64_t count) {
    if (count == 1) return std::string("line end is ") + end + " alone";
    return std::string("line ends are ") + end + " alone on " + std::to_string(count) +
           " lines, the first here";
}

}  // namespace

// LF is tested first and wins a tie with CR: 6 LF, 6 CR and 2 CR LF give the LF error. With 4 LF,
// 6 CR and 2 CR LF the first test fails and the CR error is given. At most one of the two is
// reported, and a count that only equals that of CR LF is not enough.
bool report_foreign_line_ends(const HelpFileSurvey& survey, Reporter& reporter) {
    // One error for a whole file of foreign line ends; a few stray ones in a
    // CR LF file bend only their own lines and are reported there.
    if (survey.lf_alone > survey.cr_lf && survey.lf_alone >= survey.lone_cr) {
        const std::string where = foreign_ends("LF", survey.lf_alone);
        reporter.add(kind::lf_line_ends, survey.first_lf_alone, Severity::Error,
                     where + ": helpview needs CR LF and shows such lines run together in "
                             "128-byte pieces; convert the file with unix2dos (Debian "
                             "package dos2unix)");
        return true;
    }
    if (survey.lone_cr > survey.cr_lf) {
        const std::string where = foreign_ends("CR", survey.lone_cr);
        reporter.add(kind::cr_line_ends, survey.first_lone_cr, Severity::Error,
                     where + ": helpview needs CR LF and loses the first character of every "
                             "line after such an end; convert the file with mac2unix and then "
                             "unix2dos (Debian package dos2unix)");
        return true;
    }
    return false;
}

}  // namespace helpview::check
