// A file system that passes every call on and keeps what the line reader saw
// of the one file it has open: the reading position and every byte at its
// offset. The checker reads through it so that it cuts lines with the
// viewer's own reader and still knows where each line lies in the file.
#pragma once

#include <cstdint>
#include <string>

#include "services/file_system.hpp"

namespace helpview::check {

class RecordingFileSystem final : public FileSystem {
public:
    explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

    bool is_regular_file(const Text& name) override;
    int open_read_only(const Text& name) override;
    int read(int handle, char* buffer, int count) override;
    // A forward move is made by reading the bytes passed over, so that even
    // the byte after a carriage return beyond a 128-byte read is seen.
    void move_position(int handle, std::int32_t offset) override;
    void close(int handle) override;

    // Offset of the reading position; it may stand past the end.
    std::int64_t position() const { return position_; }
    // The bytes from offset 0 up to the furthest read.
    const std::string& bytes() const { return bytes_; }
    // A read of the recorded file failed for another reason than its end.
    bool failed() const { return failed_; }

private:
    void keep(const char* data, int count);

    FileSystem& inner_;
    int handle_ = -1;
    std::int64_t position_ = 0;
    std::string bytes_;
    bool failed_ = false;
};

}  // namespace helpview::check
