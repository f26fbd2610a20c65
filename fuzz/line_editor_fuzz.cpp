// SPDX-License-Identifier: MIT
// Arbitrary bytes typed at a line prompt, through the key decoder and the
// line editor. The first bytes pick the locale's character set, the screen's
// width, the prompt's column and how the bytes are split into reads; the
// rest is what was typed.
//
// Invariants: the line is never over 127 bytes; the echo's text holds glyphs,
// blanks and the CR LF of a full row, never another control (C0, DEL, C1)
// nor malformed UTF-8; its moves stay on the screen; an erase is reported
// as a key of no use only on an empty line; and the line and the keys of
// no use are the same whether the keys came all at once or in pieces. The
// key decoder alone: every key and every drop takes at least one byte, no
// more than 32 bytes are ever held waiting for the rest of a sequence, and
// the keys are the same however the bytes were split. And the screen agrees
// with the line: a copy of the screen fed the echo shows what the line shows
// when written out at once, combining marks and all. (Not where the typed
// bytes hold invalid UTF-8: the bytes of a character broken off by a key
// show as glyphs, and may still join the bytes after them in the line.)
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "services/key_decoder.hpp"
#include "services/line_editor.hpp"
#include "services/screen_copy.hpp"
#include "services/utf8.hpp"

namespace {

using namespace helpview;

void check(bool ok) {
    if (!ok) std::abort();
}

// Strict UTF-8 with no C1 control; CR only before LF.
void check_glyphs(std::string_view s, Charset charset) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == '\r') {
            check(i + 1 < s.size() && s[i + 1] == '\n');
            i += 2;
            continue;
        }
        check(b >= 0x20 && b != 0x7F);
        if (b < 0x80) {
            ++i;
            continue;
        }
        check(charset == Charset::Utf8);
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        check(b >= 0xC2 && b <= 0xF4 && i + n <= s.size());
        char32_t cp = b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            check((t & 0xC0) == 0x80);
            cp = (cp << 6) | (t & 0x3F);
        }
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        check(cp >= least[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
        check(cp < 0x80 || cp > 0x9F);
        i += n;
    }
}

bool valid_utf8(std::string_view s) {
    for (Utf8Sequence seq = decode_utf8(s); !s.empty(); seq = decode_utf8(s)) {
        if (seq.status != Utf8Status::Valid) return false;
        s.remove_prefix(seq.size);
    }
    return true;
}

struct Run {
    Text line;
    bool ended;
    std::vector<KeyCode> unused;
};

Run type(std::string_view typed, Charset charset, int columns, int start, std::uint32_t split) {
    LineEditor editor(EditingKeys{}, charset, columns, {start, true});
    std::string pending;
    std::size_t sent = 0;
    // Rows enough for 127 glyphs of two cells and the line's end, so that
    // nothing scrolls.
    const int rows = 3 + (start + 2 * static_cast<int>(max_line_bytes)) / columns;
    ScreenCopy screen;
    screen.clear(columns, rows);
    screen.place(1, start);
    const auto check_echo = [&] {
        for (const EchoStep& step : editor.take_echo()) {
            if (step.kind == EchoStep::Kind::Glyphs) {
                check_glyphs(step.text, charset);
                screen.write(step.text);
            } else if (step.kind == EchoStep::Kind::NextRow) {
                screen.write("\r\n");
            } else {
                check(step.column >= 1 && step.column <= columns);
                screen.move(step.rows, step.column);
            }
        }
        check(editor.line().size() <= max_line_bytes);
    };
    std::vector<KeyCode> unused;
    // Fed again after each key of no use, as the console does.
    const auto feed = [&](int idle_ms) {
        while (!editor.ended()) {
            pending.erase(0, editor.feed(pending, idle_ms));
            check_echo();
            const auto key = editor.unused_key();
            if (!key) break;
            check(*key < 0 || editor.line().empty());
            unused.push_back(*key);
        }
    };
    // split 0: everything in one read; else reads of 1 to 16 bytes.
    const bool whole = split == 0;
    while (sent < typed.size() && !editor.ended()) {
        split = split * 1103515245u + 12345u;
        const std::size_t piece = whole ? typed.size() : 1 + (split >> 16) % 16;
        const std::size_t n = std::min(piece, typed.size() - sent);
        pending.append(typed.substr(sent, n));
        sent += n;
        feed(0);
    }
    feed(escape_timeout_ms);
    if (charset == Charset::Utf8 && !valid_utf8(typed)) return {editor.line(), editor.ended(), unused};
    ScreenCopy line_alone;
    line_alone.clear(columns, rows);
    line_alone.place(1, start);
    std::string out;
    CursorColumn cursor{start, true};
    render_name(out, editor.line(), charset, columns, cursor);
    line_alone.write(out);
    for (int row = 1; row <= rows; ++row) check(screen.row_text(row) == line_alone.row_text(row));
    return {editor.line(), editor.ended(), unused};
}

// The keys of the bytes as the pause reads them, in pieces as type() splits
// them.
std::vector<KeyCode> decoded(std::string_view typed, std::uint32_t split) {
    KeyDecoder decoder;
    std::vector<KeyCode> keys;
    std::size_t taken = 0;
    std::size_t sent = 0;
    const bool whole = split == 0;
    const auto take = [&](int idle_ms) {
        for (;;) {
            const std::string_view pending = typed.substr(taken, sent - taken);
            const DecodedKey d = decoder.decode(pending, idle_ms);
            if (d.status != DecodeStatus::Key && d.status != DecodeStatus::Discard) break;
            check(d.length >= 1 && d.length <= pending.size());
            if (d.status == DecodeStatus::Key) keys.push_back(d.key);
            taken += d.length;
        }
        check(sent - taken <= 32);
    };
    while (sent < typed.size()) {
        split = split * 1103515245u + 12345u;
        const std::size_t piece = whole ? typed.size() : 1 + (split >> 16) % 16;
        sent += std::min(piece, typed.size() - sent);
        take(0);
    }
    take(escape_timeout_ms);
    check(taken == typed.size());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool locale_set = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)locale_set;
    if (size < 4) return 0;
    const Charset charset = (data[0] & 1) != 0 ? Charset::Ascii : Charset::Utf8;
    const int columns = 2 + data[1] % 200;
    const int start = 1 + data[2] % columns;
    const std::string_view typed(reinterpret_cast<const char*>(data + 4), size - 4);
    const Run whole = type(typed, charset, columns, start, 0);
    const Run pieces = type(typed, charset, columns, start, data[3] | 1u);
    check(whole.line == pieces.line && whole.ended == pieces.ended && whole.unused == pieces.unused);
    check(decoded(typed, 0) == decoded(typed, data[3] | 1u));
    return 0;
}
