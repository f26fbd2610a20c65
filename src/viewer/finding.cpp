// SPDX-License-Identifier: MIT
#include "viewer/finding.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

// A match takes along the combining marks after it, or they would be dropped.
std::size_t past_marks(std::string_view line, std::size_t end, Encoding encoding) {
    // In code page 437 every byte is a glyph with a cell of its own, so no mark can follow.
    if (encoding != Encoding::Utf8) return end;
    while (end < line.size()) {
        const TextUnit unit = first_utf8_unit(line.substr(end));
        if (!unit.is_character || unit.cells != 0) break;
        end += unit.size;
    }
    return end;
}

// Lines read between two looks at the clock and the keyboard.
constexpr std::uint64_t lines_between_looks = 1024;
// How long a walk runs before it shows its progress, and then how often.
constexpr std::int64_t quiet_ms = 300;
constexpr std::int64_t progress_every_ms = 100;

}  // namespace

// The object's life brackets a walk: the quiet time counts from here, and the destructor takes the
// running flag back on every way out, the early returns after a stop included.
ScanWatch::ScanWatch(Console& console, const Finding& finding)
    : console_(console), finding_(finding), started_ms_(console.clock_ms()) {
    console_.set_scan_running(true);
}

ScanWatch::~ScanWatch() {
    console_.set_scan_running(false);
}

bool ScanWatch::go_on(std::int64_t position, std::int64_t size) {
    // A stop sticks: once stopped_ is set, later calls answer false without asking the console
    // again.
    if (stopped_ || console_.stop_asked()) {
        stopped_ = true;
        return false;
    }
    const std::int64_t now = console_.clock_ms();
    // A negative shown_percent_ means nothing is on the screen yet. For a walk begun at 0 ms, a
    // look at 299 writes nothing, one at 300 may write the first figure, and the next can follow
    // at 400.
    if (now - started_ms_ < quiet_ms || (shown_percent_ >= 0 && now - shown_ms_ < progress_every_ms)) return true;
    // An unknown or zero size gives 0 rather than a division by zero. The clamp keeps a position
    // past the size at 99, so the figure never takes a third digit.
    const int percent = size > 0 ? static_cast<int>(std::clamp<std::int64_t>(position * 100 / size, 0, 99)) : 0;
    if (percent == shown_percent_) return true;
    shown_percent_ = percent;
    shown_ms_ = now;
    Text tail = " ";
    tail += std::to_string(percent);
    tail += '%';
    write_find_tail(console_, finding_, tail);
    return true;
}

void ScanWatch::clear_progress() {
    // Without progress on the screen there is nothing to blank, and whatever else stands in the
    // row is left alone.
    if (shown_percent_ < 0) return;
    const int last = last_row_column(console_);
    if (last < status_column) return;
    console_.place_cursor(pause_row, status_column);
    console_.write_text(Text(static_cast<std::size_t>(last - status_column + 1), ' '));
    shown_percent_ = -1;
}

