// SPDX-License-Identifier: MIT
#include "check/structure_checks.hpp"

#include <algorithm>

#include "helpfile/format.hpp"
#include "services/console.hpp"
#include "services/file_table.hpp"

namespace helpview::check {

namespace {

// Checks the parts of a help file in the order they come: the title on the first line, the
// contents entries up to the first marker, then the screens. visit must get the lines in file
// order, because each check builds on what earlier lines left behind: the next free row of the
// list or screen, the markers met so far and whether the line before was cut. The survey, complete
// before the first visit, supplies what a single pass cannot know yet, such as where the contents
// list ends and which markers follow. finish must come after the last line, to settle a cut line
// and a screen that are still open.
constexpr std::size_t longest_centred_title = 78;

std::string at_line(std::uint32_t line) { return "line " + std::to_string(line); }

// Compares directly instead of calling std::isdigit, so it does not depend on the locale and a
// negative char from a byte above 127 is a valid argument.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with_digit(const Text& line) { return !line.empty() && is_digit(line[0]); }

}  // namespace

// scroll_ is how many rows the whole contents list pushes off the top, 0 when it fits. It comes
// from the survey because the title and the first entries are judged by where they stand after the
// last entry is shown.
StructureChecks::StructureChecks(const HelpFileSurvey& survey, Reporter& reporter)
    : survey_(survey),
      reporter_(reporter),
      encoding_(survey.encoding),
      scroll_(survey.menu_end_row > layout_rows ? survey.menu_end_row - layout_rows : 0) {}

// The index is tested before the marker, so a first line that starts with "##" is still the title.
// previous_cut_ is set last: until then it describes the line before, which is what the long-line,
// entry and screen checks ask about.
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

// A last line that stopped at the read limit leaves long_ open, and the last screen has no marker
// after it that would close it.
void StructureChecks::finish() {
    finish_long_line();
    if (in_screens_) finish_screen(true);
}

// Joins the reader's pieces back into the editor's line they came from. long_ opens when a piece
// stops at the read limit, grows with the following pieces and closes at the editor's line end. A
// single call may close one long line and open the next.
void StructureChecks::check_long_line(const ScannedLine& line) {
    const std::string_view text = line.text;
    const std::int64_t stop = line.start + static_cast<std::int64_t>(text.size());
    // A piece counts only when the read limit split it off. After a byte 26 or a lone CR inside
    // the same editor's line, long_ is still open but the next piece is not one that the cut made.
    if (long_.open && previous_cut_) {
        ++long_.pieces;
        if (is_screen_marker(text)) {
            if (long_.pieces == 1) {
                long_.rest_is_marker = true;
            } else if (long_.later_markers.size() < 512) {  // a few say enough
                // The position counts from 1 within the editor's line: for a line that starts at
                // offset 0 and is cut at 128 and 256, the third piece is named as byte 257.
                long_.later_markers += "; its piece from byte " + std::to_string(line.start - long_.start + 1) +
                                       " on starts with \"##\" and is taken as a screen marker";
            }
        }
    }
    if (long_.open) {
        // This value stands if the file ends right at the read limit, where none of the cases
        // below sets an end.
        long_.end = stop;  // so far
        const std::size_t first_feed = text.find('\n');
        // Where the editor's line ends, at its CR LF or the file's end; a
        // byte 26 or a CR alone inside it is part of the line.
        std::int64_t end = -1;
        if (first_feed != std::string_view::npos) {
            end = line.start + static_cast<std::int64_t>(first_feed);
            // The CR of a CR LF can itself be the byte passed over, for instance after a byte 26;
            // the LF then opens the next piece. With 26 at offset 200, CR at 201 and LF at 202,
            // the end moves back from 202 to 201, so the length leaves out the CR.
            if (first_feed == 0 && line.before == '\r') --end;
        } else if (line.end == LineEnd::CarriageReturn && line.lost == '\n') {
            end = stop;
        } else if (line.end == LineEnd::EndOfFileChar && line.lost == '\n') {
            // Byte 26 belongs to the editor's line, so the end lies one past it; a CR before the
            // LF does not, so the case above stops at it.
            end = stop + 1;
        } else if (line.end == LineEnd::FileEnd || (line.end != LineEnd::ReadLimit && line.lost < 0)) {
            end = stop;
        }
        if (end >= 0) {
            long_.end = end;
            finish_long_line();
        }
    }
    // Comes after the closing step, so the tail of a piece whose line feed ended one long line can
    // start another.
    if (!long_.open && line.end == LineEnd::ReadLimit) {
        const std::size_t last_feed = text.rfind('\n');
        long_ = {};
        long_.open = true;
        long_.line = line.line_at(text.size());
        // Without a line feed in the piece, the editor's line may have begun in an earlier one.
        // With a line feed at index 20 of a 128-byte piece it starts at index 21, and the message
        // then says the cut comes after byte 107.
        long_.start = last_feed == std::string_view::npos ? line.line_start
                                                          : line.start + static_cast<std::int64_t>(last_feed) + 1;
        long_.first_cut = stop;
        long_.end = stop;
    }
}

// Takes a copy and resets long_ first, so the state is ready for a new line on each way out.
void StructureChecks::finish_long_line() {
    const LongLine cut = long_;
    long_ = {};
    // A last line of 128 bytes with nothing after it is not cut at all.
    if (!cut.open || cut.pieces == 0) return;
    // 128 bytes followed by CR LF are reported: the reader returns the 128 bytes and then an empty
    // piece ended by the CR, so pieces is 1 and the length 128.
    const std::int64_t length = cut.end - cut.start;
    constexpr auto read_limit = static_cast<std::int64_t>(FileTable::line_read_size);
    std::string message = "line is " + std::to_string(length) + " bytes long (127 at most)";
    // The mark counts for the limit: only the title line can hold it.
    if (cut.start == 0 && encoding_ == Encoding::Utf8) {
        message += ", 3 of them the byte-order mark";
        const std::int64_t without_mark = length - static_cast<std::int64_t>(utf8_mark.size());
        // A length of 130 leaves 127 without the mark, so the mark alone is to blame; 131 leaves
        // 128, which would be cut anyway.
        if (without_mark < read_limit) message += ", which is what pushes it over";
    }
    const std::int64_t cut_after = cut.first_cut - cut.start;
    message += ": helpview cuts it after " +
               (cut_after == read_limit ? std::string("128 bytes") : "byte " + std::to_string(cut_after)) +
               " and reads the rest as a line of its own";
    if (cut.rest_is_marker) message += ", which starts with \"##\" and is taken as a screen marker";
    warn(kind::long_line, cut.line, message + cut.later_markers);
}

// Must run before any entry is checked, because it sets title_rows_ and menu_row_, which the entry
// checks use.
void StructureChecks::check_title(const ScannedLine& line) {
    const std::string_view title = read_title_line(line.text).title;
    const std::size_t length = display_length(title, encoding_);
    if (length > longest_centred_title)
        warn(kind::long_title, line.line,
             "title is " + std::to_string(length) +
                 (encoding_ == Encoding::Utf8 ? " columns wide" : " characters long") +
                 ": at most 78 can be centred on 80 columns");
    // The centring counts a TAB as one column, the screen as up to eight.
    const std::int16_t column = title_column(title, encoding_);
    const int from = placed_at(column);
    // Laid out from the column where the title is placed, since the width of a TAB depends on
    // where it stands.
    const LineLayout shown = lay_out_line(title, from, encoding_);
    title_rows_ = shown.rows;
    // A title too long to centre is reported already: its TABs only when they add a row.
    const auto adds_rows = [&] {
        // Lays the title out again with each TAB as one blank; fewer rows that way mean that the
        // TABs cause the extra ones.
        std::string counted(title);
        std::replace(counted.begin(), counted.end(), '\t', ' ');
        return shown.rows > lay_out_line(counted, from, encoding_).rows;
    };
    // A TAB that happens to move on by just one column changes nothing, so equal widths give no
    // report. Otherwise a title from column 31 that counts 20 columns but takes 25 ends at column
    // 55, not 50.
    if (title.find('\t') != std::string_view::npos && shown.columns != static_cast<int>(length) &&
        (length <= longest_centred_title || adds_rows())) {
        std::string message = "TAB in the title: the centring counts it as one character, but it moves on to "
                              "the next multiple of 8 columns, so the title takes " +
                              std::to_string(shown.columns) + " columns from column " + std::to_string(from);
        const std::string lower = std::to_string(shown.rows - 1) + (shown.rows == 2 ? " row" : " rows");
        if (shown.wraps_at != std::string_view::npos)
            message += ", wraps at column 80 and takes " + std::to_string(shown.rows) +
                       " rows: the contents list starts " + lower + " lower";
        else if (shown.fills_last_column)
            message += " to column 80, so the cursor is already on the next row when it ends: the contents "
                       "list starts " + lower + " lower";
        else
            message += " to column " + std::to_string(from + shown.columns - 1) + ", not " +
                       std::to_string(from + static_cast<int>(length) - 1) + ": it is not centred";
        warn(kind::title_tab, line.line, message + "; use blanks");
    }
    if (is_screen_marker(line.text))
        warn(kind::title_is_marker, line.line,
             "the first line is the title even though it starts with \"##\": the contents list "
             "runs on to the next marker");
    if (!survey_.has_marker) {
        reporter_.add(kind::no_marker, line.line, Severity::Error,
                      "no screen marker: without a line that starts with \"##\" the whole file is "
                      "read as the contents list");
        // menu_row_ stays unset here, which does no harm: without a marker, visit passes no line
        // to check_entry.
        return;
    }
    // The title stands on row 2: once the list scrolls by two rows it is gone.
    if (scroll_ >= title_row)
        warn(kind::title_scrolls, line.line,
             "the title scrolls off the top: the contents list runs " + std::to_string(scroll_) +
                 " rows past the bottom of the screen, so the screen scrolls before the number "
                 "prompt; keep the list within " + std::to_string(entries_that_fit()) + " one-row entries");
    menu_row_ = first_entry_row(title, encoding_);
}

// One-row entries between the title and the number prompt.
int StructureChecks::entries_that_fit() const {
    // With the prompt on row 22 and a one-row title on row 2 this is 22 - (2 + 1 + 1) = 18; a
    // title of two rows leaves 17.
    const int fit = prompt_row - (title_row + title_rows_ + 1);
    return fit < 0 ? 0 : fit;
}

void StructureChecks::check_entry(const ScannedLine& line) {
    const Text& text = line.text;
    const ContentsEntry entry = parse_entry(text);
    const Text row = entry_row(entry, encoding_);
    const LineLayout layout = lay_out_line(row, 1, encoding_);

    // The prompt covers row 22 of the screen as the whole list leaves it.
    const std::int64_t covered = prompt_row + scroll_;
    // The entry must reach the covered row and also show something there. An entry from row 21
    // that takes two rows has its second row on 22, but if only its first row is filled, 22 - 21 +
    // 1 = 2 exceeds last_filled and nothing is reported.
    if (menu_row_ <= covered && covered < menu_row_ + layout.rows &&
        covered - menu_row_ + 1 <= layout.last_filled)
        warn(kind::prompt_covers, line.line,
             std::string("the number prompt on row 22 is written over this entry: ") +
                 (title_rows_ == 1 ? "the contents list" : "after a title of " + std::to_string(title_rows_) +
                                                               " rows the contents list") +
                 " is too long for 80 x 25 (" + std::to_string(entries_that_fit()) + " one-row entries fit)");
    // Advances for each entry, pieces of cut lines too, since they take up rows like the rest.
    menu_row_ += layout.rows;

    if (entry.title.find('\t') != std::string_view::npos) {
        // Drops the number and the blank after it from the row, so the width that remains tells
        // where the number starts.
        const std::string_view before_number =
            std::string_view(row).substr(0, row.size() - number_to_text(entry.number).size() - 1);
        const int shown = lay_out_line(before_number, 1, encoding_).columns;
        const int counted = display_length(before_number, encoding_);
        // The remainder turns a width into a column on its own row: 75 columns before the number
        // put it at column 76, while 80 put it at column 1 of the next row.
        if (shown != counted)
            warn(kind::entry_tab, line.line,
                 "TAB in a contents title: the leader dots count it as one character, but it "
                 "moves on to the next multiple of 8 columns, so the number starts at column " +
                     std::to_string(shown % layout_columns + 1) + ", not " +
                     std::to_string(counted % layout_columns + 1) + "; use blanks");
    }
    // A piece of a cut line already has its own report.
    const bool cut = previous_cut_ || line.end == LineEnd::ReadLimit;
    if (!cut && (layout.wraps_at != std::string_view::npos || layout.fills_last_column))
        warn(kind::entry_wraps, line.line,
             "contents entry takes two rows: its title, number and blank come to " +
                 std::to_string(layout.columns) +
                 " columns, and a row holds 79 without a wrap; the entries after it move down a "
                 "row; shorten the title");

    if (text.empty()) {
        warn(kind::entry_empty, line.line,
             "empty line in the contents list: it shows as a row of dots and the number 0");
    } else if (entry.comma == 0) {
        // check_entry_number is not called for such a line, so a skipped leading digit is
        // mentioned here.
        warn(kind::entry_no_comma, line.line,
             "contents entry has no comma: the whole line shows as its title, with the number " +
                 number_to_text(entry.number) +
                 (starts_with_digit(text)
                      ? std::string("; its first character, '") + text[0] + "', is skipped"
                      : std::string()));
    } else {
        check_entry_number(line, entry);
    }
}

// A digit in position 1 is always reported: the author meant it as part of the number.
void StructureChecks::check_entry_number(const ScannedLine& line, const ContentsEntry& entry) {
    const Text& text = line.text;
    // The answer 1 shows screen 1 without a search.
    const MarkerRecord* found = entry.number == 1 ? nullptr : survey_.later_markers.first_at_least(entry.number);
    // found is the first later marker with at least the entry's number, the one that typing it
    // shows. With later markers 3 and 7, entry 5 finds 7, which is no match; entry 9 finds none.
    const bool matches = entry.number == 1 || (found && found->number == entry.number);
    const bool digit_first = starts_with_digit(text);
    if (matches && !digit_first) return;
    const std::string n = number_to_text(entry.number);
    std::string message;
    // Both findings go into one report: the digit opens the sentence, a missing screen continues
    // it, and the digit decides the kind.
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
    warn(digit_first ? kind::entry_digit : kind::entry_no_screen, line.line, std::move(message));
}

void StructureChecks::check_marker(const ScannedLine& line) {
    if (!in_screens_) {
        in_screens_ = true;
        screen_ = {};
        return;
    }
    // Must come before screen_ is reset, as it reports from the rows and marker of the screen that
    // ends here.
    finish_screen(false);
    const MarkerRecord marker{marker_number(line.text), line.line, marker_has_number(line.text)};
    screen_ = {};
    screen_.marker = marker;

    if (marker.numbered && marker.number == 1) {
        // The answer 0 finds it only when every later marker before it is below 0.
        const MarkerRecord* blocker = markers_so_far_.first_at_least(0);
        warn(kind::marker_one, marker.line,
             std::string("screen marker 1 after the first marker: typing 1 always shows screen 1, "
                         "so this screen is reached only with ") +
                 (blocker ? "Enter" : "Enter or the answer 0"));
    } else if (const MarkerRecord* blocker = markers_so_far_.first_at_least(marker.number)) {
        // The search for a typed number stops at the first marker that is not below it. With
        // markers 2, 5 and 3, typing 3 stops at 5; a second marker 4 is hidden by the first in the
        // same way.
        const std::string follows = number_to_text(blocker->number) + " (" + at_line(blocker->line) + ")";
        if (!marker.numbered)
            warn(kind::marker_no_number, marker.line,
                 "screen marker has no number (it counts as 0) and follows " + follows +
                     ": no number typed shows this screen, only Enter reaches it");
        else
            warn(kind::marker_order, marker.line,
                 "screen marker " + number_to_text(marker.number) + " follows " + follows +
                     ": typing " + number_to_text(marker.number) + " shows " +
                     screen_name(*blocker) + ", so this screen is reached only with Enter");
    } else if (!marker.numbered) {
        // Reached only when no later marker before this one is 0 or above, so the answer 0 still
        // finds it.
        warn(kind::marker_no_number, marker.line,
             "screen marker has no number (it counts as 0): no number above 0 shows this screen");
    }
    // Added after the checks, or the marker would be found as its own blocker.
    markers_so_far_.add(marker);
}

// screen_.row is the next free row, counted from 1. Each line is judged from that row before its
// own rows are added.
void StructureChecks::check_screen_line(const ScannedLine& line) {
    const Text& text = line.text;
    const LineLayout layout = lay_out_line(text, 1, encoding_);
    // At 80 x 25 the pause prompt covers what row 24 shows, and a line sent
    // below row 25 scrolls the screen; the last screen has no pause prompt.
    if (screen_.first_covered == 0 && layout.last_filled > 0 &&
        screen_.row + layout.last_filled - 1 >= pause_row)
        screen_.first_covered = line.line;
    // A one-row line on row 24 gives 25 and still fits; on row 25 it gives 26 and scrolls. An
    // empty line does not count as covered on row 24, but it does count once it scrolls the
    // screen, hence the second chance to set first_covered.
    if (screen_.row + layout.rows > layout_rows) {
        if (screen_.first_covered == 0) screen_.first_covered = line.line;
        if (screen_.first_scrolled == 0) screen_.first_scrolled = line.line;
    }
    screen_.row += layout.rows;

    if (text.size() >= 2 && text[0] == '#' && is_digit(text[1])) {
        std::size_t digits = 1;
        while (digits < text.size() && is_digit(text[digits])) ++digits;
        // For "#12 text" digits ends at 3, so the advice reads "##12".
        warn(kind::single_hash, line.line,
             "line starts with one \"#\" and a digit: it shows as text and does not start a "
             "screen; write \"#" + text.substr(0, digits) + "\" for a screen marker");
    }

    // A piece of a cut line already has its own report.
    if (previous_cut_ || line.end == LineEnd::ReadLimit) return;
    // The wrap may come after a line feed inside the text, so the report takes the editor's line
    // at the wrap, not that of the first byte.
    if (layout.wraps_at != std::string_view::npos)
        warn(kind::line_wraps, line.line_at(layout.wraps_at),
             "line takes " + std::to_string(layout.columns) +
                 " columns (a TAB counts to the next multiple of 8): it wraps at column 80, so "
                 "its text from " + at_character(line, layout.wraps_at) +
                 " on shows on the next row; break it before column 80");
    else if (layout.fills_last_column)
        warn(kind::line_fills_row, line.line,
             "line takes exactly 80 columns: the cursor is already on the next row when the line "
             "ends, so an empty row follows it; shorten it to 79 columns");
}

// The last screen is judged by scrolling alone, the others by what the pause prompt covers. The
// report points at the first line that went too far; 0 means that none did.
void StructureChecks::finish_screen(bool last) {
    const std::uint32_t at = last ? screen_.first_scrolled : screen_.first_covered;
    if (at == 0) return;
    // row is the next free row, so a value of 26 means 25 rows taken.
    const std::string rows = std::to_string(screen_.row - 1);
    if (last)
        warn(kind::screen_rows, at,
             screen_name(screen_.marker) + ", the last in the file, takes " + rows +
                 " rows: at 80 x 25 it has no pause prompt, but only 24 fit before the screen "
                 "scrolls");
    else
        warn(kind::screen_rows, at,
             screen_name(screen_.marker) + " takes " + rows +
                 " rows: at 80 x 25 only 23 fit above the pause prompt");
}

// The screen after a marker as an author finds it; a later marker 1 by its line.
std::string StructureChecks::screen_name(const std::optional<MarkerRecord>& marker) const {
    if (!marker) return "screen 1";
    // Typing 1 shows the first screen and an unnumbered marker only counts as 0, so a number would
    // not lead the author to either; the marker's line does.
    if (!marker->numbered || marker->number == 1) return "the screen after " + at_line(marker->line);
    return "screen " + number_to_text(marker->number);
}

}  // namespace helpview::check
