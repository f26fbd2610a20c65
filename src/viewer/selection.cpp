// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

namespace helpview {

ViewerState select_screen(Console& console, std::int16_t& requested_screen, Text& find_all) {
    console.place_cursor(prompt_row, 1);
    console.write_text("Type SCREEN NUMBER or Enter to Cancel:");
    const Text answer = console.read_key_line();
    if (answer.empty()) return ViewerState::Finish;
    if (answer.front() == '/') {
        find_all = answer.substr(1);
        return ViewerState::FindAll;
    }
    return answer_number(answer, requested_screen);
}

ViewerState answer_number(const Text& answer, std::int16_t& requested_screen) {
    requested_screen = low_16(text_to_number(answer));
    return requested_screen == 1 ? ViewerState::Show : ViewerState::Search;
}

bool number_reaches(std::int16_t number, int highest) {
    return number != 1 && number > highest;
}

ViewerState search_screen(FileTable& files, std::int16_t requested_screen, ScreenOrdinal& shown) {
    // The file may have changed while the number was typed.
    files.drop_if_changed(help_file);
    while (!files.at_end_of_file(help_file)) {
        // Looked at in place: the search copies no line.
        const std::string_view line = files.read_file_line_view(help_file);
        if (!is_screen_marker(line)) continue;
        ++shown;
        if (requested_screen <= marker_number(line)) return ViewerState::Show;
    }
    return ViewerState::Finish;
}

}  // namespace helpview
