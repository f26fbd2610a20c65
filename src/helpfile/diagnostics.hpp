// SPDX-License-Identifier: MIT
// What the checker and the builder tell an author: each report at the line
// an editor shows it on, a few of each kind, written in the form compilers
// use so that editors jump to the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/glyphs.hpp"

namespace helpview {

// Note: not a problem of its own, only what is said about reports left out.
enum class Severity { Error, Warning, Note };

struct Diagnostic {
    // Physical line: 1 plus the line feeds before the problem, as editors
    // count. 0 stands for the file as a whole.
    std::uint32_t line;
    Severity severity;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

// Keeps the first few reports of each kind and counts every one, so that one
// bad line or one bad habit cannot flood the output: one note per kind says
// how many more there were. A kind is named by a text, the same each time,
// and has one severity.
class Reporter {
public:
    // Where the notes stand and what they name besides the count.
    enum class Notes {
        AfterReports,  // after every report, naming the first left out
        InLineOrder,   // sorted in with the reports, naming the last left out
    };
    static constexpr int shown_per_kind = 20;

    explicit Reporter(int shown = shown_per_kind, Notes notes = Notes::AfterReports)
        : shown_(shown), notes_(notes) {}

    void add(const char* kind, std::uint32_t line, Severity severity, std::string message);
    void warn(const char* kind, std::uint32_t line, std::string message) {
        add(kind, line, Severity::Warning, std::move(message));
    }
    void error(const char* kind, std::uint32_t line, std::string message) {
        add(kind, line, Severity::Error, std::move(message));
    }
    // Whether a report of this kind would still be shown: lets a caller skip
    // building a message that is only counted.
    bool shows(const char* kind) const;
    // Counts a report without its message; only once shows(kind) is false.
    void count_only(const char* kind, std::uint32_t line, Severity severity);

    // The reports with the notes; the counts stay.
    Diagnostics finish();

    bool failed() const { return errors_ > 0; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    struct Kind {
        const char* name;
        int shown = 0;
        std::uint64_t left = 0;
        std::uint32_t first_left = 0;
        std::uint32_t last_left = 0;
        Severity severity = Severity::Warning;
    };
    // Its place in kinds_, or kinds_.size() for a kind not reported yet.
    std::size_t index_of(const char* name) const;
    Kind& kind_named(const char* name);
    void tally(Severity severity);

    int shown_;
    Notes notes_;
    std::vector<Kind> kinds_;  // in the order first reported
    Diagnostics reports_;
    int errors_ = 0;
    int warnings_ = 0;
};

// A file name as the terminal can show it safely: printable characters as
// themselves, every other byte as a glyph, so that a name can neither drive
// the terminal nor start a line of its own. An empty name is "(empty name)".
std::string display_name(const std::string& name, Charset charset);

// "NAME:LINE: error: message", or "NAME: error: message" for the whole file.
std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic,
                              Charset charset = Charset::Ascii);

}  // namespace helpview
