// SPDX-License-Identifier: MIT
// The Markdown document walked once as the parser's events (enter and leave
// each node), written through the one line renderer: blocks say what they
// write, the renderer fills, indents and spaces them.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>

#include "build/build.hpp"
#include "build/characters.hpp"
#include "build/help_file_writer.hpp"
#include "build/line_renderer.hpp"
#include "build/source_text.hpp"
#include "services/cell_model.hpp"

namespace helpview::build {

namespace {

// The parser cannot be told that memory ran out: its own allocator aborts.
// This one says so plainly and ends with the status for it instead; no
// output file exists yet while the parser runs.
[[noreturn]] void out_of_memory() {
    // A fixed text and a direct write, since nothing here may allocate. _exit skips destructors
    // and exit handlers, which could touch a half-built tree.
    static const char message[] = "helpview-build: out of memory\n";
    (void)!::write(2, message, sizeof message - 1);
    ::_exit(2);
}
// A null result for zero elements or zero size is allowed by the C library and does not mean that
// memory ran out.
void* parser_calloc(std::size_t n, std::size_t size) {
    void* p = std::calloc(n, size);
    if (p == nullptr && n != 0 && size != 0) out_of_memory();
    return p;
}
// As with calloc, a null result counts as a failure only when bytes were asked for.
void* parser_realloc(void* old, std::size_t size) {
    void* p = std::realloc(old, size);
    if (p == nullptr && size != 0) out_of_memory();
    return p;
}
// Static, because the tree's nodes are freed through it long after parse() has returned. The three
// functions must stay from the same C allocator family.
cmark_mem parser_memory{parser_calloc, parser_realloc, std::free};

// Freeing the document node frees the tree below it, so pointers to nodes, such as the title
// heading, die with the Document.
struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
using Document = std::unique_ptr<cmark_node, NodeDeleter>;

// Parses the whole text in one feed and hands the tree to the caller; the parser itself is freed
// here.
Document parse(const std::string& text) {
    // Registration has to come before the lookup, and the table extension must be attached before
    // any text is fed, or tables would be read as paragraphs.
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, &parser_memory);
    if (cmark_syntax_extension* table = cmark_find_syntax_extension("table"))
        cmark_parser_attach_syntax_extension(parser, table);
    cmark_parser_feed(parser, text.data(), text.size());
    Document document(cmark_parser_finish(parser));
    cmark_parser_free(parser);
    return document;
}

enum class Node { Other, Table, Row, Cell };

// Extension node types get their values at run time, so they cannot be case labels; the type's
// name is compared instead. Header and body rows are treated alike, the header being the first
// row.
Node extension_kind(cmark_node* node) {
    const char* name = cmark_node_get_type_string(node);
    if (name == nullptr) return Node::Other;
    if (std::strcmp(name, "table") == 0) return Node::Table;
    if (std::strcmp(name, "table_row") == 0 || std::strcmp(name, "table_header") == 0) return Node::Row;
    if (std::strcmp(name, "table_cell") == 0) return Node::Cell;
    return Node::Other;
}

// Climbs to the nearest ancestor that has a line, since inline nodes may have none. 0 means that
// no line is known.
std::uint32_t line_of(cmark_node* node) {
    for (; node != nullptr; node = cmark_node_parent(node)) {
        const int line = cmark_node_get_start_line(node);
        if (line > 0) return static_cast<std::uint32_t>(line);
    }
    return 0;
}

// Turns a null literal into an empty text, so callers can append it or make a view of it without a
// test.
const char* literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text != nullptr ? text : "";
}

// A heading inside a quote or a list item fails this test, so it cannot start a topic.
bool is_top_level(cmark_node* node) {
    cmark_node* parent = cmark_node_parent(node);
    return parent != nullptr && cmark_node_get_type(parent) == CMARK_NODE_DOCUMENT;
}

// A paragraph or list directly in an item of a tight list: no blank lines.
bool in_tight_item(cmark_node* node) {
    // The tightness is a property of the list, two levels above the paragraph or inner list being
    // asked about.
    cmark_node* item = cmark_node_parent(node);
    if (item == nullptr || cmark_node_get_type(item) != CMARK_NODE_ITEM) return false;
    cmark_node* list = cmark_node_parent(item);
    return list != nullptr && cmark_node_get_list_tight(list) != 0;
}

