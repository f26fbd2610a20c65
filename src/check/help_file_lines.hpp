// A help file cut into lines by the viewer's own reader, in the order the
// viewer reads them, with what is needed to find each line in the file again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/file_system.hpp"
#include "services/text.hpp"

namespace helpview::check {

enum class LineEnd {
    CarriageReturn,  // the usual end; the byte after it is passed over
    EndOfFileChar,   // byte 26, which ends a line as a carriage return does
    ReadLimit,       // 128 bytes came with neither: the rest is the next line
    FileEnd,         // the file ended first
};

struct CutLine {
    std::int64_t start;  // offset of the line's first byte
    Text text;
    LineEnd end;
};

enum class ReadStatus { Read, NotRegular, CannotOpen, ReadFailed };

struct HelpFileLines {
    ReadStatus status = ReadStatus::Read;
    std::vector<CutLine> lines;  // the title line first
    std::string bytes;           // the whole file
};

HelpFileLines read_help_file_lines(FileSystem& files, const Text& name);

// Physical line numbers: 1 plus the line feeds before an offset, as an
// author's editor counts them whatever the reader made of the line ends.
class PhysicalLines {
public:
    explicit PhysicalLines(const std::string& bytes);
    std::uint32_t at(std::int64_t offset) const;

private:
    std::vector<std::int64_t> line_feeds_;
};

}  // namespace helpview::check