// Reads the file from its start wherever the reader was, calls visit once for each screen that
// holds the text, at the first line that does, and then puts the reading position back.
Outcome<Encoding> each_held_screen(FileTable& files, Finding& finding, const HeldScreenVisit& visit,
                                   ScanWatch* watch, PlaceAmongScreens* lying) {
    const std::int64_t resume = files.reading_position(help_file);
    if (Outcome<void> moved = files.set_reading_position(help_file, 0); !moved) return Failure{moved.reason()};
    const Encoding encoding = read_title_line(files.read_file_line_view(help_file)).encoding;
    // The pattern depends on the encoding in the title line, so each walk compiles it anew. It
    // stays in `finding`, where held_between and the status line use it later. When it cannot
    // match, the loop below reads nothing and the walk still counts as a success.
    finding.pattern = compile_pattern(finding.typed, finding.typed_charset, encoding, *finding.cases, *finding.forms);
    HeldScreen screen;  // 0 in the contents list, which is not searched
    std::uint64_t held = 0;
    int highest = std::numeric_limits<int>::min();  // of the markers after screen 1's
    bool holds = false;
    const std::int64_t size = files.file_size(help_file);
    std::uint64_t lines = 0;
    while (finding.pattern.can_match() && !files.at_end_of_file(help_file)) {
        // Leaving here still returns the encoding as a finished walk does, so a caller that passes
        // a watch has to ask stopped() before it uses what was gathered.
        if (watch && ++lines % lines_between_looks == 0 && !watch->go_on(files.reading_position(help_file), size))
            break;
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) {
            ++screen.screen;
            // With the marker line just read, the reading position is the start of the screen's
            // first line, the place seek_screen moves to.
            screen.offset = files.reading_position(help_file);
            screen.number = marker_number(line);
            screen.reached_by_number = screen.screen > first_screen && marker_has_number(line) &&
                                       number_reaches(screen.number, highest);
            // Raised only after the marker has been tested against it; raised earlier, a marker
            // would be measured against its own number.
            if (screen.screen > first_screen) highest = std::max<int>(highest, screen.number);
            // Offsets grow through the file, so the last screen to pass this test is the one the
            // place lies in. A place before the first screen leaves the field untouched.
            if (lying && screen.offset <= lying->place) lying->screen = screen.screen;
            holds = false;
            continue;
        }
        // Once a screen has matched, its other lines are passed over without a search until the
        // next marker clears `holds`.
        if (screen.screen == 0 || holds || !holds_match(line, finding.pattern)) continue;
        holds = true;
        screen.index = ++held;
        visit(screen, line);
    }
    // Taken before the move back, so that it tells of the walk's reading and not of the move.
    const Outcome<void> read = files.reading_outcome(help_file);
    if (Outcome<void> back = files.set_reading_position(help_file, resume); !back) return Failure{back.reason()};
    if (!read) return Failure{read.reason()};
    return encoding;
}

// Gathers all neighbours in one walk. Hits arrive in file order, so the first of a kind is kept by
// testing for screen 0, which no hit has, and the last by overwriting. With hits on 2, 5 and 9 and
// screen 5 shown: before 2, at_or_after 5, after 9, first 2, last 9.
Outcome<HeldAround> held_around(FileTable& files, Finding& finding, ScreenOrdinal shown,
                                ScanWatch* watch) {
    HeldAround around;
    const auto place = [&](const HeldScreen& hit, std::string_view) {
        ++around.total;
        if (around.first.screen == 0) around.first = hit;
        around.last = hit;
        if (hit.screen >= shown && around.at_or_after.screen == 0) around.at_or_after = hit;
        if (hit.screen > shown && around.after.screen == 0) around.after = hit;
        if (hit.screen < shown) around.before = hit;
    };
    const Outcome<Encoding> walked = each_held_screen(files, finding, place, watch);
    if (!walked) return Failure{walked.reason()};
    around.encoding = *walked;
    return around;
}

