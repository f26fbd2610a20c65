// SPDX-License-Identifier: MIT
// The buffered line reader against the plain reference reader, side by side
// on the same file: random contents, a random refill size, reads cut short at
// random, and a random sequence of line reads (as text or as a view), end
// tests, closes, reopens (some of them refused), changes to the file, and
// the same calls on slots that hold no file, numbers outside 1..15 among
// them.
//
// While the file is as it was opened, both give the same lines, the same end
// answers and the same reading position. After a change, until the next
// reopen, the buffered reader may show the file as it was: every byte it
// serves must then be one that some version of the file held at that
// offset, a line is still at most 128 bytes with no CR in it, and the
// position moves on as the line rules say. Once the reader has been asked
// whether the file changed, it reads the file as it is now from where it
// stood, as the plain reader does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reference_line_reader.hpp"
#include "services/file_table.hpp"

namespace {

using helpview::FileTable;
using helpview::Text;

void check(bool ok) {
    if (!ok) std::abort();
}

// One file in memory, shared by any number of handles, each with its own
// position. Reads on handle_to_cut return at most `cut` bytes when cut > 0.
class SharedFile final : public helpview::FileSystem {
public:
    std::string bytes;
    std::int64_t changes = 0;  // as a change time: moves on with every write
    int cut = 0;
    int handle_to_cut = -1;

    bool is_regular_file(const Text& name) override { return name == "f"; }

    int open_read_only(const Text& name) override {
        if (name != "f") return -1;
        positions_.push_back(0);
        open_.push_back(true);
        return static_cast<int>(positions_.size()) - 1;
    }

    int read(int handle, char* buffer, int count) override {
        check(is_open(handle) && count > 0);
        long& position = positions_[static_cast<std::size_t>(handle)];
        if (handle == handle_to_cut && cut > 0 && count > cut) count = cut;
        const long size = static_cast<long>(bytes.size());
        if (position >= size) return 0;
        const long n = std::min<long>(count, size - position);
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(n));
        position += n;
        return static_cast<int>(n);
    }

    std::optional<helpview::FileStamp> stamp(int handle) override {
        check(is_open(handle));
        return helpview::FileStamp{static_cast<std::int64_t>(bytes.size()), 0, changes};
    }

    helpview::Outcome<void> set_position(int handle, std::int64_t offset) override {
        check(is_open(handle) && offset >= 0);
        positions_[static_cast<std::size_t>(handle)] = static_cast<long>(offset);
        return {};
    }

    void close(int handle) override {
        check(is_open(handle));
        open_[static_cast<std::size_t>(handle)] = false;
    }

    std::size_t opens() const { return positions_.size(); }

private:
    bool is_open(int handle) const {
        return handle >= 0 && static_cast<std::size_t>(handle) < open_.size() &&
               open_[static_cast<std::size_t>(handle)];
    }
    std::vector<long> positions_;
    std::vector<bool> open_;
};

std::size_t pick_read_size(FuzzedDataProvider& in) {
    // Mostly small sizes, so that line ends fall on the edges of the fills.
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return in.ConsumeIntegralInRange<std::size_t>(1, 8);
        case 1: return in.ConsumeIntegralInRange<std::size_t>(120, 140);
        case 2: return in.ConsumeIntegralInRange<std::size_t>(1, 600);
        default: return FileTable::default_read_size;
    }
}

class Run {
public:
    explicit Run(FuzzedDataProvider& in)
        : in_(in), table_(buffered_fs_, pick_read_size(in)), plain_(plain_bytes_) {
        buffered_fs_.cut = in.ConsumeIntegralInRange<int>(0, 200);
    }

    void set_file(const std::string& bytes) {
        buffered_fs_.bytes = plain_bytes_ = bytes;
        ++buffered_fs_.changes;
        versions_.push_back(bytes);
    }

    void reopen() {
        table_.close_file(3);
        plain_.close();
        check(static_cast<bool>(table_.open_for_reading("f", 3)));
        plain_.open();
        check(table_.is_open(3));
        buffered_fs_.handle_to_cut = handle_count_++;
        versions_.assign(1, buffered_fs_.bytes);
        changed_ = false;
    }

    // Closed, and then an open the system refuses: the slot stays empty.
    void refused_reopen() {
        table_.close_file(3);
        plain_.close();
        check(!table_.open_for_reading("g", 3));
        check(!table_.is_open(3) && table_.reading_position(3) == 0);
    }

