// SPDX-License-Identifier: MIT
// The list of every screen that holds a text, in the contents menu's layout.
#include <algorithm>
#include <vector>

#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/finding.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

constexpr int first_list_row = 4;
constexpr int min_leader_dots = 3;
// The fewest rows of the list a short window shows under the heading.
constexpr int min_rows_under_heading = 3;
constexpr std::string_view selection_prompt = "Type SCREEN NUMBER or Enter to Cancel:";

// One row of the list: the excerpt of the line, with the matches in it.
struct ListRow {
    Text excerpt;
    std::vector<Match> matches;  // within the excerpt
    int cells = 0;
    Text label;  // what to type at the list's prompt
};

// The line cut to what fits before the leader dots, at least
// min_leader_dots of them, so that no number reads as part of the text: the
// first match kept in view, from the start when it fits, else from the
// match on; each end cut off marked with an ellipsis. Line movement shows
// as blanks: a row of the list is one row.
ListRow excerpt_row(std::string_view line, const Pattern& pattern, Text label) {
    ListRow row;
    row.label = std::move(label);
    std::vector<Match> matches;
    find_matches(line, pattern, matches);
    TextUnits units;
    units_of(line, pattern.encoding, units);
    const std::size_t count = units.at.size();  // the units and the end
    const auto unit_at = [&](std::size_t byte) {
        std::size_t k = 0;
        while (k + 1 < count && units.at[k] < byte) ++k;
        return k;
    };
    const auto cells = [&](std::size_t k) { return units.unit[k].cells; };
    const auto cells_between = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t k = from; k < to; ++k) n += cells(k);
        return n;
    };
    const std::size_t match_end = unit_at(matches.empty() ? 0 : matches.front().end);
    const std::size_t match_begin = unit_at(matches.empty() ? 0 : matches.front().begin);
    // Back from the match's end to its start, as far as `budget` takes.
    const auto from_match = [&](int budget) {
        std::size_t from = match_end;
        int taken = 0;
        while (from > match_begin && taken + cells(from - 1) <= budget) taken += cells(--from);
        return from;
    };
    const int room = leader_end - min_leader_dots;
    const int mark = static_cast<int>(ellipsis.size());
    const std::size_t last = count - 1;
    // From the start when the match fits with the cut at the back; else
    // from the match on, behind an ellipsis, and with room left for one at
    // the back when the rest does not fit either.
    std::size_t from = 0;
    if (cells_between(0, last) > room && cells_between(0, match_end) > room - mark) {
        from = from_match(room - mark);
        if (cells_between(from, last) > room - mark) from = from_match(room - 2 * mark);
        row.excerpt = Text(ellipsis);
    }
    const std::size_t begin_byte = units.at[from];
    const int front = static_cast<int>(row.excerpt.size());
    CutText rest = cut_to_cells(line.substr(begin_byte), pattern.encoding, room - front);
    const std::size_t end_byte = begin_byte + rest.text.size() - (rest.cut ? ellipsis.size() : 0);
    std::replace_if(
        rest.text.begin(), rest.text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    const std::size_t offset = row.excerpt.size();
    row.excerpt += rest.text;
    row.cells = front + rest.cells;
    for (const Match& m : matches) {
        const std::size_t b = std::max(m.begin, begin_byte);
        const std::size_t e = std::min(m.end, end_byte);
        if (b < e) row.matches.push_back({b - begin_byte + offset, e - begin_byte + offset});
    }
    return row;
}

void write_row(Console& console, const ListRow& row, int list_row) {
    console.place_cursor(static_cast<std::int16_t>(list_row), 1);
    std::size_t written = 0;
    for (const Match& m : row.matches) {
        const std::size_t b = std::max(m.begin, written);
        if (m.end <= b) continue;
        if (b > written) console.write_text(row.excerpt.substr(written, b - written));
        console.set_reverse(true);
        console.write_text(row.excerpt.substr(b, m.end - b));
        console.set_reverse(false);
        written = m.end;
    }
    console.write_text(row.excerpt.substr(written));
    const int dots = std::max(min_leader_dots, leader_end - row.cells);
    console.write_text(Text(static_cast<std::size_t>(dots), '.') + row.label + " ");
}

// Centred on row 2 as the title is: what the list is of.
void write_heading(Console& console, const Finding& finding) {
    const std::string_view before = "Screens that hold \"";
    const std::string_view after = "\"";
    const int room = layout_columns - 2 - static_cast<int>(before.size() + after.size());
    const CutText shown = cut_to_cells(finding.typed, typed_encoding(finding.typed_charset), room);
    const int length = shown.cells + static_cast<int>(before.size() + after.size());
    console.place_cursor(title_row, static_cast<std::int16_t>(std::max(1, (menu_width - length) / 2)));
    console.write_text(Text(before));
    console.write_name(shown.text);
    console.write_text(Text(after));
}

