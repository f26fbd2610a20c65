// SPDX-License-Identifier: MIT
// A help file cut into lines by the viewer's own reader, in the order the
// viewer reads them, one at a time, with what is needed to find each line in
// the file again and to tell how it ended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/file_system.hpp"
#include "services/outcome.hpp"
#include "services/text.hpp"

namespace helpview::check {

enum class LineEnd {
    CarriageReturn,  // the usual end; the byte after it is passed over
    EndOfFileChar,   // byte 26, which ends a line as a carriage return does
    ReadLimit,       // 128 bytes came with neither: the rest is the next line
    FileEnd,         // the file ended first
};

struct ScannedLine {
    std::uint64_t index;  // 0 for the title line
    std::int64_t start;   // offset of the line's first byte
    // Physical line of the first byte: 1 plus the line feeds before it, as
    // an author's editor counts whatever the reader made of the line ends.
    std::uint32_t line;
    // Offset of the first byte of that physical line: a long line's later
    // pieces count their bytes from where the editor's line starts.
    std::int64_t line_start;
    Text text;
    LineEnd end;
    int lost;    // the byte passed over after the CR or 26; -1 when there is none
    int before;  // the byte before the first one; -1 at the start of the file
    // The physical line of the byte at index i of the text.
    std::uint32_t line_at(std::size_t i) const;
    // The position (from 1) of the byte at index i of the text within its
    // physical line, as an editor counts bytes.
    std::uint64_t byte_in_line(std::size_t i) const;
    // The column (from 1) an editor shows the byte at index i in: bytes
    // when the file is read byte by byte, characters when it is read as
    // UTF-8 (an invalid byte one of its own, the byte-order mark none).
    std::uint64_t column_at(std::size_t i) const;

    // For column_at, when columns count characters: those of the physical
    // line before the first byte, and the bytes at the front of the text
    // that finish one of them (or are the mark).
    bool utf8_columns = false;
    std::uint64_t columns_before = 0;
    std::size_t finishing = 0;
};

class LineVisitor {
public:
    virtual ~LineVisitor() = default;
    virtual void visit(const ScannedLine& line) = 0;
};

// How an author's editor counts the columns of a line: a byte each, or a
// character each in a file it reads as UTF-8.
enum class Columns { Bytes, Utf8 };

// Every line as the viewer reads it: the title without an end test, each
// later one after an end test, as the menu, the search and the pager read.
// Fails when the file cannot be opened or a read fails before its end; that
// it is a regular file is the caller's to ask.
Outcome<> scan_help_file(FileSystem& files, const Text& name, LineVisitor& visitor,
                          Columns columns = Columns::Bytes);

}  // namespace helpview::check
