// SPDX-License-Identifier: MIT
// The C library's character tables, installed before any test runs, as the
// programs install them at their start.
#include "posix/posix_locale.hpp"

namespace {

const helpview::PosixCharacterTables tables;
const bool installed = (helpview::install_character_tables(&tables), true);

}  // namespace
