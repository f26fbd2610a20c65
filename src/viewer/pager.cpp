// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

#include <algorithm>
#include <vector>

namespace helpview {

namespace {

// A window too short to show the first match's row with the rows above the
// prompt's shows them from the row that brings it into view. `end_row` is
// where the text ended: past the last row the screen scrolled up.
void bring_into_view(Console& console, int match_row, int end_row, DrawnScreen& drawn) {
    const int window_rows = console.window_geometry().rows;
    const int text_rows = window_rows - 1;  // the window's last shows row 24
    if (match_row == 0 || window_rows >= pause_row || text_rows < 1) return;
    const int scrolled = std::max(0, end_row - console.screen_geometry().rows);
    const int row = std::min(match_row - scrolled, pause_row - 1);
    if (row <= text_rows) return;
    drawn.shown_from = row - text_rows + 1;
    console.show_rows_from(static_cast<std::int16_t>(drawn.shown_from));
}

}  // namespace

ViewerState show_screen(Console& console, FileTable& files, const Finding& finding, DrawnScreen& drawn) {
    drawn = DrawnScreen{};
    console.clear_screen();
    const bool highlight = finding.active && finding.pattern.can_match();
    // Rows are counted only where the window may be too short to show them,
    // on rows as wide as the screen's.
    const bool short_window = highlight && console.window_geometry().rows < pause_row;
    const int columns = console.screen_geometry().columns;
    int row = 1;        // where the next line starts
    int match_row = 0;  // the first match's, 0 for none yet
    // The end test comes before each read, so a last screen with no marker
    // after it is shown whole.
    while (!files.at_end_of_file(help_file)) {
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) {
            bring_into_view(console, match_row, row, drawn);
            return ViewerState::Pause;
        }
        if (!highlight) {
            console.write_line(Text(line));
            continue;
        }
        std::size_t first = 0;
        if (write_highlighted(console, line, finding.pattern, &first)) drawn.holds = true;
        if (!short_window) continue;
        if (drawn.holds && match_row == 0)
            match_row = row + lay_out_line(line.substr(0, first), 1, finding.pattern.encoding, columns).rows - 1;
        row += lay_out_line(line, 1, finding.pattern.encoding, columns).rows;
    }
    // A failed read is no end of the file: the pause says why the screen stops.
    if (const Outcome<void> read = files.reading_outcome(help_file); !read) {
        drawn.unreadable = read.reason();
        bring_into_view(console, match_row, row, drawn);
        return ViewerState::Pause;
    }
    drawn.last = true;
    bring_into_view(console, match_row, row, drawn);
    return ViewerState::EndWait;
}

