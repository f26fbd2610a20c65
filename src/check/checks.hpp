// SPDX-License-Identifier: MIT
// The checks on a help file, in two passes: a survey of what the checks
// must know ahead, then the checks, reporting as they read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/kinds.hpp"
#include "check/line_scan.hpp"
#include "helpfile/diagnostics.hpp"
#include "services/utf8.hpp"

namespace helpview::check {

struct MarkerRecord {
    std::int16_t number;  // as the search reads it
    std::uint32_t line;   // physical
    bool numbered;
};

// The markers a number search can stop at: those numbered above every one
// before them, so at most 65536 however long the file.
class RisingMarkers {
public:
    void add(const MarkerRecord& marker);
    // The first marker numbered at least n, or nullptr.
    const MarkerRecord* first_at_least(std::int16_t n) const;

private:
    std::vector<MarkerRecord> rising_;
};

// What the first pass finds in a help file.
struct HelpFileSurvey {
    std::uint64_t cr_lf = 0;     // line feeds right after a carriage return
    std::uint64_t lf_alone = 0;  // line feeds inside a line
    std::uint64_t lone_cr = 0;   // carriage returns with no line feed after them
    std::uint32_t first_lf_alone = 0;
    std::uint32_t first_lone_cr = 0;
    bool has_marker = false;
    bool compressed = false;  // starts with gzip's two bytes
    RisingMarkers later_markers;
    // The cursor's row after the contents list, as if the screen never scrolled.
    std::int64_t menu_end_row = 0;
    Encoding encoding = Encoding::Cp437;  // UTF-8 when the title starts with the mark
    // Every byte above 127 is part of well-formed UTF-8 and there is one: code
    // page 437 text, box drawing above all, nearly always has a byte that is not.
    bool utf8_throughout = true;
    bool has_utf8 = false;
    // The first character code page 437 lacks, where a conversion would stop; 0 for none.
    char32_t first_foreign = 0;
    std::uint32_t first_foreign_line = 0;
};

// The first pass; fails as scan_help_file does.
Outcome<HelpFileSurvey> survey_help_file(FileSystem& files, const Text& name);

// How the author's editor most likely counts the file's columns.
Columns editor_columns(const HelpFileSurvey& survey);

// "character 12": where the byte at index i stands in the editor's line.
std::string at_character(const ScannedLine& line, std::size_t i);

// Stray line feeds, bytes lost after a line end, end-of-file characters.
class LineEndChecks final : public LineVisitor {
public:
    explicit LineEndChecks(Reporter& reporter) : reporter_(reporter) {}
    void visit(const ScannedLine& line) override;

private:
    Reporter& reporter_;
};

// One error for a file whose lines mostly end in LF or CR alone, where any
// other report would describe pieces, not the author's lines; false when
// the line ends are sound.
bool report_foreign_line_ends(const HelpFileSurvey& survey, Reporter& reporter);

// How many bytes at the start of a line finish a character cut at the end
// of the line before: at most three.
std::size_t rest_of_cut_character(std::string_view text);

// Bytes that are no UTF-8, characters cut by the line limit or shown by
// their bytes in a UTF-8 file; UTF-8 text in a code page 437 one.
class EncodingChecks final : public LineVisitor {
public:
    EncodingChecks(const HelpFileSurvey& survey, Reporter& reporter) : survey_(survey), reporter_(reporter) {}
    void visit(const ScannedLine& line) override;

private:
    void check_utf8_line(const ScannedLine& line);
    void check_cp437_line(const ScannedLine& line);
    // Whether `line` is new for a kind last reported on line `told`.
    static bool first_in_line(std::uint32_t& told, std::uint32_t line);

    const HelpFileSurvey& survey_;
    Reporter& reporter_;
    bool cut_ = false;          // the line before ended inside a character
    bool seen_marker_ = false;  // a screen marker came before this line
    std::uint32_t told_utf8_text_ = 0;
    std::uint32_t told_not_utf8_ = 0;
    std::uint32_t told_cut_ = 0;
};

// A byte as an author can find it: 'x' when printable, otherwise its code.
std::string describe_byte(int byte);

}  // namespace helpview::check
