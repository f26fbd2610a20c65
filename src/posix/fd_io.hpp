// SPDX-License-Identifier: MIT
// Descriptor I/O for the terminal and the standard streams: the one place
// that retries interrupted calls and finishes partial writes.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/outcome.hpp"

namespace helpview {

// Writes as much as the descriptor takes, waiting on one made non-blocking;
// a failure goes unreported. Nothing for fd < 0.
void write_all(int fd, std::string_view bytes);

// For output that must reach its reader (a report, a help file on standard
// output): a failed write gives the system's reason.
Outcome<> write_reaching(int fd, std::string_view bytes);

// One read, retried while interrupted; -1 when it fails.
long read_retrying(int fd, char* buffer, std::size_t size);

// One read, waiting on a non-blocking descriptor; 0 at the end of input or
// on an error, which ends it as well.
std::size_t read_some(int fd, char* buffer, std::size_t size);

enum class Ready {
    Input,    // `fd` can be read (or has hung up)
    Woken,    // `wake_fd` can be read: a signal came
    TimedOut,
};

// Waits for `fd`, or for `wake_fd` when it is 0 or more; timeout_ms -1
// waits without end. An interrupted wait resumes with the time left.
Ready wait_readable(int fd, int wake_fd, int timeout_ms);

// Milliseconds on a clock that never jumps.
long long monotonic_ms();

}  // namespace helpview
