// SPDX-License-Identifier: MIT
// A manual page as a help file, from the text its formatter wrote: each
// section (a heading at the left margin) a topic of its own, the lines kept
// as the formatter broke them, the running header and footer left out, and
// the title line the page's name, section and one-line description.
#pragma once

#include <string>
#include <string_view>

#include "builder/build.hpp"

namespace helpview::builder {

// `rendered` is the formatter's UTF-8 text; overstruck bold and underline
// (c BS c, _ BS c) read as the plain letter.
Outcome<BuiltFile> build_manual_page(std::string_view rendered, const std::string& page, const std::string& section,
                                     const BuildOptions& options, Reporter& reporter);

// The page's first name in its NAME section ("ls" of "ls - list ..."),
// empty when it has none: a source's file name says nothing of its page.
std::string name_in_page(std::string_view rendered);

}  // namespace helpview::builder
