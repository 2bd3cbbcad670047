/*
 * Checks complete DataBar Expanded and Expanded Stacked symbols as rows of modules, where '1' is
 * dark and '0' is light. Rows are compared with fixed patterns, with the output of zint, and with
 * the text that zxing reads back. A stacked result alternates symbol rows with three separator
 * rows, so symbol rows sit at indexes 0, 4, 8 and so on. OneRow relies on that spacing to rebuild
 * a single row for the reader, and ExpectRowsEqualZint compares the stacked rows directly.
 */
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>

#include "BarcodeTestImage.h"
#include "DataBarTestSupport.h"
#include "ZintReference.h"

namespace ngxcore::test {
namespace {

using nuvex::testing::ZintEncode;

// The request is taken by value, so the shared constants such as kExpanded keep their own check
// digit mode. Mode 0 means that the data already holds the check digit.
Request Carried(Request r) {
    r.checkDigitMode = 0;
    return r;
}

std::vector<int> Widths(const Encoded& e) {
    std::vector<int> w;
    for (const auto& r : e.rows) w.push_back(static_cast<int>(r.size()));
    return w;
}

nuvex::testing::ZintResult ZintStacked(const std::string& data, int segments) {
    nuvex::testing::ZintOptions options;
    // Zint's option is half of our setting, so rows of 4 segments become 2. An odd number would be
    // rounded down, so callers pass even ones.
    options.option2 = segments / 2;  // zint counts pairs per row
    return ZintEncode(BARCODE_DBAR_EXPSTK, data, options);
}

// zint fills every row to the symbol's full width with light modules.
void ExpectRowsEqualZint(const Encoded& ours, const nuvex::testing::ZintResult& ref) {
    // A fatal assertion leaves this helper alone and the calling test runs on. The size check must
    // come before the loop, which indexes both row lists with the same r.
    ASSERT_TRUE(ref.ok) << ref.error;
    ASSERT_EQ(ours.rows.size(), ref.rows.size());
    for (size_t r = 0; r < ours.rows.size(); ++r) {
        EXPECT_EQ(ref.rows[r].substr(0, ours.rows[r].size()), ours.rows[r]) << "row " << r;
        // Searching from our own width onward proves that whatever zint adds to a short row is
        // light, so the prefix comparison above cannot hide extra bars.
        EXPECT_EQ(ref.rows[r].find('1', ours.rows[r].size()), std::string::npos) << "row " << r;
    }
}

// The symbol rows of an Expanded Stacked symbol laid end to end as the one
// row of an Expanded symbol, for a reader that takes only that: each row
// without its guards, a right-to-left row (one that starts dark in rows of
// a multiple of 4 segments) turned round, and one pair of guards.
std::string OneRow(const Encoded& stacked, int segments) {
    // Runs hold widths without colour. The final loop gives even indexes light and odd ones dark,
    // so this leading pair becomes the left guard 01.
    std::vector<int> runs = {1, 1};
    // Steps over the three separators that follow a symbol row.
    for (size_t r = 0; r < stacked.rows.size(); r += 4) {
        const std::string& row = stacked.rows[r];
        std::vector<int> own;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i == 0 || row[i] != row[i - 1])
                own.push_back(1);
            else
                ++own.back();
        }
        // Reversal must come before the guards are cut. Rows of 2 or 6 segments may also start
        // dark, but they still read left to right, so they keep their order and get their colours
        // from their place in the joined runs.
        if (row[0] == '1' && segments % 4 == 0) std::reverse(own.begin(), own.end());
        if (own.size() < 4) return {};
        // Two runs go at either end as guards. In a widened last row the additional light module
        // belongs to the first run, so it disappears here too. The length check above keeps the
        // two iterators from crossing.
        runs.insert(runs.end(), own.begin() + 2, own.end() - 2);
    }
    runs.insert(runs.end(), {1, 1});
    std::string out;
    for (size_t i = 0; i < runs.size(); ++i) out += std::string(size_t(runs[i]), i % 2 ? '1' : '0');
    return out;
}

