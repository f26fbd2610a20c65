// SPDX-License-Identifier: MIT
// The Markdown parser with its table extension, and what the builder asks
// of the tree: a node's text, its line, its place, what a link shows.
#pragma once

#include <cmark-gfm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace helpview::builder {

struct NodeDeleter {
    void operator()(cmark_node* node) const;
};
using MarkdownTree = std::unique_ptr<cmark_node, NodeDeleter>;

// The whole document; memory running out in the parser ends the program (status 2).
MarkdownTree parse(const std::string& text);

// The nodes of the table extension, told apart by their type's name.
enum class Node { Other, Table, Row, Cell };
Node extension_kind(cmark_node* node);

// The first line of the source the node (or the nearest block around it) starts on.
std::uint32_t line_of(cmark_node* node);
// The node's own text, empty when it has none.
const char* literal(cmark_node* node);
bool is_top_level(cmark_node* node);
// A paragraph or list directly in an item of a tight list: no blank lines.
bool in_tight_item(cmark_node* node);
// The address after a link's text, unless the text says it or it is in the document.
std::string link_address(cmark_node* link, std::string_view text);
// Raw HTML: the tags and comments go, the text between them stays.
std::string html_text(std::string_view html);
bool only_blanks(std::string_view text);
// Text of the nodes below `node` as a reader sees it, one line.
std::string plain_text(cmark_node* node);

}  // namespace helpview::builder
