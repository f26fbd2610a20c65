// SPDX-License-Identifier: MIT
// The locale as the C library has it: the character set the environment
// asks for, and the UTF-8 character tables, taken without changing the
// process's locale.
#pragma once

#include "services/locale.hpp"

namespace helpview {

// Tells from the environment's LC_CTYPE whether the terminal speaks UTF-8:
// from the locale's name when it gives its character set, else by asking
// the C library about that locale (without making it the process's).
Charset charset_from_locale();

// The C library's tables of a UTF-8 locale: the built-in C.UTF-8 first, so
// that widths do not depend on the user's locale; failing that, the user's
// own locale if it is a UTF-8 one. Opened at the first question, and made
// the character locale of the thread that asks then, once: the C library's
// width function takes no locale of its own. Nothing else in the program
// depends on that locale.
class PosixCharacterTables final : public CharacterTables {
public:
    int cells(char32_t code_point) const override;
};

}  // namespace helpview
