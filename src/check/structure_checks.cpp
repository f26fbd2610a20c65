// SPDX-License-Identifier: MIT
#include "check/structure_checks.hpp"

#include "helpfile/format.hpp"

namespace helpview::check {

namespace {

constexpr std::size_t longest_centred_title = 78;

std::string at_line(std::uint32_t line) { return "line " + std::to_string(line); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with_digit(const Text& line) { return !line.empty() && is_digit(line[0]); }

}  // namespace

StructureChecks::StructureChecks(const Survey& survey, Reporter& reporter)
    : survey_(survey),
      reporter_(reporter),
      encoding_(survey.encoding),
      scroll_(survey.menu_end_row > layout_rows ? survey.menu_end_row - layout_rows : 0) {}

void StructureChecks::visit(const ScannedLine& line) {
    check_long_line(line);
    if (line.index == 0) {
        check_title(line);
    } else if (is_screen_marker(line.text)) {
        check_marker(line);
    } else if (!in_screens_) {
        if (survey_.has_marker) check_entry(line);
    } else {
        check_screen_line(line);
    }
    previous_cut_ = line.end == LineEnd::ReadLimit;
}

void StructureChecks::finish() {
    finish_long_line();
    if (in_screens_) finish_screen(true);
}

void StructureChecks::check_long_line(const ScannedLine& line) {
    if (!previous_cut_) {
        if (line.end == LineEnd::ReadLimit) long_ = {line.line, line.text.size(), 0, false, {}};
        return;
    }
    ++long_.pieces;
    if (is_screen_marker(line.text)) {
        if (long_.pieces == 1) {
            long_.rest_is_marker = true;
        } else if (long_.later_markers.size() < 512) {  // a few say enough
            long_.later_markers += "; its piece from byte " + std::to_string(long_.length + 1) +
                                   " on starts with \"##\" and is taken as a screen marker";
        }
    }
    long_.length += line.text.size();
    if (line.end != LineEnd::ReadLimit) finish_long_line();
}

void StructureChecks::finish_long_line() {
    // A last line of 128 bytes with nothing after it is not cut at all.
    if (long_.pieces == 0) return;
    std::string message = "line is " + std::to_string(long_.length) +
                          " bytes long (127 at most): helpview cuts it after 128 bytes and "
                          "reads the rest as a line of its own";
    if (long_.rest_is_marker) message += ", which starts with \"##\" and is taken as a screen marker";
    warn(Kind::LongLine, long_.line, message + long_.later_markers);
    long_ = {};
}

void StructureChecks::check_title(const ScannedLine& line) {
    const std::string_view title = read_title_line(line.text).title;
    const std::size_t length = display_length(title, encoding_);
    if (length > longest_centred_title)
        warn(Kind::Title, line.line,
             "title is " + std::to_string(length) +
                 (encoding_ == Encoding::Utf8 ? " columns wide" : " characters long") +
                 ": at most 78 can be centred on 80 columns");
    if (is_screen_marker(line.text))
        warn(Kind::TitleIsMarker, line.line,
             "the first line is the title even though it starts with \"##\": the contents list "
             "runs on to the next marker");
    if (!survey_.has_marker) {
        reporter_.add(Kind::NoMarker, line.line, Severity::Error,
                      "no screen marker: without a line that starts with \"##\" the whole file is "
                      "read as the contents list");
        return;
    }
    // The title stands on row 2: once the list scrolls by two rows it is gone.
    if (scroll_ >= title_row)
        warn(Kind::TitleScrolls, line.line,
             "the title scrolls off the top: the contents list runs " + std::to_string(scroll_) +
                 " rows past the bottom of the screen, so the screen scrolls before the number "
                 "prompt; keep the list within 18 one-row entries");
    menu_row_ = first_entry_row(title, encoding_);
}

void StructureChecks::check_entry(const ScannedLine& line) {
    const Text& text = line.text;
    const ContentsEntry entry = parse_entry(text);
    const Text row = entry_row(entry, encoding_);
    const LineLayout layout = lay_out_line(row, 1, encoding_);

    // The prompt is placed on row 22 of the screen as it stands after the
    // whole list was written, scrolled or not.
    const std::int64_t covered = prompt_row + scroll_;
    if (menu_row_ <= covered && covered < menu_row_ + layout.rows &&
        covered - menu_row_ + 1 <= layout.last_filled)
        warn(Kind::PromptCovers, line.line,
             "the number prompt on row 22 is written over this entry: the contents list is too "
             "long for 80 x 25 (18 one-row entries fit)");
    menu_row_ += layout.rows;

    if (entry.title.find('\t') != std::string_view::npos) {
        const std::string_view before_number =
            std::string_view(row).substr(0, row.size() - number_to_text(entry.number).size() - 1);
        const int shown = lay_out_line(before_number, 1, encoding_).columns;
        const int counted = display_length(before_number, encoding_);
        if (shown != counted)
            warn(Kind::EntryTab, line.line,
                 "TAB in a contents title: the leader dots count it as one character, but it "
                 "moves on to the next multiple of 8 columns, so the number starts at column " +
                     std::to_string(shown % layout_columns + 1) + ", not " +
                     std::to_string(counted % layout_columns + 1) + "; use blanks");
    }
    // A piece of a cut line already has its own report.
    const bool cut = previous_cut_ || line.end == LineEnd::ReadLimit;
    if (!cut && (layout.wraps_at != std::string_view::npos || layout.fills_last_column))
        warn(Kind::EntryWraps, line.line,
             "contents entry takes two rows: its title, number and blank come to " +
                 std::to_string(layout.columns) +
                 " columns, and a row holds 79 without a wrap; the entries after it move down a "
                 "row; shorten the title");

    if (text.empty()) {
        warn(Kind::EntryEmpty, line.line,
             "empty line in the contents list: it shows as a row of dots and the number 0");
    } else if (entry.comma == 0) {
        warn(Kind::EntryNoComma, line.line,
             "contents entry has no comma: the whole line shows as its title, with the number " +
                 number_to_text(entry.number) +
                 (starts_with_digit(text)
                      ? std::string("; its first character, '") + text[0] + "', is skipped"
                      : std::string()));
    } else {
        check_entry_number(line, entry);
    }
}

// A digit in position 1 is always reported: the author meant it as part of
// the number, whether or not the number left over finds a screen.
void StructureChecks::check_entry_number(const ScannedLine& line, const ContentsEntry& entry) {
    const Text& text = line.text;
    // The answer 1 shows screen 1 without a search.
    const MarkerRecord* found = entry.number == 1 ? nullptr : survey_.later_markers.first_at_least(entry.number);
    const bool matches = entry.number == 1 || (found && found->number == entry.number);
    const bool digit_first = starts_with_digit(text);
    if (matches && !digit_first) return;
    const std::string n = number_to_text(entry.number);
    std::string message;
    if (digit_first)
        message = std::string("contents entry starts with a digit: its first character, '") +
                  text[0] + "', is skipped, so it shows the number " + n;
    if (!matches) {
        message += digit_first ? ", which matches no screen: typing " + n
                               : "contents entry " + n + " matches no screen: typing " + n;
        if (found)
            message += " shows " + screen_name(*found) + " (marker on " + at_line(found->line) + ")";
        else
            message += " runs past the last screen and ends helpview";
    }
    if (digit_first) message += "; start the entry with a blank";
    warn(digit_first ? Kind::EntryDigit : Kind::EntryNoScreen, line.line, std::move(message));
}

void StructureChecks::check_marker(const ScannedLine& line) {
    if (!in_screens_) {
        in_screens_ = true;
        screen_ = {};
        return;
    }
    finish_screen(false);
    const MarkerRecord marker{marker_number(line.text), line.line, marker_has_number(line.text)};
    screen_ = {};
    screen_.marker = marker;

    if (marker.numbered && marker.number == 1) {
        // An answer of 0 finds it only when every marker before it (after
        // the first) is numbered below 0.
        const MarkerRecord* blocker = markers_so_far_.first_at_least(0);
        warn(Kind::MarkerOne, marker.line,
             std::string("screen marker 1 after the first marker: typing 1 always shows screen 1, "
                         "so this screen is reached only with ") +
                 (blocker ? "Enter" : "Enter or the answer 0"));
    } else if (const MarkerRecord* blocker = markers_so_far_.first_at_least(marker.number)) {
        const std::string follows = number_to_text(blocker->number) + " (" + at_line(blocker->line) + ")";
        if (!marker.numbered)
            warn(Kind::MarkerNoNumber, marker.line,
                 "screen marker has no number (it counts as 0) and follows " + follows +
                     ": no number typed shows this screen, only Enter reaches it");
        else
            warn(Kind::MarkerOrder, marker.line,
                 "screen marker " + number_to_text(marker.number) + " follows " + follows +
                     ": typing " + number_to_text(marker.number) + " shows " +
                     screen_name(*blocker) + ", so this screen is reached only with Enter");
    } else if (!marker.numbered) {
        warn(Kind::MarkerNoNumber, marker.line,
             "screen marker has no number (it counts as 0): no number above 0 shows this screen");
    }
    markers_so_far_.add(marker);
}

void StructureChecks::check_screen_line(const ScannedLine& line) {
    const Text& text = line.text;
    const LineLayout layout = lay_out_line(text, 1, encoding_);
    // At 80 x 25 a screen is written from row 1 and each line end moves the
    // cursor down; sent below row 25 it scrolls the screen. The pause prompt
    // is written over row 24, so there a row that shows a character is
    // covered. The last screen has no pause prompt: its end wait only puts
    // the cursor on row 24.
    if (screen_.first_covered == 0 && layout.last_filled > 0 &&
        screen_.row + layout.last_filled - 1 >= pause_row)
        screen_.first_covered = line.line;
    if (screen_.row + layout.rows > layout_rows) {
        if (screen_.first_covered == 0) screen_.first_covered = line.line;
        if (screen_.first_scrolled == 0) screen_.first_scrolled = line.line;
    }
    screen_.row += layout.rows;

    if (text.size() >= 2 && text[0] == '#' && is_digit(text[1])) {
        std::size_t digits = 1;
        while (digits < text.size() && is_digit(text[digits])) ++digits;
        warn(Kind::SingleHash, line.line,
             "line starts with one \"#\" and a digit: it shows as text and does not start a "
             "screen; write \"#" + text.substr(0, digits) + "\" for a screen marker");
    }

    // A piece of a cut line already has its own report.
    if (previous_cut_ || line.end == LineEnd::ReadLimit) return;
    if (layout.wraps_at != std::string_view::npos)
        warn(Kind::LineWraps, line.line_at(layout.wraps_at),
             "line takes " + std::to_string(layout.columns) +
                 " columns (a TAB counts to the next multiple of 8): it wraps at column 80, so "
                 "its text from byte " + std::to_string(line.byte_in_line(layout.wraps_at)) +
                 " on shows on the next row; break it before column 80");
    else if (layout.fills_last_column)
        warn(Kind::LineFillsRow, line.line,
             "line takes exactly 80 columns: the cursor is already on the next row when the line "
             "ends, so an empty row follows it; shorten it to 79 columns");
}

void StructureChecks::finish_screen(bool last) {
    const std::uint32_t at = last ? screen_.first_scrolled : screen_.first_covered;
    if (at == 0) return;
    const std::string rows = std::to_string(screen_.row - 1);
    if (last)
        warn(Kind::ScreenRows, at,
             screen_name(screen_.marker) + ", the last in the file, takes " + rows +
                 " rows: at 80 x 25 it has no pause prompt, but only 24 fit before the screen "
                 "scrolls");
    else
        warn(Kind::ScreenRows, at,
             screen_name(screen_.marker) + " takes " + rows +
                 " rows: at 80 x 25 only 23 fit above the pause prompt");
}

// Name of the screen after a marker, as an author would look for it. A
// later marker numbered 1 is named by its line: "screen 1" is the first.
std::string StructureChecks::screen_name(const std::optional<MarkerRecord>& marker) const {
    if (!marker) return "screen 1";
    if (!marker->numbered || marker->number == 1) return "the screen after " + at_line(marker->line);
    return "screen " + number_to_text(marker->number);
}

}  // namespace helpview::check
