// SPDX-License-Identifier: MIT
#include "builder/document_writer.hpp"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <utility>

#include "builder/anchors.hpp"
#include "builder/characters.hpp"
#include "builder/markdown_tree.hpp"

namespace helpview::builder {

// Turns a cmark tree into topics of drawn lines for a help file. The scan of top-level headings
// settles which one is the title and which level starts a topic; the walk then passes each node to
// enter and leave. Inline text gathers in one buffer from a block's entry to its exit, where it is
// cleaned, encoded and given to the renderer. A heading of the topic level moves the renderer's
// lines into the topic just ended and begins the next, so finish must follow the walk to collect
// the last one.
Headings find_headings(cmark_node* document) {
    Headings found;
    cmark_node* first = nullptr;
    // One past the deepest Markdown level, 6: still 7 after the loop when there is no second
    // heading.
    int lowest_other = 7;
    for (cmark_node* n = cmark_node_first_child(document); n != nullptr; n = cmark_node_next(n)) {
        if (cmark_node_get_type(n) != CMARK_NODE_HEADING) continue;
        const int level = cmark_node_get_heading_level(n);
        if (first == nullptr) {
            first = n;
        } else if (level < lowest_other) {
            lowest_other = level;
        }
    }
    if (first == nullptr) return found;
    const int first_level = cmark_node_get_heading_level(first);
    // A first heading above all others is the title: levels 1, 2, 3, 2 give a title and topics at
    // level 2. Levels 1, 1 or 3, 2 give no title, and topics at 1 or 2. A lone heading is the
    // title with topic level 0, which no heading has.
    if (first_level < lowest_other) {
        found.title = first;
        found.topic_level = lowest_other <= 6 ? lowest_other : 0;
    } else {
        found.topic_level = std::min(first_level, lowest_other);
    }
    return found;
}

// Cleaning comes before encoding, since encode takes clean text. However many characters are
// dropped, one call makes one warning, at the line given: code passes single lines and so gets
// exact ones, a paragraph the line it starts on.
std::string DocumentWriter::file_text(std::string_view text, std::uint32_t line) {
    const CleanText c = clean_text(text);
    if (c.dropped)
        reporter_.warn("control character", line,
                       "control or invisible character left out: help files show such characters by their bytes");
    return encode(c.text, encoding());
}

// cmark gives containers an ENTER and an EXIT, but leaves such as text, code blocks and rules only
// an ENTER, so all work for a leaf has to be done in enter.
void DocumentWriter::walk(cmark_node* document) {
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (ev == CMARK_EVENT_ENTER) enter(node);
        if (ev == CMARK_EVENT_EXIT) leave(node);
    }
    cmark_iter_free(iter);
}

// Until end_inline, enter treats what it meets as inline content of this block. Link positions are
// offsets into inline_, so both are cleared together.
void DocumentWriter::start_inline(cmark_node* block) {
    gathering_ = true;
    inline_.clear();
    link_starts_.clear();
    note_.clear();
    block_line_ = line_of(block);
}

// A note still waiting, from a link that ended the block, is added first, so that it is cleaned
// and encoded with the rest. With one_line false, the line feeds of hard breaks remain for the
// renderer.
std::string DocumentWriter::end_inline(bool one_line) {
    gathering_ = false;
    inline_ += std::exchange(note_, {});
    std::string text = file_text(inline_, block_line_);
    // A heading or a cell is one line, where a TAB would jump to a stop nothing counted.
    if (one_line)
        for (char& c : text)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return text;
}

