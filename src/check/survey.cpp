// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include "check/checks.hpp"
#include "helpfile/format.hpp"
#include "helpfile/layout.hpp"
#include "services/file_table.hpp"
#include "services/glyphs.hpp"

namespace helpview::check {

// Keeps a marker only when its number beats the last one kept, so rising_ stays strictly ascending
// and in file order. A marker left out could never answer a search, since an earlier one has a
// number at least as high: 5, 3, 9, 9 leaves 5 and the first 9.
void RisingMarkers::add(const MarkerRecord& marker) {
    if (rising_.empty() || marker.number > rising_.back().number) rising_.push_back(marker);
}

// The binary search leans on the order that add keeps. With 5 and 9 stored, n = 6 gives 9 and n =
// 10 gives null. The pointer refers to an element of rising_ itself, not to a copy.
const MarkerRecord* RisingMarkers::first_at_least(std::int16_t n) const {
    const auto found = std::lower_bound(
        rising_.begin(), rising_.end(), n,
        [](const MarkerRecord& m, std::int16_t value) { return m.number < value; });
    return found == rising_.end() ? nullptr : &*found;
}

namespace {

// The first pass: line ends, markers, the menu's length and the encoding.
class Surveyor final : public LineVisitor {
public:
    HelpFileSurvey survey;

    void visit(const ScannedLine& line) override {
        count_line_ends(line);
        survey_encoding(line);
        if (line.index == 0) {
            survey.compressed = line.text.starts_with("\x1F\x8B");
            const TitleLine title_line = read_title_line(line.text);
            survey.encoding = title_line.encoding;
            const std::string_view title = title_line.title;
            survey.menu_end_row = first_entry_row(title, survey.encoding);
            return;
        }
        if (!is_screen_marker(line.text)) {
            if (!survey.has_marker)
                survey.menu_end_row +=
                    lay_out_line(entry_row(parse_entry(line.text), survey.encoding), 1, survey.encoding).rows;
            return;
        }
        if (survey.has_marker)
            survey.later_markers.add({marker_number(line.text), line.line, marker_has_number(line.text)});
        survey.has_marker = true;
    }

    // After the last line, where a CR passed over has nothing after it and
    // a cut character is never finished.
    void finish() {
        if (passed_over_cr_) count_lone_cr(passed_over_line_);
        passed_over_cr_ = false;
        if (cut_) survey.utf8_throughout = false;
    }

private:
    void survey_encoding(const ScannedLine& line) {
        const std::string_view text = line.text;
        std::size_t i = line.index == 0 ? line.text.size() - read_title_line(line.text).title.size() : 0;
        if (cut_) {
            cut_ = false;
            // The character cut at the end of the line before, whole again;
            // bytes that do not finish it were never UTF-8.
            const std::size_t rest = rest_of_cut_character(text);
            const Utf8Sequence seq = decode_utf8(cut_bytes_ + std::string(text.substr(0, rest)));
            if (seq.status != Utf8Status::Valid) {
                survey.utf8_throughout = false;
                return;
            }
            note_character(seq.code_point, cut_line_);
            i += rest;
        }
        for (; i < text.size(); ++i) {
            if (static_cast<unsigned char>(text[i]) < 0x80) continue;
            const Utf8Sequence seq = decode_utf8(text.substr(i));
            // A character the 128-byte limit cuts goes on in the next line.
            cut_ = seq.status == Utf8Status::Cut && line.end == LineEnd::ReadLimit;
            if (seq.status != Utf8Status::Valid && !cut_) {
                survey.utf8_throughout = false;
                return;
            }
            survey.has_utf8 = true;
            if (cut_) {
                cut_bytes_ = text.substr(i);
                cut_line_ = line.line_at(i);
                return;
            }
            note_character(seq.code_point, line.line_at(i));
            i += seq.size - 1u;
        }
    }

    void note_character(char32_t code_point, std::uint32_t at) {
        if (survey.first_foreign != 0 || cp437_upper_byte(code_point) != 0) return;
        survey.first_foreign = code_point;
        survey.first_foreign_line = at;
    }

    bool cut_ = false;
    std::string cut_bytes_;
    std::uint32_t cut_line_ = 0;

    void count_line_ends(const ScannedLine& line) {
        const Text& text = line.text;
        if (passed_over_cr_ && (text.empty() || text[0] != line_feed)) count_lone_cr(passed_over_line_);
        passed_over_cr_ = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != line_feed) continue;
            // A line feed that opens a line is paired through the byte before the line.
            const int previous = i > 0 ? static_cast<unsigned char>(text[i - 1]) : line.before;
            if (previous == carriage_return) {
                ++survey.cr_lf;
            } else if (survey.lf_alone++ == 0) {
                survey.first_lf_alone = line.line_at(i);
            }
        }
        // A CR ends a reader's line or is passed over after one; either way
        // an editor ends a line there unless a line feed follows.
        if (line.end == LineEnd::CarriageReturn) {
            if (line.lost == line_feed) {
                ++survey.cr_lf;
            } else {
                count_lone_cr(line.line_at(text.size()));  // the file's last byte included
            }
        }
        // This carriage return can't be judged until the next line's first byte is known. In CR CR
        // LF the first counts as alone, while the second waits and is not alone, because a line
        // feed follows.
        if (line.lost == carriage_return) {
            passed_over_cr_ = true;
            passed_over_line_ = line.line_at(text.size());
        }
    }

    void count_lone_cr(std::uint32_t at) {
        if (survey.lone_cr++ == 0) survey.first_lone_cr = at;
    }

    // A carriage return passed over at the end of the line before, and its line.
    bool passed_over_cr_ = false;
    std::uint32_t passed_over_line_ = 0;
};

}  // namespace

Outcome<HelpFileSurvey> survey_help_file(FileSystem& files, const Text& name) {
    Surveyor surveyor;
    if (Outcome<> scanned = scan_help_file(files, name, surveyor); !scanned) return Failure{scanned.reason()};
    surveyor.finish();
    return std::move(surveyor.survey);
}

Columns editor_columns(const HelpFileSurvey& survey) {
    const bool utf8 = survey.encoding == Encoding::Utf8 || (survey.utf8_throughout && survey.has_utf8);
    return utf8 ? Columns::Utf8 : Columns::Bytes;
}

std::string at_character(const ScannedLine& line, std::size_t i) {
    return "character " + std::to_string(line.column_at(i));
}

}  // namespace helpview::check
