// SPDX-License-Identifier: MIT
// helpview-build's file access: the Markdown input read whole, the help
// file written so that a failure never leaves a partial file under its
// name. Every failure comes back with the system's reason.
#pragma once

#include <string>
#include <string_view>

namespace helpview {

struct InputFile {
    bool ok = false;
    bool regular = false;  // a regular file (after following links)
    std::string bytes;
    std::string error;     // the reason, when not ok
};

// "-" is standard input. A FIFO or a device is read to its end; a
// directory is refused. `limit` bytes at most; more is an error.
InputFile read_input_file(const std::string& name, std::size_t limit);

// "-" is standard output. An existing device, FIFO or socket is written to
// directly, never replaced; a regular file (or a new name) is written to a
// temporary file in its folder, then renamed over it. The temporary goes on
// every failure, and when SIGINT, SIGTERM, SIGHUP or SIGXFSZ ends the
// program while it exists (the signal then takes its default action). An
// empty string back means written; otherwise the reason.
std::string write_output_file(const std::string& name, std::string_view bytes);

// Whether two names are one file (the same device and inode).
bool same_file(const std::string& a, const std::string& b);

// Whether the name exists as a directory.
bool is_directory(const std::string& name);

}  // namespace helpview
