// SPDX-License-Identifier: MIT
// The parser and what the builder asks of its tree.
#include "builder/markdown_tree.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace helpview::builder {

namespace {

// The parser's own allocator aborts; this one says why and ends with status 2
// (no output exists yet).
[[noreturn]] void out_of_memory() {
    // stderr is unbuffered, so the message is out before _Exit, which flushes no stream and runs
    // no destructor or atexit handler that might ask for memory again.
    std::fputs("helpview-build: out of memory\n", stderr);
    std::_Exit(2);
}
void* parser_calloc(std::size_t n, std::size_t size) {
    void* p = std::calloc(n, size);
    // calloc may answer a request for zero bytes with null, so null counts as failure when both
    // factors are nonzero.
    if (p == nullptr && n != 0 && size != 0) out_of_memory();
    return p;
}
void* parser_realloc(void* old, std::size_t size) {
    void* p = std::realloc(old, size);
    // With size 0, realloc may free the block and return null, which is no shortage of memory.
    if (p == nullptr && size != 0) out_of_memory();
    return p;
}
// The parser and its nodes keep a pointer to this table and are freed through it, so it has to
// outlive every tree: it stands at namespace scope, not inside parse().
cmark_mem parser_memory{parser_calloc, parser_realloc, std::free};

}  // namespace

void NodeDeleter::operator()(cmark_node* node) const { cmark_node_free(node); }

MarkdownTree parse(const std::string& text) {
    // Registering comes before the lookup below: without it "table" would not be found, and tables
    // would be read as paragraphs. Repeated calls do no harm.
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, &parser_memory);
    if (cmark_syntax_extension* table = cmark_find_syntax_extension("table"))
        cmark_parser_attach_syntax_extension(parser, table);
    cmark_parser_feed(parser, text.data(), text.size());
    // Finishing hands the tree over to the caller, so freeing the parser afterwards leaves the
    // document whole.
    MarkdownTree document(cmark_parser_finish(parser));
    cmark_parser_free(parser);
    return document;
}

// The extension gets its type numbers when it is registered, so they cannot be case labels and the
// names are compared. A header row has a name of its own but comes back as Row like the rest.
Node extension_kind(cmark_node* node) {
    const char* name = cmark_node_get_type_string(node);
    if (name == nullptr) return Node::Other;
    if (std::strcmp(name, "table") == 0) return Node::Table;
    if (std::strcmp(name, "table_row") == 0 || std::strcmp(name, "table_header") == 0) return Node::Row;
    if (std::strcmp(name, "table_cell") == 0) return Node::Cell;
    return Node::Other;
}

std::uint32_t line_of(cmark_node* node) {
    for (; node != nullptr; node = cmark_node_parent(node)) {
        const int line = cmark_node_get_start_line(node);
        if (line > 0) return static_cast<std::uint32_t>(line);
    }
    return 0;
}

// The pointer belongs to the node, so it must not be used once the tree is freed.
const char* literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text != nullptr ? text : "";
}

bool is_top_level(cmark_node* node) {
    cmark_node* parent = cmark_node_parent(node);
    // The document node has no parent and so is not top level itself; a paragraph in a quote or a
    // list item is not either.
    return parent != nullptr && cmark_node_get_type(parent) == CMARK_NODE_DOCUMENT;
}

// A paragraph or list directly in an item of a tight list: no blank lines.
bool in_tight_item(cmark_node* node) {
    // Tightness is kept on the list, not on the item, hence the two steps up. A paragraph in a
    // quote inside a tight item gives false, as its parent is the quote.
    cmark_node* item = cmark_node_parent(node);
    if (item == nullptr || cmark_node_get_type(item) != CMARK_NODE_ITEM) return false;
    cmark_node* list = cmark_node_parent(item);
    return list != nullptr && cmark_node_get_list_tight(list) != 0;
}

// The address only where the reader could not tell it from the text.
std::string link_address(cmark_node* link, std::string_view text) {
    const char* url = cmark_node_get_url(link);
    if (url == nullptr || *url == '\0' || *url == '#') return {};
    const std::string_view address(url);
    // The parser puts "mailto:" before the address of a mail autolink, so without the second test
    // such a link would show its address twice. A link "guide" to "guide.html" gets "
    // (guide.html)".
    if (address == text || (address.substr(0, 7) == "mailto:" && address.substr(7) == text)) return {};
    return " (" + std::string(address) + ")";
}

// Raw HTML: the tags and comments go, the text between them stays.
std::string html_text(std::string_view html) {
    std::string out;
    std::size_t i = 0;
    while (i < html.size()) {
        // This test goes before the one for tags, which also accepts "<!" and would end a comment
        // at the first '>' inside it. A comment left open takes the rest of the text.
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // A '<' before anything else is text, so "a < b" stays as it is.
        if (html[i] == '<' && i + 1 < html.size() &&
            (std::isalpha(static_cast<unsigned char>(html[i + 1])) != 0 || html[i + 1] == '/' ||
             html[i + 1] == '!' || html[i + 1] == '?')) {
            const std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            // A blank stands for each tag, so "one<br>two" gives "one two" and not "onetwo".
            out += ' ';
            continue;
        }
        out += html[i] == '\n' ? ' ' : html[i];
        ++i;
    }
    return out;
}

bool only_blanks(std::string_view text) {
    // An empty text passes as well.
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Text of the nodes below `node` as a reader sees it, one line.
std::string plain_text(cmark_node* node) {
    std::string text;
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* n = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(n);
        // Leaf nodes such as text and code get an enter event and no exit event. Raw HTML adds
        // nothing; the words of an image's description are text nodes below it and are taken.
        if (ev == CMARK_EVENT_ENTER && (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)) text += literal(n);
        if (ev == CMARK_EVENT_ENTER && (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)) text += ' ';
    }
    cmark_iter_free(iter);
    return text;
}

}  // namespace helpview::builder
