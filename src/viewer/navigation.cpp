// SPDX-License-Identifier: MIT
#include "viewer/navigation.hpp"

#include "helpfile/format.hpp"
#include "services/key_codes.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

// The pause's keys that go back, which the end of the file's wait takes too.
constexpr KeyCode going_back_keys[] = {keys::page_up, keys::backspace, keys::rubout, keys::home};

// From the start of the file to the start of screen `wanted`: the title
// line is read whatever it holds, as the contents menu reads it, and tells
// the console how to show the file as it is now (it may have gained or lost
// the mark since the menu read it); each marker after it brings the next
// screen. Gives the ordinal reached, less than `wanted` when the file ends
// first (0 when it has no marker at all).
ScreenOrdinal walk_to_screen(Console& console, FileTable& files, ScreenOrdinal wanted) {
    // Each line is looked at in place: going back copies none.
    console.set_encoding(read_title_line(files.read_file_line_view(help_file)).encoding);
    ScreenOrdinal reached = 0;
    while (reached < wanted && !files.at_end_of_file(help_file))
        if (is_screen_marker(files.read_file_line_view(help_file))) ++reached;
    return reached;
}

}  // namespace

PauseAction pause_action(KeyCode key, ScreenOrdinal shown) {
    const bool on_first = shown <= first_screen;
    switch (key) {
    case keys::enter:
    case keys::space:
    case keys::page_down:
        return PauseAction::Next;
    case 'M':
    case 'm':
        return PauseAction::Menu;
    case keys::esc:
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
    default:
        return PauseAction::Ignore;
    }
}

std::span<const KeyCode> end_wait_keys(ScreenOrdinal shown) {
    if (shown <= first_screen) return {};
    return going_back_keys;
}

ViewerState after_pause(PauseAction action, ScreenOrdinal& shown, ScreenOrdinal& wanted) {
    switch (action) {
    case PauseAction::Next:
        ++shown;  // the reading position is already at its first line
        return ViewerState::Show;
    case PauseAction::Menu:
        return ViewerState::Start;
    case PauseAction::Back:
        wanted = shown - 1;
        return ViewerState::GoTo;
    case PauseAction::First:
        wanted = first_screen;
        return ViewerState::GoTo;
    case PauseAction::Last:
        wanted = last_screen;
        return ViewerState::GoTo;
    case PauseAction::Leave:
        return ViewerState::Finish;
    case PauseAction::Find:
    case PauseAction::FindNext:
    case PauseAction::FindPrevious:
        return ViewerState::Seek;
    case PauseAction::Ignore:
        break;
    }
    return ViewerState::Pause;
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

}  // namespace helpview
