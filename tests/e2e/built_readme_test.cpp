// SPDX-License-Identifier: MIT
// The project's README, built into a help file by helpview-build during the
// build, read in helpview as a reader would: its title and topics on the
// contents list, each topic's number showing that topic's screen.
#include <fstream>
#include <sstream>

#include "viewer_session.hpp"

namespace e2e {
namespace {

// The README's level-2 headings outside code: the topics, in order.
std::vector<std::string> readme_topics() {
    std::ifstream in(HELPVIEW_README_MD);
    std::vector<std::string> topics;
    bool in_code = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) in_code = !in_code;
        if (!in_code && line.starts_with("## ")) topics.push_back(line.substr(3));
    }
    return topics;
}

// The number a contents row shows at its end.
std::string row_number(const std::string& row) {
    const std::size_t digits = row.find_last_not_of("0123456789");
    return digits == std::string::npos ? row : row.substr(digits + 1);
}

TEST(BuiltReadme, ShowsItsTopicsAndEachTopicsScreen) {
    const std::vector<std::string> topics = readme_topics();
    ASSERT_GE(topics.size(), 3u);
    Launch launch = helpview({HELPVIEW_README_HLP});
    TerminalSession s(launch);
    ASSERT_TRUE(at_selection(s)) << s.dump();
    EXPECT_EQ(s.row_text(2), std::string(35, ' ') + "helpview");
    // Row 4 is the text before the first topic, named after the title.
    EXPECT_TRUE(s.row_text(4).starts_with("helpview....")) << s.dump();
    const std::size_t listed = std::min<std::size_t>(topics.size(), 17);
    for (std::size_t i = 0; i < listed; ++i) {
        const std::string row = s.row_text(static_cast<int>(5 + i));
        EXPECT_TRUE(row.starts_with(topics[i] + "..")) << "row " << 5 + i << ": " << row;
    }

    // The second topic, then Enter to what follows it, then back to the menu.
    const std::string number = row_number(s.row_text(6));
    s.send(number + "\r");
    ASSERT_TRUE(shows(s, 1, topics[1]) && at_pause(s)) << s.dump();
    EXPECT_EQ(s.row_text(2), std::string(topics[1].size(), '='));
    for (int row = 1; row <= 23; ++row) EXPECT_LE(s.row_text(row).size(), 79u) << "row " << row;
    s.send(enter);
    ASSERT_TRUE(s.wait_until([&] {
        const std::string top = s.row_text(1);
        return top == topics[1] + " (continued)" || top == topics[2];
    })) << s.dump();
    s.send("m");
    ASSERT_TRUE(at_selection(s)) << s.dump();
    s.send(enter);
    expect_clean_end(s);
}

}  // namespace
}  // namespace e2e
