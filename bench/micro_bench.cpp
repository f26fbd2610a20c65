// SPDX-License-Identifier: MIT
// Micro-benchmarks of the hot operations: a line read (the line rules alone
// on a file in memory, as a text and as a view, and with the real reads on
// a temporary file), the number reading of answers and markers, and the
// matcher a find runs on each line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "helpfile/matcher.hpp"
#include "posix/c_library_case.hpp"
#include "posix/library_normal_form.hpp"
#include "services/file_table.hpp"
#include "posix/posix_file_system.hpp"
#include "services/text.hpp"

namespace {

using helpview::FileTable;
using helpview::Text;

// Typical help text: lines of 20 to 79 bytes ended by CR LF.
std::string help_text(std::size_t lines) {
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        bytes.append(20 + (i * 37) % 60, static_cast<char>('a' + i % 26));
        bytes += "\r\n";
    }
    return bytes;
}

// One file in memory; a read past the end starts it over so that the loop
// measures lines, not end handling.
class LoopingMemoryFile final : public helpview::FileSystem {
public:
    explicit LoopingMemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
    bool is_regular_file(const Text&) override { return true; }
    int open_read_only(const Text&) override { return 1; }
    int read(int, char* buffer, int count) override {
        if (position_ >= bytes_.size()) position_ = 0;
        const std::size_t n = std::min(bytes_.size() - position_, static_cast<std::size_t>(count));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<int>(n);
    }
    std::optional<helpview::FileStamp> stamp(int) override {
        return helpview::FileStamp{static_cast<std::int64_t>(bytes_.size()), 0, 0};
    }
    helpview::Outcome<void> set_position(int, std::int64_t offset) override {
        position_ = static_cast<std::size_t>(offset);
        return {};
    }
    void close(int) override {}

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

void BM_ReadFileLineInMemory(benchmark::State& state) {
    LoopingMemoryFile file(help_text(1000));
    FileTable table(file);
    if (!table.open_for_reading("f", 3)) state.SkipWithError("cannot open the file");
    for (auto _ : state) benchmark::DoNotOptimize(table.read_file_line(3));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFileLineInMemory);

void BM_ReadFileLineViewInMemory(benchmark::State& state) {
    LoopingMemoryFile file(help_text(1000));
    FileTable table(file);
    if (!table.open_for_reading("f", 3)) state.SkipWithError("cannot open the file");
    for (auto _ : state) benchmark::DoNotOptimize(table.read_file_line_view(3));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFileLineViewInMemory);

// The real cost per line, with the buffer's refills from a file in the page cache.
void BM_ReadFileLineFromDisk(benchmark::State& state) {
    char name[] = "/tmp/helpview-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("cannot make a temporary file");
        return;
    }
    const std::string bytes = help_text(100000);
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) {
        ::unlink(name);
        state.SkipWithError("cannot write the temporary file");
        return;
    }
    FileTable table(helpview::posix_file_system());
    if (!table.open_for_reading(name, 3)) state.SkipWithError("cannot open the temporary file");
    for (auto _ : state) {
        if (table.at_end_of_file(3)) {
            state.PauseTiming();
            table.close_file(3);
            if (!table.open_for_reading(name, 3)) state.SkipWithError("cannot open the temporary file");
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(table.read_file_line_view(3));
    }
    table.close_file(3);
    ::unlink(name);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("with an end test per line, as the pager reads");
}
BENCHMARK(BM_ReadFileLineFromDisk);

void BM_TextToNumber(benchmark::State& state) {
    static const Text texts[] = {"3", "  12", "-1 2", "007", "4294967297", "abc", Text(127, '9')};
    const Text& text = texts[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(helpview::text_to_number(text));
    state.SetLabel(text.size() > 12 ? "127 digits" : "\"" + text + "\"");
}
BENCHMARK(BM_TextToNumber)->DenseRange(0, 6);

std::vector<std::string_view> lines_of(const std::string& bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\r', at);
        lines.emplace_back(bytes.data() + at, end - at);
        at = end + 2;
    }
    return lines;
}

// The matcher over typical lines that do not hold the text, beside memmem
// on the same lines: what a find costs per line beyond reading it.
void BM_HoldsMatch(benchmark::State& state) {
    const std::string bytes = help_text(1000);
    const std::vector<std::string_view> lines = lines_of(bytes);
    const bool ignore_case = state.range(0) == 1;
    const helpview::Pattern pattern =
        helpview::compile_pattern(ignore_case ? "printer" : "Printer", helpview::Charset::Utf8,
                                  helpview::Encoding::Cp437, helpview::c_library_case(),
                                  helpview::library_normal_form());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(helpview::holds_match(lines[i], pattern));
        i = i + 1 == lines.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(ignore_case ? "\"printer\", either case" : "\"Printer\", case counts");
}
BENCHMARK(BM_HoldsMatch)->Arg(0)->Arg(1);

void BM_MemmemFloor(benchmark::State& state) {
    const std::string bytes = help_text(1000);
    const std::vector<std::string_view> lines = lines_of(bytes);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::memmem(lines[i].data(), lines[i].size(), "Printer", 7));
        i = i + 1 == lines.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("memmem of \"Printer\" on the same lines");
}
BENCHMARK(BM_MemmemFloor);

}  // namespace

BENCHMARK_MAIN();
