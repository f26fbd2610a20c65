#include <string>
#include <vector>

#include "check/checks.hpp"

namespace helpview::check {

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_char = 26;

Diagnostic warning(std::uint32_t line, std::string message) {
    return {line, Severity::Warning, std::move(message)};
}

}  // namespace

std::string describe_byte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) return std::string("'") + byte + "'";
    return "code " + std::to_string(code);
}

Diagnostics check_line_ends(const HelpFileLines& file, const PhysicalLines& lines,
                            bool& lf_line_ends) {
    Diagnostics out;
    const std::string& bytes = file.bytes;
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::vector<std::int64_t> lf_alone;  // offsets of line feeds with no CR before them
    std::size_t cr_lf_count = 0;
    for (std::size_t i = 1; i < bytes.size(); ++i)
        if (bytes[i] == line_feed && bytes[i - 1] == carriage_return) ++cr_lf_count;

    for (const CutLine& line : file.lines) {
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const std::int64_t at = line.start + static_cast<std::int64_t>(i);
            const char byte = line.text[i];
            // A line feed that a carriage return passed over belongs to a
            // lone carriage return, reported as such; any other is LF alone.
            if (byte == line_feed && (at == 0 || bytes[static_cast<std::size_t>(at - 1)] != carriage_return))
                lf_alone.push_back(at);
            if (byte == end_of_file_char)
                out.push_back(warning(lines.at(at),
                                      "end-of-file character (code 26) before the end of the "
                                      "file: helpview shows it as a character here"));
        }

        const std::int64_t stop = line.start + static_cast<std::int64_t>(line.text.size());
        const std::int64_t next = stop + 1;
        if (next >= size) continue;  // nothing after the line end is lost
        const char lost = bytes[static_cast<std::size_t>(next)];
        if (line.end == LineEnd::CarriageReturn && lost != line_feed)
            out.push_back(warning(lines.at(stop),
                                  "carriage return without a line feed: helpview loses the byte "
                                  "after it (" + describe_byte(lost) + ")"));
        if (line.end == LineEnd::EndOfFileChar)
            out.push_back(warning(lines.at(stop),
                                  "end-of-file character (code 26) before the end of the file: "
                                  "helpview ends the line here, loses the byte after it (" +
                                      describe_byte(lost) + ") and reads on"));
    }

    // A file written with LF line ends reads as 128-byte pieces: one error
    // says it all. A few stray ones in a CR LF file each bend the text of
    // their own line and leave the rest of the file as it is.
    lf_line_ends = lf_alone.size() > cr_lf_count;
    if (lf_line_ends) {
        const std::string where =
            lf_alone.size() == 1 ? std::string("line end is LF alone")
                                 : "line ends are LF alone on " + std::to_string(lf_alone.size()) +
                                       " lines, the first here";
        out.push_back({lines.at(lf_alone.front()), Severity::Error,
                       where + ": helpview needs CR LF and shows such lines run together in "
                               "128-byte pieces; convert the file with unix2dos (Debian "
                               "package dos2unix)"});
        return out;
    }
    for (const std::int64_t at : lf_alone) {
        std::string message =
            "line end is LF alone: helpview takes the next line as part of this one and starts "
            "it one row down at the same column, not at column 1 (a staircase)";
        if (bytes.compare(static_cast<std::size_t>(at + 1), 2, "##") == 0)
            message += "; its \"##\" does not make a screen marker";
        message += "; end the line with CR LF";
        out.push_back(warning(lines.at(at), std::move(message)));
    }
    return out;
}

}  // namespace helpview::check