// What a link adds after its text: the address, when the reader could not
// tell it from the text; nothing for a place in the same document.
std::string link_address(cmark_node* link, std::string_view text) {
    const char* url = cmark_node_get_url(link);
    if (url == nullptr || *url == '\0' || *url == '#') return {};
    const std::string_view address(url);
    if (address == text || (address.substr(0, 7) == "mailto:" && address.substr(7) == text)) return {};
    return " (" + std::string(address) + ")";
}

// Raw HTML: the tags and comments go, the text between them stays.
std::string html_text(std::string_view html) {
    std::string out;
    std::size_t i = 0;
    while (i < html.size()) {
        // Comments are tested before tags, because "<!" would match there too and a '>' inside the
        // comment would end it early. A comment left open runs to the end of the text.
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // Only '<' with a letter, '/', '!' or '?' after it opens a tag, so the sign in "a < b"
        // stays as text.
        if (html[i] == '<' && i + 1 < html.size() &&
            (std::isalpha(static_cast<unsigned char>(html[i + 1])) != 0 || html[i + 1] == '/' ||
             html[i + 1] == '!' || html[i + 1] == '?')) {
            const std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            // A blank takes the tag's place, so "one<br>two" becomes "one two" and not "onetwo".
            out += ' ';
            continue;
        }
        out += html[i] == '\n' ? ' ' : html[i];
        ++i;
    }
    return out;
}

// True for empty text as well, so callers use it to ask whether there is anything to show.
bool only_blanks(std::string_view text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

struct Headings {
    cmark_node* title = nullptr;  // the title heading, if the document has one
    int topic_level = 0;          // 0: no topics
};

// Looks at top-level headings alone. The first is the title when its level is above that of all
// later ones: levels 1, 2, 3, 2 give a title and topics at level 2, while 1, 1, 2 give no title
// and topics at level 1.
Headings find_headings(cmark_node* document) {
    Headings found;
    cmark_node* first = nullptr;
    // One past the deepest heading level, standing for "no other heading seen".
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
    if (first_level < lowest_other) {
        found.title = first;
        // Still 7 when the title is the sole heading; then there are no topics, and the text goes
        // into the introduction.
        found.topic_level = lowest_other <= 6 ? lowest_other : 0;
    } else {
        // The first heading is not above the rest. For levels 2, 1, 2 the topics are at level 1,
        // and the first heading stays inside the introduction.
        found.topic_level = std::min(first_level, lowest_other);
    }
    return found;
}

// Text of the nodes below `node` as a reader sees it, one line.
std::string plain_text(cmark_node* node) {
    std::string text;
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* n = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(n);
        // Text and code are what a reader sees as words. Emphasis and links add nothing
        // themselves, but the walk still reaches the text inside them.
        if (ev == CMARK_EVENT_ENTER && (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)) text += literal(n);
        if (ev == CMARK_EVENT_ENTER && (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)) text += ' ';
    }
    cmark_iter_free(iter);
    return text;
}

// A table is gathered whole before a line is written, because the column widths depend on the last
// row as much as on the first.
struct Table {
    std::vector<std::vector<std::string>> rows;  // the first is the header
    std::vector<std::uint8_t> align;             // 'l', 'c', 'r' or 0
    std::uint32_t line = 0;
};

// Turns parser events into renderer calls and collects the topics. A block with inline content
// gathers its text between enter() and leave() and is written on leaving; code, HTML blocks and
// thematic breaks are handled on entering. Call walk() once, then finish().
class DocumentWriter {
public:
    DocumentWriter(Encoding encoding, Reporter& reporter, const Headings& headings, std::string intro_name)
        : renderer_(encoding, reporter), reporter_(reporter), headings_(headings) {
        // The introduction is the topic open from the start, for text before the first topic
        // heading.
        current_.name = std::move(intro_name);
    }

