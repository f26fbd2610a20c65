// SPDX-License-Identifier: MIT
// helpview-check: reads help files with the viewer's own line rules and
// reports what their readers would run into.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "check/help_file_check.hpp"
#include "check/report.hpp"
#include "helpfile/diagnostics.hpp"
#include "posix/fd_io.hpp"
#include "posix/posix_file_system.hpp"
#include "posix/posix_locale.hpp"
#include "services/glyphs.hpp"

namespace {

using namespace helpview;
using namespace helpview::check;

const char usage[] =
    "usage: helpview-check [--] FILE...\n"
    "       helpview-check --help | -h | --version\n"
    "Checks help files for helpview and reports each problem as\n"
    "FILE:LINE: error|warning: message. Exit status: 0 no errors, 1 errors,\n"
    "2 a file could not be read or the command line is wrong.\n";

// The system's reason is asked for first; the check itself then only has
// to deal with files that can be read.
FileCheck check_named_file(const std::string& name) {
    const std::string reason = helpview::reason_not_readable(name);
    if (!reason.empty()) return {false, {{0, Severity::Error, "cannot read: " + reason}}, 1, 0};
    return check_help_file(helpview::posix_file_system(), name);
}

// A report that did not reach its reader is a failure, not a pass: the
// status is 2 once standard output cannot be written, whatever was found.
bool output_failed() {
    errno = 0;
    std::cout.flush();
    if (std::cout) return false;
    std::cerr << "helpview-check: cannot write to standard output";
    if (errno != 0) std::cerr << ": " << std::strerror(errno);
    std::cerr << "\n";
    return true;
}

int run(int argc, char** argv) {
    static const helpview::PosixCharacterTables character_tables;
    helpview::install_character_tables(&character_tables);
    const helpview::Charset charset = helpview::charset_from_locale();
    std::vector<std::string> names;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "--help" || arg == "-h")) {
            std::cout << usage;
            return output_failed() ? 2 : 0;
        } else if (!options_done && arg == "--version") {
            std::cout << "helpview-check " HELPVIEW_VERSION "\n";
            return output_failed() ? 2 : 0;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "helpview-check: unknown option " << display_name(arg, charset) << "\n"
                      << usage;
            return 2;
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty()) {
        std::cerr << usage;
        return 2;
    }

    Totals totals;
    for (const std::string& name : names) {
        FileCheck check;
        try {
            check = check_named_file(name);
        } catch (const std::bad_alloc&) {
            // The check itself needs little; a system that cannot give it
            // that much gets a plain failure, not a crash.
            std::cerr << "helpview-check: " << display_name(name, charset) << ": out of memory\n";
            return 2;
        }
        for (const Diagnostic& d : check.diagnostics)
            std::cout << format_diagnostic(name, d, charset) << "\n";
        // Checked after each file, while the system's reason is still fresh.
        if (output_failed()) return 2;
        add_to_totals(totals, check);
    }
    std::cout << summary_line(totals) << "\n";
    if (output_failed()) return 2;
    return exit_status(totals);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Anywhere else than in a file's check: said without allocating.
        helpview::write_all(2, "helpview-check: out of memory\n");
        return 2;
    }
}
