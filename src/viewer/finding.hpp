// SPDX-License-Identifier: MIT
// Finding text across the screens: `/` at the pause finds the next screen
// that holds it, `n` and `N` go on and back, and an answer that begins with
// `/` at the number prompt lists every screen that holds it. Nothing is
// kept per screen: each count reads the file afresh, through a second slot
// of the file table, so the pager's reading position stays where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "helpfile/matcher.hpp"
#include "services/console.hpp"
#include "services/file_table.hpp"
#include "services/text.hpp"
#include "services/text_unit.hpp"
#include "viewer/navigation.hpp"

namespace helpview {

// The slot the counts read the help file through.
constexpr std::int16_t survey_file = 4;

enum class FindMove : std::uint8_t { FromShown, Next, Previous };

// What the viewer knows of the find: the text, and the counts for the
// screen shown as the last reading of the file gave them.
struct Finding {
    bool active = false;
    Text typed;  // in the terminal's encoding, as typed
    const CaseRules* cases = nullptr;
    Charset typed_charset = Charset::Utf8;
    Pattern pattern;  // compiled for the file as it was last read
    FindMove move = FindMove::FromShown;
    // The counts hold for this screen; 0 when they must be taken again.
    ScreenOrdinal counted_for = 0;
    std::uint64_t total = 0;  // screens that hold the text
    std::uint64_t index = 0;  // which of them is shown; 0 for none
    bool wrapped = false;     // the last move went round an end
    // Shown once at the next pause: the last find found nothing.
    bool not_found = false;
};

// Every screen that holds the text, in file order, read afresh.
struct Survey {
    // A screen that holds the text: its ordinal (0 for none), its place
    // among those that do, and the offset of its first line in the file.
    struct Hit {
        ScreenOrdinal screen = 0;
        std::uint64_t index = 0;
        std::int64_t offset = 0;
    };
    std::uint64_t total = 0;
    Encoding encoding = Encoding::Cp437;
    Hit first;
    Hit last;
    // Relative to the screen the survey was made for.
    Hit at_or_after;
    Hit after;
    Hit before;
};

// Reads the whole file through survey_file; compiles finding.pattern for
// the file as it is now.
Survey survey_screens(FileTable& files, const Text& name, Finding& finding, ScreenOrdinal shown);

// The counts for screen `shown`, taken again when they are not for it.
void count_for(FileTable& files, const Text& name, Finding& finding, ScreenOrdinal shown);

// Moves as finding.move asks from screen `shown`: opens the help file
// afresh at the first line of the screen it goes to and gives Show, with
// `shown` that screen; or, when no screen holds the text, ends the find
// and gives `stay`.
ViewerState seek_screen(Console& console, FileTable& files, const Text& name, Finding& finding,
                        ScreenOrdinal& shown, ViewerState stay);

// Row 24 right of the pause prompt: the text, which screen of how many,
// and whether the find went round an end; or that nothing holds it. The
// cursor is left after it.
void write_find_status(Console& console, const Finding& finding);

// The find line on row 24: the text typed, or the empty text when it was
// given up (Esc, or Enter on nothing), with row 24 put back as it was; where
// the console kept no copy of it, written again: `prompt` (the pause's, or
// none at the end of the file's wait) and the status of `finding`.
Text read_find_line(Console& console, const Finding& finding, std::string_view prompt);

// The line written with every cell a match covers in reverse video.
void write_highlighted(Console& console, std::string_view line, const Pattern& pattern);

// The list of the screens that hold finding.typed, drawn as the contents
// menu is, and its prompt: a number there is answered as at the menu's
// prompt (Show or Search), `#K` goes to the K-th screen (GoTo), Enter alone
// or `/` alone goes back to the menu (Start), `/text` lists again.
ViewerState list_screens(Console& console, FileTable& files, const Text& name, Finding& finding,
                         std::int16_t& requested_screen, ScreenOrdinal& wanted);

}  // namespace helpview
