/*
 * Checks the Code 128 and EAN tables in two ways: by arithmetic on the raw entries, and by drawing
 * whole symbols from them and decoding the picture. A symbol travels as a string of modules, '1'
 * for bar and '0' for space, into DecodeRow. The decoded text is compared with text worked out
 * beside the symbol values.
 */
#include "barcode/tables/Code128Table.h"
#include "barcode/tables/EanTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BarcodeTestImage.h"

using namespace ngxcore;
using nuvex::testing::Decode;
using nuvex::testing::DecodeOptions;
using nuvex::testing::RenderModuleRows;

namespace {

std::string Code128Symbol(int start, const std::vector<int>& values) {
    std::vector<int> all{start};
    all.insert(all.end(), values.begin(), values.end());
    int check = start;
    // The start value already counts once in check, so the weights begin at 1 with the first data
    // value. For start C (105) with 102, 1, 12, 34 the sum is 105 + 102 + 2 + 36 + 136 = 381, and
    // 381 % 103 = 72.
    for (size_t i = 1; i < all.size(); ++i) check += static_cast<int>(i) * all[i];
    all.push_back(check % 103);
    all.push_back(kCode128Stop);
    std::string modules;
    for (int v : all)
        for (int e = 0; e < Code128ElementCount(v); ++e)
            modules.append(kCode128Widths[v][e], e % 2 == 0 ? '1' : '0');
    return modules;
}

nuvex::testing::Decoded DecodeRow(const std::string& modules, const std::string& formats) {
    DecodeOptions options;
    options.formats = formats;
    return Decode(RenderModuleRows(std::vector<std::string>(40, modules), 2, 1, 12), options);
}

}  // namespace

TEST(Code128Table, EverySymbolHasItsModuleCountEvenBarsAndIsUnique) {
    std::set<std::vector<uint8_t>> seen;
    for (int v = 0; v < kCode128Values; ++v) {
        int modules = 0, bars = 0;
        for (int e = 0; e < Code128ElementCount(v); ++e) {
            modules += kCode128Widths[v][e];
            if (e % 2 == 0) bars += kCode128Widths[v][e];
        }
        EXPECT_EQ(modules, v == kCode128Stop ? 13 : 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        // Seven widths are compared for every symbol, so each row needs a seventh entry even where
        // only six are drawn.
        EXPECT_TRUE(seen.insert({kCode128Widths[v], kCode128Widths[v] + 7}).second) << v;
        EXPECT_EQ(tblcode128[v] & 3, kCode128Widths[v][0] - 1) << v;
    }
    EXPECT_EQ(tblcode128[kCode128Stop] >> 12, 1);  // final bar of Stop is 2 modules
}

TEST(Code128Table, SymbolsBuiltFromTheTableDecode) {
    std::vector<int> setB, setC, setA;
    std::string textB, textC, textA;
    for (int v = 0; v < 95; ++v) setB.push_back(v), textB += static_cast<char>(v + 32);
    for (int v = 0; v < 100; ++v) setC.push_back(v), textC += std::to_string(v / 10) + std::to_string(v % 10);
    // Values 33 to 63 give 'A' (65) to '_' (95); 64 to 95 give the control characters 0 to 31.
    for (int v = 33; v < 96; ++v) setA.push_back(v), textA += static_cast<char>(v < 64 ? v + 32 : v - 64);

    auto b = DecodeRow(Code128Symbol(kCode128StartB, setB), "Code128");
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.text, textB);
    auto c = DecodeRow(Code128Symbol(kCode128StartC, setC), "Code128");
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.text, textC);
    auto a = DecodeRow(Code128Symbol(kCode128StartA, setA), "Code128");
    ASSERT_TRUE(a.ok) << a.error;
    // The text holds a zero character and other controls, so raw bytes are compared.
    EXPECT_EQ(std::string(a.bytes.begin(), a.bytes.end()), textA);

    // FNC1 straight after the start marks GS1 data: the identifier becomes ]C1 and no text is
    // added.
    auto gs1 = DecodeRow(Code128Symbol(kCode128StartC, {kCode128Fnc1, 1, 12, 34}), "Code128");
    ASSERT_TRUE(gs1.ok) << gs1.error;
    EXPECT_EQ(gs1.symbologyId, "]C1");
    EXPECT_EQ(gs1.text, "011234");
}

TEST(EanTable, Ean13BuiltFromTheTablesDecodesForEveryLeadingDigit) {
    // Digit strings chosen so every digit appears in every number set.
    const char* bodies[] = {"012345678901", "123456789012", "234567890123", "345678901234", "456789012345",
                            "567890123456", "678901234567", "789012345678", "890123456789", "901234567890"};
    for (int lead = 0; lead < 10; ++lead) {
        std::string digits = std::to_string(lead) + std::string(bodies[lead]).substr(0, 11);
        int sum = 0;
        for (int i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
        // The outer % 10 turns 10 into 0 when the sum is a multiple of 10. For lead 0 the sum is
        // 25 + 3 * 20 = 85, so the digit is 5.
        digits += static_cast<char>('0' + (10 - sum % 10) % 10);

        auto put = [](std::string& m, uint8_t bits) {
            for (int i = 0; i < 7; ++i) m += (bits >> i) & 1 ? '1' : '0';
        };
        std::string m = "101";
        // The leading digit is not drawn; the choice of number set for the six left digits carries
        // it.
        for (int i = 0; i < 6; ++i) put(m, tblEAN[digits[1 + i] - '0'][tblffc[lead][i]]);
        m += "01010";
        for (int i = 0; i < 6; ++i) put(m, tblEAN[digits[7 + i] - '0'][kEanSetC]);
        m += "101";
        auto d = DecodeRow(m, "EAN13");
        ASSERT_TRUE(d.ok) << digits << " " << d.error;
        EXPECT_EQ(d.text, digits);
    }
}

TEST(EanTable, NumberSetsRelateAsTheStandardDefines) {
    for (int d = 0; d < 10; ++d) {
        // For digit 0, set A is 0001101, C its complement 1110010, and B that reversed, 0100111.
        // The mask drops the high bits that ~ sets after promotion to int.
        EXPECT_EQ(tblEAN[d][kEanSetC], static_cast<uint8_t>(~tblEAN[d][kEanSetA] & 0x7F)) << d;
        uint8_t reversed = 0;
        for (int i = 0; i < 7; ++i)
            if ((tblEAN[d][kEanSetC] >> i) & 1) reversed |= static_cast<uint8_t>(1 << (6 - i));
        EXPECT_EQ(tblEAN[d][kEanSetB], reversed) << d;
        EXPECT_EQ(__builtin_popcount(tblEAN[d][kEanSetA]) % 2, 1) << d;  // set A has odd parity
    }
}
