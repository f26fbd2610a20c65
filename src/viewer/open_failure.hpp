// SPDX-License-Identifier: MIT
// A document whose build failed is told as a help file that cannot be opened.
#pragma once

#include "services/console.hpp"
#include "services/text.hpp"

namespace helpview {

// Says why on a cleared screen, waits for a line and gives the exit code, 0.
int show_cannot_open(Console& console, const Text& name, const Text& reason);

}  // namespace helpview
