// Help file access: a table of 15 open files, and the line rules by which the
// bytes of a help file are cut into lines. Nothing is buffered between calls:
// each line is one read of up to 128 bytes and at most one relative move.
#pragma once

#include <array>
#include <cstdint>

#include "services/file_system.hpp"
#include "services/text.hpp"

namespace helpview {

class FileTable {
public:
    static constexpr std::int16_t slot_count = 15;
    static constexpr int line_read_size = 128;

    explicit FileTable(FileSystem& files) : files_(files) {}

    bool file_exists(const Text& name);

    // Numbers outside 1..15 open nothing; a refused open leaves the slot as it was.
    void open_for_reading(const Text& name, std::int16_t number);

    // The next line; the empty text at the end, or for a number with no open file.
    Text read_file_line(std::int16_t number);

    // True when no further byte can be read; the position is left as it was.
    bool at_end_of_file(std::int16_t number);

    void close_file(std::int16_t number);

    bool is_open(std::int16_t number) const { return handle(number) >= 0; }

private:
    int handle(std::int16_t number) const;

    FileSystem& files_;
    std::array<int, slot_count> handles_{-1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace helpview
