// SPDX-License-Identifier: MIT
#include "viewer/command_options.hpp"

namespace helpview {

// The name is compared whole and byte by byte, so "--HELP" or "--help" with a blank after it is
// taken for a file name.
StartChoice start_choice(const Text& name, const std::function<bool(const Text&)>& file_exists) {
    StartChoice option = StartChoice::View;
    if (name == "--help") option = StartChoice::Usage;
    if (name == "--version") option = StartChoice::Version;
    // The order of the two tests matters: for an ordinary name, or an empty one, the first settles
    // it and file_exists is not called. For "--help" the answer is View when such a file exists,
    // else Usage.
    if (option == StartChoice::View || file_exists(name)) return StartChoice::View;
    return option;
}

Text usage_text() {
    // One literal joined from adjacent pieces: each line carries its own line feed, and a piece
    // without one would run into the next.
    return "usage: helpview FILE\n"
           "       helpview NAME\n"
           "       helpview --help | --version\n"
           "Shows the help file FILE: its contents list, then the screen whose number\n"
           "is typed, one screen at a time. The whole command line is the file's name.\n"
           "At the pause: Enter, Space or PgDn the next screen; PgUp or Backspace the\n"
           "screen before; Home the first screen; End the last; a digit goes to a\n"
           "screen by its number; Left goes back where a jump left, Right forward\n"
           "again; / finds text, ? backward; h or F1 shows the keys; M the contents\n"
           "list; Esc or q leaves.\n"
           "helpview --help and helpview --version, when no file has that name, print\n"
           "this text or the version.\n"
           "At the pause / and a text, then Enter, show the next screen that holds the\n"
           "text, every match in reverse video; then n the next such screen, N the one\n"
           "before. At the number prompt / and a text list every screen that holds it.\n"
           "A name that names no file is looked up in HELPVIEW_PATH, then as a manual\n"
           "page (ls, printf(3)); Markdown (.md), manual pages (.1 to .9) and .gz files\n"
           "are converted by helpview-build first.\n";
}

Text version_text() {
    // HELPVIEW_VERSION has to expand to a string literal, since it is joined to its neighbours at
    // compile time.
    return "helpview " HELPVIEW_VERSION "\n";
}

}  // namespace helpview