    void walk(cmark_node* document);
    std::vector<Topic> finish();

private:
    void enter(cmark_node* node);
    void leave(cmark_node* node);
    void start_inline(cmark_node* block);
    std::string end_inline(bool one_line);
    void write_code(cmark_node* node);
    void write_table();
    Encoding encoding() const { return renderer_.encoding(); }
    std::string clean(std::string_view text, std::uint32_t line);

    LineRenderer renderer_;
    Reporter& reporter_;
    // Kept by reference, so the headings must outlive the writer.
    const Headings& headings_;
    std::vector<Topic> topics_;
    Topic current_;
    // True until the first topic heading; an introduction with no lines is then left out, while an
    // empty topic is kept.
    bool intro_ = true;

    // Inline text being gathered for the block that holds it.
    bool gathering_ = false;
    // Holds raw text until the block ends; cleaning waits for end_inline(), so that a mark and its
    // letter from two nodes are seen together.
    std::string inline_;
    // Where each open link's text begins in inline_, innermost last.
    std::vector<std::size_t> link_starts_;
    std::uint32_t block_line_ = 0;

    // One open list: the number for its next item and the width that all of its markers are padded
    // to.
    struct List {
        bool ordered;
        int next;
        std::size_t width;
    };
    // A stack, so that an outer list goes on with its own number after an inner one ends.
    std::vector<List> lists_;
    // Filled only between a table's enter and leave.
    std::optional<Table> table_;
};

// Each call warns at most once, however many characters were dropped from the text.
std::string DocumentWriter::clean(std::string_view text, std::uint32_t line) {
    CleanText c = clean_text(text);
    if (c.dropped)
        reporter_.warn("control character", line,
                       "control or invisible character left out: help files show such characters by their bytes");
    return std::move(c.text);
}

// The parser's iterator sends no exit event for leaf nodes such as code blocks and thematic
// breaks, so enter() has to finish those by itself.
void DocumentWriter::walk(cmark_node* document) {
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (ev == CMARK_EVENT_ENTER) enter(node);
        if (ev == CMARK_EVENT_EXIT) leave(node);
    }
    cmark_iter_free(iter);
}

// Clears what an earlier block left. The line is taken here, from the block, since the inline
// nodes below may not know theirs.
void DocumentWriter::start_inline(cmark_node* block) {
    gathering_ = true;
    inline_.clear();
    link_starts_.clear();
    block_line_ = line_of(block);
}

// Ends the gathering, so the next block is treated as a block again. Each start_inline() needs
// this call before another block is entered.
std::string DocumentWriter::end_inline(bool one_line) {
    gathering_ = false;
    std::string text = clean(inline_, block_line_);
    // A heading or a cell is one line, and a TAB in it would move the text
    // after it on to a stop that nothing counted.
    if (one_line)
        for (char& c : text)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return text;
}

