// SPDX-License-Identifier: MIT
// Moving among the screens from the pause and the end-of-file wait. Only
// the screen shown and at most History::most offsets are kept, never the
// file's lines, so memory stays flat however long the file; going back
// reads the open file again from its start.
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

// Screens in file order, whatever their markers' numbers: 1 follows the
// marker that ends the contents. Wide enough that no file can wrap it.
using ScreenOrdinal = std::uint64_t;
inline constexpr ScreenOrdinal first_screen = 1;
// Asks for the last screen the file holds, however many that is.
inline constexpr ScreenOrdinal last_screen = std::numeric_limits<ScreenOrdinal>::max();

// Find and GoTo: a line was typed at the find or go-to prompt; FindNext and
// FindPrevious: `n` and `N`; Return and Forward: through the places jumps left.
enum class PauseAction {
    Ignore, Next, Menu, Leave, Back, First, Last, Find, FindNext, FindPrevious, GoTo, Return, Forward, Help
};

// The places jumps left, as a browser keeps them: a new jump forgets the way
// forward, and the oldest go first past `most`. Each is a screen's offset,
// so the screen comes back whatever its marker's number.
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
    // Said once at the next wait: a jump or a screen could not read the
    // open file, and why when a read said so.
    bool unreadable = false;
    Text unreadable_why;
    History history;
};

// Whole key codes are compared, so a special key never reads as a
// character by its low byte.
PauseAction pause_action(KeyCode key, const Whereabouts& at);

// The keys that act on an empty line at the end-of-file wait: the pause's,
// less End and PgDn (nowhere to go) and Esc (the line leaves it out).
std::vector<KeyCode> end_wait_keys(const Whereabouts& at);

// The state that carries out `action`; sets in `at` what it needs and, for
// a jump, the place it leaves.
ViewerState after_pause(PauseAction action, Whereabouts& at);

// The screen shown now starts at `place`: remembers a jump that led elsewhere.
void arrived_at(Whereabouts& at, std::int64_t place);

// The jumps read the help file that is open, from its start, never the
// name again: a file deleted or replaced by a rename since it was opened is
// still the one shown. Each sets the console's encoding from the title line
// as the file holds it now. When the open file cannot be read the screen
// shown stays, and the wait at `stay` says so.

// Screen at.wanted; a file now shorter shows its last screen.
ViewerState go_to_screen(Console& console, FileTable& files, Whereabouts& at, ViewerState stay);

// The screen that now holds at.going_to, the last when the file is shorter.
ViewerState return_to_place(Console& console, FileTable& files, Whereabouts& at, ViewerState stay);

// The screen the number prompt would show for at.asked. Past the last
// marker the screen shown stays and the wait says so.
ViewerState jump_to_number(Console& console, FileTable& files, Whereabouts& at, ViewerState stay);

}  // namespace helpview
