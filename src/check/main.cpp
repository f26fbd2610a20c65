// SPDX-License-Identifier: MIT
// helpview-check: reads help files with the viewer's own line rules and
// reports what their readers would run into.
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
    "FILE:LINE: error|warning: message, then a summary line.\n"
    "  --          every argument after it is a file name\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "Exit status: 0 no errors, 1 errors, 2 a file could not be read, the report\n"
    "could not be written or the command line is wrong.\n";

// The system's reason is asked for first; the check itself then only has
// to deal with files that can be read.
Outcome<FileCheck> check_named_file(const std::string& name) {
    if (Outcome<> readable = check_readable(name); !readable) return Failure{readable.reason()};
    return check_help_file(posix_file_system(), name);
}

// A report that did not reach its reader is a failure, not a pass: the
// status is 2 once standard output cannot be written, whatever was found.
bool written(const std::string& text) {
    const Outcome<> out = write_reaching(1, text);
    if (!out) write_all(2, "helpview-check: cannot write to standard output: " + out.reason() + "\n");
    return static_cast<bool>(out);
}

int run(int argc, char** argv) {
    static const PosixCharacterTables character_tables;
    install_character_tables(&character_tables);
    const Charset charset = charset_from_locale();
    std::vector<std::string> names;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "--help" || arg == "-h")) {
            return written(usage) ? 0 : 2;
        } else if (!options_done && arg == "--version") {
            return written("helpview-check " HELPVIEW_VERSION "\n") ? 0 : 2;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            write_all(2, "helpview-check: unknown option " + display_name(arg, charset) + "\n" + usage);
            return 2;
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty()) {
        write_all(2, usage);
        return 2;
    }

    Totals totals;
    for (const std::string& name : names) {
        // The check itself needs little; a system that cannot give it that
        // much gets a plain failure, not a crash.
        try {
            const Outcome<FileCheck> check = check_named_file(name);
            std::string report;
            for (const Diagnostic& d : reports(check)) report += format_diagnostic(name, d, charset) + "\n";
            // Written after each file, while the system's reason is still fresh.
            if (!written(report)) return 2;
            add_to_totals(totals, check);
        } catch (const std::bad_alloc&) {
            write_all(2, "helpview-check: " + display_name(name, charset) + ": out of memory\n");
            return 2;
        }
    }
    if (!written(summary_line(totals) + "\n")) return 2;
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
