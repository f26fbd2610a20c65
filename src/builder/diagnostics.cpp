// SPDX-License-Identifier: MIT
#include "builder/diagnostics.hpp"

#include <cstring>

namespace helpview::builder {

// Counts each report by severity but keeps only the first twenty of a kind, a kind being the text
// of its name together with its severity. Of those beyond the limit, only their number and the
// line of the first are remembered. Finishing hands over the kept reports in the order they came,
// then one note for each kind that went over.
void Reporter::add(Severity severity, const char* kind, std::uint32_t line, std::string message) {
    ++(severity == Severity::Error ? errors_ : warnings_);
    for (Kind& k : kinds_) {
        if (k.severity != severity || std::strcmp(k.name, kind) != 0) continue;
        if (++k.count > shown_per_kind) {
            if (k.first_left_out == 0) k.first_left_out = line;
            return;
        }
        shown_.push_back({line, severity, std::move(message)});
        return;
    }
    kinds_.push_back({kind, severity, 1, 0});
    shown_.push_back({line, severity, std::move(message)});
}

Diagnostics Reporter::finish() {
    Diagnostics out = std::move(shown_);
    for (const Kind& k : kinds_) {
        // With 23 reports of one kind, 20 are shown and the note speaks of 3 more.
        if (k.count <= shown_per_kind) continue;
        std::string note = std::to_string(k.count - shown_per_kind) +
                           (k.severity == Severity::Error ? " more errors" : " more warnings") + " of this kind (" +
                           k.name + ") not shown, the first on line " + std::to_string(k.first_left_out);
        out.push_back({k.first_left_out, Severity::Note, std::move(note)});
    }
    // The totals of errors and warnings stay, so failed() still answers after this call.
    shown_.clear();
    kinds_.clear();
    return out;
}

}  // namespace helpview::builder
