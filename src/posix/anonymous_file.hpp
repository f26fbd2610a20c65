// SPDX-License-Identifier: MIT
// A file that exists under no name, readable and writable through its
// descriptor only: nothing is left in any folder however the program ends.
#pragma once

#include <sys/mman.h>

#include "services/outcome.hpp"

namespace helpview {

// An unnamed file opened in `folder` (O_TMPFILE), or -1 with errno set.
int open_unnamed_file(const char* folder);

// The two ways tried before a temporary file unlinked at once. Tests put
// in calls that fail, to reach each fallback.
struct AnonymousFileCalls {
    int (*make_memory_file)(const char* name, unsigned flags);
    int (*open_unnamed)(const char* folder);
};
inline constexpr AnonymousFileCalls system_anonymous_file_calls{::memfd_create, open_unnamed_file};

// An anonymous memory file; where the system has none, a temporary file
// in $TMPDIR (else /tmp) made without a name, or unlinked at once.
Outcome<int> make_anonymous_file(const AnonymousFileCalls& calls = system_anonymous_file_calls);

}  // namespace helpview
