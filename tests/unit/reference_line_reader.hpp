// SPDX-License-Identifier: MIT
// The plain line reader that the buffered FileTable must agree with: each line
// is one read of up to 128 bytes and at most one relative move back or on,
// each end test a one-byte read and a move back. Nothing is held between
// calls, so it always sees the file as it is. For tests only.
#pragma once

#include <cstdint>

#include "services/file_system.hpp"
#include "services/text.hpp"

namespace helpview::testing {

class ReferenceLineReader {
public:
    explicit ReferenceLineReader(FileSystem& files) : files_(files) {}

    bool open(const Text& name) {
        handle_ = files_.open_read_only(name);
        return handle_ >= 0;
    }

    void close() {
        if (handle_ >= 0) files_.close(handle_);
        handle_ = -1;
    }

    bool is_open() const { return handle_ >= 0; }
    int handle() const { return handle_; }

    Text read_line() {
        if (handle_ < 0) return Text();
        char buffer[128];
        const int n = files_.read(handle_, buffer, 128);
        if (n <= 0) return Text();
        int end = -1;
        for (int i = 0; i < n && end < 0; ++i)
            if (buffer[i] == 13) end = i;
        for (int i = 0; i < n && end < 0; ++i)
            if (buffer[i] == 26) end = i;
        if (end < 0) return Text(buffer, static_cast<std::size_t>(n));
        const int move = end + 2 - n;
        if (move != 0) files_.move_position(handle_, move);
        return Text(buffer, static_cast<std::size_t>(end));
    }

    bool at_end() {
        if (handle_ < 0) return true;
        char byte;
        if (files_.read(handle_, &byte, 1) != 1) return true;
        files_.move_position(handle_, -1);
        return false;
    }

private:
    FileSystem& files_;
    int handle_ = -1;
};

}  // namespace helpview::testing
