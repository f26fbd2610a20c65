// SPDX-License-Identifier: MIT
#include "services/file_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fakes.hpp"
#include "posix/posix_file_system.hpp"
#include "reference_line_reader.hpp"

// Every allocation of the test program counts, so a test can show that a
// loop allocates nothing; and any above a size can be made to fail, as they
// do short of memory.
// g++ sees the free of a pointer from operator new, not that both are ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> allocations{0};
std::atomic<std::size_t> failing_from{0};  // 0: none fails

void* allocate(std::size_t size) {
    ++allocations;
    if (failing_from != 0 && size >= failing_from) return nullptr;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace helpview {
namespace {

using testing::MemoryFileSystem;

// Opens the bytes as file 3 and reads lines from it.
struct Reader {
    MemoryFileSystem fs;
    FileTable table;

    explicit Reader(const std::string& bytes, std::size_t read_size = FileTable::default_read_size,
                    int max_read = 0)
        : table(fs, read_size) {
        fs.files["f"] = bytes;
        fs.max_read = max_read;
        EXPECT_TRUE(table.open_for_reading("f", 3));
    }
    std::vector<Text> lines(int limit) {
        std::vector<Text> out;
        for (int i = 0; i < limit; ++i) out.push_back(table.read_file_line(3));
        return out;
    }
};

// Refills of these sizes, and reads cut short to these, must not change a line.
const std::size_t read_sizes[] = {FileTable::default_read_size, 1, 3, 127, 128, 129, 200};
const int short_reads[] = {0, 1, 5};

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
        {"26 as byte 128, the next byte in another fill", Text(127, 'k') + "\x1aQR", {Text(127, 'k'), "R", ""}, true},
        {"CR as byte 129 is the next line's", Text(128, 'k') + "\rQR", {Text(128, 'k'), "", "R"}, true},
        {"not at the end yet", "A\r\nB\r\n", {"A"}, false},
    };
    for (const auto& c : cases)
        for (const std::size_t size : read_sizes)
            for (const int cut : short_reads) {
                Reader r(c.bytes, size, cut);
                EXPECT_EQ(r.lines(static_cast<int>(c.lines.size())), c.lines)
                    << c.what << ", refills of " << size << ", reads cut to " << cut;
                EXPECT_EQ(r.table.at_end_of_file(3), c.ended) << c.what << ", refills of " << size;
            }
}

// The buffered reader against the plain one, on files whose line ends fall
// at the edges of the fills: the same lines, end answers and positions for
// an end test before every other read.
TEST(FileTableTest, SameAsThePlainReaderAtTheEdgesOfTheBuffer) {
    const struct {
        const char* what;
        std::string bytes;
        std::size_t read_size;
        int max_read;
    } cases[] = {
        {"CR last of a fill, LF first of the next", Text(126, 'a') + "\r\nb\r\n", 128, 0},
        {"CR last of a short read", "ab\r\ncd\r\n", 64, 3},
        {"CR last byte of the file", "ab\r\ncd\r", 4, 0},
        {"26 last of a fill", Text(60, 'a') + "\x1a" "bc\r\n", 61, 0},
        {"26 last byte of the file", "ab\x1a", 3, 0},
        {"a line across two fills", Text(40, 'a') + "\r\n" + Text(90, 'b') + "\r\nc", 100, 0},
        {"a 128-byte piece across fills", Text(300, 'p'), 50, 7},
        {"lone CRs at every edge", "\r\r\r\rA\r\r\nB\r", 2, 1},
        {"26 ahead of a CR in the next fill", Text(10, 'a') + "\x1a" + Text(10, 'b') + "\r\nc", 11, 0},
        {"lines of every length to 130", [] {
             std::string s;
             for (int n = 0; n <= 130; ++n) s += Text(static_cast<std::size_t>(n), 'x') + "\r\n";
             return s;
         }(), 97, 0},
    };
    for (const auto& c : cases) {
        Reader r(c.bytes, c.read_size, c.max_read);
        testing::ReferenceLineReader plain(c.bytes);
        plain.open();
        for (std::size_t i = 0; i < c.bytes.size() + 3; ++i) {
            if (i % 2 == 0) {
                ASSERT_EQ(r.table.at_end_of_file(3), plain.at_end()) << c.what << ", read " << i;
            }
            ASSERT_EQ(r.table.read_file_line(3), plain.read_line()) << c.what << ", read " << i;
            ASSERT_EQ(r.table.reading_position(3), plain.position()) << c.what;
        }
        EXPECT_TRUE(r.table.at_end_of_file(3)) << c.what;
    }
}

// A few reads for the whole file however it is read; an
// end test costs no call while the buffer holds bytes.
TEST(FileTableTest, AFewLargeReadsAndNoMoves) {
    std::string bytes;
    const std::string line = "screen line of typical length, ended as usual\r\n";
    while (bytes.size() < 1'000'000) bytes += line;
    Reader r(bytes);
    std::size_t served = 0;
    int lines = 0;
    for (; !r.table.at_end_of_file(3); ++lines) served += r.table.read_file_line(3).size() + 2;
    EXPECT_EQ(served, bytes.size());
    EXPECT_EQ(lines, static_cast<int>(bytes.size() / line.size()));
    // 1 MB in 64 KiB reads after the small first ones; the end is found once
    // when the last lines are near, and once more by the last end test.
    EXPECT_LE(r.fs.reads, 25);
    EXPECT_EQ(r.fs.empty_reads, 2);

    Reader small("A\r\nB\r\nC\r\n");
    for (const char* expected : {"A", "B", "C"}) {
        EXPECT_FALSE(small.table.at_end_of_file(3));
        EXPECT_FALSE(small.table.at_end_of_file(3));  // asking twice changes nothing
        EXPECT_EQ(small.table.read_file_line(3), expected);
    }
    EXPECT_EQ(small.fs.reads, 2);  // the file, then at the last line the end
    EXPECT_TRUE(small.table.at_end_of_file(3));
    EXPECT_EQ(small.fs.reads, 3);
}

TEST(FileTableTest, NumbersWithoutAnOpenFile) {
    MemoryFileSystem fs;
    fs.files["f"] = "A\r\n";
    FileTable table(fs);
    for (const std::int16_t number : std::initializer_list<std::int16_t>{0, 16, -1, 5, 3}) {
        EXPECT_FALSE(table.open_for_reading("missing", number));  // the slot stays empty
        EXPECT_EQ(table.read_file_line(number), "") << number;
        EXPECT_TRUE(table.at_end_of_file(number)) << number;
        table.close_file(number);
        EXPECT_FALSE(table.is_open(number));
    }
    EXPECT_FALSE(table.open_for_reading("f", 0));
    EXPECT_FALSE(table.open_for_reading("f", 16));
    EXPECT_EQ(fs.opens, 0);
    EXPECT_EQ(fs.closes, 0);

    EXPECT_TRUE(table.open_for_reading("f", 15));
    EXPECT_EQ(table.read_file_line(15), "A");
    // An open over an open slot closes the file it held.
    EXPECT_TRUE(table.open_for_reading("f", 15));
    EXPECT_EQ(fs.open_count(), 1);
    EXPECT_EQ(table.read_file_line(15), "A");
    table.close_file(15);
    table.close_file(15);
    EXPECT_EQ(fs.closes, 2);
    EXPECT_EQ(fs.open_count(), 0);
}

// Closing drops what was held, so a new open reads the file as it is now.
// While it is open, a file that shrinks or vanishes shows only bytes it held
// at the offsets they are served from, at most a buffer of them, and then
// ends; bytes added after the end are found by the next end test.
TEST(FileTableTest, FilesThatChangeWhileOpen) {
    std::string before;
    for (int i = 0; i < 200; ++i) before += "line " + std::to_string(i) + " of the first version\r\n";
    const struct {
        std::string bytes;
        Text first_line;
    } afters[] = {{"", ""}, {before.substr(0, 100), "line 0 of the first version"}, {Text(50, 'n'), Text(50, 'n')}};
    for (const auto& [after, first_line] : afters) {
        MemoryFileSystem fs;
        fs.files["f"] = before;
        FileTable table(fs, 256);
        EXPECT_TRUE(table.open_for_reading("f", 3));
        for (int i = 0; i < 20; ++i) table.read_file_line(3);
        fs.files["f"] = after;
        std::int64_t served = 0;
        for (int reads = 0; !table.at_end_of_file(3); ++reads) {
            ASSERT_LT(reads, 1000) << "never ends";
            const std::int64_t at = table.reading_position(3);
            const Text line = table.read_file_line(3);
            EXPECT_EQ(before.compare(static_cast<std::size_t>(at), line.size(), line), 0) << line;
            served += static_cast<std::int64_t>(line.size());
        }
        EXPECT_LE(served, 256 + FileTable::line_read_size);

        table.close_file(3);
        EXPECT_TRUE(table.open_for_reading("f", 3));
        EXPECT_EQ(table.read_file_line(3), first_line);
    }

    MemoryFileSystem fs;
    fs.files["f"] = "A\r\n";
    FileTable table(fs);
    EXPECT_TRUE(table.open_for_reading("f", 3));
    EXPECT_EQ(table.read_file_line(3), "A");
    EXPECT_TRUE(table.at_end_of_file(3));
    fs.files["f"] += "B\r\n";
    EXPECT_FALSE(table.at_end_of_file(3));
    EXPECT_EQ(table.read_file_line(3), "B");
}

// Asked before a screen, the reader drops what it holds of a file that
// changed and reads on from the same offset: every line after that is the
// file's as it is now. A file that did not change costs one stamp, no read.
TEST(FileTableTest, AChangedFileIsReadAgainFromTheSameOffset) {
    std::string before;
    for (int i = 0; i < 300; ++i) before += "line " + std::to_string(i) + " of the first version\r\n";
    std::string rewritten = before;
    std::replace(rewritten.begin(), rewritten.end(), 'f', 'F');
    const struct {
        const char* what;
        std::string after;
    } cases[] = {
        {"truncated to nothing", ""},
        {"shrunk to before the offset", before.substr(0, 300)},
        {"shrunk to after the offset", before.substr(0, 3000)},
        {"rewritten in place", rewritten},
        {"grown in the middle", before.substr(0, 1500) + "an added line\r\n" + before.substr(1500)},
        {"grown at the end", before + "one more\r\n"},
    };
    const auto all_lines = [](FileTable& table) {
        std::vector<Text> lines;
        while (!table.at_end_of_file(3)) lines.push_back(table.read_file_line(3));
        return lines;
    };
    for (const auto& c : cases)
        for (const std::size_t size : {FileTable::default_read_size, std::size_t{256}, std::size_t{3}})
            for (const int read_first : {0, 1, 20}) {
                SCOPED_TRACE(std::string(c.what) + ", refills of " + std::to_string(size) + ", " +
                             std::to_string(read_first) + " lines read first");
                Reader r(before, size);
                r.lines(read_first);
                const std::int64_t at = r.table.reading_position(3);
                r.fs.files["f"] = c.after;
                EXPECT_TRUE(r.table.drop_if_changed(3));
                EXPECT_EQ(r.table.reading_position(3), at);
                // The change is taken in once: the next check finds none.
                EXPECT_FALSE(r.table.drop_if_changed(3));
                Reader now(c.after.substr(std::min(static_cast<std::size_t>(at), c.after.size())));
                EXPECT_EQ(all_lines(r.table), all_lines(now.table));
            }

    Reader r(before);
    r.lines(20);
    const int reads = r.fs.reads;
    const int stamps = r.fs.stamps;
    EXPECT_FALSE(r.table.drop_if_changed(3));
    EXPECT_EQ(r.fs.reads, reads);
    EXPECT_EQ(r.fs.stamps, stamps + 1);
    EXPECT_EQ(r.table.read_file_line(3), "line 20 of the first version");
    EXPECT_FALSE(r.table.drop_if_changed(2));  // nothing open there
    // A stamp that cannot be had proves nothing: the file is read again.
    r.fs.no_stamp = true;
    EXPECT_TRUE(r.table.drop_if_changed(3));
    EXPECT_EQ(r.table.read_file_line(3), "line 21 of the first version");

    // The last line's CR was the file's last byte: the byte after it, which
    // the file gains later, is passed over once, not twice.
    Reader cr("A\r\nB\r");
    cr.lines(2);
    cr.fs.files["f"] = "A\r\nB\rXYZ\r\n";
    EXPECT_TRUE(cr.table.drop_if_changed(3));
    EXPECT_EQ(cr.table.read_file_line(3), "YZ");
}

// Going back to a position read earlier gives the same lines from there,
// whatever the buffer held: a CR as the last byte of a fill included.
TEST(FileTableTest, SetBackToAnEarlierPosition) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\rx");
    for (const std::size_t size : {FileTable::default_read_size, std::size_t{256}, std::size_t{3}})
        for (const int read_first : {0, 1, 37}) {
            SCOPED_TRACE(std::to_string(size) + ", " + std::to_string(read_first));
            Reader r(bytes, size);
            r.lines(read_first);
            const std::int64_t at = r.table.reading_position(3);
            const std::vector<Text> ahead = r.lines(60);
            EXPECT_TRUE(r.table.set_reading_position(3, at));
            EXPECT_EQ(r.table.reading_position(3), at);
            EXPECT_EQ(r.lines(60), ahead);
        }
}

