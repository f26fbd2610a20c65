// SPDX-License-Identifier: MIT
#include "posix/fd_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <unistd.h>

namespace helpview {

namespace {

// Blocks until fd can take more; false when the descriptor is unusable.
bool wait_writable(int fd) {
    for (;;) {
        // A fresh pollfd each round starts with revents at zero. The timeout of -1 means that poll
        // returns with an event or an error, and an interrupted wait goes round again.
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, -1);
        if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

// 0, the failed write's errno, or -1 when the descriptor takes no more.
// Allocates nothing, so write_all is safe wherever it is called.
int write_until_failure(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            // A partial write drops what was taken: of 10 bytes with 4 written, the next round
            // offers the last 6.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The -1 keeps poll's errno from being passed off as the failed write's.
            if (!wait_writable(fd)) return -1;
        } else {
            // A write that takes nothing and sets no error ends here too, since trying again could
            // loop forever.
            return n < 0 ? errno : -1;
        }
    }
    return 0;
}

}  // namespace

long long monotonic_ms() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 2 s and 345678901 ns give 2345; the LL keeps the product in long long.
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void write_all(int fd, std::string_view bytes) {
    if (fd >= 0) write_until_failure(fd, bytes);
}

Outcome<> write_reaching(int fd, std::string_view bytes) {
    const int error = write_until_failure(fd, bytes);
    if (error == 0) return {};
    return Failure{error > 0 ? std::strerror(error) : "the descriptor takes no more"};
}

long read_retrying(int fd, char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

std::size_t read_some(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const long n = read_retrying(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // This still reads the errno of the failed read, so no call may come between them.
        if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
        if (wait_readable(fd, -1, -1) == Ready::TimedOut) return 0;
    }
}

Ready wait_readable(int fd, int wake_fd, int timeout_ms) {
    // The deadline is fixed once, so that interruptions cannot lengthen the wait.
    long long deadline = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
        // Of 500 ms, a signal after 200 leaves 300. A deadline already passed gives 0, because a
        // negative value would make poll wait without end.
        const int left = deadline < 0 ? -1 : static_cast<int>(std::max(0LL, deadline - monotonic_ms()));
        const int n = ::poll(p, wake_fd >= 0 ? 2 : 1, left);
        // When both descriptors are ready, the wake goes first.
        if (n > 0) return p[1].revents != 0 && wake_fd >= 0 ? Ready::Woken : Ready::Input;
        if (n == 0) return Ready::TimedOut;
        if (errno != EINTR) return Ready::Input;  // let the read report what is wrong
    }
}

}  // namespace helpview
