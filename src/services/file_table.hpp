// SPDX-License-Identifier: MIT
// Help file access: a table of 15 open files, and the line rules by which the
// bytes of a help file are cut into lines. The lines are served from a read
// buffer per open file, refilled with one large read, so that a line costs no
// system call of its own; the rules are those of a plain reader that reads
// 128 bytes per line and moves back over what it did not use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "services/file_system.hpp"
#include "services/outcome.hpp"
#include "services/text.hpp"

namespace helpview {

// The bytes that end a help file's lines. The byte after a carriage return
// or an end-of-file character is passed over, whatever it is (normally a
// line feed).
inline constexpr char carriage_return = 13;
inline constexpr char line_feed = 10;
inline constexpr char end_of_file_char = 26;

class FileTable {
public:
    static constexpr std::int16_t slot_count = 15;
    static constexpr int line_read_size = 128;
    static constexpr std::size_t default_read_size = 64 * 1024;

    // read_size: the most one refill asks for (tests choose small ones).
    explicit FileTable(FileSystem& files, std::size_t read_size = default_read_size);

    bool file_exists(const Text& name);

    // A refused open, or a number outside 1..15, leaves the slot as it was.
    Outcome<void> open_for_reading(const Text& name, std::int16_t number);

    // The next line; the empty text at the end, or for a number with no open file.
    Text read_file_line(std::int16_t number);

    // The same line as read_file_line, without a copy: the view stays valid
    // until the next call on this table for the same number.
    std::string_view read_file_line_view(std::int16_t number);

    // True when no further byte can be read; the position is left as it was.
    bool at_end_of_file(std::int16_t number);

    // Called before each screen is drawn and before each search or walk, so
    // that no screen shows bytes the file no longer holds: when the open
    // file's stamp (size and times) is not the one it had when what is held
    // was read, all of it is dropped and the next line is read from the file
    // at the same offset. One stamp and no read when nothing changed. True
    // when something was dropped.
    bool drop_if_changed(std::int16_t number);

    // Drops the buffer with the handle, so a new open reads the file afresh.
    void close_file(std::int16_t number);

    bool is_open(std::int16_t number) const { return slot(number) != nullptr; }

    // Offset in the file of the next line's first byte (0 when nothing is
    // open). It may stand one byte past the end, as the line rules allow.
    std::int64_t reading_position(std::int16_t number) const;

    // Goes on from `offset`, a reading position this table gave for the
    // same file: what is held is dropped, and the next line is read there.
    void set_reading_position(std::int16_t number, std::int64_t offset);

private:
    struct Slot {
        int handle = -1;
        // window bytes ahead of the reads, where what is left of the last
        // fill is kept, then `room` bytes for the reads; it grows with them.
        std::unique_ptr<char[]> storage;
        std::size_t room = 0;
        std::size_t begin = 0;  // the unread bytes are [begin, end)
        std::size_t end = 0;
        std::size_t next_read = 0;
        // The line rules passed over a byte beyond the buffer: the next
        // byte read is not the file's next byte to serve.
        bool skip_next_byte = false;
        // The last read found the end: the rest is served from what is held
        // without asking again until it is used up.
        bool ended = false;
        // The last move of the position failed: nothing is read until one works,
        // rather than bytes from the wrong place.
        bool position_lost = false;
        std::int64_t position = 0;
        // Taken before the bytes held were read, so a change made while they
        // were being read shows too.
        std::optional<FileStamp> stamp;
    };

    const Slot* slot(std::int16_t number) const;
    Slot* slot(std::int16_t number);
    void fill(Slot& s, std::size_t wanted);

    FileSystem& files_;
    std::size_t read_size_;
    std::array<Slot, slot_count> slots_{};
};

}  // namespace helpview
