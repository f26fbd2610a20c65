// SPDX-License-Identifier: MIT
#include "viewer/viewer_flow.hpp"

#include "viewer/screens.hpp"

namespace helpview {

Text command_tail(const Text& raw_tail) {
    const auto first = raw_tail.find_first_not_of(" \t");
    return first == Text::npos ? Text() : raw_tail.substr(first);
}

namespace {

void show_message(Console& console, const Text& name, const char* what) {
    console.write_line(Text());
    console.write_text("Help File ");
    console.write_name(name);
    console.write_text(what);
    console.read_key_line();  // only the Enter matters
}

}  // namespace

int run_viewer(Console& console, FileTable& files, const Text& raw_tail) {
    Text help_file_name;
    std::int16_t requested_screen = 0;
    ScreenOrdinal shown = first_screen;   // the screen on the display, or being drawn
    ScreenOrdinal wanted = first_screen;  // where GoTo goes
    ViewerState state = ViewerState::Start;

    for (;;) {
        switch (state) {
        case ViewerState::Start:
            help_file_name = command_tail(raw_tail);
            if (!files.file_exists(help_file_name)) {
                state = ViewerState::NotFound;
                break;
            }
            console.clear_screen();
            files.open_for_reading(help_file_name, help_file);
            if (!files.is_open(help_file)) {
                // It passed the test but cannot be read: say so on the
                // cleared screen instead of showing an empty menu.
                show_message(console, help_file_name, " cannot be opened. Press Enter");
                return 0;
            }
            state = ViewerState::Menu;
            break;
        case ViewerState::NotFound:
            show_message(console, help_file_name, " not found. Press Enter");
            return 0;
        case ViewerState::Menu:
            show_contents_menu(console, files);
            state = ViewerState::Select;
            break;
        case ViewerState::Select:
            state = select_screen(console, requested_screen);
            shown = first_screen;  // the search counts on from here
            break;
        case ViewerState::Search:
            state = search_screen(files, requested_screen, shown);
            break;
        case ViewerState::Show:
            state = show_screen(console, files);
            break;
        case ViewerState::Pause:
            state = after_pause(pause_screen(console, shown), shown, wanted);
            // Back to the menu: nothing of this pass is carried over.
            if (state == ViewerState::Start) files.close_file(help_file);
            break;
        case ViewerState::EndWait:
            state = after_pause(end_wait(console, shown), shown, wanted);
            break;
        case ViewerState::GoTo:
            state = go_to_screen(console, files, help_file_name, wanted, shown);
            break;
        case ViewerState::Finish:
            files.close_file(help_file);
            return 0;
        }
    }
}

}  // namespace helpview
