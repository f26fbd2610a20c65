// SPDX-License-Identifier: MIT
#include "builder/line_renderer.hpp"

#include <algorithm>

#include "builder/characters.hpp"

namespace helpview::builder {

namespace {

// Lays text out as lines that fit a row's cells and bytes, with the prefixes of the lists and
// quotes around it in front. The writers, fill, verbatim and heading, ask space for the prefix and
// the room it leaves, compose a row and pass it to emit, which appends it to the finished lines.
// Requests for a blank, a break or a new screen are flags that wait for the next emit, so they
// must be made before the text they apply to. emit also marks the prefixes as used, which is why
// each new row asks space again: the first row shows a list marker, later ones its indent.
std::string_view trim_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The front bytes that are each a unit of one cell: ASCII, save a last one
// that a combining mark after it may join.
std::size_t single_cell_run(std::string_view text, Encoding encoding) {
    // In code page 437 each byte counts as one unit of one cell, so the run is the whole text.
    if (encoding == Encoding::Cp437) return text.size();
    std::size_t run = 0;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    // With "abc" before a non-ASCII byte the run is 3 and 2 is returned, since that byte may begin
    // a mark that joins the "c". A run that reaches the end of the text is returned whole, and the
    // test for 0 keeps the subtraction from wrapping.
    return run < text.size() && run > 0 ? run - 1 : run;
}

}  // namespace

bool reads_as_marker(std::string_view text) {
    // The size test comes first so that text[1] exists. "##" and "#5" read as markers; "#", "# a"
    // and "#a" do not.
    return text.size() >= 2 && text[0] == '#' && (text[1] == '#' || (text[1] >= '0' && text[1] <= '9'));
}

std::string overflow_words(std::string_view text, int cells, std::size_t bytes, Encoding encoding) {
    const int width = text_cells(text, encoding);
    // Width is reported first. Callers come here with text that did not fit, so when the cells are
    // within the limit it is the bytes that are over.
    if (width > cells) return std::to_string(width) + " columns wide and " + std::to_string(cells) + " fit";
    return std::to_string(text.size()) + " bytes long and " + std::to_string(bytes) + " fit";
}

// Writes nothing by itself: first is shown until a line has been emitted under this prefix, and
// rest from then on.
void LineRenderer::push_prefix(std::string first, std::string rest) {
    prefixes_.push_back({std::move(first), std::move(rest), false});
}

void LineRenderer::pop_prefix() {
    if (!prefixes_.empty()) prefixes_.pop_back();
    // settle_pending indexes prefixes_ up to blank_depth_, so the depth must not exceed what is
    // left. A blank asked for at depth 2 and followed by one pop shows just the outer prefix.
    blank_depth_ = std::min(blank_depth_, prefixes_.size());
}

void LineRenderer::blank_line() {
    // Only the first request sets the depth. A blank asked for at depth 1 keeps that depth when a
    // quote is pushed after it, so the new quote's bar is not drawn above its first line.
    if (!pending_blank_) blank_depth_ = prefixes_.size();
    pending_blank_ = true;
}

LineRenderer::Space LineRenderer::space(std::uint32_t line) {
    Space r{{}, row_cells, row_bytes};
    for (const Prefix& p : prefixes_) r.prefix += p.used ? p.rest : p.first;
    // Prefixes are ASCII: markers, digits, blanks and bars.
    if (static_cast<int>(r.prefix.size()) > deepest_prefix) {
        // space runs again for each row of a source line, so the line is remembered and told about
        // once.
        if (told_deep_ != line) {
            told_deep_ = line;
            reporter_.warn("nested too deep", line,
                           "lists and quotes nested too deep to indent within " + std::to_string(row_cells) +
                               " columns: the indent stops at column " + std::to_string(deepest_prefix + 1));
        }
        // The outer indent goes, so that the innermost marker still shows.
        r.prefix.erase(0, r.prefix.size() - deepest_prefix);
    }
    // One byte of prefix is one cell, so its size comes off both limits.
    r.cells -= static_cast<int>(r.prefix.size());
    r.bytes -= r.prefix.size();
    return r;
}

// The blank owed between two blocks keeps the bars of the quotes around
// both, so that a quote reads as one.
void LineRenderer::settle_pending() {
    // The blank is dropped at the top, after another blank or an empty line, and before a new
    // screen, where it would be the first line.
    if (pending_blank_ && !lines_.empty() && !lines_.back().blank && !lines_.back().text.empty() &&
        !pending_new_screen_) {
        std::string bars;
        // The blank takes each prefix's rest, never its first, so a list marker that is still to
        // be shown is not used up here.
        for (std::size_t i = 0; i < blank_depth_; ++i) bars += prefixes_[i].rest;
        if (bars.size() > static_cast<std::size_t>(deepest_prefix)) bars.erase(0, bars.size() - deepest_prefix);
        // Trailing blanks go, so a list's indent alone leaves an empty line. After a heading the
        // blank may not start a screen, or the heading would be parted from its text.
        lines_.push_back({std::string(trim_right(bars)), 0, !keep_with_next_, false, true});
    }
    // Cleared even when no blank was written, so that a dropped one does not turn up later.
    pending_blank_ = false;
}

void LineRenderer::emit(std::string text, std::uint32_t line) {
    // Must come first: it reads the new screen and heading flags that are cleared below. A break
    // allowed right after a heading is discarded, not put off to a later line.
    settle_pending();
    OutputLine out{std::move(text), line, pending_break_ && !keep_with_next_, pending_new_screen_};
    for (Prefix& p : prefixes_) p.used = true;
    lines_.push_back(std::move(out));
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
}

bool LineRenderer::needs_shift(std::string_view text, const std::string& prefix, std::uint32_t line) {
    // With a prefix the text does not begin in column 1, so it cannot be taken for a marker. Of
    // the texts that can, "#5" is shifted silently and "##" with a warning.
    if (!prefix.empty() || !reads_as_marker(text)) return false;
    if (text[1] == '#')
        reporter_.warn("line starts with ##", line,
                       "a line would start with \"##\", which starts a new screen in a help file: it is shifted "
                       "right by a blank");
    return true;
}

// Starts a line with its first word, shifted off a marker's "##".
void LineRenderer::open_row(std::string_view first_word, std::uint32_t line) {
    row_.open = true;
    if (needs_shift(first_word, row_.room.prefix, line)) row_.put(" ", 1, 1);
}

void LineRenderer::close_row(std::uint32_t line) {
    // Only the text is trimmed; the prefix stays as it is. The next row is made after emit, so
    // that it gets the continuation prefixes.
    emit(row_.room.prefix + std::string(trim_right(row_.text)), line);
    row_ = Row{space(line)};
}

// A word longer than the row is broken where the row ends, never inside a
// letter and its marks.
void LineRenderer::put_word(std::string_view word, int cells, std::uint32_t line) {
    // A word the row holds goes on whole: its letters' cells add up to its own.
    if (row_.fits(cells, word.size())) {
        row_.put(word, cells, word.size());
        return;
    }
    while (!word.empty()) {
        TextUnit letter = first_unit_with_marks(word, encoding_);
        // The letter's full size is kept apart, because trim_marks may shorten letter while the
        // word must still move past the marks left out.
        const std::size_t size = letter.size;
        if (!row_.fits(letter.cells, letter.size)) {
            // A row that holds no more than the shift blank is not closed, as that would emit an
            // empty line. The rest of the word goes through open_row because it may itself start
            // with "##".
            if (!trim_right(row_.text).empty()) {
                close_row(line);
                open_row(word, line);
            }
            // Still too big for the room there is, so marks have to go.
            if (!row_.fits(letter.cells, letter.size))
                letter = trim_marks(word.substr(0, size), row_.room.cells - row_.cells,
                                    row_.room.bytes - row_.bytes, line);
        }
        row_.put(word.substr(0, letter.size), letter.cells, letter.size);
        word.remove_prefix(size);
    }
}

// Each word goes on the line when it fits there after a blank, else on a
// new line; a word no row can hold goes on where the line stands.
void LineRenderer::fill(std::string_view text, std::uint32_t line) {
    row_ = Row{space(line)};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        if (end == at) {
            // A newline closes the row even when nothing is on it, so "a\n\nb" gives an empty line
            // between the two. Other blanks are skipped, and "a  b" comes out with one blank.
            if (text[at++] == '\n') close_row(line);
            continue;
        }
        const std::string_view word = text.substr(at, end - at);
        at = end;
        const int cells = text_cells(word, encoding_);
        const std::size_t bytes = word.size();
        const bool no_row_holds = cells > row_.room.cells || bytes > row_.room.bytes;
        // With 60 of 70 cells taken, a word of 10 needs 11 with its blank and moves to a new line.
        // A word of 75 fits no row, so it starts here after a blank, given room for that and one
        // more cell, and put_word breaks it at the end of the row.
        if (row_.open && (row_.fits(1 + cells, 1 + bytes) || (no_row_holds && row_.fits(2, 2)))) {
            row_.put(" ", 1, 1);
        } else {
            if (row_.open) close_row(line);
            open_row(word, line);
        }
        put_word(word, cells, line);
    }
    // Text that ends in a newline has already closed its row, so no extra line is added.
    if (row_.open) close_row(line);
}

