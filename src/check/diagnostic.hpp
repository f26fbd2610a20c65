// What the checker says about a help file: one problem, at the line an
// author's editor shows it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpview::check {

enum class Severity { Error, Warning };

struct Diagnostic {
    // Physical line: 1 plus the line feeds before the problem, as editors
    // count. 0 stands for the file as a whole.
    std::uint32_t line;
    Severity severity;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace helpview::check
