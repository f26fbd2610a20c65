// SPDX-License-Identifier: MIT
// Small fakes for the viewer's interfaces: files held in memory, and a console
// that keeps an 80 x 25 grid the way the real one lays out text.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/console.hpp"
#include "services/cell_model.hpp"
#include "services/file_system.hpp"

namespace helpview::testing {

class MemoryFileSystem final : public FileSystem {
public:
    std::map<Text, std::string> files;        // name -> bytes
    std::map<Text, bool> unreadable;          // exists but the open is refused
    std::map<Text, bool> made_as_read;        // says it is a file the kernel makes up
    int max_read = 0;  // above 0: no read returns more bytes (a short read)
    int reads = 0;
    int empty_reads = 0;  // reads that returned no byte
    int stamps = 0;
    int set_positions = 0;
    bool refuse_set_position = false;  // a seek the system refuses
    int failing_read = 0;  // above 0: this read (1 is the first) and every one after fail, as on a bad disk
    int opens = 0;
    int closes = 0;
    std::function<void()> before_open;  // a file changing under the viewer
    std::function<void()> before_read;  // a file that is slow to read
    bool no_stamp = false;              // a stamp cannot be had

    bool is_regular_file(const Text& name) override { return files.count(name) != 0; }

    int open_read_only(const Text& name) override {
        if (before_open) before_open();
        if (!files.count(name) || unreadable[name]) return -1;
        ++opens;
        open_.push_back({name, 0, true, nullptr});
        return static_cast<int>(open_.size()) + 99;
    }

    int read(int handle, char* buffer, int count) override {
        ++reads;
        if (before_read) before_read();
        Open* f = find(handle);
        if (!f || (failing_read > 0 && reads >= failing_read)) return -1;
        const std::string& bytes = bytes_of(*f);
        if (f->position >= static_cast<long>(bytes.size())) {
            ++empty_reads;
            return 0;
        }
        if (max_read > 0) count = std::min(count, max_read);
        const long n = std::min<long>(count, static_cast<long>(bytes.size()) - f->position);
        bytes.copy(buffer, static_cast<std::size_t>(n), static_cast<std::size_t>(f->position));
        f->position += n;
        return static_cast<int>(n);
    }

    Text read_failure() override { return "Input/output error"; }

    // A file's stamp follows its bytes: any change of them is one of it.
    std::optional<FileStamp> stamp(int handle) override {
        ++stamps;
        Open* f = find(handle);
        if (!f || no_stamp) return std::nullopt;
        const std::string& bytes = bytes_of(*f);
        return FileStamp{static_cast<std::int64_t>(bytes.size()),
                         static_cast<std::int64_t>(std::hash<std::string>{}(bytes)), 0, made_as_read[f->name]};
    }

    Outcome<void> set_position(int handle, std::int64_t offset) override {
        ++set_positions;
        if (refuse_set_position) return Failure{"Invalid argument"};
        if (Open* f = find(handle)) f->position = static_cast<long>(offset);
        return {};
    }

    void close(int handle) override {
        ++closes;
        if (Open* f = find(handle)) f->open = false;
    }

    // The reading position of an open handle (-1 for any other).
    long position(int handle) {
        const Open* f = find(handle);
        return f ? f->position : -1;
    }

    // Unlinked, as rm does: a handle open on it still reads what it held.
    void remove(const Text& name) {
        keep_for_open_handles(name);
        files.erase(name);
    }

    // Another file renamed over the name: open handles keep the old one.
    void replace(const Text& name, std::string bytes) {
        keep_for_open_handles(name);
        files[name] = std::move(bytes);
    }