// Four data codewords and the check character make five symbol characters. With 17 modules for a
// character, 15 for a finder and 4 for the guards the row is 5 * 17 + 3 * 15 + 4 = 134 modules
// wide. A successful run leaves errorCode at -7, not at zero.
TEST(DataBarExpanded, WorkedExampleRow) {
    const Encoded e = EncodeDataBar("0195012345678903", Carried(kExpanded));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.param.checkDigit, 3);
    EXPECT_EQ(e.param.charsPerRow, 5);
    EXPECT_EQ(e.param.rowCount, 1);
    EXPECT_EQ(e.param.errorCode, -7);
    ASSERT_EQ(e.rows.size(), 1u);
    ASSERT_EQ(e.rows[0].size(), 134u);
    EXPECT_EQ(e.rows[0].substr(0, 34), "0100010011010000001011111111000010");
    ExpectRowsEqualZint(e, ZintEncode(BARCODE_DBAR_EXP, "[01]95012345678903"));
}

// The linkage flag goes into the first codeword; zint's composite symbols
// carry the same linear rows below their two-dimensional part.
TEST(DataBarExpanded, LinkedRowsEqualZintCompositeLinearRows) {
    const struct {
        Request request;
        int symbology;
        int option2;
    } forms[] = {{kExpanded, BARCODE_DBAR_EXP_CC, 0}, {ExpandedStacked(4), BARCODE_DBAR_EXPSTK_CC, 2}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.symbology);
        Request linked = Carried(f.request);
        linked.linkage = 1;
        const Encoded ours = EncodeDataBar("01950123456789031012345678", linked);
        ASSERT_TRUE(ours.ok);
        nuvex::testing::ZintOptions options;
        options.option2 = f.option2;
        options.primary = "[01]95012345678903[10]12345678";
        const auto ref = ZintEncode(f.symbology, "[21]A", options);
        ASSERT_TRUE(ref.ok) << ref.error;
        ASSERT_GE(ref.rows.size(), ours.rows.size());
        // The two-dimensional part comes first in zint's rows, so the linear rows are matched from
        // the end. They are searched for within the wider composite row because they need not
        // start at its first column.
        const size_t first = ref.rows.size() - ours.rows.size();
        for (size_t r = 0; r < ours.rows.size(); ++r) {
            EXPECT_NE(ref.rows[first + r].find(ours.rows[r]), std::string::npos) << "row " << r;
        }
    }
}

// A pair of characters with its finder is 2 * 17 + 15 = 49 modules and the guards add 4. Empty
// data still yields three codewords and a check character, so two pairs give 102, and the largest
// symbol gives 11 * 49 + 4 = 543.
TEST(DataBarExpanded, SymbolSizes) {
    const Encoded empty = EncodeDataBar("", kExpanded);
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(Widths(empty), std::vector<int>{102});
    EXPECT_EQ(empty.param.charsPerRow, 4);

    // 21 data codewords: 22 symbol characters in 11 pairs.
    const Encoded largest = EncodeDataBar(std::string(70, '1'), kExpanded);
    ASSERT_TRUE(largest.ok);
    EXPECT_EQ(Widths(largest), std::vector<int>{543});
    EXPECT_EQ(largest.param.charsPerRow, 22);

    const Encoded tooLong = EncodeDataBar(std::string(72, '1'), kExpanded);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.param.errorCode, 22101);
    EXPECT_EQ(tooLong.param.charsPerRow, -1);
}

