#include "viewer/screens.hpp"

namespace helpview {

namespace {
constexpr char enter_key = 13;
constexpr char escape_key = 27;
}  // namespace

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

ViewerState pause_screen(Console& console) {
    console.place_cursor(24, 1);
    console.write_text("Enter=Continue M=Menu Esc=End ");
    console.place_cursor(24, 1);
    for (;;) {
        const KeyCode key = console.poll_key();
        // Only character keys act: a special key's negative code never reads
        // as one by its low 8 bits (Ctrl+Del's -147 is no "m").
        if (key < 1 || key > 255) continue;
        const char c = char_text(key)[0];
        if (c == enter_key) return ViewerState::Show;
        if (c == 'M' || c == 'm') return ViewerState::Start;
        if (c == escape_key) return ViewerState::Finish;
    }
}

ViewerState end_wait(Console& console) {
    console.place_cursor(24, 1);
    console.read_key_line();  // only the Enter matters
    return ViewerState::Finish;
}

}  // namespace helpview
