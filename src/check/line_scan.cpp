// SPDX-License-Identifier: MIT
#include "check/line_scan.hpp"

#include <algorithm>

#include "check/recording_file_system.hpp"
#include "helpfile/format.hpp"
#include "services/file_table.hpp"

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

ReadStatus scan_help_file(FileSystem& files, const Text& name, LineVisitor& visitor) {
    RecordingFileSystem recorder(files);
    // Small refills keep the bytes around each line within the recorder's
    // window, however far the reads run ahead of the lines.
    FileTable table(recorder, scan_read_size);
    if (!table.file_exists(name)) return ReadStatus::NotRegular;
    table.open_for_reading(name, help_file);
    if (!table.is_open(help_file)) return ReadStatus::CannotOpen;

    ScannedLine line{0, 0, 1, 0, Text(), LineEnd::FileEnd, -1, -1};
    for (;;) {
        line.start = table.reading_position(help_file);
        line.before = recorder.byte_at(line.start - 1);
        line.text = table.read_file_line(help_file);
        const std::int64_t stop = line.start + static_cast<std::int64_t>(line.text.size());
        const bool ended_by_byte = table.reading_position(help_file) > stop;
        const int ending = recorder.byte_at(stop);
        // The end test comes before the next read, as in the viewer; it also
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
        visitor.visit(line);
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
    return recorder.failed() ? ReadStatus::ReadFailed : ReadStatus::Read;
}

}  // namespace helpview::check