// The corpus covers the compressed GTIN forms, the modes of the general-purpose field and several
// places for FNC1. One behind a fixed-length GTIN or at the very end leaves the expected text
// unchanged, while the one after a variable-length field separates it from the next.
TEST(DataBarExpanded, ZxingReadsAnAiCorpus) {
    const struct {
        std::string data;  // '|' is FNC1; check digits carried
        std::string text;
    } cases[] = {
        {"01995011015300063103001750", "(01)99501101530006(3103)001750"},
        {"01995011015300063103032768", "(01)99501101530006(3103)032768"},
        {"01995011015300063202010000", "(01)99501101530006(3202)010000"},
        {"01995011015300063203022767", "(01)99501101530006(3203)022767"},
        {"0199501101530006310300175011001231", "(01)99501101530006(3103)001750(11)001231"},
        {"0199501101530006320500175017991231", "(01)99501101530006(3205)001750(17)991231"},
        {"0199501101530006392212345678", "(01)99501101530006(3922)12345678"},
        {"01995011015300063932978123456", "(01)99501101530006(3932)978123456"},
        {"01000000000001233103001750", "(01)00000000000123(3103)001750"},
        {"01950123456789031012345678", "(01)95012345678903(10)12345678"},
        {"90abcdefghijklmnopqrstuvwxyz", "(90)abcdefghijklmnopqrstuvwxyz"},
        {"90a1234567890a", "(90)a1234567890a"},
        {"90aABCDEFGHIJa", "(90)aABCDEFGHIJa"},
        {"90ABC-./*,12", "(90)ABC-./*,12"},
        {"9012", "(90)12"},
        {"019501234567890321abc%&_|10XYZ", "(01)95012345678903(21)abc%&_(10)XYZ"},
        {"019501234567890321ABC|10xyz|3101123456", "(01)95012345678903(21)ABC(10)xyz(3101)123456"},
        {"010491234512345910LOT7|21SN42", "(01)04912345123459(10)LOT7(21)SN42"},
        {"0104912345123459|10LOT7|21SN42|", "(01)04912345123459(10)LOT7(21)SN42"},
        {"10A|21B|22C|240D", "(10)A(21)B(22)C(240)D"},
    };
    auto read = [](const std::string& row) {
        return nuvex::testing::Decode(nuvex::testing::RenderModuleRows({row}, 2, 34), {.formats = "DataBarExpanded"});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const Encoded e = EncodeDataBar(Fnc1(c.data), Carried(kExpanded));
        ASSERT_TRUE(e.ok) << e.param.errorCode;
        const auto decoded = read(e.rows[0]);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.text, c.text);
        // The stacked forms carry the same element string.
        for (const int s : {2, 4, 6, 8}) {
            // Short data may fit a single row at the larger settings; OneRow then just takes that
            // row apart and rebuilds it.
            const Encoded stacked = EncodeDataBar(Fnc1(c.data), Carried(ExpandedStacked(s)));
            ASSERT_TRUE(stacked.ok) << stacked.param.errorCode;
            const auto rows = read(OneRow(stacked, s));
            EXPECT_TRUE(rows.ok && rows.text == c.text)
                << "in rows of " << s << ": " << (rows.ok ? rows.text : rows.error);
        }
    }
}

TEST(DataBarExpandedStacked, WorkedExampleLayouts) {
    const std::string data = "0195012345678903";
    const Encoded four = EncodeDataBar(data, Carried(ExpandedStacked(4)));
    ASSERT_TRUE(four.ok);
    // Six characters in rows of four leave one pair for the second row. The separator next to that
    // row takes its width of 54, which is 53 modules plus one light module in front, while the two
    // separators above it keep the 102 of the first row.
    EXPECT_EQ(Widths(four), (std::vector<int>{102, 102, 102, 54, 54}));
    EXPECT_EQ(four.param.charsPerRow, 4);
    EXPECT_EQ(four.param.rowCount, 2);
    EXPECT_EQ(four.rows[4].substr(0, 3), "001");  // the widened last row
    // The middle separator is light in columns 0 to 4, dark in the odd columns from 5 to 97, and
    // light in the last four.
    std::string middle = "00000";
    while (middle.size() < 98) middle += middle.size() % 2 == 1 ? "1" : "0";
    EXPECT_EQ(four.rows[2], middle + "0000");

    const Encoded two = EncodeDataBar(data, Carried(ExpandedStacked(2)));
    ASSERT_TRUE(two.ok);
    // Three symbol rows with three separators in each of the two gaps make nine rows, and one pair
    // is 49 + 4 = 53 modules wide.
    EXPECT_EQ(Widths(two), std::vector<int>(9, 53));
    EXPECT_EQ(two.rows[4][0], '1');
    EXPECT_EQ(two.param.rowCount, 3);

    // Two full rows: the second reads right to left and starts dark.
    const Encoded reversed = EncodeDataBar("12345678901234567890", ExpandedStacked(4));
    ASSERT_TRUE(reversed.ok);
    EXPECT_EQ(Widths(reversed), std::vector<int>(5, 102));
    EXPECT_EQ(reversed.rows[4][0], '1');

    for (const int s : {2, 4}) {
        SCOPED_TRACE(s);
        ExpectRowsEqualZint(EncodeDataBar(data, Carried(ExpandedStacked(s))),
                            ZintStacked("[01]95012345678903", s));
    }
}

