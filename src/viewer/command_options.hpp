// SPDX-License-Identifier: MIT
// --help and --version. The whole command line names the help file, so these
// count only when no file has that name: a help file called "--help" opens.
#pragma once

#include <functional>

#include "services/text.hpp"

namespace helpview {

enum class StartChoice { View, Usage, Version };

// `name` is the command tail less its leading blanks and TABs; `file_exists`
// is asked only about a name that could be an option.
StartChoice start_choice(const Text& name, const std::function<bool(const Text&)>& file_exists);

// What --help and --version print, each ending with a line feed.
Text usage_text();
Text version_text();

}  // namespace helpview
