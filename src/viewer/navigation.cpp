// SPDX-License-Identifier: MIT
#include "viewer/navigation.hpp"

#include "helpfile/format.hpp"
#include "services/key_codes.hpp"
#include "viewer/finding.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

// The pause's keys that go back, which the end of the file's wait takes too.
constexpr KeyCode going_back_keys[] = {keys::page_up, keys::backspace, keys::rubout, keys::home};

// The keys of the pause that act the same from the end of the file's wait.
constexpr KeyCode waiting_keys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                    'M', 'm', 'h', keys::f1, 'q', 'Q'};

// Moves the open help file back to its start, so a jump reads the file that
// was opened even when its name now leads elsewhere or nowhere. Gives the
// title line's encoding (the mark may have come or gone since the menu).
Outcome<Encoding> rewind(FileTable& files) {
    if (Outcome<void> moved = files.set_reading_position(help_file, 0); !moved) return Failure{moved.reason()};
    return read_title_line(files.read_file_line_view(help_file)).encoding;
}

// A jump with nowhere to go: the screen shown stays, read on from where it
// was, and the wait says why (that the file cannot be read, when even that fails).
ViewerState stay_put(FileTable& files, Whereabouts& at, std::int64_t resume, ViewerState stay, bool& why) {
    why = true;
    if (!files.set_reading_position(help_file, resume)) at.unreadable = true;
    at.leaving.reset();
    return stay;
}

// A walk that ended short of where it went, cut by a failed read: the wait says why.
bool read_failed(FileTable& files, Whereabouts& at, bool short_of_it) {
    const Outcome<void> read = files.reading_outcome(help_file);
    if (!short_of_it || read) return false;
    at.unreadable_why = read.reason();
    return true;
}

// The wait's reason for a walk that found no screen: a file that can no
// longer be read, or one that holds none now.
bool& no_screen_reason(Whereabouts& at, const Outcome<Encoding>& encoding) {
    return encoding ? at.no_such_screen : at.unreadable;
}

}  // namespace

void History::jumped_from(std::int64_t place) {
    forward_.clear();
    back_.push_back(place);
    if (back_.size() > most) back_.pop_front();
}

std::int64_t History::go_back(std::int64_t from) {
    const std::int64_t to = back_.back();
    back_.pop_back();
    forward_.push_back(from);
    return to;
}

std::int64_t History::go_forward(std::int64_t from) {
    const std::int64_t to = forward_.back();
    forward_.pop_back();
    back_.push_back(from);
    return to;
}

PauseAction pause_action(KeyCode key, const Whereabouts& at) {
    const bool on_first = at.shown <= first_screen;
    if (key >= '0' && key <= '9') return PauseAction::GoTo;
    switch (key) {
    case keys::enter:
    case keys::space:
    case keys::page_down:
        return PauseAction::Next;
    case 'M':
    case 'm':
        return PauseAction::Menu;
    case keys::esc:
    case 'q':
    case 'Q':
        return PauseAction::Leave;
    // On the first screen there is nothing before it, and nothing to redraw.
    case keys::page_up:
    case keys::backspace:
    case keys::rubout:
        return on_first ? PauseAction::Ignore : PauseAction::Back;
    case keys::home:
        return on_first ? PauseAction::Ignore : PauseAction::First;
    case keys::end:
        return PauseAction::Last;
    // With nowhere to go back or forward to, nothing is drawn.
    case keys::left:
    case keys::alt_left:
        return at.history.can_go_back() ? PauseAction::Return : PauseAction::Ignore;
    case keys::right:
        return at.history.can_go_forward() ? PauseAction::Forward : PauseAction::Ignore;
    case 'h':
    case keys::f1:
        return PauseAction::Help;
    default:
        return PauseAction::Ignore;
    }
}

std::vector<KeyCode> end_wait_keys(const Whereabouts& at) {
    std::vector<KeyCode> keys(std::begin(waiting_keys), std::end(waiting_keys));
    if (at.shown > first_screen)
        keys.insert(keys.end(), std::begin(going_back_keys), std::end(going_back_keys));
    if (at.history.can_go_back()) {
        keys.push_back(keys::left);
        keys.push_back(keys::alt_left);
    }
    if (at.history.can_go_forward()) keys.push_back(keys::right);
    return keys;
}

