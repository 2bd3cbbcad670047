/*
 * Checks the single row of DataBar Limited against a fixed pattern and against zint, both plain
 * and with the linkage flag, and pins the refusal of numbers whose first digit is above 1.
 * Requests start from kLimited, which has the encoder compute the check digit unless a test
 * changes the mode.
 */
#include <gtest/gtest.h>
#include <zint.h>

#include "DataBarTestSupport.h"
#include "ZintReference.h"

namespace ngxcore::test {
namespace {

using nuvex::testing::ZintEncode;

TEST(DataBarLimited, RowOfTheWorkedExample) {
    const Encoded e = EncodeDataBar("010001234567890", kLimited);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.param.checkDigit, 5);
    EXPECT_EQ(e.param.charsPerRow, 2);
    EXPECT_EQ(e.param.rowCount, 1);
    EXPECT_EQ(e.values, 81u);
    ASSERT_EQ(e.rows.size(), 1u);
    EXPECT_EQ(e.rows[0], "0101101011001010000010000001010101101101000101010111001100111010000010110100000");
}

TEST(DataBarLimited, EqualsZint) {
    // The first digit stays at 0 or 1, so 1999999999999 is the largest number this form accepts.
    for (const std::string gtin :
         {"0001234567890", "0000000000000", "1999999999999", "1234567890123", "0000000000001"}) {
        SCOPED_TRACE(gtin);
        const Encoded ours = EncodeDataBar("01" + gtin, kLimited);
        const auto ref = ZintEncode(BARCODE_DBAR_LTD, gtin);
        ASSERT_TRUE(ours.ok);
        ASSERT_TRUE(ref.ok) << ref.error;
        ASSERT_EQ(ref.rows.size(), 1u);
        // zint may leave off the light modules behind the right guard.
        EXPECT_EQ(ours.rows[0].substr(0, ref.rows[0].size()), ref.rows[0]);
        EXPECT_EQ(ours.rows[0].substr(ours.rows[0].size() - 6), "100000");
    }
}

TEST(DataBarLimited, LinkedRowEqualsZintCompositeLinearRow) {
    Request linked = kLimited;
    linked.linkage = 1;
    const Encoded ours = EncodeDataBar("010001234567890", linked);
    ASSERT_TRUE(ours.ok);
    const auto ref = ZintEncode(BARCODE_DBAR_LTD_CC, "[21]A", {.primary = "0001234567890"});
    ASSERT_TRUE(ref.ok) << ref.error;
    // Our row is 79 modules long and ends in five light ones. Cutting it to 74 stops at the last
    // dark module, so the search does not depend on the margin zint draws.
    const std::string trimmed = ours.rows[0].substr(0, 74);
    EXPECT_NE(ref.rows.back().find(trimmed), std::string::npos) << ref.rows.back() << "\n" << ours.rows[0];
}

TEST(DataBarLimited, RefusesIndicatorDigitsAboveOne) {
    // The check digit is still computed, 10 - 2 * 3 = 4. The refusal has its own code here and
    // another below, where the data carries the digit.
    const Encoded computed = EncodeDataBar("012000000000000", kLimited);
    EXPECT_FALSE(computed.ok);
    EXPECT_EQ(computed.param.errorCode, 21620);
    EXPECT_EQ(computed.param.checkDigit, 4);  // written before the range check

    Request carried = kLimited;
    carried.checkDigitMode = 0;
    const Encoded withCheck = EncodeDataBar("0120000000000004", carried);
    EXPECT_FALSE(withCheck.ok);
    EXPECT_EQ(withCheck.param.errorCode, 21621);
}

}  // namespace
}  // namespace ngxcore::test
