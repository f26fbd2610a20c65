// SPDX-License-Identifier: MIT
// The title, the contents list, the markers, the screens and the lines the
// reader cuts, as the viewer shows them; no more state than one screen's.
#pragma once

#include <optional>
#include <string>

#include "check/checks.hpp"
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"

namespace helpview::check {

class StructureChecks final : public LineVisitor {
public:
    StructureChecks(const HelpFileSurvey& survey, Reporter& reporter);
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

    void warn(const char* kind, std::uint32_t line, std::string message) {
        reporter_.add(kind, line, Severity::Warning, std::move(message));
    }

    void check_long_line(const ScannedLine& line);
    void finish_long_line();
    void check_title(const ScannedLine& line);
    int entries_that_fit() const;
    void check_entry(const ScannedLine& line);
    void check_entry_number(const ScannedLine& line, const ContentsEntry& entry);
    void check_marker(const ScannedLine& line);
    void check_screen_line(const ScannedLine& line);
    void finish_screen(bool last);
    std::string screen_name(const std::optional<MarkerRecord>& marker) const;

    const HelpFileSurvey& survey_;
    Reporter& reporter_;
    Encoding encoding_;
    std::int64_t scroll_;  // rows the menu scrolls by before the number prompt

    bool previous_cut_ = false;  // the line before ended at the 128-byte limit
    // An editor's line the reader cut at the limit, measured whole to its line end.
    struct LongLine {
        bool open = false;
        std::uint32_t line = 0;
        std::int64_t start = 0;      // offset of its first byte
        std::int64_t first_cut = 0;  // offset of the first byte after the first cut
        std::int64_t end = 0;        // offset of its line end
        std::size_t pieces = 0;      // reader's lines after the first cut
        bool rest_is_marker = false;
        std::string later_markers;
    } long_;

    std::int64_t menu_row_ = 0;  // where the next entry starts, as if nothing scrolled
    int title_rows_ = 1;         // rows the title takes, its TABs expanded
    bool in_screens_ = false;
    RisingMarkers markers_so_far_;  // of those after the first
    Screen screen_;
};

}  // namespace helpview::check
