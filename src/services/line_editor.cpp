// SPDX-License-Identifier: MIT
#include "services/line_editor.hpp"

#include <algorithm>

#include "services/key_codes.hpp"
#include "services/utf8.hpp"

namespace helpview {

namespace {


bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool valid_utf8(std::string_view s) {
    const Utf8Sequence seq = decode_utf8(s);
    return seq.status == Utf8Status::Valid && seq.size == s.size();
}

bool is(unsigned char c, unsigned char key) {
    return key != 0 && c == key;
}

}  // namespace

// The echo of one character, a step per row it goes on to.
class LineEditor::EchoRows final : public RowBreaks {
public:
    void next_row(std::string& out) override {
        steps.push_back({EchoStep::Kind::Glyphs, std::move(out), 0, 1});
        out.clear();
        steps.push_back({EchoStep::Kind::NextRow, {}, 1, 1});
    }
    std::vector<EchoStep> steps;
};

LineEditor::LineEditor(const EditingKeys& keys, Charset charset, int columns, CursorColumn start,
                       RowLimit limit)
    : keys_(keys), charset_(charset), columns_(columns > 0 ? columns : 80), limit_(limit) {
    at_.column = start.known ? std::min(start.column, columns_) : 1;
}

std::size_t LineEditor::feed(std::string_view bytes, int idle_ms) {
    std::size_t taken = 0;
    unused_.reset();
    while (taken < bytes.size() && !ended_ && !unused_) {
        const std::string_view rest = bytes.substr(taken);
        const auto first = static_cast<unsigned char>(rest[0]);
        if (literal_) {
            // The byte itself, whatever it would mean: no sequence, no key.
            literal_ = false;
            take_byte(first);
            ++taken;
            continue;
        }
        const DecodedKey d = decoder_.decode(rest, idle_ms);
        if (d.status == DecodeStatus::Discard) {
            taken += d.length;
            continue;
        }
        if (d.status != DecodeStatus::Key) break;
        if (first == keys::esc && d.length == 2 && rest[1] != '[' && rest[1] != 'O') {
            // In a line ESC and a character is an Esc (nothing) and that character.
            ++taken;
            if (limit_.stays_on_row()) cancel();
            continue;
        }
        take_key(d.key);
        taken += d.length;
    }
    return taken;
}

std::vector<EchoStep> LineEditor::take_echo() {
    std::vector<EchoStep> out;
    out.swap(echo_);
    return out;
}

void LineEditor::take_key(KeyCode key) {
    if (line_.empty() && partial_.empty() && std::find(stop_keys_.begin(), stop_keys_.end(), key) != stop_keys_.end()) {
        unused_ = key;
        return;
    }
    if (key == keys::esc && limit_.stays_on_row()) {
        cancel();
        return;
    }
    if (key < 0 || key == keys::esc) {  // special keys and Esc leave no trace
        flush_partial();
        if (key < 0) unused_ = key;
        return;
    }
    const auto c = static_cast<unsigned char>(key);
    if (!partial_.empty() && is_continuation(c)) {
        take_byte(c);
    } else if (c == keys::enter || c == keys::line_feed || is(c, keys_.end_of_file)) {
        end_line();
    } else if (c == keys::rubout || c == keys::backspace || is(c, keys_.erase)) {
        flush_partial();
        if (characters_.empty()) {
            unused_ = key;
        } else {
            erase_last();
        }
    } else if (is(c, keys_.word_erase)) {
        flush_partial();
        const auto last_is_blank = [&] { return line_.back() == ' ' || line_.back() == '\t'; };
        while (!characters_.empty() && last_is_blank()) erase_last();
        while (!characters_.empty() && !last_is_blank()) erase_last();
    } else if (is(c, keys_.kill)) {
        flush_partial();
        while (!characters_.empty()) erase_last();
    } else if (is(c, keys_.literal_next)) {
        flush_partial();
        literal_ = true;
    } else {
        take_byte(c);
    }
}

// In a UTF-8 locale a character's bytes are gathered and taken whole.
void LineEditor::take_byte(unsigned char byte) {
    if (charset_ != Charset::Utf8) {
        accept(std::string(1, static_cast<char>(byte)));
        return;
    }
    if (!partial_.empty()) {
        if (is_continuation(byte)) {
            partial_.push_back(static_cast<char>(byte));
            if (partial_.size() < partial_length_) return;
            if (valid_utf8(partial_)) {
                accept(partial_);
                partial_.clear();
            } else {
                flush_partial();
            }
            return;
        }
        flush_partial();
    }
    partial_length_ = utf8_sequence_length(byte);
    if (partial_length_ <= 1) {
        accept(std::string(1, static_cast<char>(byte)));
    } else {
        partial_.push_back(static_cast<char>(byte));
    }
}

void LineEditor::flush_partial() {
    const std::string bytes = std::move(partial_);
    partial_.clear();
    for (const char b : bytes) accept(std::string(1, b));
}

// A combining mark, which takes no cell and goes on the character before it.
bool LineEditor::combines(std::string_view character) const {
    if (charset_ != Charset::Utf8 || character.size() < 2) return false;
    const TextUnit unit = first_utf8_unit(character);
    return unit.is_character && unit.cells == 0 && unit.size == character.size();
}

void LineEditor::accept(std::string_view character) {
    if (line_.size() + character.size() > max_line_bytes) return;  // refused, not echoed
    if (combines(character)) {
        add_mark(character);
        return;
    }
    const Position before = at_;
    std::string out;
    CursorColumn cursor{at_.column, true};
    RowsBegun rows;
    EchoRows breaks;
    render_name({out, charset_, columns_, cursor, &breaks, &rows}, character);
    // On a row of its own the line ends where its cells would: refused.
    if (limit_.stays_on_row() && (rows.count > 0 || cursor.column - 1 > limit_.last_column)) return;
    // A wide character that did not fit went to the next row first.
    const Position drawn = rows.before_first_cell ? Position{before.row + 1, 1} : before;
    echo_rendered(breaks, std::move(out));
    at_ = {before.row + rows.count, cursor.column};
    line_.append(character);
    characters_.push_back({character.size(), before, drawn, std::string(character)});
}

// A mark joins the character before it (refused with none, as it would land
// on the prompt); the character is drawn again with it, so every terminal
// puts it on the right cell.
void LineEditor::add_mark(std::string_view mark) {
    if (characters_.empty()) return;
    Character& c = characters_.back();
    c.typed.append(mark);
    c.bytes += mark.size();
    line_.append(mark);
    const Position end = at_;
    move_to(c.drawn);
    std::string out;
    CursorColumn cursor{c.drawn.column, true};
    EchoRows breaks;
    render_name({out, charset_, columns_, cursor, &breaks}, c.typed);
    echo_rendered(breaks, std::move(out));
    at_ = end;
}

// Blanks the last character's cells, row by row, and puts the cursor where
// it stood before that character.
void LineEditor::erase_last() {
    if (characters_.empty()) return;
    const Character c = characters_.back();
    characters_.pop_back();
    line_.resize(line_.size() - c.bytes);
    const Position end = at_;
    for (Position p = c.drawn; p.row < end.row || (p.row == end.row && p.column < end.column);
         p = {p.row + 1, 1}) {
        const int last = p.row < end.row ? columns_ : end.column - 1;
        if (last < p.column) continue;
        move_to(p);
        echo_text(std::string(static_cast<std::size_t>(last - p.column + 1), ' '));
        at_ = {p.row, last + 1};
    }
    move_to(c.before);
}

void LineEditor::end_line() {
    flush_partial();
    ended_ = true;
    if (limit_.stays_on_row()) return;  // the cursor stays after the text
    echo_text("\r\n");
    at_ = {at_.row + 1, 1};
}

void LineEditor::cancel() {
    partial_.clear();
    ended_ = true;
    cancelled_ = true;
}

void LineEditor::move_to(Position p) {
    if (p == at_) return;
    echo_.push_back({EchoStep::Kind::Move, {}, p.row - at_.row, p.column});
    at_ = p;
}

void LineEditor::echo_rendered(EchoRows& rows, std::string rest) {
    for (EchoStep& step : rows.steps) {
        if (step.kind == EchoStep::Kind::Glyphs) {
            echo_text(std::move(step.text));
        } else {
            echo_.push_back(std::move(step));
        }
    }
    echo_text(std::move(rest));
}

void LineEditor::echo_text(std::string s) {
    if (s.empty()) return;
    if (!echo_.empty() && echo_.back().kind == EchoStep::Kind::Glyphs) {
        echo_.back().text += s;
    } else {
        echo_.push_back({EchoStep::Kind::Glyphs, std::move(s), 0, 1});
    }
}

}  // namespace helpview
