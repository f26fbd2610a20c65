// SPDX-License-Identifier: MIT
// The kinds of report the checker makes, each by the name the note on those
// left out gives it.
#pragma once

namespace helpview::check {

// Reports shown of each kind; the rest are only counted.
inline constexpr int shown_per_kind = 5;

namespace kind {
// A kind added here must also go into every_kind, the list check_help_file hands to the Reporter.
// With 30 kinds and five shown of each, one check shows at most 150 reports besides the notes.
inline constexpr const char* no_marker = "no screen marker";
inline constexpr const char* lf_line_ends = "LF line ends";
inline constexpr const char* cr_line_ends = "CR line ends";
inline constexpr const char* stray_lf = "line end is LF alone";
inline constexpr const char* lone_cr = "carriage return without a line feed";
inline constexpr const char* end_of_file_char = "end-of-file character";
inline constexpr const char* long_line = "line is too long";
inline constexpr const char* long_title = "title is too long";
inline constexpr const char* title_tab = "TAB in the title";
inline constexpr const char* title_is_marker = "title starts with ##";
inline constexpr const char* title_scrolls = "the title scrolls off";
// For a file without the mark whose bytes above 127 all form valid UTF-8; told once an editor's
// line.
inline constexpr const char* utf8_text = "UTF-8 text";
// For a file with the mark. A character broken off by anything but the read limit lands here too,
// not under cut_character.
inline constexpr const char* not_utf8 = "not UTF-8";
// A three-byte character starting at byte 127 of a 128-byte piece leaves its third byte to the
// next piece, where check_utf8_line skips it instead of reporting it as not_utf8.
inline constexpr const char* cut_character = "UTF-8 character cut";
// Reported for each character, not once a line: U+0085 twice in a line counts twice.
inline constexpr const char* shown_by_bytes = "character shown by its bytes";
// Takes the place of shown_by_bytes or utf8_text for a line's first character when only invisible
// characters stand before its "##".
inline constexpr const char* hidden_marker = "screen marker hidden";
inline constexpr const char* marker_order = "screen marker follows";
inline constexpr const char* marker_one = "screen marker 1";
inline constexpr const char* marker_no_number = "screen marker has no number";
inline constexpr const char* single_hash = "one # and a digit";
inline constexpr const char* entry_no_screen = "contents entry matches no screen";
inline constexpr const char* entry_digit = "contents entry starts with a digit";
// Kinds are counted apart: 40 reports of this one show five, count the other 35 and leave
// entry_no_screen its own five.
inline constexpr const char* entry_no_comma = "contents entry has no comma";
inline constexpr const char* entry_empty = "empty line in the contents list";
inline constexpr const char* entry_tab = "TAB in a contents title";
inline constexpr const char* entry_wraps = "contents entry takes two rows";
inline constexpr const char* prompt_covers = "the number prompt covers an entry";
inline constexpr const char* screen_rows = "screen takes too many rows";
inline constexpr const char* line_wraps = "line wraps at column 80";
inline constexpr const char* line_fills_row = "line of 80 columns";
}  // namespace kind

// Every kind: what one check can print is bounded by how many there are.
inline constexpr const char* every_kind[] = {
    kind::no_marker, kind::lf_line_ends, kind::cr_line_ends, kind::stray_lf, kind::lone_cr,
    kind::end_of_file_char, kind::long_line, kind::long_title, kind::title_tab, kind::title_is_marker,
    kind::title_scrolls, kind::utf8_text, kind::not_utf8, kind::cut_character, kind::shown_by_bytes,
    kind::hidden_marker, kind::marker_order, kind::marker_one, kind::marker_no_number, kind::single_hash,
    kind::entry_no_screen, kind::entry_digit, kind::entry_no_comma, kind::entry_empty, kind::entry_tab,
    kind::entry_wraps, kind::prompt_covers, kind::screen_rows, kind::line_wraps, kind::line_fills_row,
};

}  // namespace helpview::check
