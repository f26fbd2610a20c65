// SPDX-License-Identifier: MIT
// Moving among the screens at the pause: forward, back, to the first and to
// the last, to a screen by its number, and back and forward through the
// places jumps left; and the same from the end of the file's wait. The flow
// keeps the ordinal and the offset of the screen shown and at most
// History::most offsets more, never any of the file's lines, so memory
// stays the same however long the file is; going back reads the file again
// from its start.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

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
// and `N` while a find is active. GoTo: a number was typed at the go-to
// line. Return and Forward: back and on through the places jumps left.
enum class PauseAction {
    Ignore, Next, Menu, Leave, Back, First, Last, Find, FindNext, FindPrevious, GoTo, Return, Forward, Help
};

// The places jumps left, each the offset of a screen's first line, so that
// a screen comes back by where it is, whatever its marker's number. Left
// goes back through them as a browser does, Right forward again; a new
// jump forgets what was gone back over. At most `most` in all, the oldest
// dropped first.
class History {
public:
    static constexpr std::size_t most = 100;

    void jumped_from(std::int64_t place);
    bool can_go_back() const { return !back_.empty(); }
    bool can_go_forward() const { return !forward_.empty(); }
    // The place to go to; `from`, the place shown, is kept for the way back.
    std::int64_t go_back(std::int64_t from);
    std::int64_t go_forward(std::int64_t from);

private:
    std::deque<std::int64_t> back_;      // the latest last
    std::vector<std::int64_t> forward_;  // the nearest last
};

// Where the viewer is among the screens and where it has been. It outlives
// the return to the menu: a choice there is a jump from the screen left.
struct Whereabouts {
    ScreenOrdinal shown = first_screen;   // the screen on the display, or being drawn
    std::int64_t place = 0;               // the offset of its first line
    ScreenOrdinal wanted = first_screen;  // where GoTo goes
    std::int64_t going_to = 0;            // where Return goes
    std::int16_t asked = 0;               // the number typed at the go-to line
    // The place a jump left, until the jump shows a screen.
    std::optional<std::int64_t> leaving;
    // Said once at the next wait: the go-to line's number asks for no screen.
    bool no_such_screen = false;
    History history;
};

// What a key at the pause does while `at` is on the display. Whole key
// codes are compared: a special key never reads as a character by the low
// byte of its code. A digit asks for the go-to line, `h` and F1 for the
// key help screen.
PauseAction pause_action(KeyCode key, const Whereabouts& at);

// The keys that act at the wait at the end of the file while nothing is
// typed: every key of the pause but those that go on (End and PgDn have
// nowhere to go from there) and Esc, which an empty line leaves out.
std::vector<KeyCode> end_wait_keys(const Whereabouts& at);

// The state that carries out `action`; sets in `at` what that state needs
// and, for a jump, the place it leaves.
ViewerState after_pause(PauseAction action, Whereabouts& at);

// The screen `at` shows from here on starts at `place`: a jump that led
// to another screen than the one it left is remembered.
void arrived_at(Whereabouts& at, std::int64_t place);

// GoTo: opens the help file afresh and reads up to the start of screen
// `wanted`, for Show. A file that now holds fewer screens lowers `wanted` to
// its last one and goes to GoTo again (it may have changed once more); one
// that holds none, or that cannot be opened any more, ends the viewer as a
// search past the last marker does. The file's title line, read afresh,
// sets the console's encoding, as the contents menu's reading does.
ViewerState go_to_screen(Console& console, FileTable& files, const Text& name, ScreenOrdinal& wanted,
                         ScreenOrdinal& shown);

// Return: opens the help file afresh at the first line of the screen that
// holds `place` as the file is now (its last screen when the file is now
// shorter), for Show; ends the viewer as GoTo does when there is none.
ViewerState return_to_place(Console& console, FileTable& files, const Text& name, std::int64_t place,
                            ScreenOrdinal& shown);

// Jump: the screen the number prompt would show for at.asked, found by
// reading the file afresh through a second slot, then opened at its first
// line for Show. Past the last marker the help file is left as it was and
// the viewer goes back to `stay`, saying there is no such screen.
ViewerState jump_to_number(Console& console, FileTable& files, const Text& name, Whereabouts& at,
                           ViewerState stay);

}  // namespace helpview
