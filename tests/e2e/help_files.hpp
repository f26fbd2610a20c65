// SPDX-License-Identifier: MIT
// Help files written byte for byte into a private directory that goes away
// with the test.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace e2e {

class HelpFiles {
public:
    HelpFiles();
    ~HelpFiles();
    HelpFiles(const HelpFiles&) = delete;
    HelpFiles& operator=(const HelpFiles&) = delete;

    // Writes the bytes unchanged and gives the file's full path.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Each line ended by CR and LF, as help files are written.
std::string crlf_lines(std::initializer_list<std::string_view> lines);

}  // namespace e2e