void DocumentWriter::enter(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    // Inside a paragraph, heading or cell, nodes only add to the gathered text; none of them may
    // reach the block cases below.
    if (gathering_) {
        switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE: inline_ += literal(node); break;
        case CMARK_NODE_SOFTBREAK: inline_ += ' '; break;
        // fill() ends the line at this; in a heading or a cell end_inline() turns it into a blank.
        case CMARK_NODE_LINEBREAK: inline_ += '\n'; break;
        case CMARK_NODE_LINK: link_starts_.push_back(inline_.size()); break;
        default: break;  // emphasis keeps its text; raw HTML tags go
        }
        return;
    }
    switch (type) {
    case CMARK_NODE_PARAGRAPH:
        // Asks for the blank before the text is gathered; the renderer writes it only when a line
        // follows.
        if (!in_tight_item(node)) renderer_.blank_line();
        start_inline(node);
        return;
    case CMARK_NODE_HEADING:
        start_inline(node);
        return;
    case CMARK_NODE_BLOCK_QUOTE:
        renderer_.blank_line();
        // First and rest are the same, so the bar stands in front of each line of the quote.
        renderer_.push_prefix("| ", "| ");
        return;
    case CMARK_NODE_LIST: {
        if (!in_tight_item(node)) renderer_.blank_line();
        const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
        const int start = cmark_node_get_list_start(node);
        int items = 0;
        for (cmark_node* i = cmark_node_first_child(node); i != nullptr; i = cmark_node_next(i)) ++items;
        // Room for the widest number, its delimiter and a blank. A list from 8 with 5 items ends
        // at 12, so the width is 4, and "8." and "12." put their text in the same column. A bullet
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
            // Numbers count up from the list's start, whatever the source wrote on later items.
            // The delimiter is not kept in List, so it is read from the parent.
            marker = std::to_string(list.next++) + (paren ? ")" : ".");
        }
        marker.resize(list.width, ' ');
        renderer_.push_prefix(marker, std::string(list.width, ' '));
        // A screen may end between two items, but this gives no leave to break inside one.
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
        // A block of nothing but tags or comments leaves no trace, not even the blank line.
        if (only_blanks(text)) return;
        renderer_.blank_line();
        renderer_.fill(clean(text, line_of(node)), line_of(node));
        return;
    }
    case CMARK_NODE_THEMATIC_BREAK:
        // Only a flag: the next line that is written starts the screen, and a rule at a topic's
        // end is dropped by take_lines().
        renderer_.new_screen();
        return;
    default:
        break;
    }
    switch (extension_kind(node)) {
    case Node::Table: {
        // A fresh table, so that no rows or alignments are left over from the one before.
        table_ = Table{};
        table_->line = line_of(node);
        const std::uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
        const std::uint8_t* align = cmark_gfm_extensions_get_table_alignments(node);
        // One entry per column, 0 for no alignment. The length of this list is what write_table()
        // takes as the number of columns.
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
    // Outside gathered text there is nothing to add an address to. In it, the text since the link
    // began is compared with the address, which is then appended.
    if (type == CMARK_NODE_LINK && gathering_ && !link_starts_.empty()) {
        const std::string text = inline_.substr(link_starts_.back());
        link_starts_.pop_back();
        inline_ += link_address(node, text);
        return;
    }
    switch (type) {
    case CMARK_NODE_PARAGRAPH: {
        const std::uint32_t line = block_line_;
        // The paragraph is filled as a whole, so line breaks in the source do not show unless they
        // were hard breaks.
        renderer_.fill(end_inline(false), line);
        return;
    }
    case CMARK_NODE_HEADING: {
        const std::uint32_t line = block_line_;
        // Called before the title is tested, because gathering must end for that heading too.
        std::string text = end_inline(true);
        // The title is shown as the help file's title line, so it is not written into the
        // introduction again.
        if (node == headings_.title) return;
        if (is_top_level(node) && cmark_node_get_heading_level(node) == headings_.topic_level) {
            // Closes the topic that was open. Only an introduction without lines is skipped; two
            // topic headings in a row leave an empty topic for the first.
            if (!intro_ || !renderer_.empty()) {
                // Must come before current_ is moved away. It also resets the renderer's pending
                // state for the new topic.
                current_.lines = renderer_.take_lines();
                topics_.push_back(std::move(current_));
            }
            intro_ = false;
            current_ = Topic{};
            // A topic needs a name to be listed under, so a heading of nothing but blanks gets
            // this one.
            current_.name = text.find_first_not_of(' ') == std::string::npos ? "(untitled)" : text;
            current_.line = line;
            return;
        }
        renderer_.blank_line();
        // Headings below the topic level, and those inside quotes or lists, stay in the text as
        // underlined lines.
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
        // Matches the push in enter(); without it, the indent would stay on the text after the
        // list.
        renderer_.pop_prefix();
        return;
    default:
        break;
    }
    switch (extension_kind(node)) {
    case Node::Cell:
        // Rows are made by enter(), so the last one is the row this cell belongs to.
        if (table_ && !table_->rows.empty()) table_->rows.back().push_back(end_inline(true));
        return;
    case Node::Table:
        write_table();
        // Lets the gathered cells go as soon as the table is written.
        table_.reset();
        return;
    default:
        return;
    }
}

// Writes the block line by line and counts the source lines along, so that a warning names the
// very line of code it is about.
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
        renderer_.verbatim(clean(text.substr(0, end), line), line);
        // The last line may have no line end, and then end + 1 would lie past the text; the
        // minimum keeps the removal inside it.
        text.remove_prefix(std::min(text.size(), end + 1));
        ++line;
    }
}

