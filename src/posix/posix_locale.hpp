// SPDX-License-Identifier: MIT
// The C library's locale: the character set the environment asks for and
// UTF-8 character tables, neither changing the process's locale.
#pragma once

#include "services/locale.hpp"

namespace helpview {

// Whether the environment's LC_CTYPE asks for UTF-8: by the name when it
// says, else by opening that locale apart.
Charset charset_from_locale();

// Widths from C.UTF-8, so they do not depend on the user's locale; failing
// that, from the user's own if it is UTF-8. Opened at the first question.
class PosixCharacterTables final : public CharacterTables {
public:
    int cells(char32_t code_point) const override;
};

}  // namespace helpview
