// SPDX-License-Identifier: MIT
#include "build/line_renderer.hpp"

#include "build/characters.hpp"

namespace helpview::build {

namespace {

// Lays clean text out as the rows of a help file, within a limit of cells and one of bytes. fill
// wraps words, verbatim keeps blanks and breaks only where a row is full, and heading cuts to one
// row; each asks space for the current prefix and room, then hands finished rows to emit. Requests
// for a blank line, a break or a new screen wait in pending flags until the next emit, which
// applies and clears them. take_lines hands over the rows and resets those flags.
std::string_view trim_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool reads_as_marker(std::string_view text) {
    return text.size() >= 2 && text[0] == '#' && (text[1] == '#' || (text[1] >= '0' && text[1] <= '9'));
}

// Text within both limits comes back unchanged. Otherwise three cells and three bytes are kept
// free for the dots: ten letters with a limit of 8 become five letters and "...". Both limits must
// be at least 3, as the dots are added in any case.
Cut cut_to(std::string_view clean, int cells, std::size_t bytes, Encoding encoding) {
    if (text_cells(clean, encoding) <= cells && text_bytes(clean, encoding) <= bytes) return {std::string(clean), false};
    Cut out{{}, true};
    int used = 0;
    std::size_t used_bytes = 0;
    while (!clean.empty()) {
        const Character c = first_character(clean, encoding);
        if (used + c.cells + 3 > cells || used_bytes + c.bytes + 3 > bytes) break;
        used += c.cells;
        used_bytes += c.bytes;
        out.text.append(clean.substr(0, c.size));
        clean.remove_prefix(c.size);
    }
    // A combining mark that would start the rest stays with its letter only
    // if it fits; otherwise the letter goes too, so no accent changes.
    while (!clean.empty() && first_character(clean, encoding).cells == 0 && !out.text.empty()) {
        // Steps back over continuation bytes to the start of the last code point, so that the cut
        // does not leave half a sequence.
        std::size_t start = out.text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(out.text[start]) & 0xC0) == 0x80) --start;
        out.text.resize(start);
        break;
    }
    out.text = std::string(trim_right(out.text)) + "...";
    return out;
}

// The first text goes on the next row emitted, such as a list marker, and the rest text on the
// rows after it, until the prefix is popped.
void LineRenderer::push_prefix(std::string first, std::string rest) {
    prefixes_.push_back({std::move(first), std::move(rest), false});
}

void LineRenderer::pop_prefix() {
    if (!prefixes_.empty()) prefixes_.pop_back();
}

// Joins the prefixes from the outermost in and takes their width off the row. It does not mark
// them as used; emit does, so a caller that goes on to another row must ask again or it would
// repeat the first texts.
LineRenderer::Space LineRenderer::space(std::uint32_t line) {
    Space r{{}, row_cells, row_bytes};
    for (const Prefix& p : prefixes_) r.prefix += p.used ? p.rest : p.first;
    // Prefixes are ASCII: markers, digits, blanks and bars.
    if (static_cast<int>(r.prefix.size()) > deepest_prefix) {
        // One source line can ask for space many times, once per row, but is warned about once.
        if (told_deep_ != line) {
            told_deep_ = line;
            reporter_.warn("nested too deep", line,
                           "lists and quotes nested too deep to indent within 79 columns: the indent stops at "
                           "column " + std::to_string(deepest_prefix + 1));
        }
        r.prefix.resize(deepest_prefix);
    }
    r.cells -= static_cast<int>(r.prefix.size());
    r.bytes -= r.prefix.size();
    return r;
}

void LineRenderer::settle_pending() {
    // No blank goes at the very top, after another empty row or before a new screen. After a
    // heading the blank may not be a break either, so the heading is not parted from what follows.
    if (pending_blank_ && !lines_.empty() && !lines_.back().text.empty() && !pending_new_screen_)
        lines_.push_back({{}, 0, !keep_with_next_, false});
    pending_blank_ = false;
}

void LineRenderer::emit(std::string text, std::uint32_t line) {
    // Must come before the flags are cleared below: it reads keep_with_next_ and
    // pending_new_screen_ as they stand for this row.
    settle_pending();
    OutputLine out{std::move(text), line, pending_break_ && !keep_with_next_, pending_new_screen_};
    for (Prefix& p : prefixes_) p.used = true;
    lines_.push_back(std::move(out));
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
}

// Only a row without a prefix can start with the text itself, so only there can text be taken for
// a marker. A "#" and a digit is shifted without a warning.
bool LineRenderer::needs_shift(std::string_view text, const std::string& prefix, std::uint32_t line, bool warn) {
    if (!prefix.empty() || !reads_as_marker(text)) return false;
    if (warn && text[1] == '#')
        reporter_.warn("line starts with ##", line,
                       "a line would start with \"##\", which starts a new screen in a help file: it is shifted "
                       "right by a blank");
    return true;
}

