// Code 39, ITF and Codabar: texts, check characters and element widths.
#include <gtest/gtest.h>
#include <zint.h>

#include "LinearTestSupport.h"
#include "ZintReference.h"
#include "barcode/linear/BcdCodabar.h"
#include "barcode/linear/BcdCode39.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

// Repeats each module character in place, so "101" at 2 dots becomes "110011". This turns a
// reference row of single modules into a row of printer dots.
std::string Scaled(const std::string& modules, int dots) {
    std::string s;
    for (char c : modules) s.append(dots, c);
    return s;
}

// The three option numbers are the width step, the check character switch and the ratio. Step 0
// gives a narrow element of 2 dots and step 1 gives 3; ratio 0 means 1:3 and ratio 2 means 1:2.
struct ZintCase {
    int protocol;
    int zintSymbology;
    std::string data;
    Options options;
    int zintCheckOption;
};

TEST(WideNarrow, PatternsEqualTheReferenceEncoderScaledToTheNarrowWidth) {
    // At 2 dots a narrow element, 1:2 for Code 39 and Codabar and 1:3 for ITF
    // match the reference's own fixed ratios.
    const ZintCase cases[] = {
        {kBcdCode39, BARCODE_CODE39, "CODE39", {0, 0, 2}, 0},
        {kBcdCode39, BARCODE_CODE39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", {0, 1, 2}, 1},
        {kBcdItf25, BARCODE_C25INTER, "0123456789", {0, 0, 0}, 0},
        {kBcdItf25, BARCODE_C25INTER, "123", {0, 0, 0}, 0},
        {kBcdItf25, BARCODE_C25INTER, "12345", {0, 1, 0}, 1},
        {kBcdItf25, BARCODE_C25INTER, "98765432", {0, 1, 0}, 1},
        {kBcdCodabar, BARCODE_CODABAR, "A0123456789B", {0, 0, 2}, 0},
        {kBcdCodabar, BARCODE_CODABAR, "C-$:/.+D", {0, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        nuvex::testing::ZintOptions zo;
        zo.option2 = c.zintCheckOption;
        auto ref = nuvex::testing::ZintEncode(c.zintSymbology, c.data, zo);
        ASSERT_TRUE(ref.ok) << ref.error;
        auto rec = Encode(c.protocol, c.data, c.options);
        std::string dots = Dots(*rec);
        // Ours ends every character with its gap, the last one included.
        const std::string expected = Scaled(ref.rows[0], 2);
        ASSERT_GE(dots.size(), expected.size()) << c.data;
        EXPECT_EQ(dots.substr(0, expected.size()), expected) << c.data;
        // Whatever follows the reference's last bar has to be light, so the trailing gap passes
        // but an extra bar does not.
        EXPECT_EQ(dots.find('1', expected.size()), std::string::npos) << c.data;
    }
}

TEST(WideNarrow, Code39TextsAndLengths) {
    const int narrow = 2, wide = 6;
    auto plain = Encode(kBcdCode39, "CODE39");
    EXPECT_EQ(Text(*plain), "*CODE39*");
    // A character has 3 wide and 6 narrow elements plus a narrow gap: 3 x 6 + 7 x 2 = 32 dots. The
    // two asterisks count as well, so the pattern is 8 x 32 = 256 dots long.
    EXPECT_EQ(plain->nPatternLen, 8 * (3 * wide + 7 * narrow));
    auto checked = Encode(kBcdCode39, "CODE39", {0, 1, 0});
    // The values 12 + 24 + 13 + 14 + 3 + 9 add up to 75, and 75 mod 43 = 32 is W.
    EXPECT_EQ(Text(*checked), "*CODE39W*");
    EXPECT_EQ(checked->nPatternLen, 9 * (3 * wide + 7 * narrow));
    EXPECT_EQ(Text(*Encode(kBcdCode39, "Y4", {0, 1, 0})), "*Y4 *");  // check sum 38 is a space
    EXPECT_EQ(Bcd_GetNumCode39('%'), 42);
    EXPECT_EQ(Bcd_GetNumCode39('*'), 43);
    // An unknown character gives 0, the same value as the digit '0', so the result alone cannot
    // tell them apart.
    EXPECT_EQ(Bcd_GetNumCode39('a'), 0);
    // The low byte alone decides the value.
    EXPECT_EQ(Bcd_GetNumCode39(0x100 + '$'), 39);
    EXPECT_EQ(Bcd_GetCodeCode39(38), ' ');
    EXPECT_EQ(Bcd_GetCodeCode39(43), 0);
}

// The check digit is added before the zero fill, which then makes the count even. "12" weighs 2 x
// 3 + 1 = 7, gets the digit 3 and is filled to "0123", while "123" becomes "1236" and needs no
// zero. The laser variant adds a digit whatever the check option says, and gives 0 for "1234"
// where ITF gives 8.
TEST(WideNarrow, ItfZeroFillAndCheckDigits) {
    struct {
        int protocol;
        const char* data;
        int check;
        const char* text;
    } cases[] = {
        {kBcdItf25, "123", 0, "0123"},
        {kBcdItf25, "123", 1, "1236"},
        {kBcdItf25, "12", 1, "0123"},
        {kBcdItf25, "1234", 1, "012348"},
        {kBcdLaserBarcode, "12", 0, "0123"},
        {kBcdLaserBarcode, "1234", 0, "012340"},
        {kBcdLaserBarcode, "1234", 1, "012340"},
    };
    for (const auto& c : cases) {
        auto rec = Encode(c.protocol, c.data, {0, c.check, 0});
        EXPECT_EQ(Text(*rec), c.text) << c.data;
        // Start (4 narrow) and stop (1 wide, 2 narrow) take 18 dots together, and a digit takes 3
        // x 2 + 2 x 6 = 18, so "0123" is 90 dots long.
        EXPECT_EQ(rec->nPatternLen, 6 * 2 + 6 + rec->nTextLen * (3 * 2 + 2 * 6)) << c.data;
    }
    // The laser variant keeps 1:3 whatever the ratio says.
    EXPECT_EQ(Dots(*Encode(kBcdLaserBarcode, "1234", {1, 0, 2})),
              Dots(*Encode(kBcdLaserBarcode, "1234", {1, 0, 0})));

    auto pair = Encode(kBcdItf25, "12");
    const std::string dots = Dots(*pair);
    ASSERT_EQ(dots.size(), 54u);
    EXPECT_EQ(dots.substr(0, 8), "11001100");
    EXPECT_EQ(dots.substr(44), "1111110011");
}

TEST(WideNarrow, CodabarCheckCharacterGoesBeforeTheStop) {
    // The sum with both frame letters is 16 + 4 + 0 + 1 + 5 + 6 + 17 = 49; 15 more reach the next
    // multiple of 16, and 15 is '+'. In the next case the sum is 48 already, so the check
    // character is '0'.
    EXPECT_EQ(Text(*Encode(kBcdCodabar, "A40156B", {0, 1, 0})), "A40156+B");
    EXPECT_EQ(Text(*Encode(kBcdCodabar, "A69B", {0, 1, 0})), "A690B");
    auto rec = Encode(kBcdCodabar, "A1/B", {1, 0, 0});  // N 3, W 9
    // A, / and B have three wide elements and the digit 1 has two; the narrow counts include the
    // gap after the character. That makes 3 x 42 + 36 = 162 dots.
    EXPECT_EQ(rec->nPatternLen, 3 * (3 * 9 + 5 * 3) + (2 * 9 + 6 * 3));
    EXPECT_EQ(Bcd_GetNumCodabar('d'), 0);
    EXPECT_EQ(Bcd_GetNumCodabar('D'), 19);
    EXPECT_EQ(Bcd_GetCodeCodabar(15), '+');
    EXPECT_EQ(Bcd_GetCodeCodabar(20), 0);
}

}  // namespace
