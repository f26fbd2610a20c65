// SPDX-License-Identifier: MIT
// The case of characters, for finding text with case ignored: an interface
// so that the pure matcher can be given the C library's tables, or a fake.
#pragma once

namespace helpview {

class CaseRules {
public:
    virtual ~CaseRules() = default;
    virtual bool is_upper(char32_t c) const = 0;
    virtual char32_t to_lower(char32_t c) const = 0;
};

}  // namespace helpview