void DocumentWriter::enter(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    if (gathering_) {
        switch (type) {
        case CMARK_NODE_TEXT: {
            // A note from the link just left waits until the word the link is part of has ended:
            // the first `word` bytes go before it, the rest after. Without a note, word is 0 and
            // the text goes in whole.
            const std::string text = literal(node);
            const std::size_t word = note_.empty() ? 0 : word_prefix(text);
            inline_.append(text, 0, word);
            inline_ += std::exchange(note_, {});
            inline_.append(text, word);
            break;
        }
        case CMARK_NODE_CODE: inline_ += std::exchange(note_, {}) + literal(node); break;
        case CMARK_NODE_SOFTBREAK: inline_ += std::exchange(note_, {}) + ' '; break;
        case CMARK_NODE_LINEBREAK: inline_ += std::exchange(note_, {}) + '\n'; break;
        case CMARK_NODE_LINK:
            // The earlier link's note goes in before the start is recorded, or it would count as
            // part of this link's text.
            inline_ += std::exchange(note_, {});
            link_starts_.push_back(inline_.size());
            break;
        default: break;  // emphasis keeps its text; raw HTML tags go
        }
        return;
    }
    // topics_.size() is the index the topic being written will get, as current_ is not in the list
    // yet; the renderer's size is the line reached in it.
    if (references_ != nullptr) references_->reached(node, topics_.size(), renderer_.size());
    switch (type) {
    case CMARK_NODE_PARAGRAPH:
        if (!in_tight_item(node)) renderer_.blank_line();
        start_inline(node);
        return;
    case CMARK_NODE_HEADING:
        start_inline(node);
        return;
    case CMARK_NODE_BLOCK_QUOTE:
        renderer_.blank_line();
        // Popped again in leave; the two must stay paired, or the bar would run on past the quote.
        renderer_.push_prefix("| ", "| ");
        return;
    case CMARK_NODE_LIST: {
        if (!in_tight_item(node)) renderer_.blank_line();
        const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
        const int start = cmark_node_get_list_start(node);
        int items = 0;
        for (cmark_node* i = cmark_node_first_child(node); i != nullptr; i = cmark_node_next(i)) ++items;
        // Room for the longest number, its delimiter and a blank, so that all items align: three
        // items from 9 end at 11, which makes the width 4, and "9." is padded to it. A bullet
        // takes 2.
        const std::size_t width = ordered ? std::to_string(start + items - 1).size() + 2 : 2;
        lists_.push_back({ordered, start, width});
        return;
    }
    case CMARK_NODE_ITEM: {
        if (lists_.empty()) return;
        List& list = lists_.back();
        std::string marker = "-";
        if (list.ordered) {
            const cmark_node* parent = cmark_node_parent(node);
            const bool paren = parent != nullptr &&
                               cmark_node_get_list_delim(const_cast<cmark_node*>(parent)) == CMARK_PAREN_DELIM;
            // Only the first number of the source counts: items written 1, 1, 1 come out as 1, 2,
            // 3.
            marker = std::to_string(list.next++) + (paren ? ")" : ".");
        }
        marker.resize(list.width, ' ');
        renderer_.push_prefix(marker, std::string(list.width, ' '));
        renderer_.allow_break();
        // An item with nothing in it still shows its marker.
        if (cmark_node_first_child(node) == nullptr) renderer_.fill(" ", line_of(node));
        return;
    }
    case CMARK_NODE_CODE_BLOCK:
        write_code(node);
        return;
    case CMARK_NODE_HTML_BLOCK: {
        const std::string text = html_text(literal(node));
        // Checked before the blank line, so that markup without text leaves no gap.
        if (only_blanks(text)) return;
        renderer_.blank_line();
        renderer_.fill(file_text(text, line_of(node)), line_of(node));
        return;
    }
    case CMARK_NODE_THEMATIC_BREAK:
        renderer_.new_screen();
        return;
    default:
        break;
    }
    // The table extension's node types are set when it is registered, not compile-time constants,
    // so they cannot be cases of the switch above.
    switch (extension_kind(node)) {
    case Node::Table: {
        table_ = Table{};
        table_->line = line_of(node);
        const std::uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
        const std::uint8_t* align = cmark_gfm_extensions_get_table_alignments(node);
        for (std::uint16_t c = 0; c < columns; ++c) table_->align.push_back(align != nullptr ? align[c] : 0);
        return;
    }
    case Node::Row:
        if (table_) table_->rows.emplace_back();
        return;
    case Node::Cell:
        start_inline(node);
        return;
    case Node::Other: return;
    }
}

