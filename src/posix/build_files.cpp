// SPDX-License-Identifier: MIT
#include "posix/build_files.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace helpview {

namespace {

std::string reason() { return std::strerror(errno); }

bool write_everything(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? reason() : "nothing written";
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

std::string base_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The mode a new file gets from open(2): 0666 less the umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

InputFile read_input_file(const std::string& name, std::size_t limit) {
    InputFile in;
    int fd = 0;
    if (name != "-") {
        // O_NONBLOCK keeps the open from waiting on a FIFO with no writer;
        // the reads below wait as usual once it is cleared.
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            in.error = reason();
            return in;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            in.error = std::strerror(EISDIR);
            if (fd != 0) ::close(fd);
            return in;
        }
        in.regular = S_ISREG(info.st_mode);
        if (in.regular && info.st_size > 0) in.bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            in.error = reason();
            if (fd != 0) ::close(fd);
            return in;
        }
        if (n == 0) break;
        if (in.bytes.size() + static_cast<std::size_t>(n) > limit) {
            in.error = "larger than " + std::to_string(limit >> 20) + " MB";
            if (fd != 0) ::close(fd);
            return in;
        }
        in.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd != 0) ::close(fd);
    in.ok = true;
    return in;
}

std::string write_output_file(const std::string& name, std::string_view bytes) {
    std::string error;
    if (name == "-") {
        if (!write_everything(1, bytes, error)) return error;
        return {};
    }
    std::string target = name;
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
        if (!S_ISREG(info.st_mode)) {
            // A device or a FIFO is written as it is: /dev/stdout, a pipe to
            // another program. It is never replaced by a file.
            const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) return reason();
            const bool written = write_everything(fd, bytes, error);
            if (::close(fd) != 0 && written) return reason();
            return written ? std::string() : error;
        }
        // Through a symbolic link the file it names is replaced, not the link.
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        return reason();
    }
    const bool existed = ::stat(target.c_str(), &info) == 0;
    std::string temporary = folder_of(target) + "/." + base_of(target) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return reason();
    bool ok = write_everything(fd, bytes, error);
    // The file keeps the mode it had; a new one gets what open(2) would give.
    if (ok && ::fchmod(fd, existed ? (info.st_mode & 07777) : new_file_mode()) != 0) {
        error = reason();
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = reason();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = reason();
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reason();
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok ? std::string() : error;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    if (::stat(a.c_str(), &x) != 0 || ::stat(b.c_str(), &y) != 0) return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool is_directory(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace helpview