    // Any other slot: an open of a number outside 1..15 asks the system for
    // nothing, a refused one leaves its slot empty, and slot 3 goes on as
    // it was.
    void other_slot() {
        auto number = static_cast<std::int16_t>(in_.ConsumeIntegralInRange<int>(-2, 17));
        if (number == 3) number = static_cast<std::int16_t>(in_.ConsumeBool() ? -32768 : 32767);
        const std::int64_t position = table_.reading_position(3);
        const std::size_t opens = buffered_fs_.opens();
        if (number < 1 || number > FileTable::slot_count) check(!table_.open_for_reading("f", number));
        check(!table_.open_for_reading("g", number));
        check(buffered_fs_.opens() == opens && !table_.is_open(number));
        check(table_.read_file_line(number).empty() && table_.read_file_line_view(number).empty());
        check(table_.at_end_of_file(number) && table_.reading_position(number) == 0);
        table_.close_file(number);
        check(table_.reading_position(3) == position);
    }

    void close() {
        table_.close_file(3);
        plain_.close();
        check(!table_.is_open(3));
        check(table_.read_file_line(3).empty() && table_.at_end_of_file(3));
    }

    void line(bool as_view) {
        const std::int64_t before = table_.reading_position(3);
        const Text got = as_view ? Text(table_.read_file_line_view(3)) : table_.read_file_line(3);
        const Text expected = plain_.read_line();
        const std::int64_t after = table_.reading_position(3);
        if (!table_.is_open(3)) {
            check(got.empty() && expected.empty());
            return;
        }
        check(got.size() <= static_cast<std::size_t>(FileTable::line_read_size));
        check(got.find('\r') == Text::npos);
        const auto moved = after - before;
        const auto size = static_cast<std::int64_t>(got.size());
        check(moved == size || moved == size + 2);
        if (!changed_) {
            check(got == expected);
            check(after == plain_.position());
            return;
        }
        // Each byte as some version of the file held it at its offset.
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto at = static_cast<std::size_t>(before) + i;
            bool held = false;
            for (const std::string& v : versions_) held = held || (at < v.size() && v[at] == got[i]);
            check(held);
        }
    }

    void end_test() {
        const std::int64_t before = table_.reading_position(3);
        const bool got = table_.at_end_of_file(3);
        const bool expected = plain_.at_end();
        check(table_.reading_position(3) == before);
        if (!changed_) check(got == expected);
    }

    // As before a screen: from here on the file is read as it is now, from
    // the offset the reader stood at.
    void drop_if_changed() {
        if (!table_.is_open(3)) return;
        const std::int64_t at = table_.reading_position(3);
        const bool dropped = table_.drop_if_changed(3);
        check(table_.reading_position(3) == at);
        check(dropped || !changed_);
        plain_.set_position(at);
        versions_.assign(1, buffered_fs_.bytes);
        changed_ = false;
    }

    std::size_t longest_version() const {
        std::size_t n = 0;
        for (const std::string& v : versions_) n = std::max(n, v.size());
        return n;
    }

    // Shrinks, grows or rewrites the file while it may be open.
    void change() {
        std::string bytes = buffered_fs_.bytes;
        const auto at = in_.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
        switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: bytes.resize(at); break;
            case 1: bytes += in_.ConsumeRandomLengthString(300); break;
            default: {
                const std::string patch = in_.ConsumeRandomLengthString(300);
                bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
            }
        }
        set_file(bytes);
        changed_ = true;
    }

private:
    FuzzedDataProvider& in_;
    SharedFile buffered_fs_;
    std::string plain_bytes_;
    FileTable table_;
    helpview::testing::ReferenceLineReader plain_;
    std::vector<std::string> versions_;
    bool changed_ = false;
    int handle_count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Run run(in);
    run.set_file(in.ConsumeRandomLengthString(5000));
    run.reopen();
    // Every line moves on by a byte at least, so reads do reach the end.
    for (int step = 0; step < 20000 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 18)) {
            case 16: run.drop_if_changed(); break;
            case 17: run.refused_reopen(); break;
            case 18: run.other_slot(); break;
            case 0: run.close(); break;
            case 1: run.reopen(); break;
            case 2: run.change(); break;
            case 3:
            case 4:
            case 5: run.end_test(); break;
            case 6:
            case 7:
            case 8: run.line(true); break;
            default: run.line(false); break;
        }
    }
    // Then to the end and a little beyond, as the viewer reads.
    for (std::size_t i = 0; i < run.longest_version() + 3; ++i) {
        run.end_test();
        run.line(false);
    }
    run.close();
    return 0;
}
