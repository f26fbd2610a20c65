// SPDX-License-Identifier: MIT
// Another program run directly, never through a shell, its input /dev/null
// and its output captured or sent on. A hangup, kill or interrupt sent to
// this program alone is passed on to the child before it ends this one.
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
    bool over_limit = false;  // its output passed the limit and the run was ended
};

// Fails only when the program cannot be started (the reason is the
// system's).
Outcome<ChildResult> run_child(const ChildCommand& command);

// A name with a slash as it stands, else the first executable of that name
// on `path`; empty for none.
std::string find_program(const std::string& name, const char* path);

// Entries of this program's environment whose names are in `kept`.
std::vector<std::string> environment_with(std::initializer_list<std::string_view> kept);

}  // namespace helpview