namespace {

// The counts as known for screen `shown`.
void counted(Finding& finding, ScreenOrdinal shown, std::int64_t place, std::uint64_t held_before, bool holds) {
    finding.counted_for = shown;
    finding.counted_place = place;
    finding.held_before = held_before;
    finding.counted_holds = holds;
    // Counted from 1; 0 says that the shown screen does not hold the text, and the status line
    // writes "-" for it.
    finding.index = holds ? held_before + 1 : 0;
    finding.wrapped = false;
}

// Back to where the pager reads: read on to it when it lies a little ahead,
// which keeps what the buffer holds, else move there.
Outcome<void> put_back(FileTable& files, std::int64_t resume) {
    constexpr auto near = static_cast<std::int64_t>(FileTable::default_read_size);
    // The end-of-file test keeps this from looping forever when the file now ends before `resume`.
    while (files.reading_position(help_file) < resume && resume - files.reading_position(help_file) <= near &&
           !files.at_end_of_file(help_file))
        files.read_file_line_view(help_file);
    // Whole lines are read, so the loop can land past `resume` when that is not the start of a
    // line; then the exact move follows.
    if (files.reading_position(help_file) == resume) return {};
    return files.set_reading_position(help_file, resume);
}

// How many of the screens whose first lines lie in [from, to) hold the
// text, read through the open help file; nothing when it cannot be read.
Outcome<std::uint64_t> held_between(FileTable& files, const Finding& finding,
                                    std::int64_t from, std::int64_t to, ScanWatch& watch) {
    // Both places are starts of first lines. From screen 3's to screen 5's, the lines of 3 and 4
    // are read, and marker 5 brings the position to `to`, so screen 5 is not counted. The pattern
    // has to be compiled by an earlier walk.
    const std::int64_t resume = files.reading_position(help_file);
    if (Outcome<void> moved = files.set_reading_position(help_file, from); !moved) {
        // The result is dropped because the first failure is the one reported.
        static_cast<void>(files.set_reading_position(help_file, resume));
        return Failure{moved.reason()};
    }
    std::uint64_t held = 0;
    bool holds = false;
    std::uint64_t lines = 0;
    while (files.reading_position(help_file) < to && !files.at_end_of_file(help_file)) {
        if (++lines % lines_between_looks == 0 && !watch.go_on(files.reading_position(help_file) - from, to - from))
            break;
        const std::string_view line = files.read_file_line_view(help_file);
        if (is_screen_marker(line)) {
            holds = false;
        } else if (!holds && holds_match(line, finding.pattern)) {
            holds = true;
            ++held;
        }
    }
    // Noted before put_back moves the position. A read failure matters only if the walk ended
    // short of `to`; otherwise the count is complete.
    const bool short_of_to = files.reading_position(help_file) < to;
    const Outcome<void> read = files.reading_outcome(help_file);
    if (Outcome<void> back = put_back(files, resume); !back) return Failure{back.reason()};
    if (short_of_to && !read) return Failure{read.reason()};
    return held;
}

}  // namespace

// Stopped by the reader: the find is given up, and the next pause says so.
void give_up(Finding& finding) {
    finding.active = false;
    finding.stopped = true;
    // Screens count from 1, so 0 says that the counts belong to none.
    finding.counted_for = 0;
}

void count_whole_file(Console& console, FileTable& files, Finding& finding,
                      ScreenOrdinal shown, std::int64_t place) {
    ScanWatch watch(console, finding);
    const Outcome<HeldAround> around = held_around(files, finding, shown, &watch);
    // Asked before the result is looked at, since a walk broken off returns a partial count that
    // looks like a full one.
    if (watch.stopped()) {
        give_up(finding);
        return;
    }
    finding.unreadable = around ? Text() : around.reason();
    finding.total = around ? around->total : 0;
    const HeldScreen& next = around ? around->at_or_after : HeldScreen{};
    // With hits on 2, 5 and 9 and screen 6 shown, the next hit is 9 with index 3, so 2 lie before
    // and the shown screen holds nothing. With screen 10 shown there is no next hit, and all 3 lie
    // before.
    const bool holds = next.screen == shown && next.screen != 0;
    // With none at or after it, every screen that holds the text is before it.
    counted(finding, shown, place, next.screen == 0 ? finding.total : next.index - 1, holds);
}

