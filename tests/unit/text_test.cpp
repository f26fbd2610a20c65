// SPDX-License-Identifier: MIT
#include "services/text.hpp"

#include <gtest/gtest.h>

namespace helpview {
namespace {

// Pins down the edge rules of small helpers that cut, search and convert text. Positions count
// from one, counts are unsigned 16-bit values, and numbers read from text are 32 bits wide until
// low_16 folds them into the signed 16-bit range. The helpers are called with plain values and the
// tests share no state, so their order does not matter.
TEST(TextTest, LeftAndMidTakeCountsAsUnsigned16Bit) {
    EXPECT_EQ(left_text("A", 2), "A");
    EXPECT_EQ(left_text("", 3), "");
    EXPECT_EQ(left_text("ABC", 0), "");
    EXPECT_EQ(left_text("##2", 2), "##");
    // A negative count handed over in 16 bits is a very large one.
    EXPECT_EQ(left_text("ABC", static_cast<std::uint16_t>(-1)), "ABC");

    EXPECT_EQ(mid_text("ABCDEF", 2, 3), "BCD");
    EXPECT_EQ(mid_text("ABCDEF", 6, 5), "F");
    EXPECT_EQ(mid_text("ABCDEF", 7, 1), "");
    EXPECT_EQ(mid_text("ABCDEF", 0, 3), "");
    // The start plus this count is 65536, which is 0 in 16 bits, so an end position worked out in
    // that width would lose the text.
    EXPECT_EQ(mid_text("ABCDEF", 2, 65534), "BCDEF");
    EXPECT_EQ(mid_text("ABCDEF", 2, static_cast<std::uint16_t>(0 - 2)), "BCDEF");
    EXPECT_EQ(mid_text("", 1, 1), "");
}

TEST(TextTest, FindGivesFirstPositionFromOne) {
    EXPECT_EQ(find_text("a,b,c", ","), 2);
    EXPECT_EQ(find_text("abc", ","), 0);
    EXPECT_EQ(find_text("", ","), 0);
    // An empty search text is found at position 1 even in an empty text, which leaves 0 to mean
    // not found.
    EXPECT_EQ(find_text("", ""), 1);
    EXPECT_EQ(find_text("abc", ""), 1);
    EXPECT_EQ(find_text(",", ","), 1);
}

TEST(TextTest, TextToNumber) {
    // Blanks are skipped wherever they stand, while a tab, a second sign or a letter ends the
    // number. What was read up to there counts, and 0 stands when no digit came first.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"12", 12},
        {"  12", 12},
        {"1 2", 12},
        {"-12", -12},
        {"- 12", -12},
        {"--12", 0},
        {"+12", 0},
        {"12abc", 12},
        {"abc", 0},
        {"\t12", 0},
        {"007", 7},
        {"1.5", 1},
        {"", 0},
        {"-", 0},
        {"4294967296", 0},
        {"4294967297", 1},
        {" 1 2 3 ", 123},
        {"12-3", 12},           // a sign only counts in front
        {"2147483648", INT32_MIN},  // wraps into the sign bit
        {"-2147483648", INT32_MIN},
        {"99999999999", 1215752191},  // 99999999999 mod 2^32
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextTest, NumbersKeepTheirLow16Bits) {
    // 65538 is 65536 + 2, so 2 is left. With bit 15 set the result is negative: 65535 becomes -1.
    EXPECT_EQ(low_16(65538), 2);
    EXPECT_EQ(low_16(32768), -32768);
    EXPECT_EQ(low_16(65535), -1);
    EXPECT_EQ(low_16(-65535), 1);
    EXPECT_EQ(low_16(-32769), 32767);
    EXPECT_EQ(low_16(text_to_number("-1")), -1);
}

TEST(TextTest, NumberToText) {
    EXPECT_EQ(number_to_text(0), "0");
    EXPECT_EQ(number_to_text(12), "12");
    EXPECT_EQ(number_to_text(-5), "-5");
    EXPECT_EQ(number_to_text(32767), "32767");
    EXPECT_EQ(number_to_text(-32768), "-32768");
}

TEST(TextTest, RepeatCharTextAndLength) {
    EXPECT_EQ(repeat_char(0, '.'), "");
    EXPECT_EQ(repeat_char(3, '.'), "...");
    EXPECT_EQ(char_text(13), "\r");
    // The low byte picks the character: -59 + 256 is 197, or C5 in hex.
    EXPECT_EQ(char_text(-59), "\xC5");
    EXPECT_EQ(char_text(-243), "\r");  // an extended key whose low byte is 13
    EXPECT_EQ(text_length(""), 0);
    EXPECT_EQ(text_length(Text(128, 'x')), 128);
}

}  // namespace
}  // namespace helpview
