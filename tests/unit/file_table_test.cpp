#include "services/file_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fakes.hpp"
#include "posix/posix_file_system.hpp"

namespace helpview {
namespace {

using testing::MemoryFileSystem;

// Opens the bytes as file 3 and reads every line up to the end, as far as
// `limit` reads, noting each end test before the read.
struct Reader {
    MemoryFileSystem fs;
    FileTable table{fs};

    explicit Reader(const std::string& bytes) {
        fs.files["f"] = bytes;
        table.open_for_reading("f", 3);
    }
    std::vector<Text> lines(int limit) {
        std::vector<Text> out;
        for (int i = 0; i < limit; ++i) out.push_back(table.read_file_line(3));
        return out;
    }
};

TEST(FileTableTest, LineRules) {
    const std::string long_line(200, 'x');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Text> lines;  // as many reads as listed
        bool ended;               // at_end_of_file after them
    } cases[] = {
        {"three lines", "A\r\nB\r\nC\r\n", {"A", "B", "C", "", ""}, true},
        {"lone CR costs the next byte", "A\rBC\r\n", {"A", "C", ""}, true},
        {"200-byte line", long_line + "\r\n", {Text(128, 'x'), Text(72, 'x'), ""}, true},
        {"128-byte line then an empty one", Text(128, 'y') + "\r\nZ\r\n",
         {Text(128, 'y'), "", "Z"}, true},
        {"127-byte line comes whole", Text(127, 'y') + "\r\nZ\r\n", {Text(127, 'y'), "Z"}, true},
        {"end-of-file char after the last line", "A\r\n\x1a", {"A", "", ""}, true},
        {"end-of-file char ends a line and skips a byte", "AB\x1a" "CD", {"AB", "D", ""}, true},
        {"end-of-file char before a CR stays in the line", "A\x1a" "B\r\nC", {"A\x1a" "B", "C"}, true},
        {"empty file", "", {"", ""}, true},
        {"a letter, no line end", "Q", {"Q", ""}, true},
        {"a letter and a CR", "Q\r", {"Q", "", ""}, true},
        {"LF-only lines come in 128-byte pieces", std::string(100, 'a') + "\n" + std::string(100, 'b') + "\n",
         {std::string(100, 'a') + "\n" + std::string(27, 'b'), std::string(73, 'b') + "\n", ""}, true},
        {"CR as byte 128", Text(127, 'k') + "\rQR", {Text(127, 'k'), "R", ""}, true},
        {"not at the end yet", "A\r\nB\r\n", {"A"}, false},
    };
    for (const auto& c : cases) {
        Reader r(c.bytes);
        EXPECT_EQ(r.lines(static_cast<int>(c.lines.size())), c.lines) << c.what;
        EXPECT_EQ(r.table.at_end_of_file(3), c.ended) << c.what;
    }
}

TEST(FileTableTest, EndTestLeavesThePositionAndCountsExactly) {
    Reader r("A\r\nB\r\nC\r\n");
    for (const char* expected : {"A", "B", "C"}) {
        EXPECT_FALSE(r.table.at_end_of_file(3));
        EXPECT_FALSE(r.table.at_end_of_file(3));  // asking twice changes nothing
        EXPECT_EQ(r.table.read_file_line(3), expected);
    }
    EXPECT_TRUE(r.table.at_end_of_file(3));
    // Per line: one read and at most one move (none when the read ends right
    // after the line end); per end test: one read, and one move back before the end.
    EXPECT_EQ(r.fs.reads, 6 + 3 + 1);
    EXPECT_EQ(r.fs.moves, 6 + 2);
}

TEST(FileTableTest, NoMoveWhenTheReadEndsRightAfterTheLineEnd) {
    Reader r("AB\r\n");
    EXPECT_EQ(r.table.read_file_line(3), "AB");
    EXPECT_EQ(r.fs.reads, 1);
    EXPECT_EQ(r.fs.moves, 0);
}

TEST(FileTableTest, NumbersWithoutAnOpenFile) {
    MemoryFileSystem fs;
    fs.files["f"] = "A\r\n";
    FileTable table(fs);
    for (const std::int16_t number : {0, 16, -1, 5, 3}) {
        table.open_for_reading("missing", number);  // refused: the slot stays empty
        EXPECT_EQ(table.read_file_line(number), "") << number;
        EXPECT_TRUE(table.at_end_of_file(number)) << number;
        table.close_file(number);
        EXPECT_FALSE(table.is_open(number));
    }
    table.open_for_reading("f", 0);
    table.open_for_reading("f", 16);
    EXPECT_EQ(fs.opens, 0);
    EXPECT_EQ(fs.closes, 0);

    table.open_for_reading("f", 15);
    EXPECT_EQ(table.read_file_line(15), "A");
    table.close_file(15);
    table.close_file(15);
    EXPECT_EQ(fs.closes, 1);
}

// The POSIX layer against the real file system.
class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("helpview-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string make(const std::string& name, const std::string& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(PosixFilesTest, OnlyRegularFilesExistTakenLiterally) {
    FileTable table(posix_file_system());
    const auto plain = make("guide.hlp", "T\r\n");
    const auto blank = make("trailing ", "T\r\n");
    std::filesystem::create_symlink(plain, dir_ / "link.hlp");

    EXPECT_TRUE(table.file_exists(plain));
    EXPECT_TRUE(table.file_exists(blank));
    EXPECT_TRUE(table.file_exists((dir_ / "link.hlp").string()));
    EXPECT_FALSE(table.file_exists((dir_ / "trailing").string()));
    EXPECT_FALSE(table.file_exists((dir_ / "*.hlp").string()));  // no wildcards
    EXPECT_FALSE(table.file_exists(dir_.string()));
    EXPECT_FALSE(table.file_exists("/dev/zero"));
    EXPECT_FALSE(table.file_exists(""));
    EXPECT_FALSE(table.file_exists(std::string(5000, 'n')));
}

// The name may change between the existence test and the open; whatever is
// there then, the open returns at once and takes only a regular file.
TEST_F(PosixFilesTest, OpenTakesOnlyRegularFilesAndNeverWaits) {
    FileSystem& fs = posix_file_system();
    const auto fifo = (dir_ / "pipe.hlp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(5);  // an open that waits for a writer ends the run instead of hanging it
    for (const std::string& name : {fifo, std::string("/dev/zero"), dir_.string(),
                                    (dir_ / "missing.hlp").string()}) {
        const int fd = fs.open_read_only(name);
        EXPECT_EQ(fd, -1) << name;
        if (fd >= 0) fs.close(fd);
    }
    ::alarm(0);

    const int fd = fs.open_read_only(make("plain.hlp", "T\r\n"));
    ASSERT_GE(fd, 0);
    const int flags = ::fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);  // reads block as usual
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    char buffer[8] = {};
    EXPECT_EQ(fs.read(fd, buffer, sizeof buffer), 3);
    fs.close(fd);
}

TEST_F(PosixFilesTest, ReadsByTheLineRules) {
    FileTable table(posix_file_system());
    const auto path = make("lines.hlp", "Title\r\nA\rBC\r\n" + Text(130, 'z'));
    table.open_for_reading(path, 3);
    ASSERT_TRUE(table.is_open(3));
    EXPECT_EQ(table.read_file_line(3), "Title");
    EXPECT_EQ(table.read_file_line(3), "A");
    EXPECT_FALSE(table.at_end_of_file(3));
    EXPECT_EQ(table.read_file_line(3), "C");
    EXPECT_EQ(table.read_file_line(3), Text(128, 'z'));
    EXPECT_EQ(table.read_file_line(3), "zz");
    EXPECT_TRUE(table.at_end_of_file(3));
    EXPECT_EQ(table.read_file_line(3), "");
    table.close_file(3);
    EXPECT_FALSE(table.is_open(3));
}

}  // namespace
}  // namespace helpview
