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

// Reads from the file's start to screen `wanted`, the title line setting the
// encoding anew (the mark may have come or gone since the menu). Gives the
// screen reached: fewer when the file ends first, 0 with no marker.
ScreenOrdinal walk_to_screen(Console& console, FileTable& files, ScreenOrdinal wanted) {
    // Each line is looked at in place: going back copies none.
    console.set_encoding(read_title_line(files.read_file_line_view(help_file)).encoding);
    ScreenOrdinal reached = 0;
    while (reached < wanted && !files.at_end_of_file(help_file))
        if (is_screen_marker(files.read_file_line_view(help_file))) ++reached;
    return reached;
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

ViewerState go_to_screen(Console& console, FileTable& files, const Text& name, ScreenOrdinal& wanted,
                         ScreenOrdinal& shown) {
    // The table has no way back: close and read again from the first line.
    files.close_file(help_file);
    if (!files.open_for_reading(name, help_file)) return ViewerState::Finish;
    const ScreenOrdinal reached = walk_to_screen(console, files, wanted);
    if (reached == wanted) {
        shown = wanted;
        return ViewerState::Show;
    }
    if (reached == 0) return ViewerState::Finish;
    // Each retry asks for fewer screens than the one before, so it ends.
    wanted = reached;
    return ViewerState::GoTo;
}

ViewerState return_to_place(Console& console, FileTable& files, const Text& name, std::int64_t place,
                            ScreenOrdinal& shown) {
    files.close_file(help_file);
    if (!files.open_for_reading(name, help_file)) return ViewerState::Finish;
    console.set_encoding(read_title_line(files.read_file_line_view(help_file)).encoding);
    // The last screen whose first line is at or before the place.
    ScreenOrdinal reached = 0;
    std::int64_t start = 0;
    while (!files.at_end_of_file(help_file)) {
        if (reached > 0 && files.reading_position(help_file) > place) break;
        if (!is_screen_marker(files.read_file_line_view(help_file))) continue;
        ++reached;
        start = files.reading_position(help_file);
    }
    if (reached == 0) return ViewerState::Finish;
    files.set_reading_position(help_file, start);
    shown = reached;
    return ViewerState::Show;
}

ViewerState jump_to_number(Console& console, FileTable& files, const Text& name, Whereabouts& at,
                           ViewerState stay) {
    files.close_file(survey_file);
    // A file that cannot be opened has no such screen either.
    const bool opened = static_cast<bool>(files.open_for_reading(name, survey_file));
    const Encoding encoding = read_title_line(files.read_file_line_view(survey_file)).encoding;
    // The screen an answer at the number prompt would show.
    ScreenOrdinal reached = 0;
    bool found = false;
    while (opened && !found && !files.at_end_of_file(survey_file)) {
        const std::string_view line = files.read_file_line_view(survey_file);
        if (!is_screen_marker(line)) continue;
        ++reached;
        found = answer_stops_at(at.asked, reached, marker_number(line));
    }
    const std::int64_t start = files.reading_position(survey_file);
    files.close_file(survey_file);
    if (!found) {
        at.no_such_screen = true;
        at.leaving.reset();
        return stay;
    }
    files.close_file(help_file);
    if (!files.open_for_reading(name, help_file)) return ViewerState::Finish;  // as going back does
    files.set_reading_position(help_file, start);
    console.set_encoding(encoding);
    at.shown = reached;
    return ViewerState::Show;
}

}  // namespace helpview
