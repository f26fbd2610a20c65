// SPDX-License-Identifier: MIT
// The room the builder lays a help file out in: each limit taken from where
// the viewer writes, so that the two cannot disagree.
#pragma once

#include <cstddef>

#include "helpfile/layout.hpp"

namespace helpview::builder {

// A row short of its last column: a character there leaves the next row empty.
constexpr int row_cells = layout_columns - 1;
constexpr std::size_t row_bytes = longest_line;
// The widest title whose centred column is still on the screen.
constexpr int title_cells = menu_width - 2;
// A contents title stops short of the leader's end, so that a dot shows.
constexpr int entry_cells = leader_end - 1;
// The rows above the pause prompt.
constexpr int screen_rows = pause_row - 1;
// The rows between a one-row title's blank and the number prompt.
constexpr int contents_rows = prompt_row - (title_row + 2);
// A screen's heading, its underline and a blank.
constexpr int heading_rows = 3;
// Indents stop growing here, so that deep nesting keeps room for its text.
constexpr int deepest_prefix = row_cells - 20;

}  // namespace helpview::builder
