// SPDX-License-Identifier: MIT
// The screen side of the console: text rendered as glyphs, the clear and
// the cursor placement, and a copy of the screen's cells to draw it again
// after a resize or a return from the background.
//
// Text goes to `text_fd`; clear, placement and echo go to `screen_fd` (-1
// for nowhere). When text_fd is not the screen it gets the same glyphs,
// with the line ends the text has, and one where text is placed on another
// row than the line it would go on: each row of text a line of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/console.hpp"
#include "services/glyphs.hpp"
#include "services/line_editor.hpp"
#include "services/screen_copy.hpp"

namespace helpview {

class TerminalScreen {
public:
    TerminalScreen(int text_fd, int screen_fd, bool text_is_screen, Charset charset);

    Charset charset() const { return charset_; }
    // False when the text goes to a stream of its own (a redirection).
    bool text_is_screen() const { return text_is_screen_; }
    ScreenGeometry geometry() const { return geometry_; }
    // The terminal's own size, which may show only part of the layout's.
    ScreenGeometry window() const { return window_; }
    CursorColumn cursor() const { return cursor_; }

    void clear();
    void place_cursor(std::int16_t row, std::int16_t column);
    void write(const Text& text, bool is_name);
    // How the help-file text that follows is shown; names are not affected.
    void set_encoding(Encoding encoding) { encoding_ = encoding; }
    // A line prompt's echo, and where it leaves the cursor.
    void echo(const std::vector<EchoStep>& steps, CursorColumn after);
    // To the start of the next row, the screen as it is.
    void leave_row();
    // A window that shows part of the screen is drawn from the copy only
    // here (before each wait), so it never shows the screen half written.
    void flush();
    // On a window of fewer rows, the rows shown above the prompt's start at
    // this one instead of the first, until the next clear.
    void show_rows_from(int row);

    // Text written from here on in reverse video, until turned off or the
    // next clear; never on a stream that is not the screen.
    void set_reverse(bool on);
    // One row's cells kept, and put back as they were, the cursor then at
    // the row's start; false when there was no copy to keep them in.
    void keep_row(int row);
    bool put_back_row();
    // The whole copy kept, and put back and drawn again with its cursor;
    // false when there was no copy, or no memory for a second one.
    void keep_screen();
    bool put_back_screen();

    // The window has a new size: taken afresh, and the screen drawn again.
    // The layout stays that of the last clear until the next one: a smaller
    // window shows part of it (see ScreenCopy::view), and growing it back
    // shows it all again.
    void resized();
    // Back from being stopped: the screen drawn again from the copy, the
    // cursor where it was. With no cleared screen there is no copy; the
    // line the cursor is on is written again on a fresh row instead, as
    // line-oriented programs do, so what was typed so far shows with it.
    void continued();

private:
    void take_window();
    void send(std::string& out);
    // Straight to the terminal while the window shows the whole copy;
    // otherwise the copy has it already, and the window's part is drawn.
    void show(std::string& out, int fd);
    void repaint();
    std::string repainted();
    // Only the rows of the window that changed since it was last drawn,
    // or that show another row of the copy now.
    void draw_changes();
    // Runs a change of the copy; out of memory, the copy is given up.
    template <class Change>
    void keep_in_copy(Change change);

    int text_fd_;
    int screen_fd_;
    bool text_is_screen_;
    Charset charset_;
    Encoding encoding_ = Encoding::Cp437;
    ScreenGeometry window_;
    ScreenGeometry geometry_;  // the layout's: the copy's size once there is one
    CursorColumn cursor_;
    CursorColumn stream_cursor_{1, true};  // for a redirected text_fd
    // The row a redirected text_fd's line stands for: text placed on another
    // row starts a line of its own there, as on the screen.
    int stream_row_ = 1;
    ScreenCopy copy_;
    // What the window showed of the copy when last drawn from it; none when
    // the text went straight to a window the size of the copy.
    std::optional<ScreenCopy::View> drawn_view_;
    // The cells each window row got when last drawn from the copy.
    std::vector<std::vector<std::string>> drawn_rows_;
    bool draw_pending_ = false;  // the copy changed since the window was drawn
    int text_from_ = 1;
    bool reverse_ = false;
    ScreenCopy::SavedRow kept_row_;
    ScreenCopy kept_screen_;
    // There was no memory for the copy: the screen is not drawn again after
    // a resize or a stop (said nowhere) until a clear can make a new one.
    bool copy_given_up_ = false;
    // With no copy: what went out since the text's last line end.
    std::string line_so_far_;
};

}  // namespace helpview
