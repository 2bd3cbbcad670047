/*
 * Complete composite symbols, a 2D component above a linear barcode, are encoded here and compared
 * with what zint draws for the same element strings. Encode joins the two data parts, calls
 * GS1CompositeEncode and cuts its flat module array into rows, and ZintRows cuts zint's symbol at
 * the same component height. Separator and linear rows must match module for module. Where
 * components differ, both are read back into codewords and then bits, so that only the padding may
 * vary. Further tests fix exact layouts, decode a GS1-128 linear part and check the error fields
 * of refused input.
 */
#include "barcode/composite/Gs1CompositeEncoder.h"

#include "../pdf417/Pdf417Codewords.h"
#include "BarcodeTestImage.h"
#include "ZintReference.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kFnc1Escape =
    "\x1B"
    "1";

// After Encode returns, only the numbers in param may be read: its data pointer refers to a string
// that lived inside that call.
struct Composite {
    bool ok = false;
    int64_t error = -1;
    int width = 0;
    std::vector<std::string> component, separator, linear;
    Gs1CompositeParam param;
};

// Any nonzero module counts as dark.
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
    // Model 24 takes CC-C; below it, even models take CC-A and odd ones CC-B. The tests derive
    // ccType for zint by the same rule, so the two have to change together.
    p.compositeType = static_cast<int16_t>(model == 24 ? 3 : model % 2 == 0 ? 1 : 2);
    p.checkDigitMode = 1;
    p.eccLevel = 2;
    p.expandedColumns = expandedColumns;
    p.reservedFlag = 1;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    // Starting at -1 shows whether the encoder wrote a reason, since 0 is itself one of the values
    // it reports on failure.
    p.errorCode = -1;
    // The caller owns the returned array and releases it with free, which the deleter does on each
    // way out.
    std::unique_ptr<int16_t, decltype(&std::free)> a(GS1CompositeEncode(&p), &std::free);
    c.error = p.errorCode;
    if (!a) return c;
    c.ok = true;
    const int16_t* v = a.get();
    // The array opens with the row width and the offsets of the separator and linear parts. The
    // component has no row count of its own: it runs from index 3 up to the linear offset.
    const int W = v[0], S = v[1], L = v[2];
    c.width = W;
    for (int at = 3; at < L; at += W) c.component.push_back(Row(v + at, W));
    // In these DataBar models the linear part begins with its number of rows, as the separator
    // part does in each model. The others have a single linear row with no count before it.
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
    // Without enough rows the split point would lie past the end of the vector. The empty result
    // makes the comparisons that follow fail instead.
    if (!z.ok || z.rows.size() < componentRows) return {};
    const auto split = z.rows.begin() + static_cast<long>(componentRows);
    return {{z.rows.begin(), split}, {split, z.rows.end()}};
}

// The separator comes first because it lies between the component and the linear part, and zint's
// rows run from top to bottom.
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
    // Our linear data leaves the GTIN's check digit to be computed, while zint's Expanded strings
    // spell it out: 01, 1234567890123 and 10ABC become [01]12345678901231[10]ABC.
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
    // The 13 digits 1234567890128 are weighted 3, 1, 3 and so on and sum to 124, so 6 completes
    // the next multiple of ten. The final 8 is plain data here.
    EXPECT_EQ(c.param.checkDigit, 6);
    EXPECT_EQ(c.component.front().substr(0, 2), "11");
    // The component starts at column 0 and the linear part four columns further right, 4 + 96 =
    // 100 modules in all. The separator stays light over the first and last four modules of the
    // linear part, columns 4 to 7 and 96 to 99.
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
    // For UPC-E, zint is given the leading number system digit 0 that our six-digit data leaves
    // out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto ours = Encode(c.model, c.linear, c.composite);
        ASSERT_TRUE(ours.ok) << ours.error;
        const int ccType = c.model == 24 ? 3 : c.model % 2 == 0 ? 1 : 2;
        auto theirs = ZintRows(c.symbology, ccType, c.primary, c.gs1, ours.component.size());
        EXPECT_EQ(Lower(ours), theirs.lower);
        // Model 6 is compared by modules only below the component here; its component bits are
        // covered by the test of all models further down.
        if (ccType == 1 && c.model != 6) {
            EXPECT_EQ(ours.component, theirs.component);
        }
    }
}

