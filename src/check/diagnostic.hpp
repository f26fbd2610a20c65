// SPDX-License-Identifier: MIT
// What the checker says about a help file: one problem, at the line an
// author's editor shows it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpview::check {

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

// The kinds of report. After a few of one kind the rest are only counted,
// so that one bad line or one bad habit cannot flood the output.
enum class Kind {
    NoMarker, LfLineEnds, CrLineEnds, StrayLf, LoneCr, EndOfFileChar, LongLine,
    Title, TitleTab, TitleIsMarker, TitleScrolls, Utf8Text, Utf8Invalid, Utf8Cut, Utf8NotShown, HiddenMarker,
    MarkerOrder, MarkerOne, MarkerNoNumber, SingleHash,
    EntryNoScreen, EntryDigit, EntryNoComma, EntryEmpty, EntryTab, EntryWraps, PromptCovers,
    ScreenRows, LineWraps, LineFillsRow,
    Count_
};

// Shown in the note about the reports of a kind left out.
const char* kind_name(Kind kind);

// Keeps the first few reports of each kind and counts every one.
class Reporter {
public:
    static constexpr int shown_per_kind = 5;

    void add(Kind kind, std::uint32_t line, Severity severity, std::string message);
    // Whether a report of this kind would still be shown: lets a caller skip
    // building a message that is only counted.
    bool shows(Kind kind) const { return count(kind) < shown_per_kind; }
    // Counts a report without its message; only once shows(kind) is false.
    void count_only(Kind kind, std::uint32_t line, Severity severity);

    // The reports in line order, with one note per kind that had more.
    Diagnostics finish();

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    struct Left {
        std::uint64_t count = 0;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        Severity severity = Severity::Warning;
    };
    int count(Kind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    void tally(Severity severity);

    int counts_[static_cast<std::size_t>(Kind::Count_)] = {};
    Left left_[static_cast<std::size_t>(Kind::Count_)] = {};
    Diagnostics shown_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace helpview::check
