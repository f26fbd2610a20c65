// SPDX-License-Identifier: MIT
// What a name asks for: the file it names, else for a bare name a help file
// on the help path, then a manual page. A document that is no help file is
// converted by helpview-build into a file with no name.
#pragma once

#include <string>
#include <vector>

#include "services/file_system.hpp"
#include "services/outcome.hpp"
#include "services/text.hpp"

namespace helpview {

struct HelpSource {
    enum class Way {
        AsNamed,  // the name itself, found or not: the viewer's own rules
        Path,     // a help file found on the help path
        Build,    // helpview-build makes the help file
    };
    Way way = Way::AsNamed;
    Text path;
    std::vector<std::string> build_arguments;  // the input's, after the builder's own
};

// A name that names a file is that file; the lookup is only for a
// non-empty name without a slash that names none.
HelpSource find_help(const Text& name, FileSystem& files);

// Whether `man -w` finds a page for the name, asked with its cleaned
// environment, the name never read as an option.
bool manual_page_exists(const Text& name);

// The builder's exit status when the page it was asked for does not exist.
inline constexpr int builder_found_no_page = 3;

// The help file helpview-build makes, in a file with no name; the reason
// the build gives when it fails. `no_such_page` is set when it failed
// because man knows no page of the name it was given.
Outcome<int> build_help_file(const std::vector<std::string>& arguments, bool& no_such_page);

}  // namespace helpview
