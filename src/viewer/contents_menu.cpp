// SPDX-License-Identifier: MIT
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

namespace helpview {

void show_contents_menu(Console& console, FileTable& files) {
    const Text first_line = files.read_file_line(help_file);
    // The title line tells how the whole pass shows the file.
    const TitleLine title = read_title_line(first_line);
    console.set_encoding(title.encoding);
    console.place_cursor(title_row, title_column(title.title, title.encoding));
    console.write_line(Text(title.title));
    console.write_line(Text());

    // A file that ends before its first marker ends the list there too.
    while (!files.at_end_of_file(help_file)) {
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) break;
        console.write_line(entry_row(parse_entry(line), title.encoding));
    }
}

}  // namespace helpview
