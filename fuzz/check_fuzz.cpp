// SPDX-License-Identifier: MIT
// The checker on an arbitrary help file.
//
// Invariants: it ends; what it prints is bounded (a few reports of each kind,
// one note per kind, each of bounded length, however large the input) and
// holds no control byte; the counts it gives are at least what it shows;
// it names a line no later than the file has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "check/help_file_check.hpp"
#include "check/kinds.hpp"
#include "helpfile/diagnostics.hpp"
#include "fakes.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    helpview::testing::MemoryFileSystem fs;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fs.files["f.hlp"] = bytes;
    const helpview::Outcome<helpview::check::FileCheck> checked = helpview::check::check_help_file(fs, "f.hlp");
    check(static_cast<bool>(checked));
    const helpview::check::FileCheck& result = *checked;
    check(fs.open_count() == 0);

    using helpview::Severity;
    const std::size_t kinds = std::size(helpview::check::every_kind);
    check(result.diagnostics.size() <= kinds * (helpview::check::shown_per_kind + 1));

    const auto lines = static_cast<std::uint32_t>(1 + std::count(bytes.begin(), bytes.end(), '\n'));
    int errors = 0, warnings = 0;
    for (const auto& d : result.diagnostics) {
        check(d.line <= lines);
        errors += d.severity == Severity::Error;
        warnings += d.severity == Severity::Warning;
        const std::string out = helpview::format_diagnostic("f.hlp", d);
        // A message names at most a few pieces of a line, never the line itself.
        check(out.size() <= 1200);
        for (const char c : out) {
            const auto byte = static_cast<unsigned char>(c);
            check(byte >= 32 && byte < 127);
        }
    }
    check(errors <= result.errors && warnings <= result.warnings);
    return 0;
}
