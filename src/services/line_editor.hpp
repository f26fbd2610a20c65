// SPDX-License-Identifier: MIT
// The console's line editor: keys go in; the line, its echo and whether it
// ended come out. Pure: the console reads the bytes and writes the echo. A
// character that does not fit in max_line_bytes is refused unechoed; a
// combining mark goes and is erased with the character before it; every
// character is echoed as a glyph, never as a control.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/glyphs.hpp"
#include "services/key_decoder.hpp"
#include "services/text.hpp"

namespace helpview {

inline constexpr std::size_t max_line_bytes = 127;

// The terminal's editing keys; 0 where the terminal has none.
struct EditingKeys {
    unsigned char erase = 0x7F;
    unsigned char word_erase = 0x17;    // Ctrl+W
    unsigned char kill = 0x15;          // Ctrl+U
    unsigned char literal_next = 0x16;  // Ctrl+V
    unsigned char end_of_file = 0x04;   // Ctrl+D
};

// A line that must stay on the cursor's row (a prompt on the last rows):
// nothing is taken past `last_column`, Enter writes no line end, Esc cancels.
struct RowLimit {
    int last_column = 0;  // 0: the line may take as many rows as it needs
    bool stays_on_row() const { return last_column > 0; }
};

// One piece of echo: glyphs, the move to the next row once one is full, or
// a cursor move by `rows` (down when positive) to `column`.
struct EchoStep {
    enum class Kind : unsigned char { Glyphs, NextRow, Move };
    Kind kind = Kind::Glyphs;
    std::string text;
    int rows = 0;
    int column = 1;
    bool operator==(const EchoStep&) const = default;
};

class LineEditor {
public:
    // `start` is the cursor on a screen `columns` wide (column 1 when unknown).
    LineEditor(const EditingKeys& keys, Charset charset, int columns, CursorColumn start,
               RowLimit limit = {});

    // Keys that stop the feed unused while the line is empty, for the wait to act on.
    void stop_on_empty_line(std::span<const KeyCode> keys) { stop_keys_ = keys; }

    // Takes keys from `bytes` (arrived idle_ms ago) up to the line's end, an
    // incomplete sequence or an unused key; gives how many bytes it took.
    std::size_t feed(std::string_view bytes, int idle_ms);

    // The key that stopped the last feed: a special key, or an erase with nothing to erase.
    std::optional<KeyCode> unused_key() const { return unused_; }

    // Ends the line as it stands, as the end-of-file key does.
    void end() {
        if (!ended_) end_line();
    }

    bool ended() const { return ended_; }
    // Esc ended a line that stays on its row: the line is given up.
    bool cancelled() const { return cancelled_; }
    const Text& line() const { return line_; }

    // The echo since the last call; after the end, the cursor is below the line.
    std::vector<EchoStep> take_echo();

    // Where the echo leaves the cursor.
    CursorColumn cursor() const { return {at_.column, true}; }

private:
    struct Position {
        int row = 0;  // rows below the prompt's
        int column = 1;
        bool operator==(const Position&) const = default;
    };
    struct Character {
        std::size_t bytes;  // its own and its combining marks'
        Position before;    // the cursor before it was echoed
        Position drawn;     // its first cell
        std::string typed;  // its bytes, marks and all, to draw it again
    };

    void take_key(KeyCode key);
    void take_byte(unsigned char byte);
    void flush_partial();
    bool combines(std::string_view character) const;
    void accept(std::string_view character);
    void add_mark(std::string_view mark);
    void erase_last();
    void end_line();
    void cancel();
    void move_to(Position p);
    void echo_text(std::string s);
    class EchoRows;
    void echo_rendered(EchoRows& rows, std::string rest);

    EditingKeys keys_;
    KeyDecoder decoder_;
    Charset charset_;
    int columns_;
    Text line_;
    std::vector<Character> characters_;
    std::string partial_;  // the first bytes of a UTF-8 character
    std::size_t partial_length_ = 0;
    bool literal_ = false;
    bool ended_ = false;
    bool cancelled_ = false;
    RowLimit limit_;
    std::span<const KeyCode> stop_keys_;
    std::optional<KeyCode> unused_;
    Position at_;
    std::vector<EchoStep> echo_;
};

}  // namespace helpview
