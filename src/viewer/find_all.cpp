// SPDX-License-Identifier: MIT
// The list of every screen that holds a text, in the contents menu's layout.
#include <algorithm>
#include <climits>
#include <vector>

#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "viewer/finding.hpp"
#include "viewer/screens.hpp"

namespace helpview {

namespace {

constexpr int first_list_row = 4;
constexpr std::string_view selection_prompt = "Type SCREEN NUMBER or Enter to Cancel:";

// One row of the list: the excerpt of the line, with the matches in it.
struct ListRow {
    Text excerpt;
    std::vector<Match> matches;  // within the excerpt
    int cells = 0;
    Text label;  // what to type at the list's prompt
};

// The cells of each piece of a line as the screen shows it.
struct Piece {
    std::size_t at;
    int cells;
};

std::vector<Piece> pieces_of(std::string_view line, Encoding encoding) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < line.size();) {
        if (encoding == Encoding::Cp437) {
            pieces.push_back({i++, 1});
            continue;
        }
        const TextUnit u = first_utf8_unit(line.substr(i));
        pieces.push_back({i, u.cells});
        i += std::max<std::size_t>(u.size, 1);
    }
    pieces.push_back({line.size(), 0});
    return pieces;
}

// The line cut to what fits before the leader dots, the first match kept in
// view: from the start when it fits, else from a little before the match
// with an ellipsis in front. Line movement shows as blanks here: a row of
// the list is one row.
ListRow excerpt_row(std::string_view line, const Pattern& pattern, Text label) {
    ListRow row;
    row.label = std::move(label);
    std::vector<Match> matches;
    find_matches(line, pattern, matches);
    const std::vector<Piece> pieces = pieces_of(line, pattern.encoding);
    const auto piece_at = [&](std::size_t byte) {
        std::size_t k = 0;
        while (k + 1 < pieces.size() && pieces[k].at < byte) ++k;
        return k;
    };
    const int room = leader_end - 1;
    const std::size_t match_end = piece_at(matches.empty() ? 0 : matches.front().end);
    const std::size_t match_begin = piece_at(matches.empty() ? 0 : matches.front().begin);
    int cells_to_end = 0;
    for (std::size_t k = 0; k < match_end; ++k) cells_to_end += pieces[k].cells;
    std::size_t from = 0;
    int budget = room;
    if (cells_to_end > room) {
        budget = room - static_cast<int>(ellipsis.size());
        int cells = 0;
        from = match_end;
        while (from > match_begin && cells + pieces[from - 1].cells <= budget) cells += pieces[--from].cells;
        row.excerpt = Text(ellipsis);
        row.cells = static_cast<int>(ellipsis.size());
    }
    std::size_t to = from;
    int cells = 0;
    while (to + 1 < pieces.size() && cells + pieces[to].cells <= budget) cells += pieces[to++].cells;
    const std::size_t begin_byte = pieces[from].at;
    const std::size_t end_byte = pieces[to].at;
    Text text(line.substr(begin_byte, end_byte - begin_byte));
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    const std::size_t offset = row.excerpt.size();
    row.excerpt += text;
    row.cells += cells;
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
    const int dots = std::max(1, leader_end - row.cells);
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

struct Listing {
    std::uint64_t total = 0;
};

// Reads the whole file through survey_file and writes a row for each
// screen that holds the text, as long as rows are left.
Listing write_list(Console& console, FileTable& files, const Text& name, Finding& finding) {
    Listing listing;
    files.close_file(survey_file);
    files.open_for_reading(name, survey_file);
    const Encoding encoding = read_title_line(files.read_file_line_view(survey_file)).encoding;
    finding.pattern = compile_pattern(finding.typed, finding.typed_charset, encoding, *finding.cases);
    console.set_encoding(encoding);  // the rows show the file as it is now
    const int rows = prompt_row - first_list_row;  // above the prompt
    ListRow held_back;  // the last row's, until it is known whether more follow
    ScreenOrdinal ordinal = 0;
    Text label;
    int highest = INT_MIN;  // of the markers after the first, so far
    bool holds = false;
    while (finding.pattern.can_match() && !files.at_end_of_file(survey_file)) {
        const std::string_view line = files.read_file_line_view(survey_file);
        if (is_screen_marker(line)) {
            ++ordinal;
            holds = false;
            if (ordinal == 1) {
                label.assign(1, '1');
                continue;
            }
            // Its own number where the prompt's rule reaches it by that
            // number: the first marker after screen 1 numbered at least so.
            const std::int16_t number = marker_number(line);
            const bool reaches = marker_has_number(line) && number != 1 && number > highest;
            if (reaches) {
                label = number_to_text(number);
            } else {
                label.assign(1, '#');
                label += std::to_string(ordinal);
            }
            highest = std::max<int>(highest, number);
            continue;
        }
        if (ordinal == 0 || holds || !holds_match(line, finding.pattern)) continue;
        holds = true;
        ++listing.total;
        if (listing.total < static_cast<std::uint64_t>(rows)) {
            write_row(console, excerpt_row(line, finding.pattern, label),
                      first_list_row + static_cast<int>(listing.total) - 1);
        } else if (listing.total == static_cast<std::uint64_t>(rows)) {
            held_back = excerpt_row(line, finding.pattern, label);
        }
    }
    files.close_file(survey_file);
    const int last_row = first_list_row + rows - 1;
    if (listing.total == static_cast<std::uint64_t>(rows)) {
        write_row(console, held_back, last_row);
    } else if (listing.total > static_cast<std::uint64_t>(rows)) {
        console.place_cursor(static_cast<std::int16_t>(last_row), 1);
        Text more("... and ");
        more += std::to_string(listing.total - static_cast<std::uint64_t>(rows) + 1);
        more += " more; on any screen of the list, n walks them all";
        console.write_text(more);
    } else if (listing.total == 0) {
        console.place_cursor(first_list_row, 1);
        console.write_text(finding.pattern.problem == PatternProblem::NotInCodePage
                               ? "No screen holds it: a character of it is not in code page 437."
                               : "No screen holds it.");
    }
    return listing;
}

}  // namespace

ViewerState list_screens(Console& console, FileTable& files, const Text& name, Finding& finding,
                         std::int16_t& requested_screen, ScreenOrdinal& wanted) {
    for (;;) {
        if (finding.typed.empty()) {
            files.close_file(help_file);
            return ViewerState::Start;
        }
        console.clear_screen();
        write_heading(console, finding);
        const Listing listing = write_list(console, files, name, finding);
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
        finding.active = listing.total > 0;
        finding.counted_for = 0;
        finding.wrapped = false;
        if (answer.front() == '#') {
            // The screen's place in the file, which only this prompt takes.
            wanted = static_cast<ScreenOrdinal>(std::max<std::int32_t>(1, text_to_number(answer.substr(1))));
            return ViewerState::GoTo;
        }
        // As at the contents menu's prompt: the reading position is still
        // right after the marker that ended the contents list.
        requested_screen = low_16(text_to_number(answer));
        return requested_screen == 1 ? ViewerState::Show : ViewerState::Search;
    }
}

}  // namespace helpview
