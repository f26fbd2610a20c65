// SPDX-License-Identifier: MIT
#include "posix/builder_files/output_file.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "posix/ending_signals.hpp"
#include "posix/fd_io.hpp"

namespace helpview {

namespace {

Failure failure(int error) { return Failure{std::strerror(error)}; }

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

// Where a missing name leads: itself, or through a chain of dangling links
// the missing file, made then as through a live link. A relative link is
// read from its own folder.
Outcome<std::string> dangling_link_target(const std::string& name) {
    std::string target = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) return target;
            return failure(errno);
        }
        if (!S_ISLNK(info.st_mode)) return target;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n < 0) return failure(errno);
        if (static_cast<std::size_t>(n) >= sizeof link) return failure(ENAMETOOLONG);
        const std::string next(link, static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : folder_of(target) + "/" + next;
    }
    return failure(ELOOP);
}

// A name beside `target` that is never longer than the longest the folder
// takes: a dot, the target's name cut to fit, a dot and six random letters.
std::string temporary_name_for(const std::string& target) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long long counter = 0;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i, mix /= sizeof letters - 1) suffix += letters[mix % (sizeof letters - 1)];
    const std::string base = base_of(target).substr(0, NAME_MAX - 1 - suffix.size());
    return folder_of(target) + "/." + base + suffix;
}

// The named temporary, where a signal handler can reach it without
// allocating: one output is written at a time. A name is made or dropped
// together with its record, the ending signals blocked.
char temporary_name[PATH_MAX];
volatile std::sig_atomic_t temporary_named = 0;

extern "C" void remove_temporary_and_end(int signal_number) {
    if (temporary_named != 0) ::unlink(temporary_name);
    raise_with_default_action(signal_number);
}

// The new file in the target's folder, named only when whole. Unnamed
// (O_TMPFILE) where it can be, so not even SIGKILL leaves anything; else
// named, and removed by the ending signals (one ignored, as under nohup,
// stays ignored). `error()` is the last failure's errno.
class Replacement {
public:
    explicit Replacement(std::string target) : target_(std::move(target)) {}
    ~Replacement() {
        if (fd_ >= 0) ::close(fd_);
        drop_name();
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }

    Outcome<void> open() {
        fd_ = ::open(folder_of(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            unnamed_ = true;
            return {};
        }
        // Only a system or file system without unnamed files gets a name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return failed();
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = temporary_name_for(target_);
            if (name.size() >= sizeof temporary_name) return failed(ENAMETOOLONG);
            const SignalsBlocked blocked(ending_signal_set());
            std::memcpy(temporary_name, name.c_str(), name.size() + 1);
            fd_ = ::open(temporary_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0) {
                temporary_named = 1;
                return {};
            }
            if (errno != EEXIST) return failed();
        }
        return failed(EEXIST);
    }

    // The finished file under the target's name, the old one replaced at once.
    Outcome<void> publish(bool replacing) {
        if (!unnamed_) {
            const SignalsBlocked blocked(ending_signal_set());
            if (::rename(temporary_name, target_.c_str()) != 0) return failed();
            temporary_named = 0;
            return {};
        }
        // A new name is linked directly; an existing one is renamed over.
        if (!replacing) {
            if (link_to(target_) == 0) return {};
            if (errno != EEXIST) return failed();
        }
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = temporary_name_for(target_);
            if (name.size() >= sizeof temporary_name) return failed(ENAMETOOLONG);
            const SignalsBlocked blocked(ending_signal_set());
            std::memcpy(temporary_name, name.c_str(), name.size() + 1);
            if (link_to(name) == 0) {
                temporary_named = 1;
                if (::rename(temporary_name, target_.c_str()) != 0) {
                    const int error = errno;
                    drop_name();
                    return failed(error);
                }
                temporary_named = 0;
                return {};
            }
            if (errno != EEXIST) return failed();
        }
        return failed(EEXIST);
    }

private:
    Failure failed(int error = errno) {
        error_ = error;
        return failure(error);
    }

    // The unnamed file linked under `name`: through its descriptor where
    // the process may, else through /proc.
    int link_to(const std::string& name) const {
        if (::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) return -1;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    }

    void drop_name() {
        const SignalsBlocked blocked(ending_signal_set());
        if (temporary_named != 0) ::unlink(temporary_name);
        temporary_named = 0;
    }

    std::string target_;
    int fd_ = -1;
    int error_ = 0;
    bool unnamed_ = false;
    // Given back only once the destructor has dropped any name.
    const EndingSignalHandlers handlers_{remove_temporary_and_end};
};

