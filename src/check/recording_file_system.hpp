// SPDX-License-Identifier: MIT
// A file system that passes every call on and keeps the last bytes read of
// its one open file by offset: the checker cuts lines with the viewer's own
// reader and still sees the bytes around each line end, in fixed memory.
#pragma once

#include <array>
#include <cstdint>

#include "services/file_system.hpp"

namespace helpview::check {

class RecordingFileSystem final : public FileSystem {
public:
    // More than the reader holds ahead of a line with the checker's refills.
    static constexpr std::size_t window = 16384;

    explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

    bool is_regular_file(const Text& name) override;
    int open_read_only(const Text& name) override;
    int read(int handle, char* buffer, int count) override;
    Text read_failure() override { return inner_.read_failure(); }
    std::optional<FileStamp> stamp(int handle) override { return inner_.stamp(handle); }
    Outcome<void> set_position(int handle, std::int64_t offset) override;
    void close(int handle) override;

    // The reading position; it may stand past the end.
    std::int64_t position() const { return position_; }
    // How many bytes from the start on have been read.
    std::int64_t seen() const { return seen_; }
    // The byte at an offset among the last `window` seen, or -1.
    int byte_at(std::int64_t offset) const;
    // A read of the open file failed.
    bool failed() const { return failed_; }

private:
    void keep(const char* data, int count);

    FileSystem& inner_;
    int handle_ = -1;
    std::int64_t position_ = 0;
    std::int64_t seen_ = 0;
    std::array<unsigned char, window> recent_{};
    bool failed_ = false;
};

}  // namespace helpview::check
