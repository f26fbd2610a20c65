// SPDX-License-Identifier: MIT
// Canonical equivalence from the Unicode library the build found, loaded
// with dlopen the first time a find needs it, so that the viewer links
// nothing more and starts no slower.
#pragma once

#include <memory>

#include "services/normal_form.hpp"

namespace helpview {

// Held for the whole run. Where the library cannot be loaded, available()
// is false and text is compared as it is.
const NormalForm& library_normal_form();

// The same from the library of this name, for the tests.
std::shared_ptr<const NormalForm> normal_form_from(const char* library);

}  // namespace helpview
