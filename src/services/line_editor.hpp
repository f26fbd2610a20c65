// SPDX-License-Identifier: MIT
// The typed-line editor of the console: the keys of a line prompt go in,
// the line, its echo and whether it has ended come out. Pure: the console
// reads the bytes and writes the echo.
//
// At most max_line_bytes bytes; a character (a whole UTF-8 character in a
// UTF-8 locale) that does not fit is refused and not echoed, and then only
// the editing keys and the line ends act. A combining mark goes with the
// character before it, and an erase takes both; one with no character
// before it is refused. The editing keys are the
// terminal's own; DEL and BS always erase. Special keys are read whole and
// left out; Esc alone does nothing. CR, LF and keypad Enter end the line;
// the end-of-file key ends it as typed. Every accepted character is echoed
// as a glyph, never as a control.
//
// A key the line has no use for, a special key or an erase on an empty
// line, is also reported, so that a wait can give such keys a meaning of
// its own while nothing is typed.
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
// a character whose cells would pass `last_column` is refused like one that
// does not fit in a full line, Enter ends the line with no line end, and Esc
// cancels it.
struct RowLimit {
    int last_column = 0;  // 0: the line may take as many rows as it needs
    bool stays_on_row() const { return last_column > 0; }
};

// One piece of echo: text (glyphs and blanks), the move to column 1 of the
// next row once a row is full, or a cursor move by `rows` (down when
// positive) to `column`.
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
    // `start` is where the cursor stands on a screen `columns` wide; an
    // unknown column is taken as column 1.
    LineEditor(const EditingKeys& keys, Charset charset, int columns, CursorColumn start,
               RowLimit limit = {});

    // Keys that, pressed while the line is empty, are not typed but stop
    // the feed as unused keys (a wait gives them a meaning of its own).
    void stop_on_empty_line(std::span<const KeyCode> keys) { stop_keys_ = keys; }

    // Takes keys from the front of `bytes`, which arrived idle_ms ago, up to
    // the line's end or the first incomplete key sequence; returns how many
    // bytes it took. The rest stays for the caller: the next wait's keys, or
    // the start of a sequence still coming. Stops after a key the line had
    // no use for (see unused_key), so that the caller sees it before the
    // keys after it are taken.
    std::size_t feed(std::string_view bytes, int idle_ms);

    // The key that stopped the last feed, if one did: a special key's code
    // (left out) or the erase byte that found nothing to erase.
    std::optional<KeyCode> unused_key() const { return unused_; }

    // Ends the line as it stands, as the end-of-file key does.
    void end() {
        if (!ended_) end_line();
    }

    bool ended() const { return ended_; }
    // Esc ended a line that stays on its row: the line is given up.
    bool cancelled() const { return cancelled_; }
    const Text& line() const { return line_; }

    // The echo since the last call. After the end it leaves the cursor at
    // column 1 of the row below the line.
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
