// SPDX-License-Identifier: MIT
// A file that exists under no name, readable and writable through its
// descriptor only: nothing is left in any folder however the program ends.
#pragma once

#include "services/outcome.hpp"

namespace helpview {

// An anonymous memory file; where the system has none, a temporary file
// in $TMPDIR (else /tmp) made without a name, or unlinked at once.
Outcome<int> make_anonymous_file();

}  // namespace helpview
