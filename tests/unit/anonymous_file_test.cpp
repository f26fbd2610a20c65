// SPDX-License-Identifier: MIT
// The file a converted document goes into where the system has no memory
// file: unnamed in TMPDIR, else made and unlinked at once; read back whole,
// nothing left in the folder, and a clear reason when neither can be made.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "posix/anonymous_file.hpp"

namespace helpview {
namespace {

namespace fs = std::filesystem;

// Makes anonymous files through a table of system calls, with failing replacements that push
// make_anonymous_file past the memory file and, where wanted, past the unnamed one. Both tests
// hold a PrivateTmpdir and set TMPDIR after creating it, so its destructor can put the old value
// back. One test reads the document back and checks that the folder stays empty; the other
// compares the reason for folders that take no file.
int no_memory_file(const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
int no_unnamed_file(const char*) {
    // The errno Linux gives when a filesystem cannot open a file without a name.
    errno = EOPNOTSUPP;
    return -1;
}

// A TMPDIR of the test's own, given back as it was.
struct PrivateTmpdir {
    std::string folder;
    // Stays empty when TMPDIR was not set, so the destructor unsets it instead of leaving an empty
    // value behind.
    std::optional<std::string> saved;
    PrivateTmpdir() {
        // A writable array, because mkdtemp puts the final name over the X's in place.
        char name[] = "/tmp/helpview-anonymous-XXXXXX";
        EXPECT_NE(::mkdtemp(name), nullptr);
        folder = name;
        if (const char* value = std::getenv("TMPDIR")) saved = value;
    }
    ~PrivateTmpdir() {
        if (saved) {
            ::setenv("TMPDIR", saved->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
};

std::string link_of(int fd) {
    // With an error code a failed read gives an empty path instead of throwing, and the checks on
    // the link then fail with a message.
    std::error_code error;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

sigset_t current_mask() {
    // With a null new set, sigprocmask changes nothing and only fills in the current mask.
    sigset_t mask;
    ::sigprocmask(SIG_BLOCK, nullptr, &mask);
    return mask;
}

TEST(AnonymousFile, EachFallbackHoldsTheDocumentWholeAndLeavesNothing) {
    struct Case {
        const char* what;
        AnonymousFileCalls calls;
        const char* in_folder;  // how the descriptor's file is named in TMPDIR
    };
    const Case cases[] = {
        {"no memory file: unnamed in TMPDIR", {no_memory_file, open_unnamed_file}, "/#"},
        {"neither: made and unlinked at once", {no_memory_file, no_unnamed_file}, "/helpview."},
    };
    std::string document;
    // Stops at the first line that reaches 3 MiB (3145728 bytes), so the size is that or a few
    // bytes more.
    for (int i = 0; document.size() < (3u << 20); ++i) document += "line " + std::to_string(i) + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateTmpdir tmp;
        ::setenv("TMPDIR", tmp.folder.c_str(), 1);
        const sigset_t before = current_mask();
        Outcome<int> fd = make_anonymous_file(c.calls);
        ASSERT_TRUE(fd) << fd.reason();
        const sigset_t after = current_mask();
        // sigset_t has no comparison of its own, so the masks are compared signal by signal.
        for (int sig = 1; sig < NSIG; ++sig) EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << sig;
        const std::string link = link_of(*fd);
        EXPECT_TRUE(link.starts_with(tmp.folder + c.in_folder)) << link;
        // Linux adds this suffix to the link of an open file that no longer has a name.
        EXPECT_TRUE(link.ends_with(" (deleted)")) << link;
        EXPECT_TRUE(fs::is_empty(tmp.folder));

        ASSERT_EQ(::write(*fd, document.data(), document.size()), static_cast<ssize_t>(document.size()));
        // One byte more than was written, so a file that is too long shows in the count pread
        // returns.
        std::string back(document.size() + 1, '\0');
        EXPECT_EQ(::pread(*fd, back.data(), back.size(), 0), static_cast<ssize_t>(document.size()));
        back.resize(document.size());
        // A plain truth check keeps a failure from printing megabytes of text.
        EXPECT_TRUE(back == document);
        ::close(*fd);
        EXPECT_TRUE(fs::is_empty(tmp.folder));
    }
}

TEST(AnonymousFile, AFolderThatTakesNoFileIsTheReason) {
    PrivateTmpdir tmp;
    const std::string missing = tmp.folder + "/missing";
    const std::string plain = tmp.folder + "/plain";
    // If creat fails it returns -1, close then fails too, and the one check covers both.
    ASSERT_EQ(::close(::creat(plain.c_str(), 0600)), 0);
    const std::string locked = tmp.folder + "/locked";
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
    struct Case {
        std::string folder;
        const char* why;
    };
    std::vector<Case> cases = {
        {missing, "No such file or directory"},
        {plain, "Not a directory"},
    };
    // Root writes into any folder whatever its mode.
    if (::geteuid() != 0) cases.push_back({locked, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ::setenv("TMPDIR", c.folder.c_str(), 1);
        Outcome<int> fd = make_anonymous_file({no_memory_file, no_unnamed_file});
        ASSERT_FALSE(fd);
        EXPECT_EQ(fd.reason(), "cannot make a temporary file in " + c.folder + ": " + c.why);
    }
    fs::remove(plain);
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace helpview
