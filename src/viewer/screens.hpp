// SPDX-License-Identifier: MIT
// The work done inside the viewer's states. Each leaves the help file's
// reading position where the next state needs it and names that state.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/console.hpp"
#include "services/file_table.hpp"
#include "viewer/finding.hpp"
#include "viewer/navigation.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {

// Title and contents list; the position is left just after the first marker.
void show_contents_menu(Console& console, FileTable& files);

// The number prompt; sets requested_screen, or the text to list for FindAll.
ViewerState select_screen(Console& console, std::int16_t& requested_screen, Text& find_all);

// The number prompt's answer rule: 1 shows screen 1, any other searches on.
ViewerState answer_number(const Text& answer, std::int16_t& requested_screen);

// Whether an answer of `asked` stops at screen `screen`, whose marker has
// `number`: screen 1 for 1 alone, a later one for any number up to its own.
bool answer_stops_at(std::int16_t asked, ScreenOrdinal screen, std::int16_t number);

// Whether an answer of `number` reaches the later screen whose marker has it,
// `highest` being the highest number of the markers between screen 1 and it.
bool number_reaches(std::int16_t number, int highest);

// Forward to the first marker whose number is at least requested_screen;
// `shown` counts on by one for each marker passed.
ViewerState search_screen(FileTable& files, std::int16_t requested_screen, ScreenOrdinal& shown);

// With a find active, every match on the screen is highlighted, and
// `drawn` says whether there was one and whether the file ended there.
ViewerState show_screen(Console& console, FileTable& files, const Finding& finding, DrawnScreen& drawn);

// Written at the start of row 24 after each screen, and under the key help.
inline constexpr std::string_view pause_prompt = "Enter=Continue M=Menu Esc=End ";
// Where row 24 says how a find or a go-to fared: right after the prompt.
inline constexpr std::int16_t status_column = 31;

// The last column of row 24 the viewer writes: the row's own last column
// would move the cursor off the row (and scroll a 24-row terminal).
int last_row_column(Console& console);
// The last column a line typed on row 24 may take: one before the window's
// own last, when the window shows fewer columns than the screen has.
int last_typed_column(Console& console);

// Waits for a key that acts; a find's text goes to finding.typed, a go-to
// line's number to at.asked.
PauseAction pause_screen(Console& console, Whereabouts& at, Finding& finding);

// The end-of-file wait: Leave once a line is typed; on an empty line the
// keys of end_wait_keys and the find keys act as at the pause.
PauseAction end_wait(Console& console, Whereabouts& at, Finding& finding);

// The keys on a screen of their own until any key, which does nothing else.
// False when the screen before must be read again.
bool show_help(Console& console);

}  // namespace helpview