// The bit string that the byte compaction codewords of a CC-B or CC-C hold,
// from the codeword after 920 (901 or 924) up to `end`.
std::string CompactedBits(const std::vector<int>& cw, size_t from, size_t end) {
    // Five codewords form one base 900 number that holds six bytes, and the single codewords after
    // the last group under 901 are one byte each. At least one codeword must follow the mode
    // codeword, because count - 1 is unsigned.
    std::vector<int> bytes;
    const size_t count = end - from - 1;  // 924: whole groups of 5; 901: and a last one of 1 to 5
    const bool sixes = cw[from] == 924;
    // Under 901 the last group is never taken as a full one: 10 codewords give (10 - 1) / 5 = 1
    // group and 5 single bytes, 6 + 5 = 11 bytes in all.
    const size_t groups = sixes ? count / 5 : (count - 1) / 5;
    size_t i = from + 1;
    for (size_t g = 0; g < groups; ++g, i += 5) {
        uint64_t v = 0;
        for (int k = 0; k < 5; ++k) v = v * 900 + uint64_t(cw[i + size_t(k)]);
        for (int k = 5; k >= 0; --k) bytes.push_back(int((v >> (8 * k)) & 0xFF));
    }
    for (; i < end; ++i) bytes.push_back(cw[i]);
    std::string bits;
    for (int b : bytes)
        for (int k = 7; k >= 0; --k) bits += (b >> k) & 1 ? '1' : '0';
    return bits;
}

// The bit string of a CC-A: its data codewords, base 928 in groups of up to
// 7, each group 69 bits or what the size's capacity leaves for the last.
std::string CcaBits(const std::vector<int>& cw, size_t columns, size_t rows) {
    static const int kCapacity[][3] = {
        {2, 5, 59},  {2, 6, 78},  {2, 7, 88},  {2, 8, 108}, {2, 9, 118}, {2, 10, 138}, {2, 12, 167},
        {3, 4, 78},  {3, 5, 98},  {3, 6, 118}, {3, 7, 138}, {3, 8, 167}, {4, 3, 78},   {4, 4, 108},
        {4, 5, 138}, {4, 6, 167}, {4, 7, 197},
    };
    // A size missing from the table leaves the capacity at 0, and the result is then an empty
    // string.
    int capacity = 0;
    for (const auto& c : kCapacity)
        if (size_t(c[0]) == columns && size_t(c[1]) == rows) capacity = c[2];
    std::string bits;
    size_t i = 0;
    for (int left = capacity; left > 0; left -= 69) {
        const int g = std::min(left, 69);
        unsigned __int128 v = 0;
        // Codewords beyond the capacity are not read, which leaves out error correction. Four
        // columns by three rows are 12 codewords, of which 78 bits use 7 + 1 = 8.
        for (int k = 0; k < g / 10 + 1 && i < cw.size(); ++k) v = v * 928 + unsigned(cw[i++]);
        for (int k = g - 1; k >= 0; --k) bits += (v >> k) & 1 ? '1' : '0';
    }
    return bits;
}

// Error correction codewords of the MicroPDF417 sizes that CC-B takes
// (ISO/IEC 24728): columns, rows, codewords.
int MicroEccCodewords(size_t columns, size_t rows) {
    static const int kSizes[][3] = {
        {2, 8, 8},    {2, 11, 9},   {2, 14, 9},   {2, 17, 10},  {2, 20, 11},  {2, 23, 13},  {2, 26, 15},
        {3, 6, 12},   {3, 8, 14},   {3, 10, 16},  {3, 12, 18},  {3, 15, 21},  {3, 20, 26},  {3, 26, 32},
        {3, 32, 38},  {3, 38, 44},  {3, 44, 50},  {4, 4, 8},    {4, 6, 12},   {4, 8, 14},   {4, 10, 16},
        {4, 12, 18},  {4, 15, 21},  {4, 20, 26},  {4, 26, 32},  {4, 32, 38},  {4, 38, 44},  {4, 44, 50},
    };
    for (const auto& s : kSizes)
        if (size_t(s[0]) == columns && size_t(s[1]) == rows) return s[2];
    // The caller requires a positive count before it subtracts, so an unknown size stops the test
    // there.
    return -1;
}

