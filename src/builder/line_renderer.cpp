// SPDX-License-Identifier: MIT
#include "builder/line_renderer.hpp"

#include "builder/characters.hpp"

namespace helpview::builder {

namespace {

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool reads_as_marker(std::string_view text) {
    return text.size() >= 2 && text[0] == '#' && (text[1] == '#' || (text[1] >= '0' && text[1] <= '9'));
}

Cluster first_cluster(std::string_view clean, Encoding encoding) {
    Cluster c;
    while (c.size < clean.size()) {
        const Character ch = first_character(clean.substr(c.size), encoding);
        if (c.size > 0 && ch.cells > 0) break;
        c.size += ch.size;
        c.cells += ch.cells;
        c.bytes += ch.bytes;
        ++c.characters;
    }
    return c;
}

Cluster part_that_fits(std::string_view cluster, int cells, std::size_t bytes, Encoding encoding) {
    Cluster part;
    while (part.size < cluster.size()) {
        const Character ch = first_character(cluster.substr(part.size), encoding);
        if (part.cells + ch.cells > cells || part.bytes + ch.bytes > bytes) break;
        part.size += ch.size;
        part.cells += ch.cells;
        part.bytes += ch.bytes;
        ++part.characters;
    }
    return part;
}

std::string overflow_words(std::string_view clean, int cells, std::size_t bytes, Encoding encoding) {
    const int width = text_cells(clean, encoding);
    if (width > cells) return std::to_string(width) + " columns wide and " + std::to_string(cells) + " fit";
    return std::to_string(text_bytes(clean, encoding)) + " bytes long and " + std::to_string(bytes) + " fit";
}

Cut cut_to(std::string_view clean, int cells, std::size_t bytes, Encoding encoding) {
    if (text_cells(clean, encoding) <= cells && text_bytes(clean, encoding) <= bytes) return {std::string(clean), false};
    Cut out{{}, true};
    int used = 0;
    std::size_t used_bytes = 0;
    // Whole clusters, so that no accent is left off its letter or moved on
    // to the ellipsis; only a letter with more marks than the room holds,
    // which could never be shown whole, keeps the marks that fit.
    while (!clean.empty()) {
        Cluster c = first_cluster(clean, encoding);
        const bool fits = used + c.cells + 3 <= cells && used_bytes + c.bytes + 3 <= bytes;
        if (!fits) {
            if (c.cells + 3 <= cells && c.bytes + 3 <= bytes) break;
            c = part_that_fits(clean.substr(0, c.size), cells - 3 - used, bytes - 3 - used_bytes, encoding);
            out.text.append(clean.substr(0, c.size));
            break;
        }
        used += c.cells;
        used_bytes += c.bytes;
        out.text.append(clean.substr(0, c.size));
        clean.remove_prefix(c.size);
    }
    out.text = std::string(trim_right(out.text)) + "...";
    return out;
}

void LineRenderer::push_prefix(std::string first, std::string rest) {
    prefixes_.push_back({std::move(first), std::move(rest), false});
}

void LineRenderer::pop_prefix() {
    if (!prefixes_.empty()) prefixes_.pop_back();
}

LineRenderer::Space LineRenderer::space(std::uint32_t line) {
    Space r{{}, row_cells, row_bytes};
    for (const Prefix& p : prefixes_) r.prefix += p.used ? p.rest : p.first;
    // Prefixes are ASCII: markers, digits, blanks and bars.
    if (static_cast<int>(r.prefix.size()) > deepest_prefix) {
        if (told_deep_ != line) {
            told_deep_ = line;
            reporter_.warn("nested too deep", line,
                           "lists and quotes nested too deep to indent within " + std::to_string(row_cells) +
                               " columns: the indent stops at column " + std::to_string(deepest_prefix + 1));
        }
        // The outer indent goes, so that the innermost marker still shows.
        r.prefix.erase(0, r.prefix.size() - deepest_prefix);
    }
    r.cells -= static_cast<int>(r.prefix.size());
    r.bytes -= r.prefix.size();
    return r;
}

void LineRenderer::settle_pending() {
    if (pending_blank_ && !lines_.empty() && !lines_.back().text.empty() && !pending_new_screen_)
        lines_.push_back({{}, 0, !keep_with_next_, false});
    pending_blank_ = false;
}

void LineRenderer::emit(std::string text, std::uint32_t line) {
    settle_pending();
    OutputLine out{std::move(text), line, pending_break_ && !keep_with_next_, pending_new_screen_};
    for (Prefix& p : prefixes_) p.used = true;
    lines_.push_back(std::move(out));
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
}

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
        if (have_line && too_long && cells + 1 < r.cells && bytes + 1 < r.bytes) {
            current += ' ';
            ++cells;
            ++bytes;
        } else {
            if (have_line) flush();
            start_line(word);
        }
        // A word longer than the row (an address, a run with no blank) is
        // broken where the row ends, never inside a letter and its marks.
        while (!word.empty()) {
            Cluster c = first_cluster(word, encoding_);
            const std::size_t size = c.size;
            if (cells + c.cells > r.cells || bytes + c.bytes > r.bytes) {
                if (!trim_right(current).empty()) {
                    flush();
                    start_line(word);
                }
                if (cells + c.cells > r.cells || bytes + c.bytes > r.bytes)
                    c = trim_cluster(word.substr(0, c.size), r.cells - cells, r.bytes - bytes, line);
            }
            current.append(word.substr(0, c.size));
            cells += c.cells;
            bytes += c.bytes;
            word.remove_prefix(size);
        }
    };
    std::size_t i = 0;
    while (i < clean.size()) {
        const char c = clean[i];
        if (c == '\n') {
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

Cluster LineRenderer::trim_cluster(std::string_view cluster, int cells, std::size_t bytes, std::uint32_t line) {
    const Cluster whole = first_cluster(cluster, encoding_);
    const Cluster kept = part_that_fits(cluster, cells, bytes, encoding_);
    reporter_.warn("too many combining marks", line,
                   "a letter with " + std::to_string(whole.characters - 1) + " combining marks is " +
                       std::to_string(whole.bytes) + " bytes long and " + std::to_string(bytes) +
                       " fit on the line: the last " + std::to_string(whole.characters - kept.characters) +
                       " marks are left out");
    return kept;
}

void LineRenderer::verbatim(std::string_view clean, std::uint32_t line) {
    // TABs go to the next multiple of 8 from the block's own first column.
    std::string expanded;
    int column = 0;
    for (std::size_t i = 0; i < clean.size();) {
        if (clean[i] == '\t') {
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
    const std::string_view whole = trim_right(expanded);
    std::string_view rest = whole;
    bool first = true;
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
            Cluster c = first_cluster(rest, encoding_);
            const std::size_t size = c.size;
            if (cells + c.cells > r.cells || bytes + c.bytes > r.bytes) {
                if (bytes > 0) break;
                c = trim_cluster(rest.substr(0, c.size), r.cells, r.bytes, line);
            }
            piece.append(rest.substr(0, c.size));
            cells += c.cells;
            bytes += c.bytes;
            rest.remove_prefix(size);
        }
        if (first && !rest.empty())
            reporter_.warn("code line too wide", line,
                           "code line is " + overflow_words(whole, r.cells, r.bytes, encoding_) +
                               ": it is broken there and goes on on the next line");
        emit(r.prefix + piece, line);
        first = false;
    } while (!rest.empty());
}

void LineRenderer::heading(std::string_view clean, std::uint32_t line, char underline) {
    Space r = space(line);
    std::string text(clean);
    bool shifted = needs_shift(text, r.prefix, line, true);
    const int cells = r.cells - (shifted ? 1 : 0);
    const std::size_t bytes = r.bytes - (shifted ? 1 : 0);
    const Cut cut = cut_to(text, cells, bytes, encoding_);
    if (cut.cut)
        reporter_.warn("heading too long", line,
                       "heading is " + overflow_words(text, cells, bytes, encoding_) + ": it is cut with an ellipsis");
    const std::string shown = (shifted ? " " : "") + cut.text;
    emit(r.prefix + shown, line);
    const int width = text_cells(shown, encoding_);
    // The underline is a continuation line: a list item's hanging indent,
    // a quote's bar again.
    if (underline != 0 && width > 0)
        emit(space(line).prefix + std::string(static_cast<std::size_t>(width), underline), line);
    keep_with_next_ = true;
}

std::vector<OutputLine> LineRenderer::take_lines() {
    std::vector<OutputLine> out = std::move(lines_);
    lines_.clear();
    pending_blank_ = false;
    pending_break_ = false;
    pending_new_screen_ = false;
    keep_with_next_ = false;
    return out;
}

}  // namespace helpview::builder
