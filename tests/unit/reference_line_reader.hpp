// SPDX-License-Identifier: MIT
// The plain line reader the buffered FileTable must agree with: each line one
// read of up to 128 bytes, each end test a one-byte read. Holding nothing but
// the position, it always sees the file as it is now.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "services/file_table.hpp"
#include "services/text.hpp"

namespace helpview::testing {

class ReferenceLineReader {
public:
    // `bytes` stays the reader's view of the file, changes and all.
    explicit ReferenceLineReader(const std::string& bytes) : bytes_(bytes) {}

    void open() {
        open_ = true;
        position_ = 0;
    }
    void close() { open_ = false; }
    bool is_open() const { return open_; }

    // Where the next line starts; it may stand one byte past the end.
    std::int64_t position() const { return position_; }
    void set_position(std::int64_t position) { position_ = position; }

    Text read_line() {
        const std::string_view read = next_bytes(FileTable::line_read_size);
        if (read.empty()) return Text();
        std::size_t end = read.find(carriage_return);
        if (end == std::string_view::npos) end = read.find(end_of_file_char);
        if (end == std::string_view::npos) {
            position_ += static_cast<std::int64_t>(read.size());
            return Text(read);
        }
        // The byte after the line's end is passed over, whatever it is.
        position_ += static_cast<std::int64_t>(end) + 2;
        return Text(read.substr(0, end));
    }

    bool at_end() { return next_bytes(1).empty(); }

private:
    std::string_view next_bytes(std::size_t most) const {
        const auto size = static_cast<std::int64_t>(bytes_.size());
        if (!open_ || position_ >= size) return {};
        const auto n = std::min<std::size_t>(most, static_cast<std::size_t>(size - position_));
        return std::string_view(bytes_).substr(static_cast<std::size_t>(position_), n);
    }

    const std::string& bytes_;
    bool open_ = false;
    std::int64_t position_ = 0;
};

}  // namespace helpview::testing
