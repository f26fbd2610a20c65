// SPDX-License-Identifier: MIT
// Arbitrary bytes as the text of a UTF-8 help file, rendered for the
// terminal. Input: a flags byte (bit 0 a locale that is not UTF-8, bit 1 the
// column unknown), the screen's columns, the starting column, the text.
//
// Invariants: the output is well-formed UTF-8 (plain ASCII in the other
// locale) holding no control but CR and LF, no C1 character and no character
// that hides or reorders text. Read back as a terminal would: no character
// crosses the last column, every row that fills up is followed at once by
// CR LF (the combining marks of its last character before them), and the
// column the renderer reports is the terminal's. A text without bytes above
// 127 shows exactly as a code page 437 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <string>

#include "services/glyphs.hpp"
#include "services/utf8.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

locale_t c_utf8() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return loc;
}

// Reads the output back with the C library's decoder and widths, as the
// terminal would, and follows the column.
void read_back(const std::string& out, helpview::Charset charset, int columns, helpview::CursorColumn start,
               helpview::CursorColumn end) {
    const locale_t before = uselocale(c_utf8());
    int column = start.column;
    bool known = start.known;  // a CR makes an unknown column known
    bool full = false;      // the last column written: only CR LF may follow
    bool want_lf = false;   // that CR came: LF next
    bool wrapped = false;   // that LF came: a combining mark here was parted from its character
    std::mbstate_t state{};
    for (std::size_t i = 0; i < out.size();) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (charset == helpview::Charset::Ascii) check(byte == '\r' || byte == '\n' || (byte >= 0x20 && byte < 0x7F));
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, out.data() + i, out.size() - i, &state);
        check(n != 0 && n <= out.size() - i);
        i += n;
        const auto cp = static_cast<char32_t>(wc);
        if (want_lf) {
            check(cp == '\n');
            want_lf = false;
            wrapped = true;
            continue;
        }
        const bool after_wrap = wrapped;
        wrapped = false;
        if (cp == '\r') {
            want_lf = full;
            full = false;
            column = 1;
            known = true;
            continue;
        }
        if (cp == '\n') {
            check(!full);
            continue;
        }
        check(cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F) && !helpview::hides_or_reorders(cp));
        const int width = ::wcwidth(wc);
        check(width >= 0);
        check(width > 0 || !after_wrap);
        if (width == 0 || !known) continue;
        check(!full);
        check(column + width - 1 <= columns || column == 1);
        column += width;
        full = column > columns;
    }
    uselocale(before);
    check(!full && !want_lf);
    check(end.known == known);
    if (known) check(end.column == column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const auto charset = (data[0] & 1) != 0 ? helpview::Charset::Ascii : helpview::Charset::Utf8;
    const int columns = 1 + data[1] % 132;
    helpview::CursorColumn start;
    if ((data[0] & 2) == 0) start = {1 + data[2] % columns, true};
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    std::string out;
    helpview::CursorColumn cursor = start;
    helpview::render_utf8_text(out, text, charset, columns, cursor);
    read_back(out, charset, columns, start, cursor);

    bool ascii_only = true;
    for (const char c : text) ascii_only = ascii_only && static_cast<unsigned char>(c) < 0x80;
    if (ascii_only) {
        std::string twin;
        helpview::CursorColumn twin_cursor = start;
        helpview::render_text(twin, text, charset, columns, twin_cursor);
        check(twin == out && twin_cursor.column == cursor.column && twin_cursor.known == cursor.known);
    }
    return 0;
}
