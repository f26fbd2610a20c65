// SPDX-License-Identifier: MIT
// helpview-build on an arbitrary document, Markdown or a formatter's text
// of a manual page, in each encoding.
//
// Invariants: it ends; a build that fails says why with an error; a build
// that succeeds reports no error and writes a help file that helpview-check
// passes with no error and no warning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "builder/build.hpp"
#include "builder/man_page.hpp"
#include "check/help_file_check.hpp"
#include "fakes.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using namespace helpview::builder;
    using helpview::Diagnostic, helpview::Outcome, helpview::Reporter, helpview::Severity;
    // The first byte picks the encoding, whether a title is given, and
    // whether the rest is Markdown or a manual page as its formatter wrote it.
    BuildOptions options;
    options.encoding = static_cast<EncodingChoice>(data[0] % 3);
    options.fallback_title = "fuzz";
    if (data[0] & 4) {
        options.has_title = true;
        options.title = "A title \xC3\xA9";
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Reporter reporter;
    const Outcome<BuiltFile> built = (data[0] & 8) != 0 ? build_manual_page(text, "page", "1", options, reporter)
                                                         : build_help_file(text, options, reporter);

    bool any_error = false;
    for (const Diagnostic& d : reporter.finish()) any_error = any_error || d.severity == Severity::Error;
    if (!built) {
        check(any_error);
        return 0;
    }
    check(!any_error);
    helpview::testing::MemoryFileSystem fs;
    fs.files["f.hlp"] = built->bytes;
    const helpview::Outcome<helpview::check::FileCheck> checked = helpview::check::check_help_file(fs, "f.hlp");
    check(static_cast<bool>(checked));
    const helpview::check::FileCheck& report = *checked;
    check(report.errors == 0 && report.warnings == 0);
    return 0;
}
