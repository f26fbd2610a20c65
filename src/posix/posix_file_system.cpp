// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "posix/posix_file_system.hpp"

#include "posix/fd_io.hpp"

namespace helpview {
namespace {

class PosixFileSystem final : public FileSystem {
public:
    // The file systems whose files the kernel makes up as they are read:
    // asked only of a file that takes no blocks, as theirs never do.
    static bool on_kernel_file_system([[maybe_unused]] int handle) {
#ifdef __linux__
        struct statfs info {};
        if (::fstatfs(handle, &info) != 0) return false;
        return info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC;
#else
        return false;
#endif
    }

    bool is_regular_file(const Text& name) override {
        struct stat info {};
        return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    // The name may have been swapped since it was tested: the open must not
    // wait on a FIFO, and only a regular file is kept. Reads then block.
    int open_read_only(const Text& name) override {
        int fd;
        do {
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return -1;
        struct stat info {};
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int read(int handle, char* buffer, int count) override {
        const long n = read_retrying(handle, buffer, static_cast<std::size_t>(count));
        if (n >= 0) return static_cast<int>(n);
        read_errno_ = errno;
        return -1;
    }

    Text read_failure() override { return std::strerror(read_errno_); }

    // One fstat: the reader asks before each screen, never per line.
    std::optional<FileStamp> stamp(int handle) override {
        struct stat info {};
        if (::fstat(handle, &info) != 0) return std::nullopt;
        const auto ns = [](const timespec& t) {
            return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
        };
        return FileStamp{static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim),
                         info.st_blocks == 0 && on_kernel_file_system(handle)};
    }

    Outcome<void> set_position(int handle, std::int64_t offset) override {
        if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return Failure{std::strerror(errno)};
        return {};
    }

    void close(int handle) override {
        // Not retried on EINTR: on Linux the descriptor is gone either way.
        ::close(handle);
    }

private:
    int read_errno_ = 0;
};

}  // namespace

Outcome<> check_readable(const Text& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return Failure{std::strerror(errno)};
    if (!S_ISREG(info.st_mode)) return {};
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Failure{std::strerror(errno)};
    ::close(fd);
    return {};
}

FileSystem& posix_file_system() {
    static PosixFileSystem instance;
    return instance;
}

}  // namespace helpview
