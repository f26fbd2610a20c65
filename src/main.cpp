#include "services/command_line.hpp"
#include "posix/posix_file_system.hpp"
#include "services/file_table.hpp"
#include "posix/terminal_console.hpp"
#include "viewer/viewer_flow.hpp"

int main(int argc, char** argv) {
    helpview::TerminalConsole console;
    helpview::FileTable files(helpview::posix_file_system());
    return helpview::run_viewer(console, files, helpview::joined_arguments(argc, argv));
}