TextUnit LineRenderer::trim_marks(std::string_view letter, int cells, std::size_t bytes, std::uint32_t line) {
    const TextUnit whole = first_unit_with_marks(letter, encoding_);
    TextUnit kept = whole;
    kept.size = 0;
    kept.cells = 0;
    int characters = 0;
    // Takes the letter's characters one by one while both limits hold. Of a letter with 40 marks,
    // if the base and 10 marks fit, characters is 11, marks is 10 and the warning counts 40 + 1 -
    // 11 = 30 left out.
    while (kept.size < whole.size) {
        const TextUnit part = first_unit(letter.substr(kept.size), encoding_);
        if (kept.cells + part.cells > cells || kept.size + part.size > bytes) break;
        kept.size += part.size;
        kept.cells += part.cells;
        ++characters;
    }
    kept.marks = characters > 0 ? characters - 1 : 0;
    reporter_.warn("too many combining marks", line,
                   "a letter with " + std::to_string(whole.marks) + " combining marks is " +
                       std::to_string(whole.size) + " bytes long and " + std::to_string(bytes) +
                       " fit on the line: the last " + std::to_string(whole.marks + 1 - characters) +
                       " marks are left out");
    return kept;
}

void LineRenderer::verbatim(std::string_view text, std::uint32_t line) {
    // TABs go to the next multiple of 8 from the block's own first column.
    std::string expanded;
    int column = 0;
    // Text without a TAB or carriage return is used directly and not copied.
    const bool as_it_stands = std::none_of(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r'; });
    for (std::size_t i = 0; !as_it_stands && i < text.size();) {
        if (text[i] == '\t') {
            // At least one blank is written: a TAB at column 2 gives six, one at column 8 gives
            // eight.
            do {
                expanded += ' ';
                ++column;
            } while (column % 8 != 0);
            ++i;
            continue;
        }
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        // A run of one-byte units goes over whole; most lines are nothing else.
        std::size_t run = 0;
        while (i + run < text.size() && text[i + run] != '\t' && text[i + run] != '\r' &&
               (encoding_ == Encoding::Cp437 || static_cast<unsigned char>(text[i + run]) < 0x80))
            ++run;
        if (run > 0) {
            expanded.append(text.substr(i, run));
            column += static_cast<int>(run);
            i += run;
            continue;
        }
        const TextUnit unit = first_unit(text.substr(i), encoding_);
        expanded.append(text.substr(i, unit.size));
        column += unit.cells;
        i += unit.size;
    }
    // Trailing blanks are dropped before measuring, so they alone never cause a break or a
    // warning.
    const std::string_view whole = trim_right(as_it_stands ? text : std::string_view(expanded));
    std::string_view rest = whole;
    bool first = true;
    // The body runs at least once, so an empty code line still gives a line.
    do {
        Row row{space(line)};
        const std::size_t shift = needs_shift(rest, row.room.prefix, line) ? 1 : 0;
        if (shift > 0) row.put(" ", 1, 1);
        const int cells = row.room.cells - static_cast<int>(shift);
        const std::size_t bytes = row.room.bytes - shift;
        while (!rest.empty()) {
            // Clamped at 0 because a negative room would turn into a huge size.
            const std::size_t room = static_cast<std::size_t>(std::max(0, row.room.cells - row.cells));
            const std::size_t byte_room = row.room.bytes > row.bytes ? row.room.bytes - row.bytes : 0;
            const std::size_t run = std::min({single_cell_run(rest, encoding_), room, byte_room});
            if (run > 0) {
                row.put(rest.substr(0, run), static_cast<int>(run), run);
                rest.remove_prefix(run);
                continue;
            }
            TextUnit letter = first_unit_with_marks(rest, encoding_);
            const std::size_t size = letter.size;
            if (!row.fits(letter.cells, letter.size)) {
                // A row that already has text ends here and the letter starts the next one. On an
                // empty row it would never fit, so its marks are trimmed; removing its full size
                // below keeps the loop moving.
                if (row.bytes > shift) break;
                letter = trim_marks(rest.substr(0, size), cells, bytes, line);
            }
            row.put(rest.substr(0, letter.size), letter.cells, letter.size);
            rest.remove_prefix(size);
        }
        // Only the first row warns, so a line broken into several is reported once.
        if (first && !rest.empty())
            reporter_.warn("code line too wide", line,
                           "code line is " + overflow_words(whole, cells, bytes, encoding_) +
                               ": it is broken there and goes on on the next line");
        emit(row.room.prefix.empty() ? std::move(row.text) : row.room.prefix + row.text, line);
        first = false;
    } while (!rest.empty());
}

void LineRenderer::heading(std::string_view text, std::uint32_t line, char underline) {
    Space r = space(line);
    const bool shifted = needs_shift(text, r.prefix, line);
    const int cells = r.cells - (shifted ? 1 : 0);
    const std::size_t bytes = r.bytes - (shifted ? 1 : 0);
    // The shift blank was taken off the room beforehand, so the cut text and the blank together
    // still fit one row.
    const CutText cut = cut_to_cells(text, encoding_, cells, bytes, cut_blanks);
    if (cut.cut)
        reporter_.warn("heading too long", line,
                       "heading is " + overflow_words(text, cells, bytes, encoding_) + ": it is cut with an ellipsis");
    const std::string shown = (shifted ? " " : "") + cut.text;
    emit(r.prefix + shown, line);
    // Measured with the shift blank included, so the underline is as long as the line above it.
    const int width = text_cells(shown, encoding_);
    // The underline is a continuation line: a list item's hanging indent,
    // a quote's bar again.
    if (underline != 0 && width > 0)
        emit(space(line).prefix + std::string(static_cast<std::size_t>(width), underline), line);
    // Set last, because each emit clears it.
    keep_with_next_ = true;
}

std::vector<OutputLine> LineRenderer::take_lines() {
    std::vector<OutputLine> out = std::move(lines_);
    // A moved-from vector has no promised content, so it is emptied before reuse. Prefixes that
    // are still pushed stay, along with whether they were used.
    lines_.clear();
    pending_blank_ = false;
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
    return out;
}

}  // namespace helpview::builder
