// SPDX-License-Identifier: MIT
// What the viewer's end-to-end tests share: starting helpview, waiting for
// its prompts, and the checks every run must pass at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "help_files.hpp"
#include "terminal_session.hpp"

namespace e2e {

inline constexpr std::string_view selection_prompt = "Type SCREEN NUMBER or Enter to Cancel:";
// The pause prompt ends with a blank, which a trimmed row does not show.
inline constexpr std::string_view pause_prompt = "Enter=Continue M=Menu Esc=End ";
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view escape = "\x1b";

inline Launch helpview(std::vector<std::string> args) {
    Launch launch;
    launch.program = HELPVIEW_PATH;
    launch.args = std::move(args);
    return launch;
}

// The selection prompt is up, the cursor after it, the keys in the viewer's mode.
inline bool at_selection(TerminalSession& s) {
    return s.wait_until([&] {
        return s.row_text(22).starts_with(selection_prompt) && s.cursor() == Position{22, 39} &&
               s.key_mode();
    });
}

// The pause prompt is up, the cursor at its start, the keys in the viewer's mode.
inline bool at_pause(TerminalSession& s) {
    return s.wait_until([&] {
        return s.row_text(24, Trim::none).starts_with(pause_prompt) &&
               s.cursor() == Position{24, 1} && s.key_mode();
    });
}

inline bool shows(TerminalSession& s, int row, std::string_view text) {
    return s.wait_for_row(row, text);
}

// Every run ends with status 0, the terminal's modes as they were and
// nothing unsafe sent to the terminal.
inline void expect_clean_end(TerminalSession& s) {
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << "still running\n" << s.dump();
    EXPECT_TRUE(status->exited() && status->code() == 0) << status->describe() << "\n" << s.dump();
    EXPECT_EQ(mode_difference(s.modes_before(), s.modes_now()), "");
    EXPECT_EQ(unsafe_output(s.output()), "");
}

// The number of cells a UTF-8 text of narrow characters takes.
inline int cells(std::string_view utf8) {
    int n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

inline std::string dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }

}  // namespace e2e
