// SPDX-License-Identifier: MIT
#include "posix/posix_locale.hpp"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace helpview {
namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const std::string& value) {
        const char* before = std::getenv(name);
        saved_.push_back({name, before != nullptr, before != nullptr ? before : ""});
        setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->was_set) {
                setenv(it->name, it->value.c_str(), 1);
            } else {
                unsetenv(it->name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        bool was_set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(Charset, FromTheLocaleTheEnvironmentAsksFor) {
    Environment env;
    const std::vector<std::pair<const char*, Charset>> cases = {
        {"C.UTF-8", Charset::Utf8},
        {"C", Charset::Ascii},
        {"POSIX", Charset::Ascii},
        {"xx_YY.UTF-8", Charset::Utf8},  // not installed: still a UTF-8 terminal
        {"xx_YY.utf8@euro", Charset::Utf8},
        {"xx_YY.ISO-8859-1", Charset::Ascii},
        {"xx_YY", Charset::Ascii},
    };
    for (const auto& [name, expected] : cases) {
        env.set("LC_ALL", name);
        EXPECT_EQ(charset_from_locale(), expected) << name;
    }
}

// A locale whose name does not give its character set is asked about, and
// the process's own locale stays as it was: the character tables and every
// other locale-dependent call of the program keep what they had. Asked in a
// child: the C library keeps the locale path it is given for good.
TEST(Charset, AskingAboutALocaleLeavesTheProcesssLocaleAlone) {
    const std::filesystem::path installed = "/usr/lib/locale/C.utf8";
    if (!std::filesystem::exists(installed / "LC_CTYPE")) GTEST_SKIP() << "no compiled C.utf8 locale";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("helpview-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink(installed, dir / "plain");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LOCPATH", dir.c_str(), 1);
        setenv("LC_ALL", "plain", 1);
        const bool utf8 = std::setlocale(LC_CTYPE, "C") != nullptr && charset_from_locale() == Charset::Utf8;
        const char* after = std::setlocale(LC_CTYPE, nullptr);
        _exit(!utf8 ? 1 : after == nullptr || std::string(after) != "C" ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the locale was not found to be UTF-8";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the process's locale was changed";
}

// The widths are the C library's for UTF-8 whatever locale the process is
// in, from the first question on.
TEST(CharacterTables, WidthsWhateverTheProcesssLocale) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    const PosixCharacterTables tables;
    EXPECT_EQ(tables.cells(U'\u65E5'), 2);
    EXPECT_EQ(tables.cells(U'\u00E9'), 1);
    EXPECT_EQ(tables.cells(U'\u0301'), 0);
    EXPECT_EQ(tables.cells(U'\u0085'), -1);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

// Each thread that asks gets the same widths, whichever asked first.
TEST(CharacterTables, TheSameWidthsInEveryThread) {
    const PosixCharacterTables tables;
    for (int round = 0; round < 2; ++round) {
        int cells = 0;
        std::thread([&] { cells = tables.cells(U'\u65E5'); }).join();
        EXPECT_EQ(cells, 2) << round;
    }
}

}  // namespace
}  // namespace helpview
