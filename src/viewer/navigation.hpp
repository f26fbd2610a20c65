// SPDX-License-Identifier: MIT
// Moving among the screens at the pause: forward, back, to the first and to
// the last; and back from the end of the file's wait. The flow keeps only the ordinal of the screen shown, never a
// position in the file or any of its lines, so memory stays the same however
// long the file is; going back reads the file again from its start.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "services/console.hpp"
#include "services/file_table.hpp"
#include "services/text.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview {

// Screens in file order: 1 is the screen after the marker that ends the
// contents list, k the one after the k-th marker, whatever the markers'
// numbers. Wide enough that no file can make it wrap.
using ScreenOrdinal = std::uint64_t;
inline constexpr ScreenOrdinal first_screen = 1;
// Asks for the last screen the file holds, however many that is.
inline constexpr ScreenOrdinal last_screen = std::numeric_limits<ScreenOrdinal>::max();

// Find: a text was typed at the find line; FindNext and FindPrevious: `n`
// and `N` while a find is active.
enum class PauseAction { Ignore, Next, Menu, Leave, Back, First, Last, Find, FindNext, FindPrevious };

// What a key at the pause does while screen `shown` is on the display.
// Whole key codes are compared: a special key never reads as a character by
// the low byte of its code.
PauseAction pause_action(KeyCode key, ScreenOrdinal shown);

// The keys that go back from the wait at the end of the file, while screen
// `shown` is on the display and nothing is typed: those that go back or to
// the first screen at the pause (none on screen 1). End and PgDn have
// nowhere to go from there.
std::span<const KeyCode> end_wait_keys(ScreenOrdinal shown);

// The state that carries out `action`; `shown` becomes the next screen for
// Next, `wanted` the screen to go to for GoTo.
ViewerState after_pause(PauseAction action, ScreenOrdinal& shown, ScreenOrdinal& wanted);

// GoTo: opens the help file afresh and reads up to the start of screen
// `wanted`, for Show. A file that now holds fewer screens lowers `wanted` to
// its last one and goes to GoTo again (it may have changed once more); one
// that holds none, or that cannot be opened any more, ends the viewer as a
// search past the last marker does. The file's title line, read afresh,
// sets the console's encoding, as the contents menu's reading does.
ViewerState go_to_screen(Console& console, FileTable& files, const Text& name, ScreenOrdinal& wanted,
                         ScreenOrdinal& shown);

}  // namespace helpview