// A move the system refuses, back or after a change, leaves nothing to read
// rather than lines from the wrong place; the next move that works reads on.
TEST(FileTableTest, ARefusedMoveReadsNothing) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "after a change" : "set back");
        Reader r("one\r\ntwo\r\nthree\r\n");
        r.lines(1);
        const std::int64_t at = r.table.reading_position(3);
        r.lines(1);
        r.fs.refuse_set_position = true;
        if (changed) {
            r.fs.files["f"] += "four\r\n";
            EXPECT_TRUE(r.table.drop_if_changed(3));
        } else {
            EXPECT_FALSE(r.table.set_reading_position(3, at));
        }
        EXPECT_TRUE(r.table.at_end_of_file(3));
        EXPECT_EQ(r.table.read_file_line(3), "");
        r.fs.refuse_set_position = false;
        EXPECT_TRUE(r.table.set_reading_position(3, at));
        EXPECT_EQ(r.table.read_file_line(3), "two");
    }
}

// A read that fails ends the lines as the end of the file does, but says
// why; the next call reads again from the same place, and once a read works
// the lines go on. A true end says nothing. Refills of one byte fail inside
// a line.
TEST(FileTableTest, AFailedReadIsNoEndOfFile) {
    for (const std::size_t read_size : {FileTable::default_read_size, std::size_t{1}}) {
        SCOPED_TRACE(read_size);
        Reader r("one\r\ntwo\r\n", read_size);
        r.fs.failing_read = read_size == 1 ? 3 : 1;
        EXPECT_EQ(r.table.read_file_line(3), read_size == 1 ? "on" : "");
        EXPECT_TRUE(r.table.at_end_of_file(3));
        const Outcome<void> outcome = r.table.reading_outcome(3);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.reason(), "Input/output error");
        r.fs.failing_read = 0;
        EXPECT_FALSE(r.table.at_end_of_file(3));
        EXPECT_TRUE(r.table.reading_outcome(3));
        const std::vector<Text> rest = {read_size == 1 ? "e" : "one", "two", ""};
        EXPECT_EQ(r.lines(3), rest);
        EXPECT_TRUE(r.table.at_end_of_file(3));
        EXPECT_TRUE(r.table.reading_outcome(3));
    }
}

