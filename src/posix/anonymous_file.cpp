// SPDX-License-Identifier: MIT
#include "posix/anonymous_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "posix/ending_signals.hpp"

namespace helpview {

Outcome<int> make_anonymous_file() {
    const int memory = ::memfd_create("helpview", MFD_CLOEXEC);
    if (memory >= 0) return memory;
    const char* folder = std::getenv("TMPDIR");
    const std::string tmp = folder != nullptr && folder[0] == '/' ? folder : "/tmp";
    const int unnamed = ::open(tmp.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) return unnamed;
    std::string pattern = tmp + "/helpview.XXXXXX";
    // No ending signal between the file's making and its unlinking.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int sig : ending_signals) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int made = errno;
    if (fd >= 0) ::unlink(pattern.c_str());
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) return Failure{std::string("cannot make a temporary file: ") + std::strerror(made)};
    return fd;
}

}  // namespace helpview
