// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

#include <vector>

namespace helpview {

ViewerState show_screen(Console& console, FileTable& files, const Finding& finding) {
    // The file may have changed while the last screen was shown.
    files.drop_if_changed(help_file);
    console.clear_screen();
    const bool highlight = finding.active && finding.pattern.can_match();
    // The end test comes before each read, so a last screen with no marker
    // after it is shown whole.
    while (!files.at_end_of_file(help_file)) {
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) return ViewerState::Pause;
        if (highlight) {
            write_highlighted(console, line, finding.pattern);
        } else {
            console.write_line(Text(line));
        }
    }
    return ViewerState::EndWait;
}

namespace {

// `/`, and `n` and `N` while a find is active: what they do at the pause
// and on the empty line of the end of the file's wait.
PauseAction find_action(KeyCode key, const Finding& finding) {
    if (key == '/') return PauseAction::Find;
    if (finding.active && key == 'n') return PauseAction::FindNext;
    if (finding.active && key == 'N') return PauseAction::FindPrevious;
    return PauseAction::Ignore;
}

constexpr std::string_view pause_prompt = "Enter=Continue M=Menu Esc=End ";

// The find line: a text starts a find from the screen shown. `prompt` is
// what row 24 holds left of the status.
PauseAction start_find(Console& console, Finding& finding, std::string_view prompt) {
    const Text typed = read_find_line(console, finding, prompt);
    if (typed.empty()) return PauseAction::Ignore;
    finding.typed = typed;
    return PauseAction::Find;
}

void set_move(Finding& finding, PauseAction action) {
    finding.move = action == PauseAction::FindNext       ? FindMove::Next
                   : action == PauseAction::FindPrevious ? FindMove::Previous
                                                         : FindMove::FromShown;
}

}  // namespace

// A find that found nothing is said until the wait ends: a find line given
// up in the meantime puts the saying back with the row.
PauseAction pause_screen(Console& console, ScreenOrdinal shown, Finding& finding) {
    console.place_cursor(pause_row, 1);
    console.write_text(Text(pause_prompt));
    write_find_status(console, finding);
    console.place_cursor(pause_row, 1);
    for (;;) {
        const KeyCode key = console.poll_key();
        PauseAction action = find_action(key, finding);
        if (action == PauseAction::Find) {
            action = start_find(console, finding, pause_prompt);
            console.place_cursor(pause_row, 1);
        } else if (action == PauseAction::Ignore) {
            action = pause_action(key, shown);
        }
        set_move(finding, action);
        if (action != PauseAction::Ignore) {
            finding.not_found = false;
            return action;
        }
    }
}

PauseAction end_wait(Console& console, ScreenOrdinal shown, Finding& finding) {
    write_find_status(console, finding);
    console.place_cursor(pause_row, 1);
    std::vector<KeyCode> keys(end_wait_keys(shown).begin(), end_wait_keys(shown).end());
    keys.push_back('/');
    if (finding.active) {
        keys.push_back('n');
        keys.push_back('N');
    }
    for (;;) {
        // The line typed is not used: only the Enter matters, or a key that goes back.
        const LineOrKey got = console.read_key_line_or_key(keys);
        PauseAction action = PauseAction::Leave;
        if (got.key) {
            action = find_action(*got.key, finding);
            if (action == PauseAction::Find) {
                action = start_find(console, finding, {});
                console.place_cursor(pause_row, 1);
                if (action == PauseAction::Ignore) continue;
            } else if (action == PauseAction::Ignore) {
                action = pause_action(*got.key, shown);
            }
            set_move(finding, action);
        }
        finding.not_found = false;
        return action;
    }
}

}  // namespace helpview
