// The two groups of checks on a help file that has been read whole.
#pragma once

#include "check/diagnostic.hpp"
#include "check/help_file_lines.hpp"

namespace helpview::check {

// How the bytes were cut: line feeds without a carriage return, lost bytes,
// end-of-file characters inside the file. Sets lf_line_ends when most line
// ends are LF alone: the reader then sees 128-byte pieces, and the structure
// means nothing until the file is converted.
Diagnostics check_line_ends(const HelpFileLines& file, const PhysicalLines& lines,
                            bool& lf_line_ends);

// What the viewer makes of the lines: title, contents list, screen markers,
// screens, and long lines that the reader splits.
Diagnostics check_structure(const HelpFileLines& file, const PhysicalLines& lines);

// A byte as an author can find it: 'x' when printable, otherwise its code.
std::string describe_byte(char byte);

}  // namespace helpview::check
