// SPDX-License-Identifier: MIT
#include "posix/builder_files/input_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "posix/fd_io.hpp"

namespace helpview {

namespace {

Failure failure(int error) { return Failure{std::strerror(error)}; }

Failure too_large(std::size_t limit) { return Failure{"larger than " + std::to_string(limit >> 20) + " MB"}; }

// Closes the input on every way out; standard input stays open.
struct Closer {
    int fd;
    ~Closer() {
        if (fd != 0) ::close(fd);
    }
};

}  // namespace

Outcome<InputFile> read_input_file(const std::string& name, std::size_t limit) {
    int fd = 0;
    if (name != "-") {
        // O_NONBLOCK keeps the open from waiting on a FIFO with no writer;
        // the reads below wait as usual once it is cleared.
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return failure(errno);
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    const Closer closer{fd};
    InputFile in;
    char buffer[65536];
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) return failure(EISDIR);
        in.regular = S_ISREG(info.st_mode);
        // The size is known: too large is said before anything is read or reserved.
        if (in.regular && static_cast<std::uintmax_t>(info.st_size) > limit) return too_large(limit);
        if (in.regular && info.st_size > 0) in.bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
        // A device that gives bytes without end is no document: only an empty one passes.
        if ((S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) && ::isatty(fd) != 1) {
            const long n = read_retrying(fd, buffer, 1);
            if (n < 0) return failure(errno);
            if (n > 0) return Failure{"a device, not a document: give a file, a pipe or standard input"};
            return in;
        }
        // A FIFO opened before its writer would read as empty: the writer is waited for.
        if (S_ISFIFO(info.st_mode)) wait_readable(fd, -1, -1);
    }
    for (;;) {
        const long n = read_retrying(fd, buffer, sizeof buffer);
        if (n < 0) return failure(errno);
        if (n == 0) break;
        if (in.bytes.size() + static_cast<std::size_t>(n) > limit) return too_large(limit);
        in.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return in;
}

}  // namespace helpview
