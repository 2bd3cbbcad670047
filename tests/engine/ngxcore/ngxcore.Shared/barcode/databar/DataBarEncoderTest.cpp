/*
 * DataBar encoding is tested from three sides: how the GTIN and its check digit are prepared, how
 * element widths are derived from a value, and how arbitrary input is handled. Most tests go
 * through EncodeDataBar, which returns the rows together with the parameter record, so that
 * written and untouched fields can both be checked. DataBarEncode and GetDataBarWidths are called
 * directly for a missing record, missing data and single width patterns.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "DataBarTestSupport.h"
#include "barcode/databar/DataBarWidths.h"

namespace ngxcore::test {
namespace {

TEST(DataBarEncoder, GtinPreparation) {
    const struct {
        std::string data;
        int64_t family;
        int16_t mode;          // requested check digit mode
        int16_t resolvedMode;  // written back
        bool ok;
        int64_t error;
        int64_t checkDigit;  // -1: not written
    } cases[] = {
        {"010001234567890", 0, 2, 1, true, 0, 5},
        {"0100012345678905", 0, 2, 0, true, 0, 5},
        {"0100012345678906", 0, 2, 0, false, 21001, -1},
        {"010001234567890X", 0, 2, 0, false, 21001, -1},
        {"01", 0, 1, 1, true, 0, 0},
        {"01", 0, 0, 0, false, 0, -1},
        {"015", 0, 0, 0, false, 21001, -1},  // thirteen zeros, whose check digit is 0
        {"010", 0, 0, 0, true, 0, 0},
        {"", 1, 2, 1, false, 0, -1},
        {"0100012345678905", 0, 1, 1, false, 21610, -1},
        {"0100012345678905", 1, 1, 1, false, 21620, -1},
        {"010001234567890512", 0, 0, 0, false, 21611, -1},
        {"020001234567890", 0, 1, 1, false, 21610, -1},
        {"0100012345A7890", 1, 1, 1, false, 21620, -1},
        {"0200012345678905", 1, 2, 0, false, 21621, -1},
    };
    // Mode 2 settles on computing or checking by the length of the data: 13 digits after the AI
    // give mode 1, and 14 give mode 0. For 0001234567890 the weights 3, 1, 3 and so on sum to 85,
    // so the check digit is 5, and a 14th digit of 6 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data + " family " + std::to_string(c.family) + " mode " + std::to_string(c.mode));
        Request r{c.family, 0, c.mode};
        const Encoded e = EncodeDataBar(c.data, r);
        EXPECT_EQ(e.ok, c.ok);
        EXPECT_EQ(e.param.checkDigitMode, c.resolvedMode);
        // Success leaves errorCode at -7, which keeps it apart from a failure that reports 0, such
        // as empty data.
        EXPECT_EQ(e.param.errorCode, c.ok ? -7 : c.error);
        EXPECT_EQ(e.param.checkDigit, c.checkDigit);
        if (!c.ok) {
            EXPECT_EQ(e.param.charsPerRow, -1);
            EXPECT_EQ(e.param.rowCount, -1);
        }
    }
}

TEST(DataBarEncoder, GtinValueZeroEncodesAllZeroCharacters) {
    // "01" alone and thirteen zeros spell the same value.
    EXPECT_EQ(EncodeDataBar("01", kOmni).rows, EncodeDataBar("010000000000000", kOmni).rows);
    EXPECT_EQ(EncodeDataBar("01", kLimited).rows, EncodeDataBar("010000000000000", kLimited).rows);
}

TEST(DataBarEncoder, UnknownFamilyOrNoRecord) {
    // Family 3 is refused without any reason being written, unlike bad data in the known families.
    Request r{3, 0};
    const Encoded e = EncodeDataBar("010001234567890", r);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.param.errorCode, -7);
    EXPECT_EQ(DataBarEncode(nullptr), nullptr);

    DataBarParam noData;
    noData.length = 15;  // a length with no data behind it
    noData.checkDigitMode = 1;
    noData.errorCode = -7;
    EXPECT_EQ(DataBarEncode(&noData), nullptr);
    // A missing pointer is reported like empty data, whatever length is claimed.
    EXPECT_EQ(noData.errorCode, 0);
}

TEST(DataBarWidths, ElementWidths) {
    int8_t w[8] = {};
    // The arguments are the value, the total of modules, the number of elements, the widest
    // element and the noNarrow flag. Value 0 puts all the spare modules in the last element: five
    // of 1 and one of 3 make 8.
    GetDataBarWidths(0, 8, 6, 3, 1, w);
    EXPECT_EQ(std::vector<int>(w, w + 6), (std::vector<int>{1, 1, 1, 1, 1, 3}));
    // A lone element has to take the whole total, so the value makes no difference.
    GetDataBarWidths(5, 9, 1, 9, 0, w);
    EXPECT_EQ(w[0], 9);

    // Every value of a set gives a distinct width pattern of the right sum
    // and maximum, and with noNarrow 0 at least one narrow element.
    for (int noNarrow = 0; noNarrow <= 1; ++noNarrow) {
        std::set<std::vector<int>> seen;
        // Six elements of at least 1 leave 2 modules to hand out: both to one element in 6 ways,
        // or one each to two elements in 15. At least four elements stay narrow, so noNarrow
        // excludes nothing here.
        const int count = 21;  // the sets of 8 modules in 6 elements, widest 3, either way
        for (int v = 0; v < count; ++v) {
            GetDataBarWidths(v, 8, 6, 3, noNarrow, w);
            std::vector<int> widths(w, w + 6);
            int sum = 0;
            bool narrow = false;
            for (int x : widths) {
                sum += x;
                EXPECT_GE(x, 1);
                EXPECT_LE(x, 3);
                narrow = narrow || x == 1;
            }
            EXPECT_EQ(sum, 8);
            EXPECT_TRUE(noNarrow || narrow);
            // The insertion fails on a repeated pattern, so 21 successes prove that the values map
            // to 21 different patterns.
            EXPECT_TRUE(seen.insert(widths).second) << v;
        }
    }
}

// Random data, modes and row widths: every call either fails with a reason or
// returns a well-formed module array.
TEST(DataBarEncoder, ArbitraryInputIsHandled) {
    // The seed is fixed and the generator's output is defined by the standard, so a failing input
    // comes back on each run.
    std::mt19937 random(1234);
    const std::string alphabet =
        "0123456789\x1b"
        "1ABZaz*,-./ !\"%_?#$@\x7f\x80";
    for (int i = 0; i < 4000; ++i) {
        // Every third string opens with the GTIN's AI; random characters alone would seldom
        // produce it.
        std::string data = i % 3 == 0 ? "01" : "";
        const int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k) {
            data += random() % 4 == 0 ? alphabet[random() % alphabet.size()]
                                      : static_cast<char>('0' + random() % 10);
        }
        // The braces make the random() calls run from left to right, which keeps the sequence
        // reproducible. The last value ranges from -2 to 23, so negative and zero row widths are
        // tried too.
        Request r{static_cast<int64_t>(random() % 3), static_cast<int16_t>(random() % 3),
                  static_cast<int16_t>(random() % 3), static_cast<int16_t>(random() % 2),
                  static_cast<int16_t>(static_cast<int>(random() % 26) - 2)};
        const Encoded e = EncodeDataBar(data, r);
        if (!e.ok) {
            EXPECT_TRUE(e.param.errorCode == 0 || e.param.errorCode > 20000) << data;
            continue;
        }
        EXPECT_EQ(e.param.errorCode, -7);
        ASSERT_FALSE(e.rows.empty());
        for (const auto& row : e.rows) {
            EXPECT_GE(row.size(), 50u);
            EXPECT_LE(row.size(), 543u);
        }
    }
}

}  // namespace
}  // namespace ngxcore::test
