// SPDX-License-Identifier: MIT
// Links within the document: the anchors the common Markdown hosts give
// its headings, and the screen each one lands on, so that a link can say
// which screen to type.
#pragma once

#include <cmark-gfm.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "builder/help_file_writer.hpp"
#include "helpfile/diagnostics.hpp"

namespace helpview::builder {

// A heading's text as an anchor: lower case, blanks to "-", every other
// character but letters, marks, digits, "_" and "-" dropped.
std::string anchor_of(std::string_view heading_text);

// The heading's text as the hosts read it for its anchor: a picture gives nothing.
std::string anchor_text(cmark_node* heading);

// The bytes of the letters and digits a text starts with: the rest of a
// word that a link's text began.
std::size_t word_prefix(std::string_view text);

class References {
public:
    // Every heading's anchor, repeats numbered "-1", "-2", ... in document
    // order, and the ids of raw HTML tags.
    explicit References(cmark_node* document);

    // Whether the document links within itself at all.
    bool any_links() const { return links_ > 0; }

    // Before each layout, counted from 1 in each encoding; after a few that
    // do not settle, every number is written five digits wide, so that the
    // numbers cannot move the layout and the next one settles.
    void start_layout(int layout);

    // Where the walk stands as it enters a block: its topic and the line
    // the topic's next line will have.
    void reached(cmark_node* block, std::size_t topic, std::size_t line);

    // The text that follows a link's own: " (screen N)" for a place in the
    // document, nothing for a link elsewhere or in a heading. An anchor that
    // names nothing is reported.
    std::string after_link(cmark_node* link, Reporter& reporter);

    // The screens each anchor's block landed on in the layout just done;
    // true when every link written named the screen it now has.
    bool settle(const std::vector<Topic>& topics);

    static constexpr int most_layouts = 8;

private:
    struct Place {
        std::size_t topic = 0;
        std::size_t line = 0;
    };
    // The block an anchor leads to: a heading, or the block holding a tag's id.
    std::vector<cmark_node*> targets_;
    std::unordered_map<std::string, std::size_t> anchors_;  // heading anchors, then ids
    std::unordered_map<cmark_node*, Place> places_;
    std::vector<int> screens_;  // of each target, from the last layout; 0 before any
    std::vector<int> written_;  // the number each target's links were given, -1 for none
    std::size_t links_ = 0;
    bool fixed_width_ = false;

    void add_target(const std::string& anchor, cmark_node* block);
};

}  // namespace helpview::builder
