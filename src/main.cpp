// SPDX-License-Identifier: MIT
#include <cstdio>
#include <memory>
#include <new>

#include "services/command_line.hpp"
#include "posix/c_library_case.hpp"
#include "posix/help_by_name.hpp"
#include "posix/library_normal_form.hpp"
#include "posix/named_file_system.hpp"
#include "posix/posix_file_system.hpp"
#include "posix/posix_locale.hpp"
#include "services/file_table.hpp"
#include "posix/terminal_console.hpp"
#include "viewer/command_options.hpp"
#include "viewer/open_failure.hpp"
#include "viewer/viewer_flow.hpp"

namespace {

// Usage or version on standard output; a text that did not get out is a failure.
int print_answer(const helpview::Text& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::perror("helpview: cannot write to standard output");
    return 2;
}

int view(int argc, char** argv) {
    const helpview::PosixCharacterTables character_tables;  // for the whole run
    helpview::install_character_tables(&character_tables);
    const helpview::Text tail = helpview::joined_arguments(argc, argv);
    helpview::FileTable files(helpview::posix_file_system());
    // Decided before the console takes the terminal: these leave its modes alone.
    const helpview::Text name = helpview::command_tail(tail);
    const auto exists = [&files](const helpview::Text& file) { return files.file_exists(file); };
    switch (helpview::start_choice(name, exists)) {
    case helpview::StartChoice::Usage:
        return print_answer(helpview::usage_text());
    case helpview::StartChoice::Version:
        return print_answer(helpview::version_text());
    case helpview::StartChoice::View:
        break;
    }
    // A name may stand for a file on the help path or a document to build;
    // built before the console starts, so Ctrl+C finds the terminal untouched.
    const helpview::HelpSource source = helpview::find_help(name, helpview::posix_file_system());
    std::unique_ptr<helpview::FileSystem> named;
    if (source.way == helpview::HelpSource::Way::Path) {
        named = helpview::name_for_path(helpview::posix_file_system(), name, source.path);
    } else if (source.way == helpview::HelpSource::Way::Build) {
        bool no_such_page = false;
        const helpview::Outcome<int> built = helpview::build_help_file(source.build_arguments, no_such_page);
        if (built) {
            named = helpview::name_for_descriptor(helpview::posix_file_system(), name, *built);
        } else if (!no_such_page) {
            return helpview::run_on_terminal([&](helpview::Console& console) {
                return helpview::show_cannot_open(console, name, built.reason());
            });
        }
    }
    helpview::FileTable named_files(named ? *named : helpview::posix_file_system());
    return helpview::run_on_terminal([&](helpview::Console& console) {
        return helpview::run_viewer(console, named_files, tail, helpview::c_library_case(),
                                     helpview::library_normal_form());
    });
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return view(argc, argv);
    } catch (const std::bad_alloc&) {
        // Before the console took the terminal: nothing to give back.
        return helpview::out_of_memory_status();
    }
}