// Trims the cells and measures the columns, lays the rows out in memory, and only then decides:
// the finished lines go out as they are if they fit the room, else each row becomes a group of
// "header: cell" lines.
void DocumentWriter::write_table() {
    Table& t = *table_;
    const std::size_t columns = t.align.size();
    std::vector<int> widths(columns, 0);
    for (auto& row : t.rows) {
        // Gives a short row empty cells, so that the loops below can index each column of each
        // row.
        row.resize(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            // Cells are one line: blanks at their ends mean nothing.
            auto& cell = row[c];
            const std::size_t a = cell.find_first_not_of(' ');
            cell = a == std::string::npos ? std::string() : cell.substr(a, cell.find_last_not_of(' ') - a + 1);
            // Measured after trimming and in cells, so padding lines up wide and accented text
            // too.
            widths[c] = std::max(widths[c], text_cells(cell, encoding()));
        }
    }
    if (t.rows.empty() || columns == 0) return;
    int total = 0;
    for (const int w : widths) total += w;
    // Two blanks between neighbouring columns: widths 5 and 8 make 15.
    total += 2 * static_cast<int>(columns - 1);
    renderer_.blank_line();
    // Pads one cell to its column. For width 7, the cell "ab" leaves 5 blanks; centred, 2 go to
    // the left and 3 to the right, with the two-blank gap after them. The last column gets nothing
    // on its right.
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
        // Bytes are tracked beside cells, because a row of accented letters can fit the columns
        // and still be too long in UTF-8.
        most_bytes = std::max(most_bytes, text_bytes(line, encoding()));
        lines.push_back(std::move(line));
        if (r == 0) {
            std::string rule;
            for (std::size_t c = 0; c < columns; ++c) {
                // A column whose cells are all empty still gets one dash.
                rule += std::string(static_cast<std::size_t>(std::max(widths[c], 1)), '-');
                if (c + 1 < columns) rule += "  ";
            }
            lines.push_back(std::move(rule));
        }
    }
    // Asked before any row is written, so the first row may have a list marker in front; marker
    // and indent are equally wide.
    const LineRenderer::Space space = renderer_.space(t.line);
    if (total <= space.cells && most_bytes <= space.bytes && !(lines[0].size() >= 2 && lines[0][0] == '#')) {
        for (const std::string& line : lines) renderer_.verbatim(line, t.line);
        return;
    }
    reporter_.warn("table too wide", t.line,
                   "table is " + std::to_string(total) + " columns wide and " + std::to_string(space.cells) +
                       " fit: each row is written as lines of \"header: cell\"");
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
        renderer_.blank_line();
        // With the blank line before it, this lets a screen end between two rows; the cells of one
        // row get no such leave.
        renderer_.allow_break();
        for (std::size_t c = 0; c < columns; ++c) {
            // Pushed anew for each cell: the line begins at the margin, and what does not fit goes
            // on four columns in, so the next header stands out.
            renderer_.push_prefix("", "    ");
            const std::string& header = t.rows[0][c];
            // A column with no header is called by its number from 1, so the cell can still be
            // told apart.
            renderer_.fill((header.empty() ? std::to_string(c + 1) : header) + ": " + t.rows[r][c], t.line);
            renderer_.pop_prefix();
        }
    }
}

// Closes the last topic, which no heading follows. Call it once, since the topics are moved out of
// the writer.
std::vector<Topic> DocumentWriter::finish() {
    current_.lines = renderer_.take_lines();
    // An empty introduction is left out unless it is all there is, so the result holds at least
    // one topic.
    if (!intro_ || !current_.lines.empty() || topics_.empty()) topics_.push_back(std::move(current_));
    return std::move(topics_);
}

