#include "barcode/composite/Gs1CompositeEncoder.h"

#include "BarcodeTestImage.h"
#include "ZintReference.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kFnc1Escape =
    "\x1B"
    "1";

struct Composite {
    bool ok = false;
    int64_t error = -1;
    int width = 0;
    std::vector<std::string> component, separator, linear;
    Gs1CompositeParam param;
};

std::string Row(const int16_t* m, int w) {
    std::string s;
    for (int i = 0; i < w; ++i) s += m[i] ? '1' : '0';
    return s;
}

Composite Encode(int16_t model, const std::string& linear, const std::string& composite,
                 int16_t expandedColumns = 0) {
    Composite c;
    const std::string data = linear + "\r\n" + composite;
    Gs1CompositeParam& p = c.param;
    p.model = model;
    p.compositeType = static_cast<int16_t>(model == 24 ? 3 : model % 2 == 0 ? 1 : 2);
    p.checkDigitMode = 1;
    p.eccLevel = 2;
    p.expandedColumns = expandedColumns;
    p.reservedFlag = 1;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    p.errorCode = -1;
    std::unique_ptr<int16_t, decltype(&std::free)> a(GS1CompositeEncode(&p), &std::free);
    c.error = p.errorCode;
    if (!a) return c;
    c.ok = true;
    const int16_t* v = a.get();
    const int W = v[0], S = v[1], L = v[2];
    c.width = W;
    for (int at = 3; at < L; at += W) c.component.push_back(Row(v + at, W));
    const bool dataBar = model >= 8 && model <= 21;
    if (dataBar) {
        for (int r = 0; r < v[L]; ++r) c.linear.push_back(Row(v + L + 1 + r * W, W));
    } else {
        c.linear.push_back(Row(v + L, W));
    }
    for (int r = 0; r < v[S]; ++r) c.separator.push_back(Row(v + S + 1 + r * W, W));
    return c;
}

// zint's symbol split like ours: the component rows, and below them the
// separator and linear rows.
struct ZintSplit {
    std::vector<std::string> component, lower;
};

ZintSplit ZintRows(int symbology, int ccType, const std::string& primary, const std::string& gs1Data,
                   size_t componentRows, int option2 = 0) {
    nuvex::testing::ZintOptions o;
    o.option1 = ccType;
    o.option2 = option2;
    o.inputMode = GS1_MODE;
    o.primary = primary;
    auto z = nuvex::testing::ZintEncode(symbology, gs1Data, o);
    EXPECT_TRUE(z.ok) << z.error;
    if (!z.ok || z.rows.size() < componentRows) return {};
    const auto split = z.rows.begin() + static_cast<long>(componentRows);
    return {{z.rows.begin(), split}, {split, z.rows.end()}};
}

std::vector<std::string> Lower(const Composite& c) {
    std::vector<std::string> rows = c.separator;
    rows.insert(rows.end(), c.linear.begin(), c.linear.end());
    return rows;
}

