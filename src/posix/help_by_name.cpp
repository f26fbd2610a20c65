// SPDX-License-Identifier: MIT
#include "posix/help_by_name.hpp"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "posix/anonymous_file.hpp"
#include "posix/child_process.hpp"
#include "services/document_names.hpp"

namespace helpview {

namespace {

// What man may read to find a page as the user's man does, and the
// builder to run it; nothing that names a pager, a formatter's options or
// a program to run.
std::vector<std::string> cleaned_environment() {
    return environment_with(
        {"PATH", "HOME", "MANPATH", "MANSECT", "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "TMPDIR"});
}

// The builder's arguments for a file: its name made a path, so that it
// never reads as an option or a page's name.
HelpSource build_from(const Text& file, DocumentKind kind) {
    HelpSource source;
    source.way = HelpSource::Way::Build;
    const Text path = file.find('/') == Text::npos ? "./" + file : file;
    if (kind == DocumentKind::ManualPage) source.build_arguments.emplace_back("--man");
    source.build_arguments.emplace_back("--");
    source.build_arguments.push_back(path);
    return source;
}

HelpSource file_source(const Text& file, const Text& name_for_type, HelpSource::Way as_is) {
    const DocumentType type = document_type(name_for_type);
    if (!type.shown_as_is()) return build_from(file, type.kind);
    HelpSource source;
    source.way = as_is;
    source.path = file;
    return source;
}

// Beside this program first (installed, or in the build tree), then on PATH.
std::string builder_program() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string folder(self, static_cast<std::size_t>(n));
        folder.resize(folder.rfind('/') + 1);
        for (const char* beside : {"helpview-build", "src/builder/helpview-build"})
            if (std::string found = find_program(folder + beside, nullptr); !found.empty()) return found;
    }
    return find_program("helpview-build", std::getenv("PATH"));
}

}  // namespace

bool manual_page_exists(const Text& name) {
    const std::string man = find_program("man", std::getenv("PATH"));
    if (man.empty()) return false;
    for (const ManualPageName& page : manual_page_candidates(name)) {
        ChildCommand command;
        command.arguments = {man, "-w"};
        if (!page.section.empty()) {
            command.arguments.emplace_back("-s");
            command.arguments.push_back(page.section);
        }
        command.arguments.emplace_back("--");
        command.arguments.push_back(page.name);
        command.environment = cleaned_environment();
        command.output_limit = 64 * 1024;
        const Outcome<ChildResult> run = run_child(command);
        if (run && run->status == 0 && !run->over_limit && !run->output.empty()) return true;
    }
    return false;
}

HelpSource find_help(const Text& name, FileSystem& files) {
    if (files.is_regular_file(name)) return file_source(name, name, HelpSource::Way::AsNamed);
    if (name.empty() || name.find('/') != Text::npos) return {};
    for (const Text& folder :
         help_path_folders(std::getenv("HELPVIEW_PATH"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
        for (const Text& file : {name + ".hlp", name}) {
            const Text path = folder + "/" + file;
            if (files.is_regular_file(path)) return file_source(path, file, HelpSource::Way::Path);
        }
    }
    // The builder looks the page up itself; only without one does man -w
    // tell a page that cannot be shown from no page at all.
    if (find_program("man", std::getenv("PATH")).empty()) return {};
    if (builder_program().empty() && !manual_page_exists(name)) return {};
    HelpSource source;
    source.way = HelpSource::Way::Build;
    source.build_arguments = {"--man", "--", name};
    return source;
}

Outcome<int> build_help_file(const std::vector<std::string>& arguments, bool& no_such_page) {
    no_such_page = false;
    const std::string builder = builder_program();
    if (builder.empty()) return Failure{"helpview-build, which converts it, is not installed"};
    Outcome<int> file = make_anonymous_file();
    if (!file) return file;
    ChildCommand command;
    command.arguments = {builder, "-o", "-"};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.environment = cleaned_environment();
    command.output_fd = *file;
    const Outcome<ChildResult> run = run_child(command);
    if (!run || run->status != 0) {
        ::close(*file);
        if (!run) return Failure{"helpview-build cannot be run: " + run.reason()};
        no_such_page = run->status == builder_found_no_page;
        Text reason = build_failure_reason(run->errors);
        if (reason.empty()) reason = "helpview-build ended with status " + std::to_string(run->status);
        return Failure{reason};
    }
    return file;
}

}  // namespace helpview
