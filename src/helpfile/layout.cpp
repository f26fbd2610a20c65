#include "helpfile/layout.hpp"

namespace helpview {

std::int16_t title_column(std::string_view title) {
    const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(title.size()));
    return static_cast<std::int16_t>((menu_width - length) / 2);
}

LineLayout lay_out_line(std::string_view text, int column) {
    LineLayout layout;
    int row = 1;
    bool wrapped_by_line_end = false;  // the last cell written filled the row
    const auto advance = [&](int width) {
        column += width;
        layout.columns += width;
        wrapped_by_line_end = column > layout_columns;
        if (wrapped_by_line_end) {
            column = 1;
            ++row;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++row;
            wrapped_by_line_end = false;
            continue;
        }
        if (wrapped_by_line_end && layout.wraps_at == std::string_view::npos) layout.wraps_at = i;
        if (byte == '\t') {
            do advance(1);
            while ((column - 1) % tab_width != 0);
        } else {
            // Blanks show nothing, so a row of them loses nothing when covered.
            if (byte != ' ') layout.last_filled = row;
            advance(cell_width(byte));
        }
    }
    layout.rows = row;
    layout.fills_last_column = wrapped_by_line_end;
    return layout;
}

}  // namespace helpview
