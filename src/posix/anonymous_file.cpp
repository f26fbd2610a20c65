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

// A filesystem without O_TMPFILE support fails here, and make_anonymous_file then goes on to a
// named file.
int open_unnamed_file(const char* folder) { return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }

Outcome<int> make_anonymous_file(const AnonymousFileCalls& calls) {
    const int memory = calls.make_memory_file("helpview", MFD_CLOEXEC);
    if (memory >= 0) return memory;
    const char* folder = std::getenv("TMPDIR");
    // Only an absolute TMPDIR counts: unset, empty or relative, such as "tmp", gives /tmp.
    const std::string tmp = folder != nullptr && folder[0] == '/' ? folder : "/tmp";
    const int unnamed = calls.open_unnamed(tmp.c_str());
    if (unnamed >= 0) return unnamed;
    // mkostemp writes the chosen name over the X's in place, so unlink below gets the real one.
    std::string pattern = tmp + "/helpview.XXXXXX";
    int fd, made;
    {
        // No ending signal between the file's making and its unlinking.
        const SignalsBlocked blocked(ending_signal_set());
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        // Kept now, as leaving the block may change errno before the message is built.
        made = errno;
        // The open descriptor keeps the file's data alive without a name.
        if (fd >= 0) ::unlink(pattern.c_str());
    }
    if (fd < 0) return Failure{"cannot make a temporary file in " + tmp + ": " + std::strerror(made)};
    return fd;
}

}  // namespace helpview
