// SPDX-License-Identifier: MIT
#include "builder/section_index.hpp"

#include <algorithm>

#include "builder/characters.hpp"

namespace helpview::builder {

namespace {

// Taken off both the cells and the bytes a section's name may have, since index_row puts the
// indent back in front after cutting.
constexpr std::size_t section_indent = 2;
// An index screen's rows under its heading, its line of help and a blank.
constexpr std::size_t per_screen = screen_rows - heading_rows - 2;

// Rounds up: per_screen rows need one screen, per_screen + 1 need two, and no rows need none.
std::size_t screens_for(std::size_t rows) { return (rows + per_screen - 1) / per_screen; }

// Three topics and one section give "Index of all 3 topics and 1 section"; with `sections` 0 the
// second half is left out.
std::string index_entry(const std::vector<Topic>& topics, std::size_t sections) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the sum.
    std::string entry = "Index of all ";
    entry += std::to_string(topics.size());
    entry += topics.size() == 1 ? " topic" : " topics";
    if (sections > 0) {
        entry += " and ";
        entry += std::to_string(sections);
        entry += sections == 1 ? " section" : " sections";
    }
    return entry;
}

// "Name ........ 12": the menu's own look, a section's name indented.
std::string index_row(const std::string& name, int number, std::size_t indent, Encoding encoding, CutText& cut) {
    const std::string digits = std::to_string(number);
    std::string shown = name;
    // The blank keeps the row from being read as a marker; an indented row starts with one
    // already. It goes in before the cut so that it counts against the limits.
    if (indent == 0 && reads_as_marker(shown)) shown.insert(shown.begin(), ' ');
    cut = cut_to_cells(shown, encoding, entry_cells - static_cast<int>(indent), index_row_bytes(number) - indent,
                       cut_blanks);
    std::string row(indent, ' ');
    row += cut.text;
    const int cells = text_cells(row, encoding);
    // Dots to the leader's end as in the menu, fewer where bytes run short.
    std::size_t dots = static_cast<std::size_t>(leader_end - cells);
    const std::size_t used = row.size() + digits.size();
    // The subtraction cannot wrap: the cut leaves the row at most row_bytes less the digits and
    // two more, so at least 2 remains here, for one blank and one dot.
    if (used + dots > row_bytes) dots = row_bytes - used;
    row += " ";
    // `dots` counts the blank before the leader too: 8 gives a blank and seven dots.
    row += std::string(dots > 1 ? dots - 1 : 0, '.');
    row += digits;
    return row;
}

}  // namespace

int screen_of(const Topic& topic, std::size_t line) {
    const std::vector<std::size_t>& ends = topic.screen_ends;
    std::size_t screen = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), line) - ends.begin());
    if (!ends.empty()) screen = std::min(screen, ends.size() - 1);
    return topic.first_screen + static_cast<int>(screen);
}

// Number 12 leaves row_bytes - 4 for the name, and 100 leaves one byte less.
std::size_t index_row_bytes(int number) { return row_bytes - std::to_string(number).size() - 1 - 1; }

Index make_index(const std::vector<Topic>& topics, std::size_t room, Encoding encoding, Reporter& reporter) {
    std::size_t section_count = 0;
    for (const Topic& topic : topics) section_count += topic.sections.size();
    bool sections = section_count > 0;
    const bool topics_overflow = topics.size() > static_cast<std::size_t>(contents_rows);
    // `room` limits the index with sections; the list of topics alone is not measured against it.
    if (sections && screens_for(topics.size() + section_count) > room) {
        reporter.warn("index too long", 0,
                      "an index of " + std::to_string(section_count) + " sections would take the help file past the " +
                          std::to_string(most_screens) + " screens it can number: " +
                          (topics_overflow ? "the index lists the topics alone" : "there is no index"));
        sections = false;
    }
    // Reached with sections dropped or absent: the contents list then holds every topic, and the
    // empty Index tells the caller there is none.
    if (!sections && !topics_overflow) return {};
    std::vector<std::string> rows;
    for (const Topic& topic : topics) {
        CutText cut;
        rows.push_back(index_row(topic.name, topic.first_screen, 0, encoding, cut));
        if (!sections) continue;
        for (const SectionHeading& section : topic.sections) {
            // `section.at` counts lines within the topic's own text, not the source;
            // `section.line` is the source line, used for the warning.
            const int screen = screen_of(topic, section.at);
            rows.push_back(index_row(section.name, screen, section_indent, encoding, cut));
            // index_row has just filled `cut` for this section. The limits in the message repeat
            // those index_row cut by, so the two must change together.
            if (cut.cut)
                reporter.warn("heading too long", section.line,
                              "heading is " +
                                  overflow_words(section.name, entry_cells - static_cast<int>(section_indent),
                                                 index_row_bytes(screen) - section_indent, encoding) +
                                  " in the index: it is cut with an ellipsis there");
        }
    }
    const std::string heading = sections ? "Index of topics and sections" : "Index of all topics";
    const std::string help = sections ? "Type a number to go to its screen, here or at the contents list."
                                      : "Type a topic's number to go to it, here or at the contents list.";
    Index index{index_entry(topics, sections ? section_count : 0), {}};
    for (std::size_t i = 0; i < rows.size(); i += per_screen) {
        // The line of help and the blank are the 2 rows that per_screen sets aside; another line
        // here would need that constant changed.
        IndexScreen screen{i == 0 ? heading : heading + " (continued)", {help, ""}};
        // Rows are moved out, as each belongs to one screen. Screens break by count alone, so a
        // topic's sections may go on under "(continued)".
        for (std::size_t j = i; j < rows.size() && j < i + per_screen; ++j) screen.lines.push_back(std::move(rows[j]));
        index.screens.push_back(std::move(screen));
    }
    return index;
}

}  // namespace helpview::builder
