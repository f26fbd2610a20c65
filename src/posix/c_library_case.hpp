// SPDX-License-Identifier: MIT
// The case of characters from the C library's tables for UTF-8, whatever the
// program's own locale is, as the widths are taken.
#pragma once

#include "services/case_rules.hpp"

namespace helpview {

// Held for the whole run. On a system with no UTF-8 locale only ASCII
// letters have a case.
const CaseRules& c_library_case();

}  // namespace helpview
