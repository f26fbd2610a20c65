// SPDX-License-Identifier: MIT
// Finding text across the screens: `/` at the pause, `n` and `N`, and the
// list of every screen that holds a text. Nothing is kept per screen: each
// walk reads the open help file again from its start (the file that was
// opened, whatever its name now leads to) and puts the pager's reading
// position back where it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "helpfile/layout.hpp"
#include "helpfile/matcher.hpp"
#include "services/console.hpp"
#include "services/file_table.hpp"
#include "services/outcome.hpp"
#include "services/text.hpp"
#include "services/text_unit.hpp"
#include "viewer/navigation.hpp"

namespace helpview {

enum class FindMove : std::uint8_t { FromShown, Next, Previous };

// The find as the viewer knows it: the text, and the counts for the screen
// shown as the last walk gave them.
struct Finding {
    bool active = false;
    Text typed;  // in the terminal's encoding, as typed
    const CaseRules* cases = nullptr;
    const NormalForm* forms = nullptr;
    Charset typed_charset = Charset::Utf8;
    Pattern pattern;  // compiled for the file as it was last read
    FindMove move = FindMove::FromShown;
    bool backward = false;  // started with `?`: `n` goes on back, `N` forward
    ScreenOrdinal counted_for = 0;  // 0 when the counts must be taken again
    std::uint64_t total = 0;        // screens that hold the text
    std::uint64_t index = 0;        // which of them is shown; 0 for none
    // Known for screen counted_for, so that a move counts on from there:
    // how many screens before it hold the text, whether it does, and the
    // offset of its first line.
    std::uint64_t held_before = 0;
    bool counted_holds = false;
    std::int64_t counted_place = 0;
    bool wrapped = false;           // the last move went round an end
    int shown_from = 0;             // the screen shown from this row, not the top
    // Shown once at the next pause: the last find found nothing, or was stopped.
    bool not_found = false;
    bool stopped = false;
    // Why the last walk could not read the file; empty when it could.
    Text unreadable;
};

// A walk that has run a while shows on row 24, right of the prompt, how
// much of the file it has read, and gives way when the reader asks it to
// stop. While it lives the interrupt key stops the walk.
class ScanWatch {
public:
    ScanWatch(Console& console, const Finding& finding);
    ~ScanWatch();
    ScanWatch(const ScanWatch&) = delete;
    ScanWatch& operator=(const ScanWatch&) = delete;

    // Every few lines: false once the walk is to stop.
    bool go_on(std::int64_t position, std::int64_t size);
    bool stopped() const { return stopped_; }
    // What the progress left on row 24 goes again.
    void clear_progress();

private:
    Console& console_;
    const Finding& finding_;
    std::int64_t started_ms_;
    std::int64_t shown_ms_ = 0;
    int shown_percent_ = -1;  // none shown yet
    bool stopped_ = false;
};

// A screen that holds the text.
struct HeldScreen {
    ScreenOrdinal screen = 0;  // 0 for none
    std::uint64_t index = 0;   // its place among the screens that hold it
    std::int64_t offset = 0;   // of its first line in the file
    // Its marker's number, and whether typing it at the number prompt reaches it.
    std::int16_t number = 0;
    bool reached_by_number = false;
};

// Called with each screen that holds the text and the first line there that does.
using HeldScreenVisit = std::function<void(const HeldScreen&, std::string_view line)>;

// A place in the file and the screen it lies in: the one whose first line
// is the last at or before it, 0 in the contents list.
struct PlaceAmongScreens {
    std::int64_t place = 0;
    ScreenOrdinal screen = 0;
};

// The one walk over the screens that hold finding.typed, in file order:
// compiles finding.pattern for the file as it is now and gives its encoding.
// A watch that stops it ends the walk where it is; `lying`, when given,
// learns the screen its place lies in.
Outcome<Encoding> each_held_screen(FileTable& files, Finding& finding, const HeldScreenVisit& visit,
                                   ScanWatch* watch = nullptr, PlaceAmongScreens* lying = nullptr);

// The screens that hold the text, placed around screen `shown`.
struct HeldAround {
    std::uint64_t total = 0;
    Encoding encoding = Encoding::Cp437;
    HeldScreen first;
    HeldScreen last;
    HeldScreen at_or_after;
    HeldScreen after;
    HeldScreen before;
};

Outcome<HeldAround> held_around(FileTable& files, Finding& finding, ScreenOrdinal shown,
                                ScanWatch* watch = nullptr);

// The counts for screen `shown`, at `place`, taken over the whole file;
// stopped by the reader, the find is given up.
void count_whole_file(Console& console, FileTable& files, Finding& finding,
                      ScreenOrdinal shown, std::int64_t place);

// The same for a file changed since it was read, whose screens may have
// moved: `shown` becomes the screen that now holds `place`.
void count_changed_file(Console& console, FileTable& files, Finding& finding,
                        ScreenOrdinal& shown, std::int64_t place);

// What a screen drawn with a find active showed: whether it holds the text,
// and whether the file ended after it (it is the last).
struct DrawnScreen {
    bool holds = false;
    bool last = false;
    // On a window too short for the first match's row, the row the text
    // shown above the prompt starts from; 0 when it starts at the top.
    int shown_from = 0;
    // Why a read failed and cut the screen short; empty when none did.
    Text unreadable;
};

// The counts for screen `shown`, at `place`, just drawn, taken on from
// those known for another screen of the unchanged file: the first and the
// last screen and the one next to the counted one need nothing more; any
// other reads only the screens between the two. Counts already taken for
// it say which it is only when what was drawn holds the text.
void count_on(Console& console, FileTable& files, Finding& finding, ScreenOrdinal shown,
              std::int64_t place, const DrawnScreen& drawn);

// Moves as finding.move asks from screen `shown` and gives Show, the help
// file read on from the screen's first line; gives `stay` when no screen
// holds the text or the file cannot be read.
ViewerState seek_screen(Console& console, FileTable& files, Finding& finding,
                        ScreenOrdinal& shown, ViewerState stay);

// Row 24 (or `row`) right of the pause prompt: the text and which screen
// of how many, or why there is none. The cursor is left after it.
void write_find_status(Console& console, const Finding& finding, std::int16_t row = pause_row);

// The same place: the text typed and `tail` after it, over the rest of the row.
void write_find_tail(Console& console, const Finding& finding, const Text& tail, std::int16_t row = pause_row);

// The line written with every cell a match covers in reverse video; true
// when there was a match, whose first byte goes to `first_match`.
bool write_highlighted(Console& console, std::string_view line, const Pattern& pattern,
                       std::size_t* first_match = nullptr);

// The list of the screens that hold finding.typed and its prompt: a number
// is answered as at the menu's prompt, `#K` goes to the K-th screen, Enter
// or `/` alone goes back to the menu, `/text` lists again.
ViewerState list_screens(Console& console, FileTable& files, Finding& finding,
                         std::int16_t& requested_screen, ScreenOrdinal& wanted);

}  // namespace helpview
