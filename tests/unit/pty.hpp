// SPDX-License-Identifier: MIT
// A pseudo-terminal for the console's tests, and small helpers to read from
// it and wait on it.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace helpview::testing {

using Clock = std::chrono::steady_clock;

// Everything fd has to give, waiting up to quiet_ms for each next piece.
inline std::string drain(int fd, int quiet_ms = 30) {
    std::string out;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, quiet_ms) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

inline bool eventually(const std::function<bool()>& condition, int limit_ms = 20000) {
    const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// The system call a process or thread is in while it does not run, and its
// arguments; empty while it runs or once it is gone.
inline std::vector<unsigned long long> system_call(pid_t task) {
    std::ifstream in("/proc/" + std::to_string(task) + "/syscall");
    std::vector<unsigned long long> call;
    for (std::string word; in >> word && word != "running";) call.push_back(std::stoull(word, nullptr, 0));
    return call;
}

// Waiting for input with no end set: a poll with no timeout.
inline bool waits_without_end(pid_t task) {
    const std::vector<unsigned long long> call = system_call(task);
    if (call.size() < 4) return false;
    if (call[0] == SYS_poll) return static_cast<int>(call[3] & 0xffffffff) == -1;
    if (call[0] == SYS_ppoll) return call[3] == 0;
    return false;
}

inline bool held_writing(pid_t task) {
    const std::vector<unsigned long long> call = system_call(task);
    return !call.empty() && (call[0] == SYS_write || call[0] == SYS_writev);
}

// A process's state letter (R, S, T, Z...), or 0 once it is gone.
inline char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() ? line[name_end + 2] : 0;
}

inline void set_size(int fd, unsigned short columns, unsigned short rows) {
    winsize ws{};
    ws.ws_col = columns;
    ws.ws_row = rows;
    ioctl(fd, TIOCSWINSZ, &ws);
}

struct Pty {
    int master = -1;
    int slave = -1;
    std::string slave_path;
    termios original{};
    int marker = -1;  // the slave again, written only by output()

    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave_path = ptsname(master);
        slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
        marker = open(slave_path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        set_size(master, 80, 25);
        tcgetattr(slave, &original);  // a new pty is cooked: canonical, echo, CR to LF, LF to CR LF
    }
    ~Pty() {
        close(marker);
        close(slave);
        close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    bool canonical() const { return (modes().c_lflag & ICANON) != 0; }
    bool as_found() const {
        const termios t = modes();
        return t.c_iflag == original.c_iflag && t.c_oflag == original.c_oflag &&
               t.c_lflag == original.c_lflag && t.c_cc[VMIN] == original.c_cc[VMIN] &&
               t.c_cc[VTIME] == original.c_cc[VTIME];
    }
    void type(const std::string& keys) const {
        ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    // Everything written to the terminal so far, and whatever follows
    // within a quiet moment. The kernel hands written bytes on late, later
    // than any fixed wait on a busy machine, but in order: a mark written
    // now comes out behind them.
    std::string output() const {
        static constexpr std::string_view mark = "\x1b[helpview-test-mark]";
        const ssize_t n = write(marker, mark.data(), mark.size());
        if (n <= 0) return drain(master);  // a full or stopped terminal: no mark to wait for
        const std::string_view sent = mark.substr(0, static_cast<std::size_t>(n));
        std::string out;
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (out.find(sent) == std::string::npos && Clock::now() < end) out += drain(master, 100);
        out += drain(master);
        if (const auto at = out.find(sent); at != std::string::npos) out.erase(at, sent.size());
        return out;
    }

    // Typed while the viewer was busy: queued at the terminal before it reads.
    void type_ahead(const std::string& keys) const {
        type(keys);
        eventually([&] {
            int queued = 0;
            return ioctl(slave, FIONREAD, &queued) == 0 && queued >= static_cast<int>(keys.size());
        });
    }

    // Typed once the console has read the keys typed ahead, so that they
    // come in a read of their own, as soon after as the machine allows.
    std::thread type_once_read(std::string keys) const {
        return std::thread([this, keys] {
            eventually([&] {
                int queued = -1;
                return ioctl(slave, FIONREAD, &queued) == 0 && queued == 0;
            });
            type(keys);
        });
    }

    // Keys typed and not yet read by anyone.
    int unread() const {
        // A poll hands on what the terminal still holds back, so the count is whole.
        pollfd p{slave, POLLIN, 0};
        poll(&p, 1, 0);
        int queued = -1;
        return ioctl(slave, FIONREAD, &queued) == 0 ? queued : -1;
    }

    // Each piece typed once `reader` has read all before it and waits for
    // more with no end set: whatever the keys before made it do is done.
    std::thread type_while_waiting(std::vector<std::string> pieces, pid_t reader = getpid()) const {
        return std::thread([this, pieces, reader] {
            for (const std::string& keys : pieces) {
                eventually([&] { return unread() == 0 && waits_without_end(reader); });
                type(keys);
            }
        });
    }
};

}  // namespace helpview::testing