TEST(DataBarExpandedStacked, LastRowOfEightSegments) {
    // Ten characters leave one pair for the second row, which is widened;
    // twelve leave two, which read right to left at the full 102 modules.
    const Encoded ten = EncodeDataBar("90" + std::string(24, '5'), ExpandedStacked(8));
    ASSERT_TRUE(ten.ok);
    ASSERT_EQ(ten.rows.size(), 5u);
    EXPECT_EQ(ten.rows[4].size(), 54u);
    EXPECT_EQ(ten.rows[4].substr(0, 3), "001");

    const Encoded twelve = EncodeDataBar("90" + std::string(32, '5'), ExpandedStacked(8));
    ASSERT_TRUE(twelve.ok);
    ASSERT_EQ(twelve.rows.size(), 5u);
    EXPECT_EQ(twelve.rows[4].size(), 102u);
    EXPECT_EQ(twelve.rows[4][0], '1');

    // Rows before a widened last row derive their separators unshifted: the
    // two separators of row 2 are the same.
    const Encoded fourteen = EncodeDataBar("90" + std::string(38, '5'), ExpandedStacked(4));
    ASSERT_TRUE(fourteen.ok);
    ASSERT_EQ(fourteen.rows.size(), 13u);
    EXPECT_EQ(fourteen.rows[12].size(), 54u);
    EXPECT_EQ(fourteen.rows[3], fourteen.rows[5]);
}

TEST(DataBarExpandedStacked, EqualsZint) {
    const std::string digits = "901234567890123456789012345";
    const struct {
        std::string ours;  // '|' is FNC1, check digits carried
        std::string zint;
        std::vector<int> segments;
    } cases[] = {
        {"90" + digits.substr(1, 24), "[90]" + digits.substr(1, 24), {2, 4, 8}},
        {"019501234567890310ABC123|21XYZ789", "[01]95012345678903[10]ABC123[21]XYZ789", {2, 4, 6}},
        {"0199501101530006310300175011001231", "[01]99501101530006[3103]001750[11]001231", {2, 4}},
        {"0199501101530006392212345678", "[01]99501101530006[3922]12345678", {2, 4, 6}},
        {"01995011015300063932978123456", "[01]99501101530006[3932]978123456", {2, 4, 6}},
        {"01950123456789031012345678", "[01]95012345678903[10]12345678", {2, 4, 6}},
    };
    for (const auto& c : cases) {
        for (const int s : c.segments) {
            SCOPED_TRACE(c.zint + " in rows of " + std::to_string(s));
            const Encoded ours = EncodeDataBar(Fnc1(c.ours), Carried(ExpandedStacked(s)));
            ASSERT_TRUE(ours.ok) << ours.param.errorCode;
            // Guards against a case that fits one row, which would pass without testing any
            // separators.
            EXPECT_GT(ours.param.rowCount, 1);
            ExpectRowsEqualZint(ours, ZintStacked(c.zint, s));
        }
    }
}

TEST(DataBarExpandedStacked, RowWidthSettings) {
    // A symbol that fits the row width is drawn as one row.
    const Encoded fits = EncodeDataBar("0195012345678903", Carried(ExpandedStacked(6)));
    ASSERT_TRUE(fits.ok);
    EXPECT_EQ(fits.rows.size(), 1u);
    EXPECT_EQ(fits.param.charsPerRow, 6);
    EXPECT_EQ(fits.param.rowCount, 1);

    // The row width has to be a positive even number, since rows are built from pairs of
    // characters. Zero, negative and odd settings end in the same error code as an unknown
    // variant.
    for (const int s : {0, -2, 3, 5}) {
        SCOPED_TRACE(s);
        const Encoded bad = EncodeDataBar("0195012345678903", Carried(ExpandedStacked(s)));
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.param.errorCode, 25000);
    }
    Request unknown = Carried(kExpanded);
    unknown.variant = 2;
    const Encoded bad = EncodeDataBar("0195012345678903", unknown);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.param.errorCode, 25000);
}

}  // namespace
}  // namespace ngxcore::test
