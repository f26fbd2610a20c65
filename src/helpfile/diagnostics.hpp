// SPDX-License-Identifier: MIT
// Reports to an author from the checker and the builder, a few of each kind,
// in the compilers' form so that editors jump to the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "services/glyphs.hpp"

namespace helpview {

// A note only tells of reports left out.
enum class Severity { Error, Warning, Note };

struct Diagnostic {
    // As editors count: 1 plus the line feeds before it; 0 for the whole file.
    std::uint32_t line;
    Severity severity;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

// Keeps the first few reports of each kind and counts the rest, so one bad
// habit cannot flood the output; a note per kind says how many were left out.
class Reporter {
public:
    // Where the notes stand, and which left-out line they name.
    enum class Notes {
        AfterReports,  // after every report, naming the first left out
        InLineOrder,   // sorted in with the reports, naming the last left out
    };
    static constexpr int shown_per_kind = 20;

    // Notes on one line follow note_order, then the order first reported.
    explicit Reporter(int shown = shown_per_kind, Notes notes = Notes::AfterReports,
                      std::span<const char* const> note_order = {})
        : shown_(shown), notes_(notes), note_order_(note_order) {}

    void add(const char* kind, std::uint32_t line, Severity severity, std::string message);
    void warn(const char* kind, std::uint32_t line, std::string message) {
        add(kind, line, Severity::Warning, std::move(message));
    }
    void error(const char* kind, std::uint32_t line, std::string message) {
        add(kind, line, Severity::Error, std::move(message));
    }
    // Lets a caller skip building a message that would only be counted.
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
    // kinds_.size() for a kind not reported yet.
    std::size_t index_of(const char* name) const;
    Kind& kind_named(const char* name);
    void tally(Severity severity);
    std::size_t rank(const char* name) const;

    int shown_;
    Notes notes_;
    std::span<const char* const> note_order_;
    std::vector<Kind> kinds_;  // in the order first reported
    Diagnostics reports_;
    int errors_ = 0;
    int warnings_ = 0;
};

// A file name safe to show: bytes that are not printable become glyphs, so a
// name can neither drive the terminal nor start a line of its own.
std::string display_name(const std::string& name, Charset charset);

// "NAME:LINE: error: message", or "NAME: error: message" for the whole file.
std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic,
                              Charset charset = Charset::Ascii);

}  // namespace helpview
