// SPDX-License-Identifier: MIT
#include "posix/c_library_case.hpp"

#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace helpview {

namespace {

class CLibraryCase final : public CaseRules {
public:
    CLibraryCase() : loc_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}

    bool is_upper(char32_t c) const override {
        if (c < 0x80 || loc_ == locale_t{}) return c >= 'A' && c <= 'Z';
        return c <= 0x10FFFF && iswupper_l(static_cast<wint_t>(c), loc_) != 0;
    }

    char32_t to_lower(char32_t c) const override {
        if (c < 0x80 || loc_ == locale_t{}) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        if (c > 0x10FFFF) return c;
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc_));
    }

private:
    locale_t loc_;
};

}  // namespace

const CaseRules& c_library_case() {
    static const CLibraryCase rules;
    return rules;
}

}  // namespace helpview
