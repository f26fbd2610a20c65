// SPDX-License-Identifier: MIT
#include "viewer/open_failure.hpp"

namespace helpview {

int show_cannot_open(Console& console, const Text& name, const Text& reason) {
    Text shown = reason;
    while (!shown.empty() && (shown.back() == '.' || shown.back() == ' ')) shown.pop_back();
    console.clear_screen();
    console.write_line(Text());
    console.write_text("Help File ");
    console.write_name(name);
    console.write_text(" cannot be opened: ");
    // Written as a name: its text came from another program.
    console.write_name(shown);
    console.write_text(". Press Enter");
    console.read_key_line();
    return 0;
}

}  // namespace helpview
