// SPDX-License-Identifier: MIT
#include "posix/build_files.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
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

// The temporary's name, where a signal handler can reach it without
// allocating: one output is written at a time.
char temporary_name[PATH_MAX];
volatile std::sig_atomic_t temporary_made = 0;

// The signals that end the program while the temporary exists: an
// interrupt, a hangup, a kill, a file-size limit reached by the write.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void remove_temporary_and_end(int signal_number) {
    if (temporary_made != 0) ::unlink(temporary_name);
    // The default action, taken once the handler returns: the status says
    // which signal ended the program.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// While it lives the temporary is removed when the program fails, returns
// or ends by one of the ending signals; a signal the caller ignores (nohup)
// stays ignored.
class TemporaryFile {
public:
    TemporaryFile() {
        sigemptyset(&signals_);
        for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
            const int sig = ending_signals[i];
            sigaddset(&signals_, sig);
            struct sigaction handler {};
            handler.sa_handler = remove_temporary_and_end;
            sigfillset(&handler.sa_mask);
            if (::sigaction(sig, nullptr, &previous_[i]) == 0 && previous_[i].sa_handler != SIG_IGN)
                installed_[i] = ::sigaction(sig, &handler, nullptr) == 0;
        }
    }
    ~TemporaryFile() {
        remove();
        for (std::size_t i = 0; i < std::size(ending_signals); ++i)
            if (installed_[i]) ::sigaction(ending_signals[i], &previous_[i], nullptr);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file next to `target`; -1 with errno set when it cannot.
    int make(const std::string& target) {
        const std::string pattern = folder_of(target) + "/." + base_of(target) + ".XXXXXX";
        if (pattern.size() >= sizeof temporary_name) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(temporary_name, pattern.c_str(), pattern.size() + 1);
        // No signal between the file's making and its name's arming.
        Blocked blocked(signals_);
        const int fd = ::mkostemp(temporary_name, O_CLOEXEC);
        if (fd >= 0) temporary_made = 1;
        return fd;
    }

    // Renames it over `target`; false with errno set when it cannot.
    bool rename_to(const std::string& target) {
        Blocked blocked(signals_);
        if (::rename(temporary_name, target.c_str()) != 0) return false;
        temporary_made = 0;
        return true;
    }

private:
    struct Blocked {
        explicit Blocked(const sigset_t& set) { ::sigprocmask(SIG_BLOCK, &set, &before); }
        ~Blocked() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
        Blocked(const Blocked&) = delete;
        Blocked& operator=(const Blocked&) = delete;
        sigset_t before {};
    };
    void remove() {
        Blocked blocked(signals_);
        if (temporary_made != 0) ::unlink(temporary_name);
        temporary_made = 0;
    }

    sigset_t signals_ {};
    struct sigaction previous_[std::size(ending_signals)] {};
    bool installed_[std::size(ending_signals)] {};
};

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
    TemporaryFile temporary;
    const int fd = temporary.make(target);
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
    if (ok && !temporary.rename_to(target)) {
        error = reason();
        ok = false;
    }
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
