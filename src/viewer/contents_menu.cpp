// SPDX-License-Identifier: MIT
#include <vector>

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

    // Where nothing scrolled off is kept, the last `rows` entries hide all
    // before them: only the first screen's and those are written.
    const bool may_skip = !console.keeps_scrolled_text();
    const std::size_t rows = console.screen_geometry().rows;
    std::vector<Text> last_entries(may_skip ? rows : 0);
    std::size_t written = 0;
    std::size_t held = 0;  // entries read past the first screen's
    bool ended = true;
    // A file that ends before its first marker ends the list there too.
    while (!files.at_end_of_file(help_file)) {
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) {
            ended = false;
            break;
        }
        if (!may_skip || written < rows) {
            console.write_line(entry_row(parse_entry(line), title.encoding));
            ++written;
            continue;
        }
        last_entries[held++ % rows].assign(line);
    }
    const std::size_t from = held > rows ? held - rows : 0;
    for (std::size_t k = from; k < held; ++k)
        console.write_line(entry_row(parse_entry(last_entries[k % rows]), title.encoding));
    // A failed read is no end of the file: the list says why it stops.
    if (const Outcome<void> read = files.reading_outcome(help_file); ended && !read)
        console.write_line("The file cannot be read: " + read.reason() + ".");
}

}  // namespace helpview