// Goes by the byte place rather than by the ordinal passed in: the walk finds which screen the
// place lies in now, and `shown` is corrected to it.
void count_changed_file(Console& console, FileTable& files, Finding& finding,
                        ScreenOrdinal& shown, std::int64_t place) {
    ScanWatch watch(console, finding);
    PlaceAmongScreens lying{place};
    std::uint64_t total = 0;
    HeldScreen up_to;  // the last that holds the text at or before the place
    const auto count = [&](const HeldScreen& hit, std::string_view) {
        ++total;
        if (hit.offset <= place) up_to = hit;
    };
    const Outcome<Encoding> walked = each_held_screen(files, finding, count, &watch, &lying);
    if (watch.stopped()) {
        give_up(finding);
        return;
    }
    finding.unreadable = walked ? Text() : walked.reason();
    finding.total = walked ? total : 0;
    // A pattern that cannot match reads no line, so the walk has not looked for the place and
    // `shown` has to stay.
    if (walked && finding.pattern.can_match()) shown = lying.screen;
    const bool holds = walked && up_to.screen == shown && shown != 0;
    // The index of up_to counts that screen itself. With hits on 2 and 5, a place in screen 5
    // gives 1 before it, and a place in screen 6 gives 2.
    counted(finding, shown, place, !walked ? 0 : holds ? up_to.index - 1 : up_to.index, holds);
}

// Carries the known counts from the screen last counted to the one shown, and reads the file only
// when neither an end of the file nor a neighbouring screen gives the answer.
void count_on(Console& console, FileTable& files, Finding& finding, ScreenOrdinal shown,
              std::int64_t place, const DrawnScreen& drawn) {
    if (finding.counted_for == shown) {
        // A changed file may have been drawn from inside a screen, or past its end.
        if (!drawn.holds) finding.index = 0;
        return;
    }
    const ScreenOrdinal was = finding.counted_for;
    const std::uint64_t held = drawn.holds ? 1 : 0;
    std::uint64_t before = 0;
    if (shown == first_screen) {
        before = 0;
    } else if (drawn.last) {
        // Every hit but the last screen's own lies before it: with 7 in total, 6 if it holds the
        // text, else 7. The min here and below keeps the unsigned subtraction from wrapping.
        before = finding.total - std::min(held, finding.total);
    } else if (shown == was + 1) {
        before = finding.held_before + (finding.counted_holds ? 1 : 0);
    } else if (shown + 1 == was) {
        // One screen back, the count before the old screen still includes the shown one if that
        // holds the text.
        before = finding.held_before - std::min(held, finding.held_before);
    } else {
        // The screens from the one shown up to the counted one, or on from it.
        const bool on = place > finding.counted_place;
        ScanWatch watch(console, finding);
        const Outcome<std::uint64_t> between =
            on ? held_between(files, finding, finding.counted_place, place, watch)
               : held_between(files, finding, place, finding.counted_place, watch);
        if (watch.stopped()) {
            give_up(finding);
            return;
        }
        if (!between) {
            finding.unreadable = between.reason();
            counted(finding, shown, place, 0, false);
            return;
        }
        // Going on, the span includes the screen counted before; going back, it includes the shown
        // one. With 4 before the old screen and 3 hits in the span, that makes 7 forward and 1
        // back.
        before = on ? finding.held_before + *between : finding.held_before - std::min(*between, finding.held_before);
    }
    counted(finding, shown, place, before, drawn.holds);
}

// Finds the target with one walk over the whole file. When stopped or without a hit it returns
// `stay` and leaves `shown` and the reading position as they were; otherwise both move to the
// target.
ViewerState seek_screen(Console& console, FileTable& files, Finding& finding,
                        ScreenOrdinal& shown, ViewerState stay) {
    ScanWatch watch(console, finding);
    const Outcome<HeldAround> around = held_around(files, finding, shown, &watch);
    if (watch.stopped()) {
        give_up(finding);
        return stay;
    }
    if (!around || around->total == 0) {
        finding.active = false;
        finding.not_found = true;
        finding.unreadable = around ? Text() : around.reason();
        return stay;
    }
    const bool back = finding.move == FindMove::Previous;
    HeldScreen target = back ? around->before : finding.move == FindMove::Next ? around->after : around->at_or_after;
    // Has to be noted before the target is replaced, as afterwards its screen is no longer 0.
    const bool target_wrapped = target.screen == 0;
    // Round the end: from the first screen on, or from the last back.
    if (target_wrapped) target = back ? around->last : around->first;
    // The screen's first line is where the walk found it: no walk there.
    // A refused move leaves nothing to read, so the screen shows empty rather than wrong.
    static_cast<void>(files.set_reading_position(help_file, target.offset));
    console.set_encoding(around->encoding);
    finding.active = true;
    finding.unreadable.clear();
    finding.total = around->total;
    counted(finding, target.screen, target.offset, target.index - 1, true);
    // Set after counted(), which clears it.
    finding.wrapped = target_wrapped;
    shown = target.screen;
    return ViewerState::Show;
}

