// SPDX-License-Identifier: MIT
#include "posix/anonymous_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace helpview {

Outcome<int> make_anonymous_file() {
    const int memory = ::memfd_create("helpview", MFD_CLOEXEC);
    if (memory >= 0) return memory;
    const char* folder = std::getenv("TMPDIR");
    const std::string tmp = folder != nullptr && folder[0] == '/' ? folder : "/tmp";
    const int unnamed = ::open(tmp.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) return unnamed;
    std::string pattern = tmp + "/helpview.XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Failure{std::string("cannot make a temporary file: ") + std::strerror(errno)};
    ::unlink(pattern.c_str());
    return fd;
}

}  // namespace helpview
