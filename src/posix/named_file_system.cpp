// SPDX-License-Identifier: MIT
#include "posix/named_file_system.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace helpview {

namespace {

// Swaps the name for the path wherever a name is passed. Handles come from the underlying system,
// so calls that take one go straight through.
class PathForName final : public FileSystem {
public:
    PathForName(FileSystem& system, Text name, Text path)
        : system_(system), name_(std::move(name)), path_(std::move(path)) {}

    bool is_regular_file(const Text& name) override { return system_.is_regular_file(target(name)); }
    int open_read_only(const Text& name) override { return system_.open_read_only(target(name)); }
    int read(int handle, char* buffer, int count) override { return system_.read(handle, buffer, count); }
    Text read_failure() override { return system_.read_failure(); }
    std::optional<FileStamp> stamp(int handle) override { return system_.stamp(handle); }
    Outcome<void> set_position(int handle, std::int64_t offset) override {
        return system_.set_position(handle, offset);
    }
    void close(int handle) override { system_.close(handle); }

private:
    // Compares the exact text: "./a.hlp" is not "a.hlp". The result refers to the member or to the
    // argument, so it must not outlive the call.
    const Text& target(const Text& name) const { return name == name_ ? path_ : name; }
    FileSystem& system_;
    Text name_, path_;
};

// Each open duplicates the descriptor and reads with pread at its own
// position: duplicates share the system's.
class DescriptorForName final : public FileSystem {
public:
    // Takes over fd, which the destructor closes, but merely refers to the system, which must
    // outlive this object.
    DescriptorForName(FileSystem& system, Text name, int fd) : system_(system), name_(std::move(name)), fd_(fd) {}
    ~DescriptorForName() override {
        // Closes the duplicates that callers left open, then the original.
        for (const auto& [handle, position] : positions_) ::close(handle);
        ::close(fd_);
    }

    // Its own name is answered without looking at the disk, where no such file need exist.
    bool is_regular_file(const Text& name) override { return name == name_ || system_.is_regular_file(name); }

    int open_read_only(const Text& name) override {
        if (name != name_) return system_.open_read_only(name);
        // The duplicate is a descriptor in its own right, so closing it leaves fd_ open for the
        // next open. A failure returns -1 and records no position.
        const int handle = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (handle >= 0) positions_[handle] = 0;
        return handle;
    }

    int read(int handle, char* buffer, int count) override {
        const auto own = positions_.find(handle);
        // Cleared on each read, including those passed on, so that read_failure() asks whichever
        // side served the last one.
        own_failed_ = false;
        if (own == positions_.end()) return system_.read(handle, buffer, count);
        ssize_t n;
        do {
            // Reads at the recorded position and leaves the shared offset alone, so two handles on
            // the document can stand at different places.
            n = ::pread(handle, buffer, static_cast<std::size_t>(count), static_cast<off_t>(own->second));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            // Saved at once, as later calls may overwrite errno.
            read_errno_ = errno;
            own_failed_ = true;
            return -1;
        }
        // Advances by what was read, not by what was asked: at 40, a read of 100 that yields 25
        // moves to 65. At the end of the file n is 0 and the position stays.
        own->second += n;
        return static_cast<int>(n);
    }

    Text read_failure() override { return own_failed_ ? Text(std::strerror(read_errno_)) : system_.read_failure(); }

    // Needs no case of its own: a duplicate is a real descriptor that the system can examine.
    std::optional<FileStamp> stamp(int handle) override { return system_.stamp(handle); }

    Outcome<void> set_position(int handle, std::int64_t offset) override {
        const auto own = positions_.find(handle);
        if (own == positions_.end()) return system_.set_position(handle, offset);
        // Merely recorded, with no system call: an offset past the end shows up as an empty read,
        // a negative one as a failed read.
        own->second = offset;
        return {};
    }

    void close(int handle) override {
        // The entry goes before the descriptor is closed, since the system may hand the same
        // number out again. Nothing erased means that the handle is the system's.
        if (positions_.erase(handle) == 0) return system_.close(handle);
        ::close(handle);
    }

private:
    FileSystem& system_;
    Text name_;
    int fd_;
    // The next read offset for each open duplicate. Being listed here is what tells an own handle
    // from the system's.
    std::map<int, std::int64_t> positions_;
    // The last failed read was one of its own, with this errno.
    bool own_failed_ = false;
    int read_errno_ = 0;
};

}  // namespace

std::unique_ptr<FileSystem> name_for_path(FileSystem& system, const Text& name, const Text& path) {
    return std::make_unique<PathForName>(system, name, path);
}

// From here on the caller must not close fd. The name is copied, the system is not.
std::unique_ptr<FileSystem> name_for_descriptor(FileSystem& system, const Text& name, int fd) {
    return std::make_unique<DescriptorForName>(system, name, fd);
}

}  // namespace helpview
