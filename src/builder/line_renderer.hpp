// SPDX-License-Identifier: MIT
// One renderer for every kind of block: it owns the prefixes, the blank
// owed between blocks and the filling to a row; blocks say what they write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/geometry.hpp"
#include "helpfile/diagnostics.hpp"
#include "services/text_unit.hpp"
#include "services/utf8.hpp"

namespace helpview::builder {

// "61 columns wide and 79 fit", or in bytes when the cells are not too many.
std::string overflow_words(std::string_view text, int cells, std::size_t bytes, Encoding encoding);

struct OutputLine {
    std::string text;           // in the help file's encoding
    std::uint32_t line = 0;     // of the Markdown source, for reports
    bool break_before = false;  // a screen may end before this line
    bool new_screen = false;    // a screen must end before this line
    bool blank = false;         // between two blocks, perhaps a quote's bar
};

class LineRenderer {
public:
    LineRenderer(Encoding encoding, Reporter& reporter) : encoding_(encoding), reporter_(reporter) {}

    // A list item (marker on its first line, indent after) or a quote.
    void push_prefix(std::string first, std::string rest);
    void pop_prefix();

    // A blank line before the next text; never at the top, never two.
    void blank_line();
    // The next line may start a screen (a list item's first line).
    void allow_break() { pending_break_ = true; }
    // The next line starts a screen of its own (a thematic break).
    void new_screen() { pending_new_screen_ = true; }

    // Text in the help file's encoding: blanks break, '\n' ends a line.
    void fill(std::string_view text, std::uint32_t line);
    // One line as it stands, TABs expanded; broken where the row ends.
    void verbatim(std::string_view text, std::uint32_t line);
    // A heading inside a screen: one line, cut with an ellipsis, underlined.
    void heading(std::string_view text, std::uint32_t line, char underline);

    std::vector<OutputLine> take_lines();
    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }

    Encoding encoding() const { return encoding_; }

    // The room a line written now has after its prefix.
    struct Space {
        std::string prefix;
        int cells;
        std::size_t bytes;
    };
    Space space(std::uint32_t line);

private:
    struct Prefix {
        std::string first, rest;
        bool used = false;
    };
    // The line being written: its text after the prefix and what it takes.
    struct Row {
        Row() = default;
        explicit Row(Space space) : room(std::move(space)) {}
        Space room{{}, 0, 0};
        std::string text;
        int cells = 0;
        std::size_t bytes = 0;
        bool open = false;
        bool fits(int more_cells, std::size_t more_bytes) const {
            return cells + more_cells <= room.cells && bytes + more_bytes <= room.bytes;
        }
        void put(std::string_view piece, int piece_cells, std::size_t piece_bytes) {
            text.append(piece);
            cells += piece_cells;
            bytes += piece_bytes;
        }
    };
    void emit(std::string text, std::uint32_t line);
    void settle_pending();
    void open_row(std::string_view first_word, std::uint32_t line);
    void close_row(std::uint32_t line);
    void put_word(std::string_view word, int cells, std::uint32_t line);
    // A letter with more marks than a row holds: the part that fits, reported.
    TextUnit trim_marks(std::string_view letter, int cells, std::size_t bytes, std::uint32_t line);
    // A line from column 1 that would read as a marker; "##" is reported.
    bool needs_shift(std::string_view text, const std::string& prefix, std::uint32_t line);

    Encoding encoding_;
    Reporter& reporter_;
    std::vector<Prefix> prefixes_;
    std::vector<OutputLine> lines_;
    Row row_;
    bool pending_blank_ = false;
    std::size_t blank_depth_ = 0;  // prefixes around both blocks the blank parts
    bool pending_break_ = false;
    bool pending_new_screen_ = false;
    bool keep_with_next_ = false;  // after a heading: no screen ends before its text
    std::uint32_t told_deep_ = 0;  // the last source line told about deep nesting
};

// A cut never leaves blanks before its ellipsis.
inline constexpr BlanksBeforeEllipsis cut_blanks = BlanksBeforeEllipsis::Dropped;

// "##" starts a screen and "#" with a digit reads as a mistyped marker:
// such a line is shifted right by a blank.
bool reads_as_marker(std::string_view text);

}  // namespace helpview::builder
