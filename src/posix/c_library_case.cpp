// SPDX-License-Identifier: MIT
#include "posix/c_library_case.hpp"

#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace helpview {

namespace {

// Loaded at the first character beyond ASCII, not at the start: most finds
// never need them, and start-up stays quick.
locale_t utf8_tables() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return loc;
}

class CLibraryCase final : public CaseRules {
public:
    bool is_upper(char32_t c) const override {
        if (c < 0x80 || c > 0x10FFFF || utf8_tables() == locale_t{}) return c >= 'A' && c <= 'Z';
        return iswupper_l(static_cast<wint_t>(c), utf8_tables()) != 0;
    }

    char32_t to_lower(char32_t c) const override {
        if (c < 0x80 || c > 0x10FFFF || utf8_tables() == locale_t{}) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8_tables()));
    }
};

}  // namespace

const CaseRules& c_library_case() {
    static const CLibraryCase rules;
    return rules;
}

}  // namespace helpview
