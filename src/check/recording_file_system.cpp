// SPDX-License-Identifier: MIT
#include "check/recording_file_system.hpp"

namespace helpview::check {

bool RecordingFileSystem::is_regular_file(const Text& name) {
    return inner_.is_regular_file(name);
}

int RecordingFileSystem::open_read_only(const Text& name) {
    const int handle = inner_.open_read_only(name);
    if (handle >= 0) {
        handle_ = handle;
        position_ = 0;
        seen_ = 0;
        failed_ = false;
    }
    return handle;
}

int RecordingFileSystem::read(int handle, char* buffer, int count) {
    const int n = inner_.read(handle, buffer, count);
    if (handle != handle_) return n;
    if (n < 0) {
        failed_ = true;
        return n;
    }
    keep(buffer, n);
    return n;
}

// Only bytes read from here on are new; those seen keep their offsets.
Outcome<void> RecordingFileSystem::set_position(int handle, std::int64_t offset) {
    Outcome<void> moved = inner_.set_position(handle, offset);
    if (moved && handle == handle_) position_ = offset;
    return moved;
}

void RecordingFileSystem::close(int handle) {
    inner_.close(handle);
    if (handle == handle_) handle_ = -1;
}

int RecordingFileSystem::byte_at(std::int64_t offset) const {
    if (offset < 0 || offset >= seen_ || seen_ - offset > static_cast<std::int64_t>(window)) return -1;
    return recent_[static_cast<std::size_t>(offset) % window];
}

void RecordingFileSystem::keep(const char* data, int count) {
    // The end test reads a byte again after stepping back: only bytes past
    // those seen are new.
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = position_ + i;
        if (at == seen_) {
            recent_[static_cast<std::size_t>(at) % window] = static_cast<unsigned char>(data[i]);
            ++seen_;
        }
    }
    position_ += count;
}

}  // namespace helpview::check
