// SPDX-License-Identifier: MIT
// The whole viewer on an arbitrary help file and an arbitrary key stream.
//
// Input: one byte of flags (bit 0: the file is missing, bit 1: it exists but
// cannot be opened, bit 2: it changes before each open after the first, bit
// 3: such a change may remove it), one byte giving the length of the key
// stream, the key stream, and the help file as the rest. A change shrinks
// the file, rewrites it at the same size or makes it whole again, so that
// going back over a file that shrank or grew is tried too. Keys are read as from a pipe: a
// wait for one key takes one byte (a 0 byte and the byte after it make a
// special key), a typed line runs to CR or LF; the end of the file's wait
// also ends on a key that goes back, when it comes first. When the keys run
// out every wait ends, so the viewer must end within one more wait (two
// where an empty answer goes back to another prompt), with exit code 0 and
// no file left open.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fakes.hpp"
#include "services/file_table.hpp"
#include "viewer/viewer_flow.hpp"

namespace {

using helpview::KeyCode;
using helpview::Text;

void check(bool ok) {
    if (!ok) std::abort();
}

// The fake screen from the unit tests, with the keys taken from the bytes.
class StreamConsole final : public helpview::Console {
public:
    StreamConsole(std::string keys, long operation_limit)
        : keys_(std::move(keys)), operation_limit_(operation_limit) {}

    int waits_after_the_end = 0;
    long operations = 0;

    helpview::ScreenGeometry screen_geometry() override { return screen_.screen_geometry(); }
    void clear_screen() override {
        count();
        screen_.clear_screen();
    }
    void place_cursor(std::int16_t row, std::int16_t column) override {
        count();
        screen_.place_cursor(row, column);
    }
    void write_text(const Text& text) override {
        count();
        screen_.write_text(text);
    }
    void write_name(const Text& name) override {
        count();
        screen_.write_name(name);
    }
    void set_encoding(helpview::Encoding encoding) override { screen_.set_encoding(encoding); }

    KeyCode poll_key() override {
        count();
        if (ended()) return 27;
        const auto code = static_cast<std::uint8_t>(keys_[next_++]);
        if (code != 0) return code;
        const auto scan = next_ < keys_.size() ? static_cast<std::uint8_t>(keys_[next_++]) : 0;
        return static_cast<KeyCode>(-scan);
    }

    Text read_key_line() override {
        count();
        Text line;
        if (!ended()) {
            while (next_ < keys_.size() && keys_[next_] != '\r' && keys_[next_] != '\n') {
                if (line.size() < 127) line.push_back(keys_[next_]);
                ++next_;
            }
            if (next_ < keys_.size()) ++next_;
        }
        screen_.write_name(line);
        screen_.write_name("\r\n");
        return line;
    }

    // A key asked for, first in the line, ends the wait: a byte, or a 0
    // byte and a scan code, as at the pause.
    helpview::LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) override {
        if (next_ < keys_.size()) {
            const auto code = static_cast<std::uint8_t>(keys_[next_]);
            const bool special = code == 0 && next_ + 1 < keys_.size();
            const KeyCode key = special ? static_cast<KeyCode>(-static_cast<std::uint8_t>(keys_[next_ + 1]))
                                        : static_cast<KeyCode>(code);
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                count();
                next_ += special ? 2 : 1;
                return {Text(), key};
            }
        }
        return {read_key_line(), {}};
    }

private:
    bool ended() {
        if (next_ < keys_.size()) return false;
        ++waits_after_the_end;
        // Once the keys are gone one more wait ends the viewer, or two where
        // the first goes back to another prompt as an empty answer does
        // (Enter alone at the list of found screens goes back to the
        // contents menu, an empty find line back to the pause); a third
        // means a wait that does not end.
        check(waits_after_the_end <= 2);
        return true;
    }

    void count() {
        // A flow that keeps drawing without reading keys never ends.
        check(++operations <= operation_limit_);
    }

    std::string keys_;
    std::size_t next_ = 0;
    long operation_limit_;
    helpview::testing::ScreenConsole screen_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    std::size_t at = size > 1 ? 2 : size;
    const std::size_t key_length = std::min<std::size_t>(size > 1 ? data[1] : 0, size - at);
    const std::string keys(reinterpret_cast<const char*>(data + at), key_length);
    at += key_length;
    const std::string help(reinterpret_cast<const char*>(data + at), size - at);

    helpview::testing::MemoryFileSystem fs;
    if (!(flags & 1)) fs.files["help.hlp"] = help;
    if (flags & 2) fs.unreadable["help.hlp"] = true;
    int opens_seen = 0;
    if ((flags & 4) && !(flags & 1)) {
        fs.before_open = [&] {
            const int n = opens_seen++;
            if (n == 0) return;
            const std::size_t cut = help.empty() ? 0 : static_cast<std::size_t>(n) * 131 % help.size();
            switch (n % 4) {
                case 1: fs.files["help.hlp"] = help.substr(0, cut); break;
                case 2: fs.files["help.hlp"] = help.substr(cut) + help.substr(0, cut); break;
                case 3:
                    if (flags & 8) {
                        fs.files.erase("help.hlp");
                        break;
                    }
                    [[fallthrough]];
                default: fs.files["help.hlp"] = help;
            }
        };
    }

    // Each key starts at most one pass over the file, and each line read
    // costs a few console calls.
    const long limit = (static_cast<long>(keys.size()) + 2) * (static_cast<long>(help.size()) + 2) * 8;
    StreamConsole console(keys, limit);
    helpview::FileTable table(fs);
    check(helpview::run_viewer(console, table, " help.hlp") == 0);
    check(fs.open_count() == 0 && !table.is_open(helpview::help_file));
    check(fs.closes == fs.opens);
    return 0;
}
