// SPDX-License-Identifier: MIT
// One renderer state for every kind of block: the prefixes of the blocks
// being written (a list item's marker and hanging indent, a quote's bar),
// the blank line owed before the next block, filling to the row, and the
// rules every line of a help file's screens must keep: at most 79 cells
// (at 80 the viewer leaves an empty row), at most 127 bytes, and never a
// start of "##" (a screen marker) or "#" and a digit (read as a mistyped
// marker). Blocks say what they write; the renderer says how.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/diagnostics.hpp"
#include "services/utf8.hpp"

namespace helpview::builder {

constexpr int row_cells = 79;      // a row's cells, short of the last column
constexpr std::size_t row_bytes = 127;
// Indents stop growing here, so that deep nesting keeps room for its text.
constexpr int deepest_prefix = 59;

// A character and the combining marks after it (a bare mark at the start
// of the text on its own): the layout never splits one, since a mark moved
// to another line would sit on another letter.
struct Cluster {
    std::size_t size = 0;  // UTF-8 bytes of the text
    int cells = 0;
    std::size_t bytes = 0;  // in the output's encoding
    int characters = 0;
};
Cluster first_cluster(std::string_view clean, Encoding encoding);
// The start of a cluster that fits the room: its letter and the marks that
// fit after it, or nothing when the letter does not fit.
Cluster part_that_fits(std::string_view cluster, int cells, std::size_t bytes, Encoding encoding);

// What a warning says of text too long for a room: "61 columns wide and 79
// fit" when its cells are too many, else "140 bytes long and 127 fit".
std::string overflow_words(std::string_view clean, int cells, std::size_t bytes, Encoding encoding);

struct OutputLine {
    std::string text;           // clean UTF-8
    std::uint32_t line = 0;     // of the Markdown source, for reports
    bool break_before = false;  // a screen may end before this line
    bool new_screen = false;    // a screen must end before this line
};

class LineRenderer {
public:
    LineRenderer(Encoding encoding, Reporter& reporter) : encoding_(encoding), reporter_(reporter) {}

    // A list item (marker on its first line, indent after) or a quote.
    void push_prefix(std::string first, std::string rest);
    void pop_prefix();

    // Owes a blank line before the next text; never at the top, never two.
    void blank_line() { pending_blank_ = true; }
    // The next line may start a screen (a list item's first line).
    void allow_break() { pending_break_ = true; }
    // The next line starts a screen of its own (a thematic break).
    void new_screen() { pending_new_screen_ = true; }

    // Text filled to the room left: blanks break, '\n' ends a line.
    void fill(std::string_view clean, std::uint32_t line);
    // One line as it stands, TABs expanded; broken where the row ends.
    void verbatim(std::string_view clean, std::uint32_t line);
    // A heading inside a screen: one line, cut with an ellipsis, underlined.
    void heading(std::string_view clean, std::uint32_t line, char underline);

    std::vector<OutputLine> take_lines();
    bool empty() const { return lines_.empty(); }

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
    void emit(std::string text, std::uint32_t line);
    void settle_pending();
    // A cluster longer than a row: the part that fits, with a warning.
    Cluster trim_cluster(std::string_view cluster, int cells, std::size_t bytes, std::uint32_t line);
    // Whether a line written from column 1 would read as a marker; when it
    // would start with "##", a warning says so.
    bool needs_shift(std::string_view text, const std::string& prefix, std::uint32_t line, bool warn);

    Encoding encoding_;
    Reporter& reporter_;
    std::vector<Prefix> prefixes_;
    std::vector<OutputLine> lines_;
    bool pending_blank_ = false;
    bool pending_break_ = false;
    bool pending_new_screen_ = false;
    bool keep_with_next_ = false;  // after a heading: no screen ends before its text
    std::uint32_t told_deep_ = 0;  // the last source line told about deep nesting
};

// Whether a line that starts with this text at column 1 would be taken for
// a screen marker ("##"), or reported by the checker as a mistyped one
// ("#" and a digit). Such a line is shifted right by a blank.
bool reads_as_marker(std::string_view text);

// The text cut to the cells and bytes given, ending with "..." when cut.
struct Cut {
    std::string text;
    bool cut = false;
};
Cut cut_to(std::string_view clean, int cells, std::size_t bytes, Encoding encoding);

}  // namespace helpview::builder
