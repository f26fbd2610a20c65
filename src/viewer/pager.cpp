// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

namespace helpview {

ViewerState show_screen(Console& console, FileTable& files) {
    console.clear_screen();
    // The end test comes before each read, so a last screen with no marker
    // after it is shown whole.
    while (!files.at_end_of_file(help_file)) {
        const Text line = files.read_file_line(help_file);
        if (is_screen_marker(line)) return ViewerState::Pause;
        console.write_line(line);
    }
    return ViewerState::EndWait;
}

PauseAction pause_screen(Console& console, ScreenOrdinal shown) {
    console.place_cursor(pause_row, 1);
    console.write_text("Enter=Continue M=Menu Esc=End ");
    console.place_cursor(pause_row, 1);
    for (;;) {
        const PauseAction action = pause_action(console.poll_key(), shown);
        if (action != PauseAction::Ignore) return action;
    }
}

PauseAction end_wait(Console& console, ScreenOrdinal shown) {
    console.place_cursor(pause_row, 1);
    // The line typed is not used: only the Enter matters, or a key that goes back.
    const LineOrKey got = console.read_key_line_or_key(end_wait_keys(shown));
    return got.key ? pause_action(*got.key, shown) : PauseAction::Leave;
}

}  // namespace helpview
