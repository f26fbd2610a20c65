// SPDX-License-Identifier: MIT
// Another program run directly, never through a shell: its arguments are
// passed as they are, its environment is the one given, its standard input
// is /dev/null, and what it writes is captured up to a limit or sent to a
// descriptor. While it runs, a hangup, a kill or an interrupt sent to this
// program alone is passed on to it before this program ends by it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "services/outcome.hpp"

namespace helpview {

struct ChildCommand {
    std::vector<std::string> arguments;  // the first is the program: a path, or a name looked up on PATH
    std::vector<std::string> environment;
    int output_fd = -1;  // where its standard output goes; -1: captured
    std::size_t output_limit = 0;  // captured bytes beyond this end the run
    std::size_t error_limit = 64 * 1024;  // of its standard error, the rest dropped
};

struct ChildResult {
    int status = 0;  // the exit code; 128 + the signal when one ended it
    std::string output;
    std::string errors;
};

// Fails only when the program cannot be started (the reason is the
// system's) or its output passes the limit.
Outcome<ChildResult> run_child(const ChildCommand& command);

// The program's path: a name with a slash as it stands, otherwise the
// first executable file of that name in the folders of `path`; empty when
// there is none.
std::string find_program(const std::string& name, const char* path);

// Entries of this program's environment whose names are in `kept`.
std::vector<std::string> environment_with(std::initializer_list<std::string_view> kept);

}  // namespace helpview