TEST(FileTableTest, ReadingALineAllocatesNothingOnceWarm) {
    std::string bytes;
    for (int i = 0; bytes.size() < 200'000; ++i)
        bytes += Text(static_cast<std::size_t>(i % 300), 'x') + (i % 7 ? "\r\n" : "\x1a.");
    Reader r(bytes, 4096, 1000);
    r.table.read_file_line_view(3);
    const long before = allocations;
    std::size_t lines = 0;
    for (; !r.table.at_end_of_file(3); ++lines) r.table.read_file_line_view(3);
    EXPECT_EQ(allocations - before, 0) << "over " << lines << " lines";
    EXPECT_GT(lines, 1000u);
}

// Short of memory the read buffer stops growing: the reads go on at the
// size they have, and every line is as it would be.
TEST(FileTableTest, ShortOfMemoryTheReadsGoOnAtTheSizeTheyHave) {
    std::string bytes;
    for (int i = 0; bytes.size() < 300'000; ++i) bytes += "line " + std::to_string(i) + " of a long file\r\n";
    Reader short_of_memory(bytes);
    testing::ReferenceLineReader plain(bytes);
    plain.open();
    failing_from = 8192;
    int lines = 0;
    bool same = true;
    for (; !plain.at_end(); ++lines) same = same && short_of_memory.table.read_file_line(3) == plain.read_line();
    const bool ended = short_of_memory.table.at_end_of_file(3);
    failing_from = 0;
    EXPECT_TRUE(same);
    EXPECT_TRUE(ended);
    EXPECT_GT(lines, 10000);
    // The first refill's size, about 4 kB, all the way.
    EXPECT_GT(short_of_memory.fs.reads, static_cast<int>(bytes.size() / 4096));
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
    ASSERT_TRUE(table.open_for_reading(path, 3));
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

// A file the kernel makes up as it is read says nothing true of its end:
// it is not opened, nothing of it is read, and the slot keeps its file.
TEST(FileTableTest, AFileTheKernelMakesUpIsNotOpened) {
    MemoryFileSystem fs;
    fs.files["held"] = "A\r\n";
    fs.files["made"] = std::string(4096, '\0');
    fs.made_as_read["made"] = true;
    FileTable table(fs);
    ASSERT_TRUE(table.open_for_reading("held", 3));
    const Outcome<void> opened = table.open_for_reading("made", 3);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.reason(), "the kernel makes it up as it is read, so it may never end");
    EXPECT_EQ(fs.reads, 0);
    EXPECT_EQ(fs.open_count(), 1);
    EXPECT_EQ(table.read_file_line(3), "A");

    // The system's own: a process's page map says it is empty and never ends.
    FileTable system(posix_file_system());
    if (std::filesystem::exists("/proc/self/pagemap")) {
        EXPECT_FALSE(system.open_for_reading("/proc/self/pagemap", 3));
    }
    const std::string plain = ::testing::TempDir() + "made-up-" + std::to_string(::getpid());
    std::ofstream(plain, std::ios::binary) << "";
    EXPECT_TRUE(system.open_for_reading(plain, 3));  // empty, and truly so
    EXPECT_TRUE(system.at_end_of_file(3));
    system.close_file(3);
    std::filesystem::remove(plain);
}

}  // namespace
}  // namespace helpview
