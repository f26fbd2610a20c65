#include "services/file_table.hpp"

namespace helpview {

namespace {
constexpr char carriage_return = 13;
constexpr char end_of_file_char = 26;
}  // namespace

int FileTable::handle(std::int16_t number) const {
    if (number < 1 || number > slot_count) return -1;
    return handles_[static_cast<std::size_t>(number - 1)];
}

bool FileTable::file_exists(const Text& name) {
    return files_.is_regular_file(name);
}

void FileTable::open_for_reading(const Text& name, std::int16_t number) {
    if (number < 1 || number > slot_count) return;
    const int opened = files_.open_read_only(name);
    if (opened >= 0) handles_[static_cast<std::size_t>(number - 1)] = opened;
}

Text FileTable::read_file_line(std::int16_t number) {
    const int fd = handle(number);
    if (fd < 0) return Text();
    char buffer[line_read_size];
    const int n = files_.read(fd, buffer, line_read_size);
    if (n <= 0) return Text();

    // The carriage return is looked for in all bytes read before the
    // end-of-file character is, so a 26 ahead of a CR stays in the line.
    int end = -1;
    for (int i = 0; i < n && end < 0; ++i)
        if (buffer[i] == carriage_return) end = i;
    for (int i = 0; i < n && end < 0; ++i)
        if (buffer[i] == end_of_file_char) end = i;
    if (end < 0) return Text(buffer, static_cast<std::size_t>(n));

    // Pass over the ending byte and the one after it, whatever that is, even
    // beyond what was read or beyond the end of the file.
    const int move = end + 2 - n;
    if (move != 0) files_.move_position(fd, move);
    return Text(buffer, static_cast<std::size_t>(end));
}

bool FileTable::at_end_of_file(std::int16_t number) {
    const int fd = handle(number);
    if (fd < 0) return true;
    char byte;
    if (files_.read(fd, &byte, 1) != 1) return true;
    files_.move_position(fd, -1);
    return false;
}

void FileTable::close_file(std::int16_t number) {
    const int fd = handle(number);
    if (fd < 0) return;
    files_.close(fd);
    handles_[static_cast<std::size_t>(number - 1)] = -1;
}

}  // namespace helpview
