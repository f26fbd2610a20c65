#include <algorithm>
#include <optional>
#include <string>

#include "check/checks.hpp"
#include "viewer/screens.hpp"

namespace helpview::check {

namespace {

constexpr std::uint16_t to_the_end = 32767;
constexpr std::size_t longest_centred_title = 78;
constexpr int menu_width = 80;       // the menu's fixed width
constexpr int screen_columns = 80;   // the width the rows are counted for
constexpr int leader_end = 70;       // entries are brought to this column
constexpr int prompt_row = 22;       // the number prompt
constexpr int pause_row = 24;        // the pause prompt
constexpr int terminal_rows = 25;    // a cursor sent below this row scrolls

constexpr int tab_width = 8;

struct Layout {
    int rows;         // rows the text takes, the one its line end leaves included
    int last_filled;  // the last of them that shows a character; 0 for none
};

// How a text lies when written from the given column, as the console lays it
// out: a character in the last column moves at once to the next row (so a
// text that fills it takes that row too, left empty), a TAB goes to the next
// stop, a line feed goes down a row and keeps the column. Blanks and TABs
// show nothing, so a row of them loses nothing when written over.
Layout lay_out(const Text& text, int column = 1) {
    Layout layout{1, 0};
    const auto advance = [&] {
        if (++column > screen_columns) {
            column = 1;
            ++layout.rows;
        }
    };
    for (const char byte : text) {
        if (byte == '\n') {
            ++layout.rows;
        } else if (byte == '\t') {
            do advance();
            while ((column - 1) % tab_width != 0);
        } else {
            if (byte != ' ') layout.last_filled = layout.rows;
            advance();
        }
    }
    return layout;
}

int rows_written(const Text& text, int column = 1) { return lay_out(text, column).rows; }

struct Marker {
    std::size_t index;    // in the cut lines
    std::uint32_t line;   // physical
    std::int16_t number;  // as the search reads it
    bool numbered;
};

// Whether text_to_number meets a digit before anything that ends it.
bool has_number(const Text& rest) {
    std::size_t i = 0;
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i < rest.size() && rest[i] == '-') ++i;
    while (i < rest.size() && rest[i] == ' ') ++i;
    return i < rest.size() && rest[i] >= '0' && rest[i] <= '9';
}

std::string quote_number(std::int16_t n) { return number_to_text(n); }

std::string at_line(std::uint32_t line) { return "line " + std::to_string(line); }

class StructureChecker {
public:
    StructureChecker(const HelpFileLines& file, const PhysicalLines& lines)
        : cut_(file.lines), physical_(lines) {}

    Diagnostics run() {
        find_markers();
        check_long_lines();
        check_title();
        if (markers_.empty()) {
            error(1, "no screen marker: without a line that starts with \"##\" the whole "
                     "file is read as the contents list");
            return std::move(out_);
        }
        check_contents();
        check_markers();
        check_screens();
        return std::move(out_);
    }

private:
    std::uint32_t line_of(std::size_t index) const { return physical_.at(cut_[index].start); }

    void warn(std::uint32_t line, std::string message) {
        out_.push_back({line, Severity::Warning, std::move(message)});
    }
    void error(std::uint32_t line, std::string message) {
        out_.push_back({line, Severity::Error, std::move(message)});
    }

    void find_markers() {
        // The title is never a marker, even when it starts with "##".
        for (std::size_t i = 1; i < cut_.size(); ++i) {
            if (!is_screen_marker(cut_[i].text)) continue;
            const Text rest = mid_text(cut_[i].text, 3, to_the_end);
            markers_.push_back({i, line_of(i), low_16(text_to_number(rest)), has_number(rest)});
        }
    }

    // Name of the screen after a marker, as an author would look for it.
    // A later marker numbered 1 is named by its line: "screen 1" is the first.
    std::string screen_name(std::size_t marker) const {
        if (marker == 0) return "screen 1";
        if (!markers_[marker].numbered || markers_[marker].number == 1)
            return "the screen after " + at_line(markers_[marker].line);
        return "screen " + quote_number(markers_[marker].number);
    }