    int open_count() const {
        int n = 0;
        for (const auto& f : open_) n += f.open ? 1 : 0;
        return n;
    }

private:
    // A file removed while open reads as empty, and is not made again.
    const std::string& bytes_of(const Text& name) const {
        static const std::string none;
        const auto it = files.find(name);
        return it == files.end() ? none : it->second;
    }
    struct Open {
        Text name;
        long position;
        bool open;
        std::shared_ptr<const std::string> kept;  // the bytes of a file no longer under its name
    };
    const std::string& bytes_of(const Open& f) const { return f.kept ? *f.kept : bytes_of(f.name); }
    void keep_for_open_handles(const Text& name) {
        const auto it = files.find(name);
        if (it == files.end()) return;
        const auto kept = std::make_shared<const std::string>(it->second);
        for (Open& f : open_)
            if (f.open && !f.kept && f.name == name) f.kept = kept;
    }
    Open* find(int handle) {
        const auto index = static_cast<std::size_t>(handle - 100);
        if (handle < 100 || index >= open_.size() || !open_[index].open) return nullptr;
        return &open_[index];
    }
    std::vector<Open> open_;
};

// Keys and typed lines come from one script, in order; when it runs out every
// wait ends (Esc at the pause, an empty line elsewhere), as at the end of a pipe.
struct Input {
    bool is_line;
    KeyCode key;
    Text line;
};

// In a code page 437 pass each cell holds the byte written there; in a
// UTF-8 pass the character's bytes (with any combining marks after it), an
// empty string for the right half of a wide one, a byte that is no
// character as itself. row_text gives the cells one after the other.
class ScreenConsole final : public Console {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;

    std::deque<Input> script;
    std::vector<std::string> log;  // "clear", "place r c", "key", "line" in order
    int row = 1;
    int column = 1;
    Encoding encoding = Encoding::Cp437;  // as the viewer last set it
    bool transcript = false;  // the text is kept beyond the screen, as a redirection keeps it
    int line_feeds = 0;       // written by write_text
    std::function<void()> before_key;   // at each key wait, before the key is taken
    std::function<void()> before_line;  // at each read_key_line, before the line is taken

    ScreenConsole() { blank(); }

    bool keeps_scrolled_text() override { return transcript; }

    // The clock stands still unless a test moves it; the `stop_at`-th look
    // a walk takes at the keys asks it to stop (0: none does).
    std::int64_t now_ms = 0;
    int stop_at = 0;
    int stop_looks = 0;
    bool scan_running = false;
    std::int64_t clock_ms() override { return now_ms; }
    bool stop_asked() override { return ++stop_looks == stop_at; }
    void set_scan_running(bool on) override { scan_running = on; }

    void type_line(const Text& line) { script.push_back({true, 0, line}); }
    void press(KeyCode key) { script.push_back({false, key, {}}); }

    ScreenGeometry screen_geometry() override { return {columns, rows}; }
    // A window resized to fewer columns shows only the left part of the screen.
    int window_columns = columns;
    int window_rows = rows;
    Text last_row_line;  // as read_row_line last gave it
    ScreenGeometry window_geometry() override {
        return {static_cast<std::uint16_t>(window_columns), static_cast<std::uint16_t>(window_rows)};
    }
    int shown_from = 1;  // as the viewer last asked, until a clear
    void show_rows_from(std::int16_t from) override { shown_from = from; }

    void clear_screen() override {
        log.push_back("clear");
        shown_from = 1;
        blank();
        row = column = 1;
    }

    void place_cursor(std::int16_t r, std::int16_t c) override {
        log.push_back("place " + std::to_string(r) + " " + std::to_string(c));
        row = r < 1 ? 1 : (r > rows ? rows : r);
        column = c < 1 ? 1 : (c > columns ? columns : c);
    }

    void set_encoding(Encoding e) override { encoding = e; }

    void write_text(const Text& text) override {
        if (encoding == Encoding::Cp437) {
            for (const char byte : text) put(std::string(1, byte), 1);
            return;
        }
        for (std::size_t i = 0; i < text.size();) {
            const TextUnit unit = first_utf8_unit(std::string_view(text).substr(i));
            const std::string bytes = text.substr(i, unit.size);
            i += unit.size;
            if (unit.cells == 0) {
                // A combining mark joins the cell written last.
                if (last_row_ >= 1) grid_[static_cast<std::size_t>(last_row_ - 1)][static_cast<std::size_t>(last_column_ - 1)] += bytes;
                continue;
            }
            // A wide character does not fit in the last column: it starts the next row.
            if (unit.cells == 2 && column == columns) {
                column = 1;
                down();
            }
            put(bytes, unit.cells);
        }
    }

    void write_name(const Text& name) override {
        const Encoding was = encoding;
        encoding = Encoding::Cp437;
        write_text(name);
        encoding = was;
    }

