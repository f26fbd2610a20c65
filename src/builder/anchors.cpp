// SPDX-License-Identifier: MIT
#include "builder/anchors.hpp"

#include <utf8proc.h>

#include <cctype>

#include "builder/markdown_tree.hpp"
#include "builder/section_index.hpp"

namespace helpview::builder {

namespace {

// Gives headings and raw HTML ids their anchors and supplies the screen numbers that links to them
// carry. The constructor walks the tree once and fills targets_, screens_ and written_, which
// share one index that anchors_ maps names to. In each layout start_layout clears the old places,
// reached records where blocks land, after_link writes the numbers known so far, and settle
// compares those with the screens just found. Since a number's text can move the layout, the
// caller repeats this cycle until settle agrees or its layouts run out.
constexpr int settling_layouts = 4;
constexpr std::size_t fixed_digits = 5;  // the most screens a marker numbers

template <typename Each>
void each_code_point(std::string_view text, Each each) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n =
            utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        // Moving on by one byte keeps the loop advancing; the bytes after it are then tried
        // afresh.
        if (n <= 0) {
            ++at;  // a stray byte names nothing
            continue;
        }
        each(cp);
        at += static_cast<std::size_t>(n);
    }
}

void append_code_point(std::string& out, utf8proc_int32_t cp) {
    // Four bytes hold the longest UTF-8 sequence.
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(cp, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

std::string lower_case(std::string_view text) {
    std::string out;
    each_code_point(text, [&](utf8proc_int32_t cp) { append_code_point(out, utf8proc_tolower(cp)); });
    return out;
}

bool is_word_character(utf8proc_int32_t cp) {
    switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC: return true;
    default: return false;
    }
}

// -1 marks a character that is no hex digit, so that a real 0 stays distinct from it.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The parser writes an address's non-ASCII bytes as %XX; anchors hold the bytes.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. "%C3" gives 12 * 16 + 3 = 195, one byte; a "%"
        // without two hex digits after it is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                // With the loop's own step this passes all three characters.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool is_inline(cmark_node* node) {
    return (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_INLINE;
}

// Climbs from inline nodes to the block that holds them; a block is returned as itself, and null
// comes back when no block is found. Places are recorded by block, so an id inside a paragraph has
// to lead to the paragraph.
cmark_node* block_of(cmark_node* node) {
    while (node != nullptr && is_inline(node)) node = cmark_node_parent(node);
    return node;
}

bool in_heading(cmark_node* node) {
    cmark_node* block = block_of(node);
    return block != nullptr && cmark_node_get_type(block) == CMARK_NODE_HEADING;
}

// Only the text is lowered, so word must be given in lower case. This is a prefix test: "identity"
// matches "id", and tag_ids then refuses it for want of a "=".
bool same_letters(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The values of the id and name attributes of the tags in raw HTML.
std::vector<std::string> tag_ids(std::string_view html) {
    std::vector<std::string> ids;
    bool in_tag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (!in_tag) {
            // A letter must follow the "<", so closing tags and a bare "<" in text open nothing.
            in_tag = c == '<' && i + 1 < html.size() && std::isalpha(static_cast<unsigned char>(html[i + 1])) != 0;
            continue;
        }
        if (c == '>') {
            in_tag = false;
            continue;
        }
        // Other attributes' quoted values are passed over whole, so a ">" or " id=" inside one
        // neither ends the tag nor counts as an attribute.
        if (c == '"' || c == '\'') {
            const std::size_t end = html.find(c, i + 1);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        // An attribute name is looked for only after a blank, which keeps "data-id" from being
        // read as "id".
        if (!is_blank(c)) continue;
        std::size_t at = i + 1;
        std::size_t name_size = 0;
        if (same_letters(html, at, "id")) name_size = 2;
        if (same_letters(html, at, "name")) name_size = 4;
        if (name_size == 0) continue;
        at += name_size;
        while (at < html.size() && is_blank(html[at])) ++at;
        // i has not moved yet, so the scan resumes just after the blank: in <a id name="x"> the
        // valueless "id" is passed and "name" is still found.
        if (at >= html.size() || html[at] != '=') continue;
        ++at;
        while (at < html.size() && is_blank(html[at])) ++at;
        if (at >= html.size()) break;
        std::size_t end;
        std::string value;
        if (html[at] == '"' || html[at] == '\'') {
            end = html.find(html[at], at + 1);
            if (end == std::string_view::npos) break;
            value = std::string(html.substr(at + 1, end - at - 1));
        } else {
            end = at;
            while (end < html.size() && !is_blank(html[end]) && html[end] != '>') ++end;
            value = std::string(html.substr(at, end - at));
            // Steps back so that the loop's increment lands on the character that ended the value:
            // a ">" must still close the tag, and a blank may lead to the next attribute.
            --end;
        }
        if (!value.empty()) ids.push_back(std::move(value));
        i = end;
    }
    return ids;
}

}  // namespace

// Stops at the first invalid byte or non-word character, so the length returned never splits a
// code point.
std::size_t word_prefix(std::string_view text) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        if (n <= 0 || !is_word_character(cp)) break;
        at += static_cast<std::size_t>(n);
    }
    return at;
}