void DocumentWriter::leave(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    // The link's text is what was gathered since its start. link_address gets it along with the
    // node, and its result follows the text directly; the note is only held here, for enter or
    // end_inline to place.
    if (type == CMARK_NODE_LINK && gathering_ && !link_starts_.empty()) {
        const std::string text = inline_.substr(link_starts_.back());
        link_starts_.pop_back();
        inline_ += link_address(node, text);
        if (references_ != nullptr) note_ = references_->after_link(node, reporter_);
        return;
    }
    switch (type) {
    case CMARK_NODE_PARAGRAPH: {
        const std::uint32_t line = block_line_;
        renderer_.fill(end_inline(false), line);
        return;
    }
    case CMARK_NODE_HEADING: {
        const std::uint32_t line = block_line_;
        std::string text = end_inline(true);
        if (node == headings_.title) {
            // Never a topic; shown only where the title line does not say it.
            if (show_title_heading_ && !only_blanks(text)) renderer_.heading(text, line, '=');
            return;
        }
        // A heading inside a quote or a list never starts a topic, whatever its level.
        if (is_top_level(node) && cmark_node_get_heading_level(node) == headings_.topic_level) {
            // Text before the first topic becomes a topic of its own only when there is some. The
            // lines must be taken before current_ is replaced, as they belong to the topic that
            // ends here.
            if (!intro_ || !renderer_.empty()) {
                current_.lines = renderer_.take_lines();
                topics_.push_back(std::move(current_));
            }
            intro_ = false;
            current_ = Topic{};
            current_.name = text.find_first_not_of(' ') == std::string::npos ? "(untitled)" : text;
            current_.line = line;
            if (references_ != nullptr) references_->reached(node, topics_.size(), 0);
            return;
        }
        // With topics at level 2, a level 3 heading is listed as a section and a level 4 one is
        // only drawn. The recorded position is the one before the blank line and the heading are
        // added.
        if (headings_.topic_level > 0 && is_top_level(node) &&
            cmark_node_get_heading_level(node) == headings_.topic_level + 1)
            current_.sections.push_back({only_blanks(text) ? "(untitled)" : text, line, renderer_.size()});
        renderer_.blank_line();
        renderer_.heading(text, line, '-');
        return;
    }
    case CMARK_NODE_BLOCK_QUOTE:
        renderer_.pop_prefix();
        return;
    case CMARK_NODE_LIST:
        if (!lists_.empty()) lists_.pop_back();
        return;
    case CMARK_NODE_ITEM:
        renderer_.pop_prefix();
        return;
    default:
        break;
    }
    switch (extension_kind(node)) {
    case Node::Cell:
        if (table_ && !table_->rows.empty()) table_->rows.back().push_back(end_inline(true));
        return;
    case Node::Table:
        write_table();
        table_.reset();
        return;
    default:
        return;
    }
}

// Each source line is cleaned and drawn by itself, with its own number and without refilling.
void DocumentWriter::write_code(cmark_node* node) {
    renderer_.blank_line();
    const std::uint32_t first = line_of(node);
    // A fenced block's text starts on the line after its fence.
    int fence_length = 0, fence_offset = 0;
    char fence_char = 0;
    const bool fenced = cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence_char) != 0;
    std::uint32_t line = first + (fenced ? 1u : 0u);
    std::string_view text = literal(node);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) end = text.size();
        renderer_.verbatim(file_text(text.substr(0, end), line), line);
        // The line feed goes with its line, and min covers a last line that has none. "a\nb\n"
        // thus gives two lines, not an empty third.
        text.remove_prefix(std::min(text.size(), end + 1));
        ++line;
    }
}

