// SPDX-License-Identifier: MIT
#include "services/file_table.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace helpview {

namespace {
constexpr auto window = static_cast<std::size_t>(FileTable::line_read_size);
// The first fill is small, so the contents menu of a large file touches
// little memory; the reads then double up to the full size.
constexpr std::size_t first_read_size = 4096;
constexpr std::size_t largest_read_size = std::size_t{1} << 30;
}  // namespace

FileTable::FileTable(FileSystem& files, std::size_t read_size)
    : files_(files), read_size_(std::clamp<std::size_t>(read_size, 1, largest_read_size)) {}

const FileTable::Slot* FileTable::slot(std::int16_t number) const {
    if (number < 1 || number > slot_count) return nullptr;
    const Slot& s = slots_[static_cast<std::size_t>(number - 1)];
    return s.handle >= 0 ? &s : nullptr;
}

FileTable::Slot* FileTable::slot(std::int16_t number) {
    return const_cast<Slot*>(static_cast<const FileTable&>(*this).slot(number));
}

bool FileTable::file_exists(const Text& name) {
    return files_.is_regular_file(name);
}

Outcome<void> FileTable::open_for_reading(const Text& name, std::int16_t number) {
    if (number < 1 || number > slot_count) return Failure{"no such file slot"};
    const int opened = files_.open_read_only(name);
    if (opened < 0) return Failure{"the file cannot be opened"};
    const std::optional<FileStamp> stamp = files_.stamp(opened);
    if (stamp && stamp->made_as_read) {
        files_.close(opened);
        return Failure{"the kernel makes it up as it is read, so it may never end"};
    }
    Slot& s = slots_[static_cast<std::size_t>(number - 1)];
    // The file the slot held is closed, or its handle would be lost.
    if (s.handle >= 0) files_.close(s.handle);
    s = Slot{};
    s.handle = opened;
    s.stamp = stamp;
    s.next_read = s.room = std::min(first_read_size, read_size_);
    s.storage = std::make_unique_for_overwrite<char[]>(window + s.room);
    s.begin = s.end = window;
    return {};
}

// Reads until `wanted` bytes (at most a window) are held or the file ends;
// what is left is moved ahead of the reads so a line never straddles the end.
void FileTable::fill(Slot& s, std::size_t wanted) {
    if (s.end - s.begin >= wanted || (s.ended && s.end > s.begin) || s.position_lost) return;
    for (bool first = true;; first = false) {
        if (first || s.end == window + s.room) {
            const std::size_t kept = s.end - s.begin;
            std::unique_ptr<char[]> larger;
            if (s.room < s.next_read) {
                larger.reset(new (std::nothrow) char[window + s.next_read]);
                // Out of memory the reads go on at the size they have.
                if (!larger) s.next_read = s.room;
            }
            if (larger) {
                std::memcpy(larger.get() + window - kept, s.storage.get() + s.begin, kept);
                s.storage = std::move(larger);
                s.room = s.next_read;
            } else {
                std::memmove(s.storage.get() + window - kept, s.storage.get() + s.begin, kept);
            }
            s.begin = window - kept;
            s.end = window;
        }
        const std::size_t room = window + s.room - s.end;
        // At the end of the file, or after a failed read, what is held is all
        // there is for now: the next call reads again from the same place.
        const int n = files_.read(s.handle, s.storage.get() + s.end, static_cast<int>(room));
        if (n < 0) {
            s.read_failed = files_.read_failure();
            if (s.read_failed.empty()) s.read_failed = "the read failed";
            return;
        }
        s.read_failed.clear();
        if (n == 0) {
            s.ended = true;
            return;
        }
        s.ended = false;
        s.end += static_cast<std::size_t>(n);
        if (s.skip_next_byte) {
            // Nothing was held, so this is the byte the last line passed over.
            s.skip_next_byte = false;
            ++s.begin;
        }
        s.next_read = std::min(s.next_read * 2, read_size_);
        if (s.end - s.begin >= wanted) return;
    }
}

std::string_view FileTable::read_file_line_view(std::int16_t number) {
    Slot* s = slot(number);
    if (!s) return {};
    fill(*s, window);
    const char* const line = s->storage.get() + s->begin;
    const std::size_t held = s->end - s->begin;
    const std::size_t n = std::min(held, window);
    if (n == 0) return {};

    // A CR anywhere in the window ends the line before an end-of-file byte does.
    const void* stop = std::memchr(line, carriage_return, n);
    if (!stop) stop = std::memchr(line, end_of_file_char, n);
    if (!stop) {
        s->begin += n;
        s->position += static_cast<std::int64_t>(n);
        return {line, n};
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(stop) - line);
    // The ending byte and the one after it go, even beyond what is held.
    const std::size_t passed = length + 2;
    s->position += static_cast<std::int64_t>(passed);
    if (passed <= held) {
        s->begin += passed;
    } else {
        s->begin = s->end;
        s->skip_next_byte = true;
    }
    return {line, length};
}

Text FileTable::read_file_line(std::int16_t number) {
    return Text(read_file_line_view(number));
}

bool FileTable::at_end_of_file(std::int16_t number) {
    Slot* s = slot(number);
    if (!s) return true;
    fill(*s, 1);
    return s->begin == s->end;
}

Outcome<void> FileTable::reading_outcome(std::int16_t number) const {
    const Slot* s = slot(number);
    if (s && !s->read_failed.empty() && s->begin == s->end) return Failure{s->read_failed};
    return {};
}

bool FileTable::drop_if_changed(std::int16_t number) {
    Slot* s = slot(number);
    if (!s) return false;
    std::optional<FileStamp> now = files_.stamp(s->handle);
    // A stamp that cannot be had proves nothing: reading again is always right.
    if (now && now == s->stamp) return false;
    s->stamp = now;
    s->begin = s->end = window;
    s->skip_next_byte = false;  // the position is already past that byte
    s->ended = false;
    s->read_failed.clear();
    s->position_lost = !files_.set_position(s->handle, s->position);
    return true;
}

void FileTable::close_file(std::int16_t number) {
    Slot* s = slot(number);
    if (!s) return;
    files_.close(s->handle);
    *s = Slot{};
}

Outcome<void> FileTable::set_reading_position(std::int16_t number, std::int64_t offset) {
    Slot* s = slot(number);
    if (!s) return Failure{"no file is open in the slot"};
    s->begin = s->end = window;
    s->skip_next_byte = false;
    s->ended = false;
    s->read_failed.clear();
    s->position = offset;
    Outcome<void> moved = files_.set_position(s->handle, offset);
    s->position_lost = !moved;
    return moved;
}

std::int64_t FileTable::file_size(std::int16_t number) const {
    const Slot* s = slot(number);
    return s && s->stamp ? s->stamp->size : 0;
}

std::int64_t FileTable::reading_position(std::int16_t number) const {
    const Slot* s = slot(number);
    return s ? s->position : 0;
}

}  // namespace helpview