ViewerState after_pause(PauseAction action, Whereabouts& at) {
    switch (action) {
    case PauseAction::Next:
        ++at.shown;  // the reading position is already at its first line
        return ViewerState::Show;
    case PauseAction::Menu:
        at.leaving = at.place;
        return ViewerState::Start;
    case PauseAction::Back:
        at.wanted = at.shown - 1;
        return ViewerState::GoTo;
    case PauseAction::First:
        at.leaving = at.place;
        at.wanted = first_screen;
        return ViewerState::GoTo;
    case PauseAction::Last:
        at.leaving = at.place;
        at.wanted = last_screen;
        return ViewerState::GoTo;
    case PauseAction::Leave:
        return ViewerState::Finish;
    case PauseAction::Find:
    case PauseAction::FindNext:
    case PauseAction::FindPrevious:
        at.leaving = at.place;
        return ViewerState::Seek;
    case PauseAction::GoTo:
        at.leaving = at.place;
        return ViewerState::Jump;
    case PauseAction::Return:
        at.going_to = at.history.go_back(at.place);
        return ViewerState::Return;
    case PauseAction::Forward:
        at.going_to = at.history.go_forward(at.place);
        return ViewerState::Return;
    case PauseAction::Help:
        return ViewerState::Help;
    case PauseAction::Ignore:
        break;
    }
    return ViewerState::Pause;
}

void arrived_at(Whereabouts& at, std::int64_t place) {
    if (at.leaving && *at.leaving != place) at.history.jumped_from(*at.leaving);
    at.leaving.reset();
    at.place = place;
}

ViewerState go_to_screen(Console& console, FileTable& files, Whereabouts& at, ViewerState stay) {
    const std::int64_t resume = files.reading_position(help_file);
    const Outcome<Encoding> encoding = rewind(files);
    ScreenOrdinal reached = 0;
    std::int64_t start = 0;
    while (encoding && reached < at.wanted && !files.at_end_of_file(help_file)) {
        if (!is_screen_marker(files.read_file_line_view(help_file))) continue;
        ++reached;
        start = files.reading_position(help_file);
    }
    if (read_failed(files, at, reached < at.wanted)) return stay_put(files, at, resume, stay, at.unreadable);
    if (reached == 0) return stay_put(files, at, resume, stay, no_screen_reason(at, encoding));
    // A file now shorter shows its last screen.
    if (reached < at.wanted && !files.set_reading_position(help_file, start))
        return stay_put(files, at, resume, stay, at.unreadable);
    console.set_encoding(*encoding);
    at.wanted = at.shown = reached;
    return ViewerState::Show;
}

ViewerState return_to_place(Console& console, FileTable& files, Whereabouts& at, ViewerState stay) {
    const std::int64_t resume = files.reading_position(help_file);
    const Outcome<Encoding> encoding = rewind(files);
    // The last screen whose first line is at or before the place.
    ScreenOrdinal reached = 0;
    std::int64_t start = 0;
    bool passed = false;
    while (encoding && !files.at_end_of_file(help_file)) {
        passed = reached > 0 && files.reading_position(help_file) > at.going_to;
        if (passed) break;
        if (!is_screen_marker(files.read_file_line_view(help_file))) continue;
        ++reached;
        start = files.reading_position(help_file);
    }
    if (read_failed(files, at, !passed)) return stay_put(files, at, resume, stay, at.unreadable);
    if (reached == 0) return stay_put(files, at, resume, stay, no_screen_reason(at, encoding));
    if (!files.set_reading_position(help_file, start)) return stay_put(files, at, resume, stay, at.unreadable);
    console.set_encoding(*encoding);
    at.shown = reached;
    return ViewerState::Show;
}

ViewerState jump_to_number(Console& console, FileTable& files, Whereabouts& at, ViewerState stay) {
    const std::int64_t resume = files.reading_position(help_file);
    const Outcome<Encoding> encoding = rewind(files);
    if (!encoding) return stay_put(files, at, resume, stay, at.unreadable);
    // The screen an answer at the number prompt would show.
    ScreenOrdinal reached = 0;
    bool found = false;
    while (!found && !files.at_end_of_file(help_file)) {
        const std::string_view line = files.read_file_line_view(help_file);
        if (!is_screen_marker(line)) continue;
        ++reached;
        found = answer_stops_at(at.asked, reached, marker_number(line));
    }
    if (read_failed(files, at, !found)) return stay_put(files, at, resume, stay, at.unreadable);
    if (!found) return stay_put(files, at, resume, stay, at.no_such_screen);
    console.set_encoding(*encoding);
    at.shown = reached;
    return ViewerState::Show;
}

}  // namespace helpview
