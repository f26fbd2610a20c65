// SPDX-License-Identifier: MIT
#include "services/locale.hpp"

namespace helpview {

namespace {

// Holds one shared pointer, null until installed; the installer overwrites it and never takes
// ownership of the tables.
const CharacterTables* tables = nullptr;

}  // namespace

void install_character_tables(const CharacterTables* installed) {
    tables = installed;
}

const CharacterTables* installed_character_tables() {
    return tables;
}

}  // namespace helpview
