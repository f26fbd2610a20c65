/*
 * Cuts a help file into lines by reading it through a FileTable, while a recording file system
 * underneath keeps the bytes. What ended each line is worked out afterwards, from how far the
 * reading position moved and from the recorded byte where the text stopped. PhysicalLines is
 * separate: it turns byte offsets into line numbers counted by line feeds.
 */
#include "check/help_file_lines.hpp"

#include <algorithm>

#include "check/recording_file_system.hpp"
#include "services/file_table.hpp"
#include "viewer/viewer_flow.hpp"

namespace helpview::check {

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;

// A position beyond the text means a terminator was consumed: from 0, a 5-byte text and a new
// position of 7 make byte 5 decide. Otherwise a full-length text counts as cut by the limit, even
// at the end of the file.
CutLine read_line(FileTable& table, const RecordingFileSystem& recorder) {
    const std::int64_t start = table.reading_position(help_file);
    Text text = table.read_file_line(help_file);
    const std::int64_t stop = start + static_cast<std::int64_t>(text.size());
    LineEnd end;
    if (table.reading_position(help_file) > stop)
        end = recorder.bytes()[static_cast<std::size_t>(stop)] == carriage_return
                  ? LineEnd::CarriageReturn
                  : LineEnd::EndOfFileChar;
    else
        end = text.size() == FileTable::line_read_size ? LineEnd::ReadLimit : LineEnd::FileEnd;
    return {start, std::move(text), end};
}

}  // namespace

HelpFileLines read_help_file_lines(FileSystem& files, const Text& name) {
    HelpFileLines result;
    RecordingFileSystem recorder(files);
    FileTable table(recorder);
    if (!table.file_exists(name)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    table.open_for_reading(name, help_file);
    if (!table.is_open(help_file)) {
        result.status = ReadStatus::CannotOpen;
        return result;
    }
    // The title is read without an end test, as the contents menu reads it;
    // every later line after one, as the menu, the search and the pager do.
    result.lines.push_back(read_line(table, recorder));
    while (!table.at_end_of_file(help_file)) result.lines.push_back(read_line(table, recorder));
    table.close_file(help_file);
    // After a failed read the lines and bytes gathered so far are still returned.
    result.status = recorder.failed() ? ReadStatus::ReadFailed : ReadStatus::Read;
    result.bytes = recorder.bytes();
    return result;
}

PhysicalLines::PhysicalLines(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == line_feed) line_feeds_.push_back(static_cast<std::int64_t>(i));
}

std::uint32_t PhysicalLines::at(std::int64_t offset) const {
    const auto before = std::lower_bound(line_feeds_.begin(), line_feeds_.end(), offset);
    return 1 + static_cast<std::uint32_t>(before - line_feeds_.begin());
}

}  // namespace helpview::check