// What to type at the list's prompt to reach a screen: 1 for the first, its
// marker's number where that reaches it, else its place in the file.
Text answer_label(const HeldScreen& screen) {
    if (screen.screen == first_screen) return "1";
    if (screen.reached_by_number) return number_to_text(screen.number);
    Text label(1, '#');
    label += std::to_string(screen.screen);
    return label;
}

// The screens the list was of: how many, and the first of them.
struct Listed {
    std::uint64_t total = 0;
    ScreenOrdinal first = 0;
};

// The list's rows: those a window shorter than the screen shows under the
// heading and above the prompt; with too few of them for the heading as
// well, the list alone is shown, from the window's top.
int list_rows(Console& console) {
    const int window_rows = console.window_geometry().rows;
    if (window_rows >= prompt_row) return prompt_row - first_list_row;
    const int above = window_rows - 1;  // the window's last shows the prompt
    if (above - (first_list_row - 1) >= min_rows_under_heading) return above - (first_list_row - 1);
    console.show_rows_from(first_list_row);
    return std::max(1, above);
}

// A row for each screen that holds the text, as long as rows are left; the
// last row tells how many more there are.
Listed write_list(Console& console, FileTable& files, Finding& finding) {
    const auto rows = static_cast<std::uint64_t>(list_rows(console));
    std::uint64_t total = 0;
    ScreenOrdinal first = 0;
    ListRow held_back;  // the last row's, until it is known whether more follow
    ScanWatch watch(console, finding);
    const Outcome<Encoding> walked =
        each_held_screen(files, finding, [&](const HeldScreen& screen, std::string_view line) {
            console.set_encoding(finding.pattern.encoding);  // the file as it is now
            if (first == 0) first = screen.screen;
            if (++total < rows) {
                write_row(console, excerpt_row(line, finding.pattern, answer_label(screen)),
                          first_list_row + static_cast<int>(total) - 1);
            } else if (total == rows) {
                held_back = excerpt_row(line, finding.pattern, answer_label(screen));
            }
        }, &watch);
    if (walked) console.set_encoding(*walked);
    if (watch.stopped()) {
        // What was listed stays, with the word that the walk was stopped:
        // on a short window on the list's last row, which a stop leaves free.
        finding.stopped = true;
        if (console.window_geometry().rows < pause_row) {
            watch.clear_progress();
            write_find_status(console, finding, static_cast<std::int16_t>(first_list_row + static_cast<int>(rows) - 1));
        } else {
            write_find_status(console, finding);
        }
        finding.stopped = false;
        return {};
    }
    watch.clear_progress();
    const int last_row = first_list_row + static_cast<int>(rows) - 1;
    if (!walked) {
        console.place_cursor(first_list_row, 1);
        console.write_text("No screen searched: " + walked.reason() + ".");
    } else if (total == rows) {
        write_row(console, held_back, last_row);
    } else if (total > rows) {
        console.place_cursor(static_cast<std::int16_t>(last_row), 1);
        Text more("... and ");
        more += std::to_string(total - rows + 1);
        more += " more; on any screen of the list, n walks them all";
        console.write_text(more);
    } else if (total == 0) {
        console.place_cursor(first_list_row, 1);
        console.write_text(finding.pattern.problem == PatternProblem::NotInCodePage
                               ? "No screen holds it: a character of it is not in code page 437."
                               : "No screen holds it.");
    }
    return walked ? Listed{total, first} : Listed{};
}

}  // namespace

ViewerState list_screens(Console& console, FileTable& files, Finding& finding,
                         std::int16_t& requested_screen, ScreenOrdinal& wanted) {
    for (;;) {
        if (finding.typed.empty()) {
            files.close_file(help_file);
            return ViewerState::Start;
        }
        console.clear_screen();
        write_heading(console, finding);
        const Listed listed = write_list(console, files, finding);
        console.place_cursor(prompt_row, 1);
        console.write_text(Text(selection_prompt));
        const Text answer = console.read_key_line();
        if (answer.empty()) {
            files.close_file(help_file);
            return ViewerState::Start;
        }
        if (answer.front() == '/') {
            finding.typed = answer.substr(1);
            continue;
        }
        finding.active = listed.total > 0;
        finding.counted_for = 0;
        finding.wrapped = false;
        // `n` starts the walk the last row speaks of: at the first screen.
        if (answer == "n" && listed.first != 0) {
            wanted = listed.first;
            return ViewerState::GoTo;
        }
        if (answer.front() == '#') {
            // The screen's place in the file, which only this prompt takes.
            wanted = static_cast<ScreenOrdinal>(std::max<std::int32_t>(1, text_to_number(answer.substr(1))));
            return ViewerState::GoTo;
        }
        // The reading position is still right after the contents list.
        return answer_number(answer, requested_screen);
    }
}

}  // namespace helpview
