// SPDX-License-Identifier: MIT
#pragma once

#include "services/text.hpp"

namespace helpview {

// The command tail as a DOS-style program would get it: the arguments joined
// with single blanks, so "my guide.hlp" quoted or not names the same file.
inline Text joined_arguments(int argc, char** argv) {
    Text tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail.push_back(' ');
        tail += argv[i];
    }
    return tail;
}

}  // namespace helpview
