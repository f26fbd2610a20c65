// SPDX-License-Identifier: MIT
#include "posix/posix_locale.hpp"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <strings.h>

namespace helpview {

namespace {

bool names_utf8(const char* codeset) {
    // Spelled "UTF-8" by glibc and the BSDs, "utf8" by some others.
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// The locale the environment asks for, by the usual precedence.
const char* locale_asked_for() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return nullptr;
}

// Opened apart and let go: the process's own locale stays untouched.
bool is_utf8_locale(const char* name) {
    const locale_t loc = newlocale(LC_CTYPE_MASK, name, locale_t{});
    if (loc == locale_t{}) return false;
    const bool utf8 = names_utf8(nl_langinfo_l(CODESET, loc));
    freelocale(loc);
    return utf8;
}

}  // namespace

Charset charset_from_locale() {
    // A name that gives its character set decides alone, with no locale files read.
    const char* asked = locale_asked_for();
    if (asked == nullptr || std::strcmp(asked, "C") == 0 || std::strcmp(asked, "POSIX") == 0)
        return Charset::Ascii;  // the locale a program starts in
    const char* dot = std::strchr(asked, '.');
    const std::string codeset = dot != nullptr ? std::string(dot + 1, std::strcspn(dot + 1, "@")) : "";
    if (names_utf8(codeset.c_str())) return Charset::Utf8;
    return is_utf8_locale(asked) ? Charset::Utf8 : Charset::Ascii;
}

namespace {

// The tables, opened once for the whole run.
locale_t open_utf8_tables() {
#ifdef __STDC_ISO_10646__
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{}); loc != locale_t{}) return loc;
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t{}); loc != locale_t{}) {
        if (names_utf8(nl_langinfo_l(CODESET, loc))) return loc;
        freelocale(loc);
    }
#endif
    return locale_t{};  // without a Unicode wchar_t there is no width source to ask
}

}  // namespace

int PosixCharacterTables::cells(char32_t code_point) const {
    static const locale_t tables = open_utf8_tables();
    if (tables == locale_t{}) return -1;
    // wcwidth takes no locale: each thread that asks adopts the tables once.
    thread_local bool in_use = false;
    if (!in_use) {
        uselocale(tables);
        in_use = true;
    }
    return ::wcwidth(static_cast<wchar_t>(code_point));
}

}  // namespace helpview
