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
    return answer_stops_at(requested_screen, first_screen, 0) ? ViewerState::Show : ViewerState::Search;
}

bool answer_stops_at(std::int16_t asked, ScreenOrdinal screen, std::int16_t number) {
    return screen == first_screen ? asked == 1 : asked <= number;
}

bool number_reaches(std::int16_t number, int highest) {
    return !answer_stops_at(number, first_screen, 0) && number > highest;
}

ViewerState search_screen(FileTable& files, std::int16_t requested_screen, ScreenOrdinal& shown) {
    // The file may have changed while the number was typed.
    files.drop_if_changed(help_file);
    while (!files.at_end_of_file(help_file)) {
        // Looked at in place: the search copies no line.
        const std::string_view line = files.read_file_line_view(help_file);
        if (!is_screen_marker(line)) continue;
        ++shown;
        if (answer_stops_at(requested_screen, shown, marker_number(line))) return ViewerState::Show;
    }
    // A failed read is no end of the file: the screen shown says why.
    return files.reading_outcome(help_file) ? ViewerState::Finish : ViewerState::Show;
}

}  // namespace helpview