void write_find_status(Console& console, const Finding& finding, std::int16_t row) {
    if (!finding.active && !finding.not_found && !finding.stopped) return;
    Text tail;
    // A stop comes first, because give_up leaves not_found and unreadable as they were. An active
    // find gives a tail such as " 3/12 wrapped from row 20", or " -/12" when the shown screen has
    // no match.
    if (finding.stopped) {
        tail = " stopped";
    } else if (finding.active && finding.unreadable.empty()) {
        tail = " ";
        tail += finding.index ? std::to_string(finding.index) : std::string("-");
        tail += '/';
        tail += std::to_string(finding.total);
        if (finding.wrapped) tail += " wrapped";
        if (finding.shown_from > 1) {
            tail += " from row ";
            tail += std::to_string(finding.shown_from);
        }
    } else if (!finding.unreadable.empty()) {
        tail = " not searched: ";
        tail += finding.unreadable;
    } else if (finding.pattern.problem == PatternProblem::NotInCodePage) {
        tail = " not found (not in code page 437)";
    } else {
        tail = " not found";
    }
    write_find_tail(console, finding, tail, row);
}

void write_find_tail(Console& console, const Finding& finding, const Text& tail, std::int16_t row) {
    const int last = last_row_column(console);
    // The columns from status_column to the last, both included, less the two quotes and the tail:
    // of 40 columns a tail of 5 leaves 33 for the text. The tail is never shortened; without one
    // cell for the text, nothing is written.
    const int room = last - status_column + 1 - 2 - static_cast<int>(tail.size());
    if (room < 1) return;
    const CutText shown = cut_to_cells(finding.typed, typed_encoding(finding.typed_charset), room);
    console.place_cursor(row, status_column);
    console.write_text("\"");
    console.write_name(shown.text);
    Text closing = "\"";
    closing += tail;
    console.write_text(closing);
    const int end = status_column + 2 + shown.cells + static_cast<int>(tail.size());
    // What an earlier status left there goes.
    if (end <= last) console.write_text(Text(static_cast<std::size_t>(last - end + 1), ' '));
}

bool write_highlighted(Console& console, std::string_view line, const Pattern& pattern,
                       std::size_t* first_match) {
    static thread_local std::vector<Match> matches;
    find_matches(line, pattern, matches);
    // Left untouched when the line has no match, so the caller sets it beforehand.
    if (first_match && !matches.empty()) *first_match = matches.front().begin;
    std::size_t written = 0;
    for (std::size_t i = 0; i < matches.size();) {
        const std::size_t begin = std::max(matches[i].begin, written);
        std::size_t end = matches[i].end;
        // Overlapping matches: every cell any of them covers.
        while (++i < matches.size() && matches[i].begin <= end) end = std::max(end, matches[i].end);
        end = past_marks(line, end, pattern.encoding);
        // A match can lie wholly within the marks the stretch before took along, and then nothing
        // of it is left to write.
        if (end <= begin) continue;
        if (begin > written) console.write_text(Text(line.substr(written, begin - written)));
        console.set_reverse(true);
        console.write_text(Text(line.substr(begin, end - begin)));
        console.set_reverse(false);
        written = end;
    }
    // Written even when nothing is left of the line, since this call ends the row.
    console.write_line(Text(line.substr(written)));
    return !matches.empty();
}

}  // namespace helpview
