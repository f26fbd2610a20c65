// SPDX-License-Identifier: MIT
// The few file operations the help file access needs from the platform: the
// program is given an implementation that calls the system, tests an
// in-memory one.
#pragma once

#include <cstdint>
#include <optional>

#include "services/outcome.hpp"
#include "services/text.hpp"

namespace helpview {

// What tells that an open file was written to since it was last looked at:
// its size and the times of its last change of content and of status.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    // Made up by the kernel as it is read (a process's page map, say): its
    // size tells nothing of where its bytes end, which may be never.
    bool made_as_read = false;
    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when the name, taken literally, is a regular file (links followed).
    virtual bool is_regular_file(const Text& name) = 0;

    // A handle of 0 or more, or -1 when the platform refuses the open.
    virtual int open_read_only(const Text& name) = 0;

    // Bytes read into buffer (0 at the end), or -1 when the read fails.
    virtual int read(int handle, char* buffer, int count) = 0;

    // Why the last read that gave -1 failed, in words a user can read.
    virtual Text read_failure() { return "the read failed"; }

    // The open file's stamp, taken without reading; none when it cannot be had.
    virtual std::optional<FileStamp> stamp(int handle) = 0;

    // The next read starts `offset` bytes from the start of the file (which
    // may be past its end: the read then gives nothing).
    virtual Outcome<void> set_position(int handle, std::int64_t offset) = 0;

    virtual void close(int handle) = 0;
};

}  // namespace helpview
