#include "viewer/screens.hpp"

namespace helpview {

namespace {

constexpr std::int16_t menu_width = 80;    // fixed: the real width does not count
constexpr std::int16_t leader_end = 70;    // dots bring an entry to this column
constexpr std::uint16_t to_the_end = 32767;

void write_entry(Console& console, const Text& line) {
    const std::uint16_t comma = find_text(line, ",");
    // Computed in 16 bits: no comma, or one in position 1, runs to the end.
    const auto count = static_cast<std::uint16_t>(comma - 2u);
    const std::int16_t number = low_16(text_to_number(mid_text(line, 2, count)));
    const Text title = mid_text(line, static_cast<std::uint16_t>(comma + 1u), to_the_end);

    console.write_text(title);
    const std::int16_t length = static_cast<std::int16_t>(text_length(title));
    if (length < leader_end)
        console.write_text(repeat_char(static_cast<std::uint16_t>(leader_end - length), '.'));
    console.write_text(number_to_text(number));
    console.write_line(" ");
}

}  // namespace

bool is_screen_marker(const Text& line) {
    return left_text(line, 2) == "##";
}

void show_contents_menu(Console& console, FileTable& files) {
    const Text title = files.read_file_line(help_file);
    const auto length = static_cast<std::int16_t>(text_length(title));
    console.place_cursor(2, static_cast<std::int16_t>((menu_width - length) / 2));
    console.write_line(title);
    console.write_line(Text());

    // A file that ends before its first marker ends the list there too.
    while (!files.at_end_of_file(help_file)) {
        const Text line = files.read_file_line(help_file);
        if (is_screen_marker(line)) break;
        write_entry(console, line);
    }
}

}  // namespace helpview
