// SPDX-License-Identifier: MIT
// Canonical equivalence, for finding text whichever form a file holds: an
// interface so that the pure matcher can be given a Unicode library loaded
// on first use, or a fake.
#pragma once

#include <string>
#include <string_view>

namespace helpview {

// Never deleted through this interface: the library's forms live for the
// whole run with nothing to do at its end.
class NormalForm {
public:
    // Whether the forms can be had; the first call may load them. The
    // others are asked only when they can.
    virtual bool available() const = 0;
    // Whether one user-perceived character ends between two characters of a
    // text; `state` is 0 at the text's start and carried along it.
    virtual bool breaks_between(char32_t before, char32_t after, int& state) const = 0;
    // Appends the composed (NFC) form of one user-perceived character, given
    // as well-formed UTF-8.
    virtual void compose(std::string_view character, std::u32string& out) const = 0;
    // Whether some character beyond ASCII composes to this ASCII one.
    virtual bool is_form_of_other(char32_t ascii) const = 0;

protected:
    NormalForm() = default;
    NormalForm(const NormalForm&) = default;
    NormalForm& operator=(const NormalForm&) = default;
    ~NormalForm() = default;
};

}  // namespace helpview
