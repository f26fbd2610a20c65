// SPDX-License-Identifier: MIT
// The Markdown tree walked once, enter and leave, into topics: each block
// says what it writes, the line renderer fills, indents and spaces it.
#pragma once

#include <cmark-gfm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "helpfile/diagnostics.hpp"
#include "builder/help_file_writer.hpp"
#include "builder/line_renderer.hpp"

namespace helpview::builder {
class References;
}

namespace helpview::builder {

struct Headings {
    cmark_node* title = nullptr;  // the title heading, if the document has one
    int topic_level = 0;          // 0: no topics
};

// The title heading and the topics' level, from headings outside lists and quotes.
Headings find_headings(cmark_node* document);

struct Table {
    std::vector<std::vector<std::string>> rows;  // the first is the header
    std::vector<std::uint8_t> align;             // 'l', 'c', 'r' or 0
    std::uint32_t line = 0;
};

class DocumentWriter {
public:
    DocumentWriter(Encoding encoding, Reporter& reporter, const Headings& headings, std::string intro_name)
        : renderer_(encoding, reporter), reporter_(reporter), headings_(headings) {
        current_.name = std::move(intro_name);
    }

    // The title heading at the top of the first screen, for a title line that says something else.
    void show_title_heading() { show_title_heading_ = true; }
    // Links within the document say their screens, and the places they lead to are noted.
    void use_references(References& references) { references_ = &references; }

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
    // Text as the file holds it: controls left out (reported), in its encoding.
    std::string file_text(std::string_view text, std::uint32_t line);

    LineRenderer renderer_;
    Reporter& reporter_;
    const Headings& headings_;
    std::vector<Topic> topics_;
    Topic current_;
    bool intro_ = true;
    bool show_title_heading_ = false;
    References* references_ = nullptr;

    // Inline text being gathered for the block that holds it.
    bool gathering_ = false;
    std::string inline_;
    std::vector<std::size_t> link_starts_;
    // A link's " (screen N)", held until the word its text began has ended.
    std::string note_;
    std::uint32_t block_line_ = 0;

    struct List {
        bool ordered;
        int next;
        std::size_t width;
    };
    std::vector<List> lists_;
    std::optional<Table> table_;
};

}  // namespace helpview::builder
