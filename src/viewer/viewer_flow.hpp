// SPDX-License-Identifier: MIT
// The viewer's one driver: an explicit state and a loop over it, from the
// start to the exit code.
#pragma once

#include "helpfile/format.hpp"
#include "helpfile/matcher.hpp"
#include "services/console.hpp"
#include "services/file_table.hpp"
#include "services/text.hpp"

namespace helpview {

// GoTo rereads the file to an earlier, the first or the last screen; Jump
// goes by number, Return to a place a jump left (navigation.hpp). Seek finds
// a find's screen, FindAll lists the screens holding a text (finding.hpp).
enum class ViewerState {
    Start, NotFound, Menu, Select, Search, Show, Pause, EndWait, Finish, GoTo, Seek, FindAll, Jump, Return, Help
};

// The tail as the platform delivers it, less its leading blanks and TABs.
Text command_tail(const Text& raw_tail);

// Runs the whole viewer and gives the exit code. Finding text folds case
// by `cases`; without them, only the letters A to Z have a case.
int run_viewer(Console& console, FileTable& files, const Text& raw_tail, const CaseRules& cases,
               const NormalForm& forms);
int run_viewer(Console& console, FileTable& files, const Text& raw_tail, const CaseRules& cases);
int run_viewer(Console& console, FileTable& files, const Text& raw_tail);

}  // namespace helpview
