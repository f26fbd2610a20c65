// SPDX-License-Identifier: MIT
// The key help screen: every key of the pause, of the lines it opens and
// of the number prompt, on one screen of the viewer's own.
#include <iterator>

#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

// Plain ASCII, alike in either encoding; every row narrower than the screen
// and above the prompt's, so none wraps.
constexpr std::string_view help_rows[] = {
    "Keys",
    "",
    "At the pause prompt, after each screen:",
    "  Enter, Space, PgDn   the next screen in the file",
    "  PgUp, Backspace      the screen before it in the file",
    "  Home, End            the first screen, the last screen",
    "  0 to 9               Go to: the rest of a screen's number, then Enter",
    "  Left or Alt+Left     back to the screen a jump left (a number, a find,",
    "                       n or N, Home, End, M and a choice)",
    "  Right                forward again",
    "  / or ?               Find: a text, then Enter; onward, or back from the",
    "                       screen before",
    "  n, N                 on to the next screen that holds it, back to the one",
    "                       before (after ?, the other way round)",
    "  M or m               the contents list",
    "  h or F1              these keys",
    "  Esc, q or Q          leave",
    "At the end of the file, while nothing is typed there, the same keys act.",
    "",
    "On the Go to and Find lines: Enter goes; Esc, or Enter on nothing, gives up.",
    "At the number prompt: a screen's number, then Enter; /text lists the screens",
    "that hold the text; Enter alone leaves.",
    "Press any key to see the screen again.",
};

static_assert(std::size(help_rows) < pause_row);

}  // namespace

bool show_help(Console& console) {
    console.keep_screen();
    console.clear_screen();
    for (const std::string_view row : help_rows) console.write_line(Text(row));
    console.place_cursor(pause_row, 1);
    console.write_text(Text(pause_prompt));
    console.place_cursor(pause_row, 1);
    console.poll_key();  // whichever key it is, it only ends the help
    return console.put_back_screen();
}

}  // namespace helpview