// Blanks are not merged and a hyphen stays, so "What's New - 2.0" becomes "whats-new---20". Only
// the plain space turns into a hyphen; a tab is dropped.
std::string anchor_of(std::string_view heading_text) {
    std::string out;
    each_code_point(heading_text, [&](utf8proc_int32_t cp) {
        if (cp == ' ') {
            out += '-';
        } else if (cp == '-' || is_word_character(cp)) {
            append_code_point(out, utf8proc_tolower(cp));
        }
    });
    return out;
}

std::string anchor_text(cmark_node* heading) {
    std::string text;
    // Depth of open images: text counts only at 0, which leaves out a picture's description, while
    // text inside emphasis or links is kept.
    int pictures = 0;
    cmark_iter* iter = cmark_iter_new(heading);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* n = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_IMAGE) pictures += ev == CMARK_EVENT_ENTER ? 1 : -1;
        if (ev == CMARK_EVENT_ENTER && pictures == 0 && (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE))
            text += literal(n);
    }
    cmark_iter_free(iter);
    return text;
}

References::References(cmark_node* document) {
    std::unordered_map<std::string, int> taken;  // each anchor given, with the repeats of it counted
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (ev != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter);
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_HEADING: {
            const std::string base = anchor_of(anchor_text(node));
            // Three headings "Setup" give "setup", "setup-1" and "setup-2". The loop tests each
            // candidate again because a heading "Setup 1" may already hold "setup-1"; the next
            // "Setup" then goes on to "setup-2".
            std::string anchor = base;
            while (taken.contains(anchor)) anchor = base + "-" + std::to_string(++taken[base]);
            taken.emplace(anchor, 0);
            add_target(anchor, node);
            break;
        }
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_HTML_INLINE:
            for (const std::string& id : tag_ids(literal(node))) add_target(id, block_of(node));
            break;
        case CMARK_NODE_LINK: {
            const char* url = cmark_node_get_url(node);
            // Counted just for any_links(): without such a link one layout is enough.
            if (url != nullptr && url[0] == '#') ++links_;
            break;
        }
        default: break;
        }
    }
    cmark_iter_free(iter);
    // Sized once the walk has found every target. Until the first settle, links are written with
    // screen 0.
    screens_.assign(targets_.size(), 0);
    written_.assign(targets_.size(), -1);
}

void References::add_target(const std::string& anchor, cmark_node* block) {
    // The first claim to a name in document order keeps it, whether it is a heading or an id.
    if (block == nullptr || anchors_.contains(anchor)) return;
    anchors_.emplace(anchor, targets_.size());
    targets_.push_back(block);
    // Several anchors may share a block; they then share this one place.
    places_.emplace(block, Place{});
}

void References::start_layout(int layout) {
    // Layouts 1 to 4 write numbers at their natural width, later ones pad them.
    fixed_width_ = layout > settling_layouts;
    for (auto& [block, place] : places_) place = Place{};
    // screens_ is kept on purpose: it holds the numbers this layout's links will show.
    written_.assign(targets_.size(), -1);
}

void References::reached(cmark_node* block, std::size_t topic, std::size_t line) {
    // Blocks that no anchor leads to are ignored; a second call for the same block replaces its
    // place.
    const auto place = places_.find(block);
    if (place != places_.end()) place->second = Place{topic, line};
}

std::string References::after_link(cmark_node* link, Reporter& reporter) {
    const char* url = cmark_node_get_url(link);
    if (url == nullptr || url[0] != '#' || url[1] == '\0') return {};
    const std::string fragment = percent_decoded(url + 1);
    auto found = anchors_.find(fragment);
    // The exact spelling goes first because ids keep their case; heading anchors are lower case,
    // so "#Setup" still finds "setup".
    if (found == anchors_.end()) found = anchors_.find(lower_case(fragment));
    int screen = 0;
    if (found != anchors_.end()) {
        // Leaves before written_ is set, so settle does not wait on a number that was never shown.
        if (in_heading(link)) return {};
        screen = screens_[found->second];
        // One slot per target is enough, as screens_ does not change until settle and all links to
        // a target in one layout get the same number.
        written_[found->second] = screen;
    } else if (lower_case(fragment) == "top") {
        // Browsers take an anchor no element has, "top", to the document's start.
        screen = 1;
    } else {
        reporter.warn("link to no heading", line_of(link),
                      "link to \"#" + fragment + "\" names no heading of the document: only its text is written");
        return {};
    }
    if (in_heading(link)) return {};
    std::string digits = std::to_string(screen);
    // 7 becomes "00007" and 12 "00012", so a changed number takes the same room.
    if (fixed_width_ && digits.size() < fixed_digits) digits.insert(0, fixed_digits - digits.size(), '0');
    return " (screen " + digits + ")";
}

bool References::settle(const std::vector<Topic>& topics) {
    bool settled = true;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        int screen = 1;
        const auto place = places_.find(targets_[i]);
        if (place != places_.end() && !topics.empty()) {
            // A topic index past the end is taken as the last topic; the test above for an empty
            // list keeps the subtraction from wrapping.
            const std::size_t topic = std::min(place->second.topic, topics.size() - 1);
            screen = screen_of(topics[topic], place->second.line);
        }
        // Targets no link named hold -1 and cannot unsettle the layout. If links said 3 and the
        // block is now on 4, the result is false and 4 is stored for the next layout; the loop
        // runs on so that every target is brought up to date.
        if (written_[i] >= 0 && written_[i] != screen) settled = false;
        screens_[i] = screen;
    }
    return settled;
}

}  // namespace helpview::builder