namespace {

// The find keys, alike at the pause and the end-of-file wait.
PauseAction find_action(KeyCode key, const Finding& finding) {
    if (key == '/' || key == '?') return PauseAction::Find;
    if (finding.active && key == 'n') return PauseAction::FindNext;
    if (finding.active && key == 'N') return PauseAction::FindPrevious;
    return PauseAction::Ignore;
}

constexpr std::string_view find_label = "Find: ";
constexpr std::string_view find_back_label = "Find back: ";
constexpr std::string_view go_to_label = "Go to: ";
constexpr std::string_view no_such_screen = "no such screen";
constexpr std::string_view unreadable = "the file cannot be read";

// Right of the pause prompt: a jump's miss, else the find's status.
void write_status(Console& console, const Whereabouts& at, const Finding& finding) {
    if (!at.no_such_screen && !at.unreadable) {
        write_find_status(console, finding);
        return;
    }
    const int room = last_row_column(console) - status_column + 1;
    if (room < 1) return;
    Text notice(at.unreadable ? unreadable : no_such_screen);
    if (at.unreadable && !at.unreadable_why.empty()) notice += ": " + at.unreadable_why;
    notice.resize(static_cast<std::size_t>(room), ' ');  // over what a status left there
    console.place_cursor(pause_row, status_column);
    console.write_text(notice);
}

// A line read on row 24 after `label`, never leaving the row; empty when
// given up. The row is put back, or written again where no copy was kept.
Text read_row_prompt(Console& console, std::string_view label, const Text& typed, const Whereabouts& at,
                     const Finding& finding, std::string_view prompt) {
    const int last = last_row_column(console);
    console.keep_row(pause_row);
    console.place_cursor(pause_row, 1);
    Text row(label);
    row.append(static_cast<std::size_t>(std::max(0, last - static_cast<int>(label.size()))), ' ');
    console.write_text(row);
    console.place_cursor(pause_row, static_cast<std::int16_t>(label.size() + 1));
    const RowLine got = console.read_row_line(last_typed_column(console), typed);
    if (!console.put_back_row()) {
        console.place_cursor(pause_row, 1);
        row = Text(prompt);
        row.resize(static_cast<std::size_t>(std::max<int>(last, static_cast<int>(prompt.size()))), ' ');
        console.write_text(row);
        write_status(console, at, finding);
    }
    return got.cancelled ? Text() : got.line;
}

// `/` finds on from the screen shown, `?` back.
PauseAction start_find(Console& console, KeyCode key, const Whereabouts& at, Finding& finding,
                       std::string_view prompt) {
    const bool backward = key == '?';
    const std::string_view label = backward ? find_back_label : find_label;
    const Text typed = read_row_prompt(console, label, {}, at, finding, prompt);
    if (typed.empty()) return PauseAction::Ignore;
    finding.typed = typed;
    finding.backward = backward;
    return PauseAction::Find;
}

// A find back starts at the screen before the one shown, and its `n` goes
// on back.
void set_move(Finding& finding, PauseAction action) {
    switch (action) {
    case PauseAction::Find:
        finding.move = finding.backward ? FindMove::Previous : FindMove::FromShown;
        break;
    case PauseAction::FindNext:
        finding.move = finding.backward ? FindMove::Previous : FindMove::Next;
        break;
    case PauseAction::FindPrevious:
        finding.move = finding.backward ? FindMove::Next : FindMove::Previous;
        break;
    default:
        finding.move = FindMove::FromShown;
    }
}

// A key at the pause or the end-of-file wait; one that opens a line reads it
// on row 24 and does nothing when the line is given up.
PauseAction key_action(Console& console, KeyCode key, Whereabouts& at, Finding& finding,
                       std::string_view prompt) {
    PauseAction action = find_action(key, finding);
    if (action == PauseAction::Find) {
        action = start_find(console, key, at, finding, prompt);
        console.place_cursor(pause_row, 1);
    } else if (action == PauseAction::Ignore) {
        action = pause_action(key, at);
        if (action == PauseAction::GoTo) {
            // The digit is the first of the number.
            const Text digit(1, static_cast<char>(key));
            const Text number = read_row_prompt(console, go_to_label, digit, at, finding, prompt);
            console.place_cursor(pause_row, 1);
            if (number.empty()) {
                action = PauseAction::Ignore;
            } else {
                at.asked = low_16(text_to_number(number));
            }
        }
    }
    set_move(finding, action);
    return action;
}

// A wait ends with `action`: what it said of a miss is said no more.
PauseAction wait_ended(PauseAction action, Whereabouts& at, Finding& finding) {
    finding.not_found = false;
    finding.stopped = false;
    at.no_such_screen = false;
    at.unreadable = false;
    at.unreadable_why.clear();
    return action;
}

}  // namespace

int last_row_column(Console& console) {
    return std::min<int>(console.screen_geometry().columns, layout_columns) - 1;
}

int last_typed_column(Console& console) {
    return std::min<int>(console.window_geometry().columns, last_row_column(console) + 1) - 1;
}

// A miss of a find or a go-to stays said until the wait ends, even over a
// line given up.
PauseAction pause_screen(Console& console, Whereabouts& at, Finding& finding) {
    console.place_cursor(pause_row, 1);
    console.write_text(Text(pause_prompt));
    write_status(console, at, finding);
    console.place_cursor(pause_row, 1);
    for (;;) {
        const PauseAction action = key_action(console, console.poll_key(), at, finding, pause_prompt);
        if (action != PauseAction::Ignore) return wait_ended(action, at, finding);
    }
}

PauseAction end_wait(Console& console, Whereabouts& at, Finding& finding) {
    write_status(console, at, finding);
    console.place_cursor(pause_row, 1);
    std::vector<KeyCode> keys = end_wait_keys(at);
    keys.push_back('/');
    keys.push_back('?');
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
        return wait_ended(action, at, finding);
    }
}

}  // namespace helpview