    KeyCode poll_key() override {
        log.push_back("key");
        if (before_key) before_key();
        if (script.empty()) return 27;
        const Input next = script.front();
        script.pop_front();
        return next.is_line ? KeyCode{13} : next.key;
    }

    Text read_key_line() override {
        log.push_back("line");
        if (before_line) before_line();
        Text line;
        if (!script.empty()) {
            line = script.front().line;
            script.pop_front();
        }
        write_name(line);
        write_name("\r\n");
        return line;
    }

    // Here key presses in the script are typed one by one: a character is
    // added, BS or DEL erases, Enter ends, other special keys and Esc are
    // left out, and one of `keys` on an empty line ends the wait with it.
    // A typed line in the script is taken whole, Enter and all.
    LineOrKey read_key_line_or_key(std::span<const KeyCode> keys) override {
        log.push_back("line");
        if (before_key) before_key();
        Text line;
        while (!script.empty()) {
            const Input next = script.front();
            script.pop_front();
            if (next.is_line) {
                line += next.line;
                break;
            }
            const KeyCode k = next.key;
            if (line.empty() && std::find(keys.begin(), keys.end(), k) != keys.end()) return {Text(), k};
            if (k == 13) break;
            if (k == 8 || k == 127) {
                if (!line.empty()) line.pop_back();
            } else if (k > 0 && k != 27) {
                line.push_back(static_cast<char>(k));
            }
        }
        write_name(line);
        write_name("\r\n");
        return {line, {}};
    }

    // A row line: `typed` first, then key presses typed one by one as
    // above, Esc giving the line up, a character past `last_column`
    // refused; a typed line in the script is taken whole. No line end is
    // echoed.
    RowLine read_row_line(int last_column, const Text& typed) override {
        log.push_back("line");
        const auto room = static_cast<std::size_t>(std::max(0, last_column - column + 1));
        Text line = typed;
        while (!script.empty()) {
            const Input next = script.front();
            script.pop_front();
            if (next.is_line) {
                line += next.line;
                break;
            }
            const KeyCode k = next.key;
            if (k == 13) break;
            if (k == 27) return {Text(), true};
            if (k == 8 || k == 127) {
                if (!line.empty()) line.pop_back();
            } else if (k > 0 && line.size() < room) {
                line.push_back(static_cast<char>(k));
            }
        }
        write_name(line);
        last_row_line = line;
        return {line, false};
    }

    // Row r (from 1), trailing blanks cut.
    std::string row_text(int r) const {
        std::string s;
        for (const std::string& cell : grid_[static_cast<std::size_t>(r - 1)]) s += cell;
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    bool contains(const std::string& entry) const {
        for (const auto& e : log)
            if (e == entry) return true;
        return false;
    }

private:
    using Row = std::vector<std::string>;

    void blank() {
        grid_.assign(rows, Row(columns, " "));
        last_row_ = 0;
    }

    void down() {
        if (row < rows) {
            ++row;
            return;
        }
        --last_row_;
        grid_.erase(grid_.begin());
        grid_.push_back(Row(columns, " "));
    }

    // One character of `cells` cells, or CR, LF or TAB.
    void put(const std::string& character, int cells) {
        const char byte = character[0];
        if (byte == '\r') {
            column = 1;
        } else if (byte == '\n') {
            ++line_feeds;
            down();
        } else if (byte == '\t') {
            // Blanks up to the next stop of 8, as the terminal console writes it.
            do put(" ", 1);
            while ((column - 1) % 8 != 0);
        } else {
            Row& cells_of_row = grid_[static_cast<std::size_t>(row - 1)];
            cells_of_row[static_cast<std::size_t>(column - 1)] = character;
            last_row_ = row;
            last_column_ = column;
            for (int k = 1; k < cells && column + k <= columns; ++k)
                cells_of_row[static_cast<std::size_t>(column + k - 1)].clear();
            column += cells;
            if (column > columns) {
                column = 1;
                down();
            }
        }
    }

    std::vector<Row> grid_;
    int last_row_ = 0;  // the cell written last, 0 for none on the screen
    int last_column_ = 0;
};

}  // namespace helpview::testing