// The old file's owner and group, extended attributes (its ACL among them)
// and mode on the new one; what cannot be kept is a warning.
Outcome<void> keep_what_it_had(int fd, const std::string& target, const struct stat& old,
                               std::vector<std::string>& warnings) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return failure(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int error = errno;
        const bool owner_kept = now.st_uid == old.st_uid;
        // One who may not give the file away may still give it one of their groups.
        const bool group_kept = now.st_gid == old.st_gid ||
                                (!owner_kept && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0);
        const char* what = !owner_kept && !group_kept ? "its owner and group" : !owner_kept ? "its owner" : "its group";
        warnings.push_back(std::string(what) + " not kept (" + std::strerror(error) + ")");
    }
    ssize_t size = ::listxattr(target.c_str(), nullptr, 0);
    std::string names(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) size = ::listxattr(target.c_str(), names.data(), names.size());
    if (size < 0 && errno != ENOTSUP) {
        warnings.push_back(std::string("its extended attributes not kept (") + std::strerror(errno) + ")");
    }
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string attribute = names.c_str() + at;
        at += attribute.size() + 1;
        std::string value;
        ssize_t n = ::getxattr(target.c_str(), attribute.c_str(), nullptr, 0);
        if (n > 0) {
            value.resize(static_cast<std::size_t>(n));
            n = ::getxattr(target.c_str(), attribute.c_str(), value.data(), value.size());
        }
        if (n < 0 || ::fsetxattr(fd, attribute.c_str(), value.data(), static_cast<std::size_t>(n), 0) != 0)
            warnings.push_back("its extended attribute " + attribute + " not kept (" + std::strerror(errno) + ")");
    }
    // Last: a change of owner clears the set-user and set-group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) return failure(errno);
    return {};
}

// Over the file's own bytes, for a file that cannot be replaced by another.
Outcome<void> write_in_place(const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(errno);
    Outcome<void> written = write_reaching(fd, bytes);
    if (written && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) written = failure(errno);
    if (written && ::fsync(fd) != 0) written = failure(errno);
    if (::close(fd) != 0 && written) written = failure(errno);
    return written;
}

Outcome<Written> in_place(const std::string& target, std::string_view bytes, const std::string& why) {
    if (Outcome<void> written = write_in_place(target, bytes); !written) return Failure{written.reason()};
    return Written{{"written in place, not atomically: " + why}};
}

// A device or a FIFO is written as it is (/dev/stdout, a pipe to another
// program), never replaced by a file.
Outcome<void> write_to_device(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(errno);
    Outcome<void> written = write_reaching(fd, bytes);
    if (::close(fd) != 0 && written) return failure(errno);
    return written;
}

bool folder_refuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

Outcome<Written> write_output_file(const std::string& name, std::string_view bytes) {
    if (name == "-") {
        if (Outcome<void> written = write_reaching(1, bytes); !written) return Failure{written.reason()};
        return Written{};
    }
    std::string target = name;
    struct stat old {};
    const bool replacing = ::stat(name.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode)) return failure(EISDIR);
        if (!S_ISREG(old.st_mode)) {
            if (Outcome<void> written = write_to_device(name, bytes); !written) return Failure{written.reason()};
            return Written{};
        }
        // Through a symbolic link the file it names is replaced, not the link.
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        return failure(errno);
    } else {
        Outcome<std::string> leads_to = dangling_link_target(name);
        if (!leads_to) return Failure{leads_to.reason()};
        target = *leads_to;
    }
    if (replacing && old.st_nlink > 1)
        return in_place(target, bytes, "it has " + std::to_string(old.st_nlink) + " links");
    Replacement replacement(target);
    Written written;
    Outcome<void> done = replacement.open();
    if (!done && replacing && folder_refuses(replacement.error()))
        return in_place(target, bytes, "its folder takes no new file (" + done.reason() + ")");
    if (done) done = write_reaching(replacement.fd(), bytes);
    if (done && replacing) done = keep_what_it_had(replacement.fd(), target, old, written.warnings);
    if (done && ::fsync(replacement.fd()) != 0) done = failure(errno);
    if (!done) return Failure{done.reason()};
    if (done = replacement.publish(replacing); !done) {
        if (replacing && folder_refuses(replacement.error()))
            return in_place(target, bytes, "its folder takes no new name (" + done.reason() + ")");
        return Failure{done.reason()};
    }
    return written;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    if (::stat(a.c_str(), &x) != 0 || ::stat(b.c_str(), &y) != 0) return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace helpview