TEST(Gs1CompositeEncoder, DataBarModelsMatchZint) {
    struct Case {
        int16_t model;
        int symbology;
        std::string linear;   // ours
        std::string primary;  // zint's
        int option2;
    } cases[] = {
        {8, BARCODE_DBAR_OMN_CC, "011234567890128", "1234567890128", 0},
        {9, BARCODE_DBAR_OMN_CC, "011234567890128", "1234567890128", 0},
        {12, BARCODE_DBAR_STK_CC, "011234567890128", "1234567890128", 0},
        {14, BARCODE_DBAR_OMNSTK_CC, "011234567890128", "1234567890128", 0},
        {16, BARCODE_DBAR_LTD_CC, "011234567890128", "1234567890128", 0},
        {17, BARCODE_DBAR_LTD_CC, "011234567890128", "1234567890128", 0},
        {18, BARCODE_DBAR_EXP_CC, "0199501101530003103001750", "[01]99501101530008[3103]001750", 0},
        {19, BARCODE_DBAR_EXP_CC, "01123456789012310ABC", "[01]12345678901231[10]ABC", 0},
        {20, BARCODE_DBAR_EXPSTK_CC, "01123456789012310ABCDEF", "[01]12345678901231[10]ABCDEF", 2},
        {21, BARCODE_DBAR_EXPSTK_CC, "01123456789012310ABCDEFGHIJKLMNOP",
         "[01]12345678901231[10]ABCDEFGHIJKLMNOP", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // zint counts the Expanded Stacked row width in pairs of characters.
        auto ours = Encode(c.model, c.linear, "10ABC123", static_cast<int16_t>(2 * c.option2));
        ASSERT_TRUE(ours.ok) << ours.error;
        const int ccType = c.model % 2 == 0 ? 1 : 2;
        auto theirs =
            ZintRows(c.symbology, ccType, c.primary, "[10]ABC123", ours.component.size(), c.option2);
        EXPECT_EQ(Lower(ours), theirs.lower);
        // zint makes other valid choices in CC-B and in the pad bits of the
        // smallest CC-A; elsewhere the components agree too.
        if (ccType == 1 && c.model != 12 && c.model != 14) {
            EXPECT_EQ(ours.component, theirs.component);
        }
    }
}

TEST(Gs1CompositeEncoder, DataBarOmnidirectionalLayout) {
    auto c = Encode(8, "011234567890128", "10ABC123");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.width, 100);
    EXPECT_EQ(c.param.checkDigit, 6);
    EXPECT_EQ(c.component.front().substr(0, 2), "11");
    EXPECT_EQ(c.linear.front().substr(0, 4), "0000");
    EXPECT_EQ(c.separator.front().substr(4, 4), "0000");
    EXPECT_EQ(c.separator.front().substr(96, 4), "0000");
}

TEST(Gs1CompositeEncoder, EanUpcAndGs1_128MatchZint) {
    struct Case {
        int16_t model;
        int symbology;
        std::string linear;
        std::string primary;
        std::string composite;  // ours, FNC1 as ESC "1"
        std::string gs1;        // zint's
    } cases[] = {
        {0, BARCODE_EANX_CC, "331234567890", "331234567890", "10ABC123", "[10]ABC123"},
        {1, BARCODE_EANX_CC, "331234567890", "331234567890", "10ABC123" + kFnc1Escape + "21XYZ", "[10]ABC123[21]XYZ"},
        {2, BARCODE_EANX_CC, "1234567", "1234567", "10ABC123", "[10]ABC123"},
        {3, BARCODE_EANX_CC, "1234567", "1234567", "10ABC123", "[10]ABC123"},
        {4, BARCODE_UPCA_CC, "12345678901", "12345678901", "10ABC123", "[10]ABC123"},
        {6, BARCODE_UPCE_CC, "123456", "0123456", "10ABC123", "[10]ABC123"},
        {7, BARCODE_UPCE_CC, "123456", "0123456", "10ABC123", "[10]ABC123"},
        {22, BARCODE_GS1_128_CC, "0112345678901231", "[01]12345678901231", "10ABC123", "[10]ABC123"},
        {23, BARCODE_GS1_128_CC, "0112345678901231", "[01]12345678901231", "10ABC123", "[10]ABC123"},
        {24, BARCODE_GS1_128_CC, "0112345678901231", "[01]12345678901231", "10ABC123", "[10]ABC123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto ours = Encode(c.model, c.linear, c.composite);
        ASSERT_TRUE(ours.ok) << ours.error;
        const int ccType = c.model == 24 ? 3 : c.model % 2 == 0 ? 1 : 2;
        auto theirs = ZintRows(c.symbology, ccType, c.primary, c.gs1, ours.component.size());
        EXPECT_EQ(Lower(ours), theirs.lower);
        if (ccType == 1 && c.model != 6) {
            EXPECT_EQ(ours.component, theirs.component);
        }
    }
}

TEST(Gs1CompositeEncoder, Gs1_128LinearDecodesWithAGtinOf14Digits) {
    // The caller's own check digit is the 14th digit: it is replaced, never
    // pushed into the data behind a second one.
    for (const std::string gtin : {"0112345678901231", "011234567890123", "0112345678901239"}) {
        SCOPED_TRACE(gtin);
        auto c = Encode(22, gtin, "10ABC123");
        ASSERT_TRUE(c.ok) << c.error;
        EXPECT_EQ(c.param.checkDigit, 1);
        nuvex::testing::DecodeOptions o;
        o.formats = "Code128";
        auto d = nuvex::testing::Decode(nuvex::testing::RenderModuleRows(c.linear, 2, 40), o);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.symbologyId, "]C1");
        EXPECT_EQ(d.text, "0112345678901231");
    }
}