    // The marker a typed number stops at: screen 1 for 1, otherwise the first
    // marker after it whose number is at least the one typed.
    std::optional<std::size_t> search(std::int16_t typed) const {
        if (typed == 1) return 0;
        for (std::size_t k = 1; k < markers_.size(); ++k)
            if (typed <= markers_[k].number) return k;
        return std::nullopt;
    }

    void check_long_lines() {
        for (std::size_t i = 0; i + 1 < cut_.size(); ++i) {
            if (cut_[i].end != LineEnd::ReadLimit) continue;
            if (i > 0 && cut_[i - 1].end == LineEnd::ReadLimit) continue;  // same line
            std::size_t length = 0;
            std::string markers;  // what is said of later pieces read as markers
            for (std::size_t j = i; j < cut_.size(); ++j) {
                if (j > i + 1 && is_screen_marker(cut_[j].text))
                    markers += "; its piece from byte " + std::to_string(length + 1) +
                               " on starts with \"##\" and is taken as a screen marker";
                length += cut_[j].text.size();
                if (cut_[j].end != LineEnd::ReadLimit) break;
            }
            std::string message = "line is " + std::to_string(length) +
                                  " bytes long (127 at most): helpview cuts it after 128 "
                                  "bytes and reads the rest as a line of its own";
            if (is_screen_marker(cut_[i + 1].text))
                message += ", which starts with \"##\" and is taken as a screen marker";
            warn(line_of(i), message + markers);
        }
    }

    void check_title() {
        const Text& title = cut_[0].text;
        if (title.size() > longest_centred_title)
            warn(1, "title is " + std::to_string(title.size()) +
                        " characters long: at most 78 can be centred on 80 columns");
        if (is_screen_marker(title))
            warn(1, "the first line is the title even though it starts with \"##\": the "
                    "contents list runs on to the next marker");
    }

    int title_rows() const {
        const auto length = static_cast<std::int16_t>(text_length(cut_[0].text));
        const int column = (menu_width - length) / 2;
        // A column off the screen is placed at column 1.
        return rows_written(cut_[0].text, column < 1 ? 1 : column);
    }

    void check_contents() {
        int row = 3 + title_rows();  // the title, one blank row, then the entries
        bool prompt_reported = false;
        for (std::size_t i = 1; i < markers_.front().index; ++i) {
            const Text& line = cut_[i].text;
            const std::uint16_t comma = find_text(line, ",");
            const auto count = static_cast<std::uint16_t>(comma - 2u);
            const std::int16_t number = low_16(text_to_number(mid_text(line, 2, count)));
            const Text title = mid_text(line, static_cast<std::uint16_t>(comma + 1u), to_the_end);

            Text row_text = title;
            if (title.size() < static_cast<std::size_t>(leader_end))
                row_text += repeat_char(static_cast<std::uint16_t>(leader_end - title.size()), '.');
            const int rows = rows_written(row_text + number_to_text(number) + " ");
            if (!prompt_reported && row + rows - 1 >= prompt_row) {
                warn(line_of(i), "the contents list reaches row 22 here: the number prompt is "
                                 "written over this entry (18 one-row entries fit)");
                prompt_reported = true;
            }
            row += rows;

            if (line.empty())
                warn(line_of(i), "empty line in the contents list: it shows as a row of dots "
                                 "and the number 0");
            else if (comma == 0)
                warn(line_of(i), "contents entry has no comma: the whole line shows as its "
                                 "title, with the number " + quote_number(number) +
                                     (starts_with_digit(line)
                                          ? std::string("; its first character, '") + line[0] +
                                                "', is skipped"
                                          : std::string()));
            else
                check_entry_number(i, number);
        }
    }

    static bool starts_with_digit(const Text& line) {
        return !line.empty() && line[0] >= '0' && line[0] <= '9';
    }

    // A digit in position 1 is always reported: the author meant it as part
    // of the number, whether or not the number left over finds a screen.
    void check_entry_number(std::size_t index, std::int16_t number) {
        const Text& line = cut_[index].text;
        const std::optional<std::size_t> found = search(number);
        const bool matches = found && (*found == 0 || markers_[*found].number == number);
        const bool digit_first = starts_with_digit(line);
        if (matches && !digit_first) return;
        const std::string n = quote_number(number);
        std::string message;
        if (digit_first)
            message = std::string("contents entry starts with a digit: its first character, '") +
                      line[0] + "', is skipped, so it shows the number " + n;
        if (!matches) {
            message += digit_first ? ", which matches no screen: typing " + n
                                   : "contents entry " + n + " matches no screen: typing " + n;
            if (found)
                message += " shows " + screen_name(*found) + " (marker on " +
                           at_line(markers_[*found].line) + ")";
            else
                message += " runs past the last screen and ends helpview";
        }
        if (digit_first) message += "; start the entry with a blank";
        warn(line_of(index), std::move(message));
    }

