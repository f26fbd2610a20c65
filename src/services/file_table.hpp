// SPDX-License-Identifier: MIT
// A table of 15 open help files, cut into lines of at most 128 bytes. Each
// file is read through a buffer refilled by large reads, so a line costs no
// system call of its own.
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

// The bytes that end a line; the byte after either is passed over, whatever it is.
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

    // A failure with its reason when the last read failed and what was read
    // before it is used up: the lines end there, as at the end of the file,
    // and the next call on the number tries the read again.
    Outcome<void> reading_outcome(std::int16_t number) const;

    // Drops what is held when the file's stamp changed, so that no screen
    // shows bytes the file no longer holds; true when it dropped something.
    bool drop_if_changed(std::int16_t number);

    // Drops the buffer with the handle, so a new open reads the file afresh.
    void close_file(std::int16_t number);

    bool is_open(std::int16_t number) const { return slot(number) != nullptr; }

    // The file's size when it was opened or last found changed; 0 when unknown.
    std::int64_t file_size(std::int16_t number) const;

    // Offset of the next line's first byte; 0 when nothing is open.
    std::int64_t reading_position(std::int16_t number) const;

    // Reads on from `offset`, a position this table gave for the same file.
    // A move the system refuses fails, and nothing is read until one works.
    Outcome<void> set_reading_position(std::int16_t number, std::int64_t offset);

private:
    struct Slot {
        int handle = -1;
        // A window for what is left of the last fill, then `room` for the reads.
        std::unique_ptr<char[]> storage;
        std::size_t room = 0;
        std::size_t begin = 0;  // the unread bytes are [begin, end)
        std::size_t end = 0;
        std::size_t next_read = 0;
        // The byte after a line end lay beyond the buffer: the next read's first is skipped.
        bool skip_next_byte = false;
        // The last read found the end: nothing is asked until what is held is used up.
        bool ended = false;
        // A failed move of the position: nothing is read rather than bytes from the wrong place.
        bool position_lost = false;
        // Why the last read failed; empty when it did not.
        Text read_failed;
        std::int64_t position = 0;
        // Taken before the bytes held were read, so a change during the read shows too.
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
