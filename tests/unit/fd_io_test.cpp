// SPDX-License-Identifier: MIT
#include "posix/fd_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace helpview {
namespace {

// Someone made the descriptor non-blocking (a shell, a program sharing the
// terminal): a full pipe answers EAGAIN, and the write must still complete.
TEST(WriteAll, WaitsOutAFullNonBlockingDescriptor) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
    std::string sent(1 << 20, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('a' + i % 26);

    std::string received;
    std::thread reader([&] {
        // Not before the pipe is full, so that the write meets EAGAIN.
        const int capacity = fcntl(fds[0], F_GETPIPE_SZ);
        for (int queued = 0; ioctl(fds[0], FIONREAD, &queued) == 0 && queued < capacity;) poll(nullptr, 0, 1);
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    });
    write_all(fds[1], sent);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST(WaitReadable, TheWakeDescriptorEndsTheWait) {
    int input[2];
    int wake[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(wake), 0);
    EXPECT_EQ(wait_readable(input[0], wake[0], 10), Ready::TimedOut);
    ASSERT_EQ(write(wake[1], "w", 1), 1);
    EXPECT_EQ(wait_readable(input[0], wake[0], -1), Ready::Woken);
    ASSERT_EQ(write(input[1], "k", 1), 1);
    char c = 0;
    ASSERT_EQ(read(wake[0], &c, 1), 1);
    EXPECT_EQ(wait_readable(input[0], wake[0], -1), Ready::Input);
    for (const int fd : {input[0], input[1], wake[0], wake[1]}) close(fd);
}

}  // namespace
}  // namespace helpview
