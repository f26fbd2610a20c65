// SPDX-License-Identifier: MIT
#include "help_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

HelpFiles::HelpFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "helpview-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure dir_ stays empty, which the destructor checks.
    if (mkdtemp(pattern.data())) dir_ = pattern;
}

HelpFiles::~HelpFiles() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string HelpFiles::write(const std::string& name, std::string_view bytes) const {
    const std::string full = path(name);
    // Truncating lets a test reuse one name for successive contents.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        // The last line gets its ending too, so results can be joined.
        text += "\r\n";
    }
    return text;
}

}  // namespace e2e
