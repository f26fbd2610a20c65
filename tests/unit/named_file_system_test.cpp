// SPDX-License-Identifier: MIT
// A name that stands for another file: a path found on the help path, or a
// converted document behind a descriptor, read as the viewer reads a help
// file, each open at a position of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "posix/anonymous_file.hpp"
#include "posix/named_file_system.hpp"
#include "posix/posix_file_system.hpp"
#include "services/file_table.hpp"

namespace helpview {
namespace {

TEST(NamedFileSystem, OpensOfADescriptorReadApartAndComeBackFromTheStart) {
    Outcome<int> fd = make_anonymous_file();
    ASSERT_TRUE(fd) << fd.reason();
    const std::string bytes = "Title\r\n 1,One\r\n##\r\nfirst\r\n##2\r\nsecond\r\n";
    ASSERT_EQ(::write(*fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const auto named = name_for_descriptor(posix_file_system(), "ls", *fd);
    FileTable files(*named, 8);

    EXPECT_TRUE(files.file_exists("ls"));
    EXPECT_FALSE(files.file_exists("/no/such/file"));
    ASSERT_TRUE(files.open_for_reading("ls", 3));
    EXPECT_EQ(files.read_file_line(3), "Title");
    // A second open, as a find makes beside the help file, starts afresh
    // and leaves the first where it was.
    ASSERT_TRUE(files.open_for_reading("ls", 4));
    EXPECT_EQ(files.read_file_line(4), "Title");
    EXPECT_EQ(files.read_file_line(4), " 1,One");
    EXPECT_EQ(files.read_file_line(3), " 1,One");
    files.close_file(4);
    EXPECT_EQ(files.read_file_line(3), "##");
    EXPECT_TRUE(files.set_reading_position(3, 0));
    EXPECT_EQ(files.read_file_line(3), "Title");
    files.close_file(3);
    // Reopened after the return to the menu: from the start again.
    ASSERT_TRUE(files.open_for_reading("ls", 3));
    EXPECT_EQ(files.read_file_line(3), "Title");
    files.close_file(3);
}

TEST(NamedFileSystem, APathStandsForTheName) {
    char dir[] = "/tmp/helpview-named-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/found.hlp";
    const std::string bytes = "Found\r\n";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    const auto named = name_for_path(posix_file_system(), "found", path);
    FileTable files(*named);
    EXPECT_TRUE(files.file_exists("found"));
    ASSERT_TRUE(files.open_for_reading("found", 3));
    EXPECT_EQ(files.read_file_line(3), "Found");
    files.close_file(3);
    // Gone from its folder: the name names nothing any more.
    ::unlink(path.c_str());
    ::rmdir(dir);
    EXPECT_FALSE(files.file_exists("found"));
}

}  // namespace
}  // namespace helpview
