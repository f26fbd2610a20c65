// SPDX-License-Identifier: MIT
// What the builder tells an author: each report at its line of the Markdown
// source, in the checker's own form, so that editors jump to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/diagnostic.hpp"

namespace helpview::builder {

using check::Diagnostic;
using check::Diagnostics;
using check::Severity;

// Collects the reports in the order they are made. One kind of fault in a
// large document cannot flood the output: after `shown_per_kind` reports of
// one kind, the rest are counted and summed up in one note.
class Reporter {
public:
    static constexpr int shown_per_kind = 20;

    // `kind` groups reports of one cause for the limit.
    void warn(const char* kind, std::uint32_t line, std::string message) {
        add(Severity::Warning, kind, line, std::move(message));
    }
    void error(const char* kind, std::uint32_t line, std::string message) {
        add(Severity::Error, kind, line, std::move(message));
    }

    Diagnostics finish();
    bool failed() const { return errors_ > 0; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    struct Kind {
        const char* name;
        Severity severity;
        int count;
        std::uint32_t first_left_out;
    };
    void add(Severity severity, const char* kind, std::uint32_t line, std::string message);
    Diagnostics shown_;
    std::vector<Kind> kinds_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace helpview::builder