void LineRenderer::fill(std::string_view clean, std::uint32_t line) {
    std::string current;
    int cells = 0;
    std::size_t bytes = 0;
    Space r = space(line);
    bool have_line = false;
    const auto flush = [&] {
        // The row is written with the old prefix first; the space asked for afterwards then has
        // the prefixes of a following row.
        emit(r.prefix + std::string(trim_right(current)), line);
        current.clear();
        cells = 0;
        bytes = 0;
        have_line = false;
        r = space(line);
    };
    // Starts a line with a word, shifting it off a marker's "##".
    const auto start_line = [&](std::string_view word) {
        if (needs_shift(word, r.prefix, line, true)) {
            current.assign(1, ' ');
            cells = 1;
            bytes = 1;
        }
        have_line = true;
    };
    const auto add_word = [&](std::string_view word) {
        const int w = text_cells(word, encoding_);
        const std::size_t b = text_bytes(word, encoding_);
        // The 1 is the blank between words: with room for 10 cells and 6 used, a word of 3 fits
        // exactly and one of 4 starts a new row.
        if (have_line && cells + 1 + w <= r.cells && bytes + 1 + b <= r.bytes) {
            current += ' ';
            current.append(word);
            cells += 1 + w;
            bytes += 1 + b;
            return;
        }
        // A word no row can hold (an address, a run with no blank) starts
        // where the line stands and is broken where each row ends.
        const bool too_long = w > r.cells || b > r.bytes;
        // Needs room for the blank and at least one cell more. If the first character still does
        // not fit, the loop below flushes and the blank is trimmed off.
        if (have_line && too_long && cells + 1 < r.cells && bytes + 1 < r.bytes) {
            current += ' ';
            ++cells;
            ++bytes;
        } else {
            if (have_line) flush();
            start_line(word);
        }
        // A word longer than the row (an address, a run with no blank) is
        // broken where the row ends.
        while (!word.empty()) {
            const Character c = first_character(word, encoding_);
            // A combining mark stays with its letter; the room left after
            // the deepest indent always holds a character.
            if (c.cells > 0 && (cells + c.cells > r.cells || bytes + c.bytes > r.bytes)) {
                flush();
                // The rest of a broken word may itself start like a marker, so it is tested again.
                start_line(word);
            }
            current.append(word.substr(0, c.size));
            cells += c.cells;
            bytes += c.bytes;
            word.remove_prefix(c.size);
        }
    };
    std::size_t i = 0;
    while (i < clean.size()) {
        const char c = clean[i];
        if (c == '\n') {
            // A line feed ends the row even when it is empty: "a", two line feeds and "b" give
            // three rows, the middle one with no words. A single line feed at the end adds no row.
            flush();
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < clean.size() && clean[end] != ' ' && clean[end] != '\t' && clean[end] != '\r' && clean[end] != '\n')
            ++end;
        add_word(clean.substr(i, end - i));
        i = end;
    }
    if (have_line) flush();
}

// Takes one line of code per call: a line feed is not treated as a break here.
void LineRenderer::verbatim(std::string_view clean, std::uint32_t line) {
    // TABs go to the next multiple of 8 from the block's own first column.
    std::string expanded;
    int column = 0;
    for (std::size_t i = 0; i < clean.size();) {
        if (clean[i] == '\t') {
            // Adds at least one blank, so a TAB at column 8 goes on to 16; after "ab" it adds six.
            do {
                expanded += ' ';
                ++column;
            } while (column % 8 != 0);
            ++i;
            continue;
        }
        if (clean[i] == '\r') {
            ++i;
            continue;
        }
        const Character c = first_character(clean.substr(i), encoding_);
        expanded.append(clean.substr(i, c.size));
        column += c.cells;
        i += c.size;
    }
    std::string_view rest = trim_right(expanded);
    const int width = text_cells(rest, encoding_);
    bool first = true;
    // Runs at least once, so an empty code line still gives a row.
    do {
        Space r = space(line);
        std::string piece;
        if (needs_shift(rest, r.prefix, line, true)) {
            piece.assign(1, ' ');
            --r.cells;
            --r.bytes;
        }
        int cells = 0;
        std::size_t bytes = 0;
        while (!rest.empty()) {
            const Character c = first_character(rest, encoding_);
            // The last condition lets a row take its first character whatever its width; without
            // it a character wider than the room would keep the loop from ending.
            if (c.cells > 0 && (cells + c.cells > r.cells || bytes + c.bytes > r.bytes) && cells > 0) break;
            piece.append(rest.substr(0, c.size));
            cells += c.cells;
            bytes += c.bytes;
            rest.remove_prefix(c.size);
        }
        if (first && !rest.empty())
            reporter_.warn("code line too wide", line,
                           "code line is " + std::to_string(width) + " columns wide and " +
                               std::to_string(r.cells) + " fit: it is broken there and goes on on the next line");
        emit(r.prefix + piece, line);
        first = false;
    } while (!rest.empty());
}

void LineRenderer::heading(std::string_view clean, std::uint32_t line, char underline) {
    Space r = space(line);
    std::string text(clean);
    bool shifted = needs_shift(text, r.prefix, line, true);
    // The blank of a shifted heading takes one cell and one byte, so the text is cut to one less.
    const Cut cut = cut_to(text, r.cells - (shifted ? 1 : 0), r.bytes - (shifted ? 1 : 0), encoding_);
    if (cut.cut)
        reporter_.warn("heading too long", line,
                       "heading is " + std::to_string(text_cells(text, encoding_)) + " columns wide and " +
                           std::to_string(r.cells) + " fit: it is cut with an ellipsis");
    const std::string shown = (shifted ? " " : "") + cut.text;
    emit(r.prefix + shown, line);
    const int width = text_cells(shown, encoding_);
    // As wide as the heading shown, after any cut and with the shift's blank. The first emit has
    // cleared the pending break, so none can fall between the two rows.
    if (underline != 0 && width > 0) emit(r.prefix + std::string(static_cast<std::size_t>(width), underline), line);
    // Set last, because emit clears it.
    keep_with_next_ = true;
}

std::vector<OutputLine> LineRenderer::take_lines() {
    std::vector<OutputLine> out = std::move(lines_);
    // A moved-from vector has no guaranteed content, so it is emptied before it is used again. The
    // prefixes stay in place.
    lines_.clear();
    pending_blank_ = false;
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
    return out;
}

}  // namespace helpview::build
