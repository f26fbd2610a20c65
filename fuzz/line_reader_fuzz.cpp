// SPDX-License-Identifier: MIT
// Arbitrary bytes as a help file, read line by line. The first byte picks
// where end tests are made between the reads; the rest is the file.
//
// Invariants: a line is at most 128 bytes and is the bytes found at the
// position it was read from; the position never moves backwards and moves on
// with every line read before the end; an end test leaves it where it was;
// opens the system refuses and slots that hold no file (numbers outside
// 1..15 among them) give nothing and leave the open file alone;
// the reader reads nothing while it holds a whole line's worth of bytes (an end test: any byte), and reads the file
// in a few large reads; once the file is ended, reads give the empty text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "services/file_table.hpp"

namespace {

using helpview::FileTable;
using helpview::Text;

void check(bool ok) {
    if (!ok) std::abort();
}

// One file in memory, whose reading position is visible to the checks. The
// position may pass the end, as the line rules allow.
class TrackingFileSystem final : public helpview::FileSystem {
public:
    std::string bytes;
    long position = 0;
    int reads = 0;
    int data_reads = 0;  // reads that gave bytes
    bool open = false;

    bool is_regular_file(const Text& name) override { return name == "f"; }

    int open_read_only(const Text& name) override {
        if (name != "f" || open) return -1;
        open = true;
        position = 0;
        return 7;
    }

    int read(int handle, char* buffer, int count) override {
        ++reads;
        if (handle != 7 || !open || count < 0) return -1;
        const long size = static_cast<long>(bytes.size());
        if (position >= size) return 0;
        const long n = std::min<long>(count, size - position);
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(n));
        position += n;
        ++data_reads;
        return static_cast<int>(n);
    }

    std::optional<helpview::FileStamp> stamp(int handle) override {
        check(handle == 7 && open);
        return helpview::FileStamp{static_cast<std::int64_t>(bytes.size()), 0, 0};
    }

    helpview::Outcome<void> set_position(int handle, std::int64_t offset) override {
        check(handle == 7 && open && offset >= 0);
        position = static_cast<long>(offset);
        return {};
    }

    void close(int handle) override {
        check(handle == 7 && open);
        open = false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t pattern = size > 0 ? data[0] : 0;
    TrackingFileSystem fs;
    if (size > 1) fs.bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const long file_size = static_cast<long>(fs.bytes.size());

    FileTable table(fs);
    // Slots that hold no file read as ended and empty.
    check(table.read_file_line(3).empty() && table.at_end_of_file(3));
    check(static_cast<bool>(table.open_for_reading("f", 3)));
    check(table.is_open(3));
    check(table.read_file_line(4).empty() && table.at_end_of_file(4));

    // Another slot, in range or not, given an open the system refuses
    // (the file is open already, or has another name): it stays empty,
    // reads as ended, and slot 3 and the file's position stay as they were.
    const std::int16_t other_slots[] = {-32768, -1, 0, 1, 2, 4, 15, 16, 32767};
    const auto try_other_slot = [&](std::int16_t number) {
        const long position = table.reading_position(3);
        const long file_position = fs.position;
        check(!table.open_for_reading("f", number));
        check(!table.open_for_reading("g", number));
        check(!table.is_open(number) && table.reading_position(number) == 0);
        check(table.read_file_line(number).empty() && table.read_file_line_view(number).empty());
        check(table.at_end_of_file(number));
        table.close_file(number);
        check(table.is_open(3) && table.reading_position(3) == position && fs.position == file_position);
    };

    // Every line moves on by at least one byte, so this many reads reach the
    // end; a few more show that reads there stay empty.
    const long limit = file_size + 4;
    int reads_at_the_end = 0;
    for (long i = 0; i < limit && reads_at_the_end < 4; ++i) {
        // Bytes read from the file and not yet served.
        const auto held = [&] { return fs.position - table.reading_position(3); };
        if (pattern & (1u << (i % 8))) {
            const long before = table.reading_position(3);
            const int reads = fs.reads;
            const bool holding = held() > 0;
            const bool ended = table.at_end_of_file(3);
            check(table.reading_position(3) == before);
            check(!holding || fs.reads == reads);
            check(ended == (before >= file_size));
        }

        if (i % 16 == 15) try_other_slot(other_slots[static_cast<std::size_t>(i / 16) % std::size(other_slots)]);

        const long before = table.reading_position(3);
        const int reads = fs.reads;
        const bool holding = held() >= FileTable::line_read_size;
        const Text line = table.read_file_line(3);
        const long after = table.reading_position(3);
        check(!holding || fs.reads == reads);
        check(line.size() <= static_cast<std::size_t>(FileTable::line_read_size));
        check(after >= before);
        if (before >= file_size) {
            check(line.empty() && after == before);
            ++reads_at_the_end;
            continue;
        }
        check(after > before);
        check(fs.bytes.compare(static_cast<std::size_t>(before), line.size(), line) == 0);
        check(line.find('\r') == Text::npos);
        const long moved = after - before;
        const long length = static_cast<long>(line.size());
        if (moved == length) {
            // No line end in the 128 bytes from the position: they are the line.
            check(length == std::min<long>(FileTable::line_read_size, file_size - before));
            check(line.find('\x1a') == Text::npos);
        } else {
            // Cut at a CR or an end-of-file character, and the byte after it passed over.
            check(moved == length + 2);
            const char ending = fs.bytes[static_cast<std::size_t>(before + length)];
            check(ending == '\r' || ending == '\x1a');
        }
    }
    check(fs.data_reads <= 1 + file_size / 4096);
    check(table.reading_position(3) >= file_size && table.at_end_of_file(3));

    table.close_file(3);
    check(!fs.open && !table.is_open(3));
    return 0;
}
