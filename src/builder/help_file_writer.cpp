// SPDX-License-Identifier: MIT
#include "builder/help_file_writer.hpp"

#include <algorithm>
#include <string_view>

#include "builder/characters.hpp"
#include "builder/section_index.hpp"
#include "services/text.hpp"

namespace helpview::builder {

namespace {

constexpr const char* line_end = "\r\n";

struct Screen {
    std::string heading;  // fits the row
    std::vector<std::string> lines;
};

// A name that starts a line, moved off a marker's "##".
std::string off_marker(const std::string& name) {
    std::string shown = name;
    if (reads_as_marker(shown)) shown.insert(shown.begin(), ' ');
    return shown;
}

constexpr std::string_view continued_suffix = " (continued)";
constexpr int continued_cells = row_cells - static_cast<int>(continued_suffix.size());
constexpr std::size_t continued_bytes = row_bytes - continued_suffix.size();

// The heading line of a topic's screens, "(continued)" after the first.
std::string screen_heading(const std::string& name, bool continued, Encoding encoding) {
    if (!continued) return cut_to_cells(off_marker(name), encoding, row_cells, row_bytes, cut_blanks).text;
    std::string heading =
        cut_to_cells(off_marker(name), encoding, continued_cells, continued_bytes, cut_blanks).text;
    heading += continued_suffix;
    return heading;
}

// An empty code line counts too: no screen starts or ends with space.
bool is_blank(const OutputLine& line) { return line.blank || line.text.empty(); }

// Fills screens from a topic's lines, ending a screen before a line that
// may start one (between blocks) when that keeps at least half of it full.
void paginate(Topic& topic, Encoding encoding, std::vector<Screen>& screens) {
    constexpr std::size_t room = screen_rows - heading_rows;
    std::vector<OutputLine>& lines = topic.lines;
    std::size_t at = 0;
    bool first = true;
    do {
        while (at < lines.size() && is_blank(lines[at])) ++at;
        if (!first && at == lines.size()) break;
        std::size_t end = at;
        std::size_t best_break = 0;
        while (end < lines.size() && end - at < room) {
            if (end > at && lines[end].new_screen) break;
            ++end;
            if (end < lines.size() && (lines[end].break_before || lines[end].new_screen)) best_break = end;
        }
        const bool full = end < lines.size() && !lines[end].new_screen && end - at == room;
        if (full && best_break > at && best_break - at >= room / 2) end = best_break;
        Screen screen{screen_heading(topic.name, !first, encoding), {}};
        std::size_t last = end;
        while (last > at && is_blank(lines[last - 1])) --last;
        for (std::size_t i = at; i < last; ++i) screen.lines.push_back(std::move(lines[i].text));
        topic.screen_ends.push_back(last);
        screens.push_back(std::move(screen));
        at = end;
        first = false;
    } while (at < lines.size());
}

std::string underline(const std::string& heading, char c, Encoding encoding) {
    return std::string(static_cast<std::size_t>(text_cells(heading, encoding)), c);
}

// One warning for a name cut in its list, and on its screens if they cut it.
void warn_cut_name(const Topic& topic, const char* list, std::size_t list_bytes, Encoding encoding,
                   Reporter& reporter) {
    std::string message = "heading is " + overflow_words(topic.name, entry_cells, list_bytes, encoding) + " in " +
                          list;
    const std::string on_screen = off_marker(topic.name);
    if (cut_to_cells(on_screen, encoding, row_cells, row_bytes, cut_blanks).cut) {
        const bool by_cells = text_cells(on_screen, encoding) > row_cells;
        if (by_cells == (text_cells(topic.name, encoding) > entry_cells))
            message += ", " + std::to_string(by_cells ? row_cells : static_cast<int>(row_bytes)) + " on its screens";
        else
            message += ", " + overflow_words(on_screen, row_cells, row_bytes, encoding) + " on its screens";
    }
    reporter.warn("heading too long", topic.line, message + ": it is cut with an ellipsis");
}

// A name that fits its list and its first screen may still be cut where
// "(continued)" follows it.
void warn_cut_continued(const Topic& topic, Encoding encoding, Reporter& reporter) {
    const std::string shown = off_marker(topic.name);
    if (!cut_to_cells(shown, encoding, continued_cells, continued_bytes, cut_blanks).cut) return;
    reporter.warn("heading too long", topic.line,
                  "heading is " + overflow_words(shown, continued_cells, continued_bytes, encoding) +
                      " on its continued screens: it is cut with an ellipsis there");
}

// The screens of every topic, in file order, and where each topic starts.
struct Pages {
    std::vector<Screen> screens;
    std::vector<int> first_screen;  // of each topic, numbered from 1
    std::vector<bool> continued;    // whether the topic takes more than one screen
    int index_first = 0;            // the first index screen, 0 for none
    std::string index_entry;
};

Pages paginate_topics(std::vector<Topic>& topics, Encoding encoding) {
    Pages pages;
    for (Topic& topic : topics) {
        pages.first_screen.push_back(static_cast<int>(pages.screens.size()) + 1);
        topic.first_screen = pages.first_screen.back();
        paginate(topic, encoding, pages.screens);
        pages.continued.push_back(static_cast<int>(pages.screens.size()) > pages.first_screen.back());
        std::vector<OutputLine>().swap(topic.lines);
    }
    return pages;
}

// After the last topic, so that no topic's number moves.
void add_index(const std::vector<Topic>& topics, Encoding encoding, Reporter& reporter, Pages& pages) {
    const std::size_t used = pages.screens.size();
    Index index = make_index(topics, most_screens > used ? most_screens - used : 0, encoding, reporter);
    if (index.screens.empty()) return;
    pages.index_first = static_cast<int>(used) + 1;
    pages.index_entry = std::move(index.entry);
    for (IndexScreen& screen : index.screens)
        pages.screens.push_back({std::move(screen.heading), std::move(screen.lines)});
}

// The title and the rows " N,Title": the viewer skips the first character,
// and a blank there is never taken for a digit of the number.
void write_contents(const std::string& title, const std::vector<Topic>& topics, const Pages& pages,
                    Encoding encoding, Reporter& reporter, std::string& bytes) {
    if (encoding == Encoding::Utf8) bytes += utf8_mark;
    bytes += title;
    bytes += line_end;
    const bool indexed = pages.index_first > 0;
    const std::size_t listed = indexed ? std::min<std::size_t>(topics.size(), contents_rows - 1) : topics.size();
    for (std::size_t i = 0; i < listed; ++i) {
        std::string number(1, ' ');
        number += std::to_string(pages.first_screen[i]);
        number += ',';
        const std::size_t room = row_bytes - number.size();
        const CutText cut = cut_to_cells(topics[i].name, encoding, entry_cells, room, cut_blanks);
        if (cut.cut)
            warn_cut_name(topics[i], "the contents list", room, encoding, reporter);
        else if (pages.continued[i])
            warn_cut_continued(topics[i], encoding, reporter);
        bytes += number;
        bytes += cut.text;
        bytes += line_end;
    }
    if (!indexed) return;
    bytes += ' ';
    bytes += std::to_string(pages.index_first);
    bytes += ',';
    bytes += pages.index_entry;
    bytes += line_end;
    // Every topic after the last contents row is still found by number.
    for (std::size_t i = listed; i < topics.size(); ++i) {
        const std::size_t room = index_row_bytes(pages.first_screen[i]);
        if (cut_to_cells(off_marker(topics[i].name), encoding, entry_cells, room, cut_blanks).cut)
            warn_cut_name(topics[i], "the index", room, encoding, reporter);
        else if (pages.continued[i])
            warn_cut_continued(topics[i], encoding, reporter);
    }
}

void write_screens(const std::vector<Screen>& screens, Encoding encoding, std::string& bytes) {
    for (std::size_t s = 0; s < screens.size(); ++s) {
        bytes += s == 0 ? std::string("##") : "##" + std::to_string(s + 1);
        bytes += line_end;
        const Screen& screen = screens[s];
        bytes += screen.heading;
        bytes += line_end;
        bytes += underline(screen.heading, '=', encoding);
        bytes += line_end;
        if (!screen.lines.empty()) bytes += line_end;
        for (const std::string& line : screen.lines) {
            bytes += line;
            bytes += line_end;
        }
    }
}

}  // namespace

Outcome<HelpFile> write_help_file(const std::string& title, std::vector<Topic>& topics, Encoding encoding,
                                  Reporter& reporter) {
    Pages pages = paginate_topics(topics, encoding);
    add_index(topics, encoding, reporter, pages);
    if (pages.screens.size() > static_cast<std::size_t>(most_screens)) {
        reporter.error("too many screens", 0,
                       "the document needs " + std::to_string(pages.screens.size()) +
                           " screens, and a help file can number " + std::to_string(most_screens) +
                           " at most; split it into several files");
        return Failure{"too many screens"};
    }
    HelpFile file;
    write_contents(title, topics, pages, encoding, reporter, file.bytes);
    write_screens(pages.screens, encoding, file.bytes);
    file.screens = static_cast<int>(pages.screens.size());
    file.topics = static_cast<int>(topics.size());
    return file;
}

}  // namespace helpview::builder
