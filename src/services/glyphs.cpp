// SPDX-License-Identifier: MIT
#include "services/glyphs.hpp"

#include <algorithm>

namespace helpview {

namespace {

bool printable_ascii(unsigned char byte) {
    return byte >= 32 && byte <= 126;
}

std::size_t ascii_run_end(std::string_view text, std::size_t i) {
    while (i < text.size() && printable_ascii(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// Writes cells into a target, moving to the next row as the cell model says.
class Writer {
public:
    explicit Writer(const RenderTarget& target) : t_(target) {}
    ~Writer() { cells_end(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::string& out() { return t_.out; }
    Charset charset() const { return t_.charset; }

    // A character of `cells` is next: to the next row first if it does not
    // fit. `marked`: combining marks go out after it.
    void before(int cells, bool marked) {
        if (starts_next_row(t_.cursor, cells, t_.columns)) next_row();
        if (marked) before_marked(cells);
    }

    // `cells` with marks on the last of them are next: the row breaks hear
    // of it when they fill the row.
    void before_marked(int cells) {
        if (t_.breaks != nullptr && t_.charset == Charset::Utf8 && t_.cursor.known &&
            cells_left(t_.cursor, t_.columns) == cells) {
            cells_end();
            t_.breaks->before_marked_row_end(t_.out);
        }
    }

    // Bytes that show in cells (and the marks on them, which follow).
    void cells(std::string_view bytes) {
        cells_begin();
        t_.out.append(bytes);
    }

    // A line end of the text's own.
    void move(char line_end) {
        cells_end();
        t_.out.push_back(line_end);
        if (line_end == '\r') t_.cursor = {1, true};
    }

    // `cells` were just written at the cursor.
    void written(int cells) {
        wrote_ = true;
        if (advance(t_.cursor, cells, t_.columns)) next_row();
    }

    // One byte as a glyph of one cell, never as a control.
    void glyph(unsigned char byte) {
        cells_begin();
        if (t_.charset == Charset::Utf8) {
            append_utf8(t_.out, cp437_glyph(byte));
        } else {
            t_.out.push_back(byte == 0 ? ' ' : printable_ascii(byte) ? static_cast<char>(byte) : '?');
        }
    }

    // Printable ASCII, a row's worth at a time.
    void ascii(std::string_view run) {
        while (!run.empty()) {
            if (!t_.cursor.known) {
                cells(run);
                wrote_ = true;
                return;
            }
            const auto room = static_cast<std::size_t>(std::max(cells_left(t_.cursor, t_.columns), 1));
            const std::size_t n = std::min(room, run.size());
            cells(run.substr(0, n));
            run.remove_prefix(n);
            written(static_cast<int>(n));
        }
    }

    // A TAB's blanks; the move past them waits for marks on the last one.
    void tab(bool marked) {
        blanks_ = tab_blanks(t_.cursor, t_.columns);
        if (marked) before_marked(blanks_);
        cells_begin();
        t_.out.append(static_cast<std::size_t>(blanks_), ' ');
    }
    void tab_written() { written(blanks_); }

private:
    void cells_begin() {
        if (t_.attribute != nullptr && !attribute_) {
            t_.attribute->on(t_.out);
            attribute_ = true;
        }
    }

    void cells_end() {
        if (attribute_) {
            t_.attribute->off(t_.out);
            attribute_ = false;
        }
    }

    void next_row() {
        cells_end();
        if (t_.rows != nullptr) {
            if (t_.rows->count == 0 && !wrote_) t_.rows->before_first_cell = true;
            ++t_.rows->count;
        }
        if (t_.breaks != nullptr) {
            t_.breaks->next_row(t_.out);
        } else {
            t_.out += "\r\n";
        }
        t_.cursor.column = 1;
    }

    const RenderTarget& t_;
    bool wrote_ = false;
    bool attribute_ = false;  // the attribute is on, its off is due
    int blanks_ = 0;
};

bool mark_at(std::string_view text, std::size_t at) {
    if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) return false;
    const TextUnit unit = first_utf8_unit(text.substr(at));
    return unit.is_character && unit.cells == 0;
}

// Writes the marks after the character just written, before a wrap can part
// them (left out in a locale that is not UTF-8); gives where they end.
std::size_t put_marks(Writer& w, std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const TextUnit mark = first_utf8_unit(text.substr(at));
        if (!mark.is_character || mark.cells != 0) break;
        if (w.charset() == Charset::Utf8) w.out().append(text.substr(at, mark.size));
        at += mark.size;
    }
    return at;
}

}  // namespace

void render_text(const RenderTarget& target, std::string_view text) {
    Writer w(target);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (printable_ascii(byte)) {
            const std::size_t end = ascii_run_end(text, i);
            w.ascii(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            w.move(static_cast<char>(byte));
        } else if (byte == '\t') {
            w.tab(false);
            w.tab_written();
        } else {
            w.glyph(byte);
            w.written(1);
        }
        ++i;
    }
}

void render_utf8_text(const RenderTarget& target, std::string_view text) {
    Writer w(target);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            w.tab(mark_at(text, i + 1));
            i = put_marks(w, text, i + 1);
            w.tab_written();
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            w.move(static_cast<char>(byte));
            ++i;
            continue;
        }
        const TextUnit unit = first_utf8_unit(text.substr(i));
        if (unit.is_character && unit.cells == 0) {
            // A mark with no character before it on its row does not go out.
            i += unit.size;
            continue;
        }
        w.before(unit.cells, mark_at(text, i + unit.size));
        const bool placeholders = unit.is_character && w.charset() == Charset::Ascii && unit.code_point >= 0x80;
        if (!unit.is_character) {
            w.glyph(byte);
        } else if (!placeholders) {
            w.cells(text.substr(i, unit.size));
        }
        i = put_marks(w, text, i + unit.size);
        if (!placeholders) {
            w.written(unit.cells);
            continue;
        }
        // One placeholder per cell, so that the rows keep their layout.
        for (int cell = 0; cell < unit.cells; ++cell) {
            w.cells("?");
            w.written(1);
        }
    }
}

void render_name(const RenderTarget& target, std::string_view name) {
    Writer w(target);
    const bool utf8 = target.charset == Charset::Utf8;
    const auto marks_after = [&](std::size_t at) { return utf8 ? put_marks(w, name, at) : at; };
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (utf8 && byte >= 0x80) {
            // What is no printable character shows byte by byte as glyphs.
            const TextUnit unit = first_utf8_unit(name.substr(i));
            if (unit.is_character && unit.cells == 0) {
                // A mark at the very start goes on whatever the cursor follows.
                w.cells(name.substr(i, unit.size));
                i += unit.size;
                continue;
            }
            if (unit.is_character) {
                w.before(unit.cells, mark_at(name, i + unit.size));
                w.cells(name.substr(i, unit.size));
                i = marks_after(i + unit.size);
                w.written(unit.cells);
                continue;
            }
        }
        if (printable_ascii(byte)) {
            std::size_t end = ascii_run_end(name, i);
            // The run's last character waits for the marks that may follow it.
            const bool mark_may_follow = utf8 && end < name.size();
            w.ascii(name.substr(i, end - i - (mark_may_follow ? 1 : 0)));
            if (mark_may_follow) {
                w.before(1, mark_at(name, end));
                w.cells(name.substr(end - 1, 1));
                end = marks_after(end);
                w.written(1);
            }
            i = end;
            continue;
        }
        w.before(1, utf8 && mark_at(name, i + 1));
        w.glyph(byte);
        i = marks_after(i + 1);
        w.written(1);
    }
}

}  // namespace helpview
