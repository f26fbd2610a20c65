// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

#include <algorithm>
#include <optional>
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

constexpr std::string_view go_to_label = "Go to: ";
constexpr std::int16_t status_column = 31;  // right after the pause prompt
constexpr std::string_view no_such_screen = "no such screen";

// The last column of row 24 the viewer writes: one written in the row's
// last column would move the cursor off the row (and scroll a 24-row
// terminal).
int last_row_column(Console& console) {
    return std::min<int>(console.screen_geometry().columns, layout_columns) - 1;
}

// Right of the pause prompt: that the go-to line asked for no screen, in
// place of the find's status; or the find's status.
void write_status(Console& console, const Whereabouts& at, const Finding& finding) {
    if (!at.no_such_screen) {
        write_find_status(console, finding);
        return;
    }
    const int room = last_row_column(console) - status_column + 1;
    if (room < 1) return;
    Text notice(no_such_screen.substr(0, static_cast<std::size_t>(room)));
    notice.resize(static_cast<std::size_t>(room), ' ');  // over what a status left there
    console.place_cursor(pause_row, status_column);
    console.write_text(notice);
}

// The go-to line on row 24, opened by the digit `first` and read by the
// find line's rules: the number typed, or nothing when it was given up
// (Esc, or Enter on nothing), with row 24 put back as it was; where the
// console kept no copy of it, written again: `prompt` and the status.
std::optional<std::int16_t> read_go_to_line(Console& console, KeyCode first, const Whereabouts& at,
                                            const Finding& finding, std::string_view prompt) {
    const int last = last_row_column(console);
    console.keep_row(pause_row);
    console.place_cursor(pause_row, 1);
    Text label(go_to_label);
    label.append(static_cast<std::size_t>(std::max(0, last - static_cast<int>(go_to_label.size()))), ' ');
    console.write_text(label);
    console.place_cursor(pause_row, static_cast<std::int16_t>(go_to_label.size() + 1));
    const RowLine got = console.read_row_line(last, Text(1, static_cast<char>(first)));
    if (!console.put_back_row()) {
        console.place_cursor(pause_row, 1);
        Text row(prompt);
        row.resize(static_cast<std::size_t>(std::max<int>(last, static_cast<int>(prompt.size()))), ' ');
        console.write_text(row);
        write_status(console, at, finding);
    }
    if (got.cancelled || got.line.empty()) return std::nullopt;
    return low_16(text_to_number(got.line));
}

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

// What a key does at the pause, or on the empty line of the end of the
// file's wait: a key that opens a line reads it there, on row 24, and does
// nothing when the line is given up.
PauseAction key_action(Console& console, KeyCode key, Whereabouts& at, Finding& finding,
                       std::string_view prompt) {
    PauseAction action = find_action(key, finding);
    if (action == PauseAction::Find) {
        action = start_find(console, finding, prompt);
        console.place_cursor(pause_row, 1);
    } else if (action == PauseAction::Ignore) {
        action = pause_action(key, at);
        if (action == PauseAction::GoTo) {
            const std::optional<std::int16_t> number = read_go_to_line(console, key, at, finding, prompt);
            console.place_cursor(pause_row, 1);
            if (number) {
                at.asked = *number;
            } else {
                action = PauseAction::Ignore;
            }
        }
    }
    set_move(finding, action);
    return action;
}

}  // namespace

// A find that found nothing, or a go-to line that found no screen, is said
// until the wait ends: a line given up in the meantime puts the saying back
// with the row.
PauseAction pause_screen(Console& console, Whereabouts& at, Finding& finding) {
    console.place_cursor(pause_row, 1);
    console.write_text(Text(pause_prompt));
    write_status(console, at, finding);
    console.place_cursor(pause_row, 1);
    for (;;) {
        const PauseAction action = key_action(console, console.poll_key(), at, finding, pause_prompt);
        if (action != PauseAction::Ignore) {
            finding.not_found = false;
            at.no_such_screen = false;
            return action;
        }
    }
}

PauseAction end_wait(Console& console, Whereabouts& at, Finding& finding) {
    write_status(console, at, finding);
    console.place_cursor(pause_row, 1);
    std::vector<KeyCode> keys = end_wait_keys(at);
    keys.push_back('/');
    if (finding.active) {
        keys.push_back('n');
        keys.push_back('N');
    }
    for (;;) {
        // The line typed is not used: only the Enter matters, or a key that acts.
        const LineOrKey got = console.read_key_line_or_key(keys);
        PauseAction action = PauseAction::Leave;
        if (got.key) {
            action = key_action(console, *got.key, at, finding, {});
            if (action == PauseAction::Ignore) continue;
        }
        finding.not_found = false;
        at.no_such_screen = false;
        return action;
    }
}

}  // namespace helpview
