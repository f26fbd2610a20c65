// SPDX-License-Identifier: MIT
#include <algorithm>

#include "check/diagnostic.hpp"

namespace helpview::check {

// Gives the words that finish() puts in parentheses in its "N more ... not shown" notes; shown
// reports carry their own message instead.
const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::NoMarker: return "no screen marker";
    case Kind::LfLineEnds: return "LF line ends";
    case Kind::CrLineEnds: return "CR line ends";
    case Kind::StrayLf: return "line end is LF alone";
    case Kind::LoneCr: return "carriage return without a line feed";
    case Kind::EndOfFileChar: return "end-of-file character";
    case Kind::LongLine: return "line is too long";
    case Kind::Title: return "title is too long";
    case Kind::TitleTab: return "TAB in the title";
    case Kind::TitleIsMarker: return "title starts with ##";
    case Kind::TitleScrolls: return "the title scrolls off";
    case Kind::Utf8Text: return "UTF-8 text";
    case Kind::Utf8Invalid: return "not UTF-8";
    case Kind::Utf8Cut: return "UTF-8 character cut";
    case Kind::Utf8NotShown: return "character shown by its bytes";
    case Kind::HiddenMarker: return "screen marker hidden";
    case Kind::MarkerOrder: return "screen marker follows";
    case Kind::MarkerOne: return "screen marker 1";
    case Kind::MarkerNoNumber: return "screen marker has no number";
    case Kind::SingleHash: return "one # and a digit";
    case Kind::EntryNoScreen: return "contents entry matches no screen";
    case Kind::EntryDigit: return "contents entry starts with a digit";
    case Kind::EntryNoComma: return "contents entry has no comma";
    case Kind::EntryEmpty: return "empty line in the contents list";
    case Kind::EntryTab: return "TAB in a contents title";
    case Kind::EntryWraps: return "contents entry takes two rows";
    case Kind::PromptCovers: return "the number prompt covers an entry";
    case Kind::ScreenRows: return "screen takes too many rows";
    case Kind::LineWraps: return "line wraps at column 80";
    case Kind::LineFillsRow: return "line of 80 columns";
    // Count_ is only the loop bound in finish(). With no default label, a compiler can warn when a
    // new kind has no case here.
    case Kind::Count_: break;
    }
    return "report";
}

// Runs for shown and left-out reports alike, so the totals cover both. Notes count as neither, and
// finish() adds them without coming through here.
void Reporter::tally(Severity severity) {
    if (severity == Severity::Error) ++errors_;
    if (severity == Severity::Warning) ++warnings_;
}

// Once shows() refuses the kind, the message is dropped and only its line and severity are kept.
void Reporter::add(Kind kind, std::uint32_t line, Severity severity, std::string message) {
    if (!shows(kind)) {
        count_only(kind, line, severity);
        return;
    }
    ++counts_[static_cast<std::size_t>(kind)];
    tally(severity);
    shown_.push_back({line, severity, std::move(message)});
}

// Also called directly by checks that ask shows() first and so skip building a message nobody
// would see.
void Reporter::count_only(Kind kind, std::uint32_t line, Severity severity) {
    tally(severity);
    Left& left = left_[static_cast<std::size_t>(kind)];
    // The old count is tested: only the first one left out sets the line the note will stand on.
    if (left.count++ == 0) left.first = line;
    left.last = line;
    left.severity = severity;
}

// Call after the last report: shown_ is emptied but left_ is not, so a second call would return
// the notes again.
Diagnostics Reporter::finish() {
    for (std::size_t k = 0; k < static_cast<std::size_t>(Kind::Count_); ++k) {
        const Left& left = left_[k];
        if (left.count == 0) continue;
        std::string message = std::to_string(left.count);
        message += " more ";
        message += left.severity == Severity::Error ? (left.count == 1 ? "error" : "errors")
                                                    : (left.count == 1 ? "warning" : "warnings");
        message += " of this kind (";
        message += kind_name(static_cast<Kind>(k));
        message += ") not shown";
        if (left.last != left.first) {
            message += ", up to line ";
            message += std::to_string(left.last);
        }
        shown_.push_back({left.first, Severity::Note, std::move(message)});
    }
    // Reports can arrive out of line order, as a long line or a screen is reported only at its
    // end. Being stable, the sort keeps reports on one line in the order added, with notes after
    // them.
    std::stable_sort(shown_.begin(), shown_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    Diagnostics out = std::move(shown_);
    shown_.clear();
    return out;
}

}  // namespace helpview::check
