// SPDX-License-Identifier: MIT
// A help file cut into lines by the viewer's own reader, one at a time, each
// with where it stands in the file and in the author's editor.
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
    // The editor's line of the first byte: 1 plus the line feeds before it.
    std::uint32_t line;
    // Offset of the first byte of that editor's line.
    std::int64_t line_start;
    Text text;
    LineEnd end;
    int lost;    // the byte passed over after the CR or 26; -1 when there is none
    int before;  // the byte before the first one; -1 at the start of the file
    // The editor's line of the byte at index i.
    std::uint32_t line_at(std::size_t i) const;
    // The byte at index i, counted from 1 within the editor's line.
    std::uint64_t byte_in_line(std::size_t i) const;
    // The column from 1 the editor shows the byte at index i in: a byte
    // each, or a character each when it reads the file as UTF-8.
    std::uint64_t column_at(std::size_t i) const;

    // For column_at in characters: those of the editor's line before the
    // text, and the bytes at its front that finish one (or are the mark).
    bool utf8_columns = false;
    std::uint64_t columns_before = 0;
    std::size_t finishing = 0;
};

class LineVisitor {
public:
    virtual ~LineVisitor() = default;
    virtual void visit(const ScannedLine& line) = 0;
};

// How an author's editor counts columns: a byte or a character each.
enum class Columns { Bytes, Utf8 };

// Every line in the viewer's order of reads and end tests. Fails when the
// file cannot be opened or read to its end; that it is a regular file is
// the caller's to ask.
Outcome<> scan_help_file(FileSystem& files, const Text& name, LineVisitor& visitor,
                          Columns columns = Columns::Bytes);

}  // namespace helpview::check