// Every character the help file will hold, for the choice of encoding: the
// text of the nodes that write any, links' addresses, and the title.
struct Survey {
    // 0 means that none was found; build_help_file() picks the encoding by this.
    char32_t first_foreign = 0;  // without a code page 437 glyph
    std::uint32_t first_foreign_line = 0;
};

void survey_text(std::string_view text, std::uint32_t line, EncodingChoice choice, Reporter& reporter,
                 Survey& survey) {
    // Only the characters above ASCII can lack a glyph.
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) ++first;
    if (first == text.size()) return;
    // One ASCII character is kept from before the first other one, so that a combining mark is
    // cleaned together with the letter it sits on.
    const CleanText clean = clean_text(text.substr(first > 0 ? first - 1 : 0));
    std::string_view rest = clean.text;
    // Repeats are dropped within this one text; the same character in another node is reported
    // again, with that node's line.
    std::vector<char32_t> told;
    while (!rest.empty()) {
        const Character c = first_character(rest, Encoding::Utf8);
        rest.remove_prefix(c.size);
        if (c.code_point < 0x80 || cp437_byte(c.code_point) != 0) continue;
        // The first one found is kept for the explanation of the choice, so later ones must not
        // replace it.
        if (survey.first_foreign == 0) {
            survey.first_foreign = c.code_point;
            survey.first_foreign_line = line;
        }
        // For the other choices one such character settles the matter; when code page 437 is asked
        // for, each different one is an error of its own.
        if (choice != EncodingChoice::Cp437) return;
        if (std::find(told.begin(), told.end(), c.code_point) != told.end()) continue;
        told.push_back(c.code_point);
        std::string shown;
        // A character without a width cannot be shown, so the message then gives its code alone.
        if (cell_width(c.code_point) >= 0) append_utf8(shown, c.code_point);
        reporter.error(line, "character " + code_point_name(c.code_point) + (shown.empty() ? "" : " (" + shown + ")") +
                                 " has no code page 437 glyph: it cannot be written with --encoding cp437");
    }
}

// Reads the tree before anything is laid out, because widths in cells and bytes depend on the
// encoding.
Survey survey_document(cmark_node* document, EncodingChoice choice, Reporter& reporter) {
    Survey survey;
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (ev != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        std::string_view text;
        std::string stripped;
        switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_CODE_BLOCK: text = literal(node); break;
        case CMARK_NODE_HTML_BLOCK: stripped = html_text(literal(node)); text = stripped; break;
        // An empty link text means the address is counted even where the writer leaves it out as
        // equal to the text; those characters are in the link's own text anyway.
        case CMARK_NODE_LINK: stripped = link_address(node, {}); text = stripped; break;
        default: continue;
        }
        survey_text(text, line_of(node), choice, reporter, survey);
        // The rest of the tree cannot change the answer, so the walk ends early.
        if (survey.first_foreign != 0 && choice != EncodingChoice::Cp437) break;
    }
    cmark_iter_free(iter);
    return survey;
}

bool reads_as_marker(std::string_view text) {
    return text.size() >= 2 && text[0] == '#' && (text[1] == '#' || (text[1] >= '0' && text[1] <= '9'));
}

}  // namespace

