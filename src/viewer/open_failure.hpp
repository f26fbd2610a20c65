// SPDX-License-Identifier: MIT
// A document that could not be made into a help file (a build that failed)
// is told as a help file that cannot be opened, with the reason.
#pragma once

#include "services/console.hpp"
#include "services/text.hpp"

namespace helpview {

// On the cleared screen: a blank line, "Help File NAME cannot be opened:
// REASON. Press Enter"; waits for a line and gives the exit code, 0.
int show_cannot_open(Console& console, const Text& name, const Text& reason);

}  // namespace helpview