// No reader here takes a composite component: each of every model is held to
// zint's for the same element string. A CC-A has zint's modules. A CC-B or
// CC-C has zint's bits up to the end of the data; zint then fills the size
// with the pad bits 00100 where ours ends the last byte with zeros and the
// PDF417 encoder fills with pad codewords, so only the bits are compared.
TEST(Gs1CompositeEncoder, EveryComponentCarriesZintsElementString) {
    struct Model {
        int16_t model;
        int symbology;
        std::string linear, primary;  // ours, zint's
    };
    std::vector<Model> models;
    for (int16_t m = 0; m <= 24; ++m) {
        static const int kSymbology[12] = {BARCODE_EANX_CC,     BARCODE_EANX_CC,     BARCODE_UPCA_CC,
                                           BARCODE_UPCE_CC,     BARCODE_DBAR_OMN_CC, BARCODE_DBAR_OMN_CC,
                                           BARCODE_DBAR_STK_CC, BARCODE_DBAR_OMNSTK_CC, BARCODE_DBAR_LTD_CC,
                                           BARCODE_DBAR_EXP_CC, BARCODE_DBAR_EXPSTK_CC, BARCODE_GS1_128_CC};
        // Two neighbouring models share each entry, and the three GS1-128 models share the last.
        // Halving 24 would give 12, one past the end of the twelve-entry tables.
        const int kind = m >= 22 ? 11 : m == 17 ? 8 : m / 2;
        static const char* const kLinear[12] = {"331234567890", "1234567", "12345678901", "123456",
                                                "011234567890128", "011234567890128", "011234567890128",
                                                "011234567890128", "011234567890128", "01123456789012310ABC",
                                                "01123456789012310ABC", "0112345678901231"};
        static const char* const kPrimary[12] = {"331234567890", "1234567", "12345678901", "0123456",
                                                 "1234567890128", "1234567890128", "1234567890128",
                                                 "1234567890128", "1234567890128", "[01]12345678901231[10]ABC",
                                                 "[01]12345678901231[10]ABC", "[01]12345678901231"};
        models.push_back({m, kSymbology[kind], kLinear[kind], kPrimary[kind]});
    }
    // The strings are picked to reach different paths: a leading date, a leading lot number with
    // lower case text later on, and an AI 90 whose value has no letter.
    const struct {
        std::string ours, zint;  // ours with '|' for FNC1
    } data[] = {
        {"17261231" "10ABC|21X1", "[17]261231[10]ABC[21]X1"},
        {"10LOT7|21SN42|91abc%", "[10]LOT7[21]SN42[91]abc%"},
        {"901234567890|3103001750", "[90]1234567890[3103]001750"},
    };
    for (const auto& d : data) {
        std::string composite;
        // FNC1 is two characters in our data, so the marker is replaced rather than copied.
        for (char c : d.ours) composite += c == '|' ? kFnc1Escape : std::string(1, c);
        for (const Model& m : models) {
            SCOPED_TRACE(d.zint + " in model " + std::to_string(m.model));
            // zint takes Expanded Stacked in rows of two pairs, the encoder's default of 4.
            const Composite ours = Encode(m.model, m.linear, composite, m.model == 20 || m.model == 21 ? 4 : 0);
            ASSERT_TRUE(ours.ok) << ours.error;
            const int ccType = m.model == 24 ? 3 : m.model % 2 == 0 ? 1 : 2;
            const ZintSplit theirs = ZintRows(m.symbology, ccType, m.primary, d.zint, ours.component.size(),
                                              m.model == 20 || m.model == 21 ? 2 : 0);
            // ZintRows already cut at our row count, so a difference here means that it returned
            // nothing. A component of another height would show up in the lower rows instead.
            ASSERT_EQ(theirs.component.size(), ours.component.size());
            EXPECT_EQ(Lower(ours), theirs.lower);
            // Identical modules carry identical data, and the decoding below is needed only when
            // they differ.
            if (ours.component == theirs.component) continue;
            const pdftest::Symbol a = pdftest::FromModuleRows(ours.component);
            const pdftest::Symbol b = pdftest::FromModuleRows(theirs.component);
            // CC-C is a PDF417 symbol, while CC-A and CC-B are built on MicroPDF417 rows, so each
            // needs its own reader.
            const std::vector<int> cwOurs = ccType == 3 ? pdftest::Codewords(a) : pdftest::RowCodewords(a);
            const std::vector<int> cwZint = ccType == 3 ? pdftest::Codewords(b) : pdftest::RowCodewords(b);
            ASSERT_EQ(cwOurs.size(), cwZint.size());
            ASSERT_FALSE(cwOurs.empty());
            // Every row holds the same number of codewords, so the division gives the columns.
            // They serve the CC-A and CC-B size tables only.
            const size_t rows = ours.component.size(), columns = cwOurs.size() / rows;
            std::string bitsOurs, bitsZint;
            if (ccType == 1) {
                bitsOurs = CcaBits(cwOurs, columns, rows);
                bitsZint = CcaBits(cwZint, columns, rows);
            } else {
                // CC-C starts with the count of its data codewords; a CC-B has
                // the data codewords its size leaves.
                const size_t at = ccType == 3 ? 1 : 0;
                // Codeword 920, the compaction mode and at least one data codeword must be there
                // before they are indexed.
                ASSERT_GT(cwOurs.size(), at + 2);
                EXPECT_EQ(cwOurs[at], 920);
                EXPECT_EQ(cwZint[at], 920);
                size_t dataEnd = 0;
                if (ccType == 3) {
                    // The length codeword counts itself, the data and the pads but not the error
                    // correction, so its value is also the index just past the data.
                    dataEnd = size_t(cwZint[0]);
                    EXPECT_EQ(size_t(cwOurs[0]), dataEnd);
                } else {
                    const int ecc = MicroEccCodewords(columns, rows);
                    ASSERT_GT(ecc, 0) << columns << " columns, " << rows << " rows";
                    // A CC-B of four columns and four rows has 16 codewords, 8 of them for error
                    // correction, which leaves indexes 0 to 7 for data.
                    dataEnd = cwOurs.size() - size_t(ecc);
                }
                // Our data ends at the first codeword of 900 or more, since base 900 digits and
                // byte values are all smaller. From there to the end of the data area, only the
                // pad 900 may follow.
                size_t end = at + 2;
                while (end < dataEnd && cwOurs[end] < 900) ++end;
                for (size_t pad = end; pad < dataEnd; ++pad) EXPECT_EQ(cwOurs[pad], 900) << pad;
                bitsOurs = CompactedBits(cwOurs, at + 1, end);
                // zint's bits are read to the end of the data area, because it pads inside the bit
                // string and not with pad codewords.
                bitsZint = CompactedBits(cwZint, at + 1, dataEnd);
            }
            // Past the bits they share, ours are zeros and zint's a few zeros
            // and then the pad, a dark bit every fifth.
            ASSERT_LE(bitsOurs.size(), bitsZint.size());
            // This becomes the length of the prefix both strings share. The checks after it look
            // only at what follows.
            size_t same = 0;
            while (same < bitsOurs.size() && bitsOurs[same] == bitsZint[same]) ++same;
            EXPECT_EQ(bitsOurs.find('1', same), std::string::npos) << bitsOurs << "\n" << bitsZint;
            // If no dark bit is left, the distance check passes and the loop has nothing to do.
            // Otherwise, with a first dark bit at 40, the next ones must be exactly at 45, 50 and
            // so on.
            const size_t pad = bitsZint.find('1', same);
            EXPECT_LE(pad == std::string::npos ? same : pad, same + 7) << bitsOurs << "\n" << bitsZint;
            for (size_t i = pad; pad != std::string::npos && i < bitsZint.size(); ++i)
                ASSERT_EQ(bitsZint[i] == '1', (i - pad) % 5 == 0) << i << "\n" << bitsOurs << "\n" << bitsZint;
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
        // This symbology identifier marks a Code 128 that starts with FNC1, which is what makes it
        // GS1-128.
        EXPECT_EQ(d.symbologyId, "]C1");
        EXPECT_EQ(d.text, "0112345678901231");
    }
}

TEST(Gs1CompositeEncoder, Layouts) {
    // GS1-128 with CC-A: 79 widths (n = 13), so the component moves right by
    // 143 - 100 - 22 = 21 modules.
    auto g = Encode(22, "0112345678901231", "10ABC123");
    ASSERT_TRUE(g.ok);
    // Thirteen characters of 11 modules and the closing bar of 2 give 13 * 11 + 2 = 145.
    EXPECT_EQ(g.width, 145);
    EXPECT_EQ(g.component.size(), 3u);
    EXPECT_EQ(g.component[0].substr(0, 23), std::string(21, '0') + "11");
    ASSERT_EQ(g.separator.size(), 1u);
    // The separator is the exact complement of the linear row over the full width, light margins
    // included.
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
    // The linear part covers columns 3 to 97, so the outer separator rows are dark right above its
    // end bars and the middle row is dark one module further out on each side.
    EXPECT_EQ(darkAt(e.separator[0]), (std::vector<int>{3, 97}));
    EXPECT_EQ(darkAt(e.separator[1]), (std::vector<int>{2, 98}));
    EXPECT_EQ(darkAt(e.separator[2]), (std::vector<int>{3, 97}));
    // The digits 331234567890, weighted 1, 3, 1 and so on, sum to 97, and 3 more reach 100.
    EXPECT_EQ(e.param.checkDigit, 3);

    // CC-C: the narrowest component wider than the linear part, or the
    // columns asked for; the linear part starts at column 7.
    auto cc = Encode(24, "0112345678901231", "10ABC123");
    ASSERT_TRUE(cc.ok);
    EXPECT_EQ(cc.linear[0].substr(0, 8), "00000001");
    const int linearWidth = static_cast<int>(cc.linear[0].find_last_of('1')) + 1 - 7;
    // A PDF417 row is 69 modules plus 17 for each data column. The two checks together say that
    // one column fewer would not be wider than the linear part: for 145 modules, 5 columns give
    // 154 and 4 give only 137.
    EXPECT_GT(69 + 17 * cc.param.outColumns, linearWidth);
    EXPECT_LE(69 + 17 * (cc.param.outColumns - 1), linearWidth);
    // The field that sets the row width of Expanded Stacked also carries the requested columns of
    // a CC-C.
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
    // Missing or too short parts give no symbol and error 0, while bad content gives a code of its
    // own. A check digit of 6 in the table means that the linear part was worked out before the
    // composite data was refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Gs1CompositeParam p;
        p.model = c.model;
        p.compositeType = 1;
        p.checkDigitMode = 1;
        p.data = reinterpret_cast<const uint8_t*>(c.data.data());
        p.length = static_cast<int64_t>(c.data.size());
        // These start values are none that the encoder would report, so a field it leaves alone
        // can be recognised afterwards.
        p.errorCode = -1;
        p.checkDigit = -1;
        p.charsPerRow = p.rowCount = -7;
        EXPECT_EQ(GS1CompositeEncode(&p), nullptr);
        EXPECT_EQ(p.errorCode, c.error);
        EXPECT_EQ(p.checkDigit, c.checkDigit);
        // When the linear part itself was refused, the layout fields must be untouched as well. In
        // the later failures charsPerRow is not checked.
        if (c.checkDigit < 0) {
            EXPECT_EQ(p.charsPerRow, -7);
        }
    }
}

}  // namespace