TEST(Gs1CompositeEncoder, Layouts) {
    // GS1-128 with CC-A: 79 widths (n = 13), so the component moves right by
    // 143 - 100 - 22 = 21 modules.
    auto g = Encode(22, "0112345678901231", "10ABC123");
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.width, 145);
    EXPECT_EQ(g.component.size(), 3u);
    EXPECT_EQ(g.component[0].substr(0, 23), std::string(21, '0') + "11");
    ASSERT_EQ(g.separator.size(), 1u);
    for (int i = 0; i < g.width; ++i) ASSERT_NE(g.separator[0][i], g.linear[0][i]) << i;

    // EAN-13: 95 modules from column 3 under a 99-module CC-A.
    auto e = Encode(0, "331234567890", "10ABC123");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.width, 99);
    ASSERT_EQ(e.separator.size(), 3u);
    auto darkAt = [](const std::string& row) {
        std::vector<int> at;
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] == '1') at.push_back(static_cast<int>(i));
        return at;
    };
    EXPECT_EQ(darkAt(e.separator[0]), (std::vector<int>{3, 97}));
    EXPECT_EQ(darkAt(e.separator[1]), (std::vector<int>{2, 98}));
    EXPECT_EQ(darkAt(e.separator[2]), (std::vector<int>{3, 97}));
    EXPECT_EQ(e.param.checkDigit, 3);

    // CC-C: the narrowest component wider than the linear part, or the
    // columns asked for; the linear part starts at column 7.
    auto cc = Encode(24, "0112345678901231", "10ABC123");
    ASSERT_TRUE(cc.ok);
    EXPECT_EQ(cc.linear[0].substr(0, 8), "00000001");
    const int linearWidth = static_cast<int>(cc.linear[0].find_last_of('1')) + 1 - 7;
    EXPECT_GT(69 + 17 * cc.param.outColumns, linearWidth);
    EXPECT_LE(69 + 17 * (cc.param.outColumns - 1), linearWidth);
    auto wide = Encode(24, "0112345678901231", "10ABC123", 9);
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(wide.param.outColumns, 9);
}

TEST(Gs1CompositeEncoder, RefusedInput) {
    struct Case {
        int16_t model;
        std::string data;
        int64_t error;
        int64_t checkDigit;  // -1: not written
    } cases[] = {
        {8, "011234567890128", 0, -1},
        {8, "011234567890128\r\n", 0, -1},
        {8, "\n10ABC", 0, -1},
        {8, "011234567890128\n10ABC\n10XYZ", 0, -1},  // a second line break
        {8, "011234567890128\n1", 0, 6},              // composite data too short, after the linear part
        {8, "011234567890128\n" + kFnc1Escape, 0, 6},
        {8, "0112345678901X8\n10ABC", 21750, -1},
        {18, "01123456789012310#\n10ABC", 21771, -1},
        {0, "1234567890123\n10ABC", 21710, -1},  // 13 digits and a computed check digit
        {6, "1234567\n10ABC", 21740, -1},
        {22,
         "01\x1B"
         "2\n10ABC",
         21780, -1},
        {8, "011234567890128\n10\x01", 21792, 6},
        {25, "011234567890128\n10ABC", 25000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Gs1CompositeParam p;
        p.model = c.model;
        p.compositeType = 1;
        p.checkDigitMode = 1;
        p.data = reinterpret_cast<const uint8_t*>(c.data.data());
        p.length = static_cast<int64_t>(c.data.size());
        p.errorCode = -1;
        p.checkDigit = -1;
        p.charsPerRow = p.rowCount = -7;
        EXPECT_EQ(GS1CompositeEncode(&p), nullptr);
        EXPECT_EQ(p.errorCode, c.error);
        EXPECT_EQ(p.checkDigit, c.checkDigit);
        if (c.checkDigit < 0) {
            EXPECT_EQ(p.charsPerRow, -7);
        }
    }
}

}  // namespace
