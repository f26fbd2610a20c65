// SPDX-License-Identifier: MIT
#include "helpfile/diagnostics.hpp"

#include <algorithm>
#include <cstring>

namespace helpview {

// Compares addresses first, as callers mostly pass the same literal, then the text, so equal names
// at different addresses still share one kind.
std::size_t Reporter::index_of(const char* name) const {
    std::size_t i = 0;
    while (i < kinds_.size() && kinds_[i].name != name && std::strcmp(kinds_[i].name, name) != 0) ++i;
    return i;
}

// Finds the kind or appends it with zero counts. Appending can move kinds_, so a reference from an
// earlier call may dangle once a new name arrives. Only the pointer is stored: the name's
// characters must last until finish() has written the notes.
Reporter::Kind& Reporter::kind_named(const char* name) {
    const std::size_t i = index_of(name);
    if (i == kinds_.size()) kinds_.push_back({name});
    return kinds_[i];
}

// Runs for shown and left-out reports alike, so errors() and failed() do not depend on the limit.
// A Note raises neither count.
void Reporter::tally(Severity severity) {
    if (severity == Severity::Error) ++errors_;
    if (severity == Severity::Warning) ++warnings_;
}

bool Reporter::shows(const char* kind) const {
    const std::size_t i = index_of(kind);
    return i == kinds_.size() || kinds_[i].shown < shown_;
}

void Reporter::add(const char* kind, std::uint32_t line, Severity severity, std::string message) {
    Kind& k = kind_named(kind);
    if (k.shown >= shown_) {
        // This path leaves before the tally below because count_only() makes its own; tallying
        // here too would count the report twice. With a limit of 20, the 21st report of a kind is
        // the first to come this way.
        count_only(kind, line, severity);
        return;
    }
    ++k.shown;
    tally(severity);
    reports_.push_back({line, severity, std::move(message)});
}

void Reporter::count_only(const char* kind, std::uint32_t line, Severity severity) {
    tally(severity);
    Kind& k = kind_named(kind);
    // Set once, while last_left and severity follow the latest report. These are lines in order of
    // arrival, not the lowest and highest.
    if (k.left++ == 0) k.first_left = line;
    k.last_left = line;
    k.severity = severity;
}

// A name absent from the list ranks as its size, behind every listed one; the stable sort in
// finish() then keeps such kinds in the order first reported.
std::size_t Reporter::rank(const char* name) const {
    std::size_t i = 0;
    while (i < note_order_.size() && note_order_[i] != name && std::strcmp(note_order_[i], name) != 0) ++i;
    return i;
}

Diagnostics Reporter::finish() {
    std::vector<const Kind*> noted;
    // Pointers into kinds_, good only while nothing is added to it; it is cleared after their last
    // use.
    for (const Kind& k : kinds_) noted.push_back(&k);
    std::stable_sort(noted.begin(), noted.end(),
                     [this](const Kind* a, const Kind* b) { return rank(a->name) < rank(b->name); });
    for (const Kind* kind : noted) {
        const Kind& k = *kind;
        if (k.left == 0) continue;
        std::string note = std::to_string(k.left);
        note += " more ";
        note += k.severity == Severity::Error ? (k.left == 1 ? "error" : "errors")
                                              : (k.left == 1 ? "warning" : "warnings");
        note += " of this kind (";
        note += k.name;
        note += ") not shown";
        if (notes_ == Notes::AfterReports) {
            note += ", the first on line ";
            note += std::to_string(k.first_left);
        } else if (k.last_left != k.first_left) {
            note += ", up to line ";
            note += std::to_string(k.last_left);
        }
        reports_.push_back({k.first_left, Severity::Note, std::move(note)});
    }
    // The notes were appended last, so a stable sort puts a note behind the reports of its own
    // line.
    if (notes_ == Notes::InLineOrder)
        std::stable_sort(reports_.begin(), reports_.end(),
                         [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    Diagnostics out = std::move(reports_);
    reports_.clear();
    // Each kind starts again with its full allowance, while errors_ and warnings_ carry on.
    kinds_.clear();
    return out;
}

std::string display_name(const std::string& name, Charset charset) {
    // An empty argument names no file; the line must still say which one.
    if (name.empty()) return "(empty name)";
    std::string out;
    CursorColumn unknown;  // no wrapping: the line is the terminal's to fold
    render_name(out, name, charset, 80, unknown);
    return out;
}

std::string format_diagnostic(const std::string& name, const Diagnostic& diagnostic, Charset charset) {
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

}  // namespace helpview