    // Answer 1 shows screen 1 without a search, so a later marker 1 is never
    // found by its number; an answer of 0 finds it only when every marker
    // before it (after the first) is numbered below 0.
    void check_marker_one(const Marker& marker, std::size_t k) {
        std::optional<std::size_t> blocker;
        for (std::size_t j = 1; j < k && !blocker; ++j)
            if (markers_[j].number >= 0) blocker = j;
        warn(marker.line, std::string("screen marker 1 after the first marker: typing 1 always "
                                      "shows screen 1, so this screen is reached only with ") +
                              (blocker ? "Enter" : "Enter or the answer 0"));
    }

    void check_markers() {
        for (std::size_t k = 1; k < markers_.size(); ++k) {
            const Marker& marker = markers_[k];
            if (marker.numbered && marker.number == 1) {
                check_marker_one(marker, k);
                continue;
            }
            std::optional<std::size_t> blocker;
            for (std::size_t j = 1; j < k && !blocker; ++j)
                if (markers_[j].number >= marker.number) blocker = j;

            if (!marker.numbered) {
                if (blocker)
                    warn(marker.line, "screen marker has no number (it counts as 0) and follows " +
                                          quote_number(markers_[*blocker].number) + " (" +
                                          at_line(markers_[*blocker].line) +
                                          "): no number typed shows this screen, only Enter "
                                          "reaches it");
                else
                    warn(marker.line, "screen marker has no number (it counts as 0): no number "
                                      "above 0 shows this screen");
            } else if (blocker) {
                const std::string n = quote_number(marker.number);
                warn(marker.line, "screen marker " + n + " follows " +
                                      quote_number(markers_[*blocker].number) + " (" +
                                      at_line(markers_[*blocker].line) + "): typing " + n +
                                      " shows " + screen_name(*blocker) +
                                      ", so this screen is reached only with Enter");
            }
        }
    }

    // At 80 x 25 a screen is written from row 1 and each line end moves the
    // cursor down; sent below row 25 it scrolls the screen. The pause prompt
    // is written over row 24, so there a row that shows a character is
    // covered. The last screen has no pause prompt: its end wait only puts
    // the cursor on row 24, so 24 rows fit there.
    void check_screens() {
        for (std::size_t m = 0; m < markers_.size(); ++m) {
            const bool last = m + 1 == markers_.size();
            const std::size_t first = markers_[m].index + 1;
            const std::size_t end = last ? cut_.size() : markers_[m + 1].index;
            int row = 1;  // where the next line starts
            std::optional<std::size_t> overflow;
            for (std::size_t i = first; i < end; ++i) {
                const Layout layout = lay_out(cut_[i].text);
                const bool covered = !last && layout.last_filled > 0 &&
                                     row + layout.last_filled - 1 >= pause_row;
                const bool scrolls = row + layout.rows > terminal_rows;
                if ((covered || scrolls) && !overflow) overflow = i;
                row += layout.rows;
            }
            if (!overflow) continue;
            const std::string rows = std::to_string(row - 1);
            if (last)
                warn(line_of(*overflow), screen_name(m) + ", the last in the file, takes " + rows +
                                             " rows: at 80 x 25 it has no pause prompt, but "
                                             "only 24 fit before the screen scrolls");
            else
                warn(line_of(*overflow), screen_name(m) + " takes " + rows +
                                             " rows: at 80 x 25 only 23 fit above the pause "
                                             "prompt");
        }
    }

    const std::vector<CutLine>& cut_;
    const PhysicalLines& physical_;
    std::vector<Marker> markers_;
    Diagnostics out_;
};

}  // namespace

Diagnostics check_structure(const HelpFileLines& file, const PhysicalLines& lines) {
    return StructureChecker(file, lines).run();
}

}  // namespace helpview::check
