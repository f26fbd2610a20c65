#include <string>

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
                            bool& lf_alone) {
    Diagnostics out;
    const std::string& bytes = file.bytes;
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t first_lf_alone = -1;
    std::uint32_t lf_alone_count = 0;

    for (const CutLine& line : file.lines) {
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const std::int64_t at = line.start + static_cast<std::int64_t>(i);
            const char byte = line.text[i];
            // A line feed that a carriage return passed over belongs to a
            // lone carriage return, reported as such; any other is LF alone.
            if (byte == line_feed && (at == 0 || bytes[static_cast<std::size_t>(at - 1)] != carriage_return)) {
                if (first_lf_alone < 0) first_lf_alone = at;
                ++lf_alone_count;
            }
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

    lf_alone = lf_alone_count > 0;
    if (lf_alone) {
        const std::string where =
            lf_alone_count == 1 ? std::string("line end is LF alone")
                                : "line ends are LF alone on " + std::to_string(lf_alone_count) +
                                      " lines, the first here";
        out.push_back({lines.at(first_lf_alone), Severity::Error,
                       where + ": helpview needs CR LF and shows such lines run together in "
                               "128-byte pieces; convert the file with unix2dos (Debian "
                               "package dos2unix)"});
    }
    return out;
}

}  // namespace helpview::check
