// SPDX-License-Identifier: MIT
// What the viewer makes of the lines: title, contents list, screen markers,
// screens, and long lines that the reader splits. Reads the lines once, in
// order, and keeps no more than one screen's worth of state.
#pragma once

#include <optional>
#include <string>

#include "check/checks.hpp"
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"

namespace helpview::check {

class StructureChecks final : public LineVisitor {
public:
    StructureChecks(const Survey& survey, Reporter& reporter);
    void visit(const ScannedLine& line) override;
    // After the last line.
    void finish();

private:
    struct Screen {
        std::optional<MarkerRecord> marker;  // none for screen 1
        std::int64_t row = 1;                // where the next line starts
        std::uint32_t first_covered = 0;     // first line under the pause prompt or off the screen
        std::uint32_t first_scrolled = 0;    // first line off the screen
    };

    void warn(Kind kind, std::uint32_t line, std::string message) {
        reporter_.add(kind, line, Severity::Warning, std::move(message));
    }

    void check_long_line(const ScannedLine& line);
    void finish_long_line();
    void check_title(const ScannedLine& line);
    void check_entry(const ScannedLine& line);
    void check_entry_number(const ScannedLine& line, const ContentsEntry& entry);
    void check_marker(const ScannedLine& line);
    void check_screen_line(const ScannedLine& line);
    void finish_screen(bool last);
    std::string screen_name(const std::optional<MarkerRecord>& marker) const;

    const Survey& survey_;
    Reporter& reporter_;
    Encoding encoding_;
    std::int64_t scroll_;  // rows the menu scrolls by before the number prompt

    bool previous_cut_ = false;  // the line before ended at the 128-byte limit
    struct LongLine {
        std::uint32_t line = 0;
        std::size_t length = 0;
        std::size_t pieces = 0;
        bool rest_is_marker = false;
        std::string later_markers;
    } long_;

    std::int64_t menu_row_ = 0;  // where the next entry starts, as if nothing scrolled
    bool in_screens_ = false;
    RisingMarkers markers_so_far_;  // of those after the first
    Screen screen_;
};

}  // namespace helpview::check