// The whole build in order: prepare the source, parse, find the title and topic level, choose the
// encoding, lay out the topics, make the bytes. A stage that fails returns the diagnostics
// gathered so far with no bytes, and ok is set only at the end.
BuildResult build_help_file(std::string_view markdown, const BuildOptions& options) {
    BuildResult result;
    Reporter reporter;
    std::optional<SourceText> source = prepare_source(markdown, reporter);
    // Without a prepared source there is nothing to parse; the reporter has the reasons.
    if (!source) {
        result.diagnostics = reporter.finish();
        return result;
    }
    Document document = parse(source->text);
    // The tree holds its own copy of the text; only the title is kept.
    std::optional<std::string> front_matter_title = std::move(source->front_matter_title);
    source.reset();
    const Headings headings = find_headings(document.get());

    // The title line: --title, the front matter's, the title heading's, the
    // file's name.
    std::string title;
    std::uint32_t title_line = 0;
    // A title from the options is taken even when empty. The sources after it must hold more than
    // blanks, or the next one is tried.
    if (options.has_title) {
        title = options.title;
    } else if (front_matter_title && !only_blanks(*front_matter_title)) {
        title = *front_matter_title;
        title_line = 1;
    } else if (headings.title != nullptr && !only_blanks(plain_text(headings.title))) {
        title = plain_text(headings.title);
        title_line = line_of(headings.title);
    } else {
        title = options.fallback_title;
    }
    for (char& c : title)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (decode_utf8(title).status != Utf8Status::Valid && !title.empty()) {
        // A name from the command line need not be UTF-8: its bytes that
        // are not go, the rest stays.
        std::string valid;
        for (std::string_view rest = title; !rest.empty();) {
            const Utf8Sequence seq = decode_utf8(rest);
            if (seq.status == Utf8Status::Valid) valid.append(rest.substr(0, seq.size));
            rest.remove_prefix(seq.status == Utf8Status::Valid ? seq.size : 1);
        }
        title = std::move(valid);
    }

    // The title is surveyed after the document, so a character in the text is named first when
    // both hold one.
    Survey survey = survey_document(document.get(), options.encoding, reporter);
    survey_text(title, title_line, options.encoding, reporter, survey);
    // Waits until all texts are surveyed, so the user sees each character without a glyph in one
    // run.
    if (reporter.failed()) {
        result.diagnostics = reporter.finish();
        return result;
    }
    // UTF-8 when asked for, or when left to choose and one character has no glyph; code page 437
    // in all other cases.
    const Encoding encoding =
        options.encoding == EncodingChoice::Utf8 || (options.encoding == EncodingChoice::Auto && survey.first_foreign != 0)
            ? Encoding::Utf8
            : Encoding::Cp437;
    if (options.encoding == EncodingChoice::Auto && encoding == Encoding::Utf8) {
        std::string shown;
        if (cell_width(survey.first_foreign) >= 0) append_utf8(shown, survey.first_foreign);
        result.encoding_reason = "it holds characters code page 437 lacks, the first " +
                                 code_point_name(survey.first_foreign) + (shown.empty() ? "" : " (" + shown + ")") +
                                 (survey.first_foreign_line > 0 ? " on line " + std::to_string(survey.first_foreign_line) : "");
    }

    // The title is centred on 80 columns: 78 at most, and short of the
    // byte limit with the mark.
    title = clean_text(title).text;
    if (reads_as_marker(title)) title.insert(title.begin(), ' ');
    // In UTF-8 the encoding mark stands on the title's line and counts towards its bytes, so the
    // title gets that much less.
    const std::size_t title_bytes = row_bytes - (encoding == Encoding::Utf8 ? utf8_mark.size() : 0);
    const Cut cut = cut_to(title, 78, title_bytes, encoding);
    if (cut.cut)
        reporter.warn("title too long", title_line,
                      "title is " + std::to_string(text_cells(title, encoding)) +
                          " columns wide and 78 can be centred: it is cut with an ellipsis");
    title = cut.text;

    // The introduction goes by the title, without any blanks in front, since those only place the
    // title line.
    std::string intro_name = title;
    while (!intro_name.empty() && intro_name.front() == ' ') intro_name.erase(0, 1);
    if (intro_name.empty()) intro_name = "Introduction";
    // The writer keeps references to the reporter and the headings, which both live to the end of
    // this function.
    DocumentWriter writer(encoding, reporter, headings, intro_name);
    writer.walk(document.get());
    std::vector<Topic> topics = writer.finish();
    document.reset();  // the lines are all out of the tree: its memory goes before the file is made

    HelpFile file;
    // On failure the reporter already holds the error, and result.ok is still false.
    if (!write_help_file(title, title_line, topics, encoding, reporter, file)) {
        result.diagnostics = reporter.finish();
        return result;
    }
    result.ok = true;
    result.bytes = std::move(file.bytes);
    result.encoding = encoding;
    result.screens = file.screens;
    result.topics = static_cast<int>(topics.size());
    result.diagnostics = reporter.finish();
    return result;
}

}  // namespace helpview::build