void DocumentWriter::write_table() {
    Table& t = *table_;
    const std::size_t columns = t.align.size();
    std::vector<int> widths(columns, 0);
    for (auto& row : t.rows) {
        // A short row gets empty cells, so that the loops below can index each column in it.
        row.resize(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            // Cells are one line: blanks at their ends mean nothing.
            auto& cell = row[c];
            const std::size_t a = cell.find_first_not_of(' ');
            cell = a == std::string::npos ? std::string() : cell.substr(a, cell.find_last_not_of(' ') - a + 1);
            // Width is counted in cells of the screen, not bytes: in UTF-8 an accented letter has
            // two bytes but fills one cell.
            widths[c] = std::max(widths[c], text_cells(cell, encoding()));
        }
    }
    if (t.rows.empty() || columns == 0) return;
    int total = 0;
    for (const int w : widths) total += w;
    // Two blanks between columns: widths 5, 3 and 4 make 12 + 4 = 16.
    total += 2 * static_cast<int>(columns - 1);
    renderer_.blank_line();
    // Fills a cell to its column's width plus the gap. "abc" centred in 6 has 3 to spare: 1 blank
    // before it, 2 after, and 2 more for the gap. The last column gets nothing after it.
    const auto pad = [&](const std::string& cell, std::size_t c, bool last) {
        const int space = widths[c] - text_cells(cell, encoding());
        int left = 0;
        if (t.align[c] == 'r') left = space;
        if (t.align[c] == 'c') left = space / 2;
        std::string out(static_cast<std::size_t>(left), ' ');
        out += cell;
        if (!last) out += std::string(static_cast<std::size_t>(space - left + 2), ' ');
        return out;
    };
    std::string widest;
    std::size_t most_bytes = 0;
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) line += pad(t.rows[r][c], c, c + 1 == columns);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        most_bytes = std::max(most_bytes, line.size());
        lines.push_back(std::move(line));
        // Row 0 is the header, and the rule goes directly below it.
        if (r == 0) {
            std::string rule;
            for (std::size_t c = 0; c < columns; ++c) {
                rule += std::string(static_cast<std::size_t>(std::max(widths[c], 1)), '-');
                if (c + 1 < columns) rule += "  ";
            }
            lines.push_back(std::move(rule));
        }
    }
    const LineRenderer::Space space = renderer_.space(t.line);
    // A row that would read as a marker is shifted by a blank: room for it.
    int shift = 0;
    // Only a line without a prefix begins with its own text, so only there can it be taken for a
    // marker.
    for (const std::string& line : lines)
        if (space.prefix.empty() && reads_as_marker(line)) shift = 1;
    // Both limits must hold: a row of accented letters in UTF-8 may fit in cells and still have
    // too many bytes.
    if (total + shift <= space.cells && most_bytes + static_cast<std::size_t>(shift) <= space.bytes) {
        // The whole table moves, so that its columns stay aligned.
        if (shift > 0)
            for (std::string& line : lines) line.insert(line.begin(), ' ');
        for (const std::string& line : lines) renderer_.verbatim(line, t.line);
        return;
    }
    reporter_.warn("table too wide", t.line,
                   "table is " + std::to_string(total) + " columns wide and " + std::to_string(space.cells) +
                       " fit: each row is written as lines of \"header: cell\"");
    // The header row is not written by itself here; its cells become the labels of the other rows.
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        renderer_.blank_line();
        renderer_.allow_break();
        for (std::size_t c = 0; c < columns; ++c) {
            // Continuation lines are indented by four, so that a long cell stays apart from the
            // next label.
            renderer_.push_prefix("", "    ");
            const std::string& header = t.rows[0][c];
            // A column without a header is labelled by its number, counted from 1: "2: text".
            renderer_.fill((header.empty() ? std::to_string(c + 1) : header) + ": " + t.rows[r][c], t.line);
            renderer_.pop_prefix();
        }
    }
}

// Adds the topic still open after the walk. Text without any topic heading is returned as one
// topic, and an empty document still gives one, so the list is never empty. The topics are moved
// out, so this is called once.
std::vector<Topic> DocumentWriter::finish() {
    current_.lines = renderer_.take_lines();
    if (!intro_ || !current_.lines.empty() || topics_.empty()) topics_.push_back(std::move(current_));
    return std::move(topics_);
}

}  // namespace helpview::builder
