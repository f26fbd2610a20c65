// SPDX-License-Identifier: MIT
#include "check/line_scan.hpp"

#include <algorithm>

#include "check/recording_file_system.hpp"
#include "helpfile/format.hpp"
#include "services/file_table.hpp"
#include "services/utf8.hpp"

namespace helpview::check {

namespace {

constexpr std::size_t scan_read_size = 4096;
static_assert(scan_read_size + 2 * FileTable::line_read_size < RecordingFileSystem::window,
              "the bytes around a line must still be in the recorder's window");

std::uint32_t add_lines(std::uint32_t line, std::size_t feeds) {
    // Saturates rather than wraps on an absurd file: numbers stay rising.
    const std::uint64_t sum = std::uint64_t{line} + feeds;
    return sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
}

// Bytes of one character as an editor reads UTF-8: a bad byte is one.
std::size_t character_size(std::string_view text) {
    const Utf8Sequence seq = decode_utf8(text);
    return seq.status == Utf8Status::Valid ? seq.size : 1;
}

// Counts the characters of an editor's line across the reader's lines, whose
// ends may fall anywhere in it, inside a character too.
class CharacterColumns {
public:
    // The characters before the line; one its first bytes finish counts once.
    void start(ScannedLine& line) {
        line.utf8_columns = true;
        if (line.index == 0 && starts_with_utf8_mark(line.text)) {
            line.finishing = utf8_mark.size();  // the mark is not shown
            return;
        }
        const std::string joined = carry_ + line.text.substr(0, 3);
        std::size_t j = 0;
        while (j < carry_.size()) {
            if (joined[j] == line_feed) {
                count_ = 0;
                ++j;
                continue;
            }
            j += character_size(std::string_view(joined).substr(j));
            ++count_;
        }
        line.columns_before = count_;
        line.finishing = j - carry_.size();
    }

    // What the line leaves for the next: `ending` and `lost` are the byte
    // that ended it and the one passed over, -1 for none.
    void finish(const ScannedLine& line, int ending, int lost) {
        const std::string_view text = line.text;
        count_ = line.columns_before;
        std::size_t j = line.finishing;
        while (j < text.size()) {
            if (text[j] == line_feed) {
                count_ = 0;
                ++j;
                continue;
            }
            if (static_cast<unsigned char>(text[j]) < 0x80) {
                ++j;
                ++count_;
                continue;
            }
            // A character cut at the end is counted with the bytes after it.
            const Utf8Sequence seq = decode_utf8(text.substr(j));
            if (seq.status == Utf8Status::Cut) break;
            j += seq.status == Utf8Status::Valid ? seq.size : 1;
            ++count_;
        }
        carry_ = text.substr(j);
        if (ending >= 0) carry_ += static_cast<char>(ending);
        if (lost >= 0) carry_ += static_cast<char>(lost);
    }

private:
    std::uint64_t count_ = 0;
    std::string carry_;  // bytes after the last character counted
};

}  // namespace

std::uint32_t ScannedLine::line_at(std::size_t i) const {
    const auto stop = text.begin() + static_cast<std::ptrdiff_t>(std::min(i, text.size()));
    return add_lines(line, static_cast<std::size_t>(std::count(text.begin(), stop, line_feed)));
}

std::uint64_t ScannedLine::byte_in_line(std::size_t i) const {
    const std::size_t stop = std::min(i, text.size());
    const std::size_t feed = text.rfind(line_feed, stop == 0 ? 0 : stop - 1);
    if (stop > 0 && feed != Text::npos) return i - feed;
    return static_cast<std::uint64_t>(start - line_start) + i + 1;
}

std::uint64_t ScannedLine::column_at(std::size_t i) const {
    if (!utf8_columns) return byte_in_line(i);
    const std::string_view bytes = text;
    const std::size_t stop = std::min(i, bytes.size());
    std::size_t j = finishing;
    std::uint64_t column = columns_before;
    if (const std::size_t feed = stop == 0 ? Text::npos : text.rfind(line_feed, stop - 1); feed != Text::npos) {
        j = feed + 1;
        column = 0;
    } else if (stop < finishing) {
        return columns_before;  // part of the character the line before began
    }
    while (j < stop) {
        const std::size_t size = character_size(bytes.substr(j));
        if (j + size > stop) break;  // inside the character
        j += size;
        ++column;
    }
    return column + 1;
}

Outcome<> scan_help_file(FileSystem& files, const Text& name, LineVisitor& visitor, Columns columns) {
    RecordingFileSystem recorder(files);
    // Small refills keep the bytes around each line in the recorder's window.
    FileTable table(recorder, scan_read_size);
    if (Outcome<void> opened = table.open_for_reading(name, help_file); !opened) return Failure{opened.reason()};

    ScannedLine line{0, 0, 1, 0, Text(), LineEnd::FileEnd, -1, -1};
    CharacterColumns characters;
    for (;;) {
        line.start = table.reading_position(help_file);
        line.before = recorder.byte_at(line.start - 1);
        line.text = table.read_file_line(help_file);
        const std::int64_t stop = line.start + static_cast<std::int64_t>(line.text.size());
        const bool ended_by_byte = table.reading_position(help_file) > stop;
        const int ending = recorder.byte_at(stop);
        // Tested before the next read, as the viewer does; the test also
        // fetches a byte passed over beyond what the reader held.
        const bool at_end = table.at_end_of_file(help_file);
        line.lost = -1;
        if (ended_by_byte) {
            line.end = ending == carriage_return ? LineEnd::CarriageReturn : LineEnd::EndOfFileChar;
            line.lost = recorder.byte_at(stop + 1);
        } else {
            line.end = line.text.size() == FileTable::line_read_size ? LineEnd::ReadLimit
                                                                     : LineEnd::FileEnd;
        }
        if (columns == Columns::Utf8) characters.start(line);
        visitor.visit(line);
        if (columns == Columns::Utf8) characters.finish(line, ended_by_byte ? ending : -1, line.lost);
        if (at_end) break;
        line.line = line.line_at(line.text.size());
        if (const std::size_t feed = line.text.rfind(line_feed); feed != Text::npos)
            line.line_start = line.start + static_cast<std::int64_t>(feed) + 1;
        if (line.lost == line_feed) {
            line.line = add_lines(line.line, 1);
            line.line_start = stop + 2;
        }
        ++line.index;
    }
    table.close_file(help_file);
    if (recorder.failed()) return Failure{"a read failed before the end of the file"};
    return {};
}

}  // namespace helpview::check
