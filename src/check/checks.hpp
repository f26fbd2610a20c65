// SPDX-License-Identifier: MIT
// The checks on a help file, in two passes over its lines. The survey reads
// what a check needs to know ahead (how the lines end, the markers a search
// stops at, how far the contents list reaches); the checks then read the
// file again and report as they go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/kinds.hpp"
#include "helpfile/diagnostics.hpp"
#include "check/line_scan.hpp"
#include "services/utf8.hpp"

namespace helpview::check {

struct MarkerRecord {
    std::int16_t number;  // as the search reads it
    std::uint32_t line;   // physical
    bool numbered;
};

// Of the markers after the first, those numbered above every one before
// them. A search for n stops at the first marker numbered n or more, which
// is always one of these: at most 65536 of them, however long the file.
class RisingMarkers {
public:
    void add(const MarkerRecord& marker);
    // The first marker numbered at least n, or nullptr.
    const MarkerRecord* first_at_least(std::int16_t n) const;

private:
    std::vector<MarkerRecord> rising_;
};

struct HelpFileSurvey {
    std::uint64_t cr_lf = 0;     // line feeds right after a carriage return
    std::uint64_t lf_alone = 0;  // line feeds inside a line
    std::uint64_t lone_cr = 0;   // carriage returns with no line feed after them
    std::uint32_t first_lf_alone = 0;
    std::uint32_t first_lone_cr = 0;
    bool has_marker = false;
    // The file starts with gzip's two bytes: its line ends are no one's.
    bool compressed = false;
    RisingMarkers later_markers;
    // The row the cursor stands on after the contents list, counted as if the
    // screen never scrolled (the title is on row 2).
    std::int64_t menu_end_row = 0;
    // The title starts with the UTF-8 byte-order mark: helpview shows the
    // file as UTF-8 and lays it out by display cells.
    Encoding encoding = Encoding::Cp437;
    // Every byte above 127 is part of a well-formed UTF-8 sequence, and
    // there is one: the file was written as UTF-8. Code page 437 text, box
    // drawing above all, nearly always has a byte that is not.
    bool utf8_throughout = true;
    bool has_utf8 = false;
    // The first character above ASCII that has no glyph from byte 128 up,
    // and its line: a conversion to code page 437 stops there. 0 for none.
    char32_t first_foreign = 0;
    std::uint32_t first_foreign_line = 0;
};

// The first pass; fails as scan_help_file does.
Outcome<HelpFileSurvey> survey_help_file(FileSystem& files, const Text& name);

// How the author's editor most likely reads the file: as UTF-8 when it has
// the mark or is UTF-8 throughout, otherwise a byte at a time.
Columns editor_columns(const HelpFileSurvey& survey);

// "character 12": where the byte at index i of the line stands in the
// editor's line.
std::string at_character(const ScannedLine& line, std::size_t i);

// How the bytes were cut: stray line feeds, lost bytes, end-of-file
// characters inside the file.
class LineEndChecks final : public LineVisitor {
public:
    explicit LineEndChecks(Reporter& reporter) : reporter_(reporter) {}
    void visit(const ScannedLine& line) override;

private:
    Reporter& reporter_;
};

// The error for a file whose lines mostly end in LF alone or CR alone: the
// reader then cuts the text into other lines than the author's, and
// anything said about titles, entries or screens would mislead. False when
// the line ends are sound.
bool report_foreign_line_ends(const HelpFileSurvey& survey, Reporter& reporter);

// The continuation bytes at the start of a line that finish a character the
// line before was cut in: at most three.
std::size_t rest_of_cut_character(std::string_view text);

// In a UTF-8 file: bytes that are no UTF-8, characters cut by the 128-byte
// limit, characters shown by their bytes. In a code page 437 file: text
// that was written as UTF-8.
class EncodingChecks final : public LineVisitor {
public:
    EncodingChecks(const HelpFileSurvey& survey, Reporter& reporter) : survey_(survey), reporter_(reporter) {}
    void visit(const ScannedLine& line) override;

private:
    void check_utf8_line(const ScannedLine& line);
    void check_cp437_line(const ScannedLine& line);
    // False when a report of this kind was made for the physical line
    // already; `told` is the line the kind was last reported on.
    static bool first_in_line(std::uint32_t& told, std::uint32_t line);

    const HelpFileSurvey& survey_;
    Reporter& reporter_;
    bool cut_ = false;          // the line before ended inside a character
    bool seen_marker_ = false;  // a screen marker came before this line
    // The physical line each kind was last reported on.
    std::uint32_t told_utf8_text_ = 0;
    std::uint32_t told_not_utf8_ = 0;
    std::uint32_t told_cut_ = 0;
};

// A byte as an author can find it: 'x' when printable, otherwise its code.
std::string describe_byte(int byte);

}  // namespace helpview::check
