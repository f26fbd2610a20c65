// SPDX-License-Identifier: MIT
// A gzip file's content, by zlib, never more than a limit: a small file
// that would decompress to more is refused before it takes the memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/outcome.hpp"

namespace helpview::builder {

// Every member of the file, one after the other, as gzip writes them.
Outcome<std::string> gunzip(std::string_view compressed, std::size_t limit);

}  // namespace helpview::builder
