/*
 * Compares the EAN and UPC encoder with zint, width by width, and checks its check digits, error
 * codes and pattern tables. The eanFamily and shortForm flags together choose one of four forms:
 * EAN-13, EAN-8, UPC-A or UPC-E. Encode collects the encoder's widths, and ZintWidths turns zint's
 * row of modules into the same kind of list, so the two can be compared directly.
 */
#include <gtest/gtest.h>

#include <zint.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZintReference.h"
#include "barcode/complinear/WpcEncoder.h"

namespace {

struct WpcEncoderResult {
    std::vector<int> widths;
    int64_t checkDigit = -1;
    int64_t errorCode = 0;
    bool ok = false;
};

WpcEncoderResult Encode(int ean, int shortForm, const std::string& data) {
    WpcParam p;
    p.eanFamily = ean;
    p.shortForm = static_cast<int16_t>(shortForm);
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    WpcEncoderResult r;
    int16_t* out = WPCEncode(&p);
    // Read before the null check, so that a refused call still reports its code.
    r.errorCode = p.errorCode;
    if (!out) return r;
    r.ok = true;
    r.widths.assign(out + 1, out + 1 + out[0]);
    r.checkDigit = p.checkDigit;
    std::free(out);
    return r;
}

// Empty when zint refuses the data.
std::vector<int> ZintWidths(int symbology, const std::string& data) {
    const auto z = nuvex::testing::ZintEncode(symbology, data);
    if (!z.ok || z.rows.empty()) return {};
    std::string row = z.rows[0];
    while (!row.empty() && row.back() == '0') row.pop_back();
    // Counts runs from the first dark module on, which drops the leading quiet zone just as the
    // trimming above drops the trailing one. "0011010" is trimmed to "001101" and gives 2, 1, 1.
    std::vector<int> runs;
    for (size_t i = row.find('1'); i < row.size();) {
        size_t j = i;
        while (j < row.size() && row[j] == row[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

int Sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

TEST(WpcEncoder, WidthsEqualZintForEachForm) {
    // widths and modules follow from the layout. EAN-13 has guards of 3, 5 and 3 elements and
    // twelve digits of 4, so 11 + 48 = 59 widths, and 11 + 12 * 7 = 95 modules. UPC-E has guards
    // of 3 and 6 and six digits: 9 + 24 = 33 and 9 + 42 = 51.
    struct Form {
        const char* name;
        int ean, shortForm, symbology;
        size_t digits, widths, modules;
    } forms[] = {
        {"EAN-13", 1, 0, BARCODE_EANX, 12, 59, 95},
        {"EAN-8", 1, 1, BARCODE_EANX, 7, 43, 67},
        {"UPC-A", 0, 0, BARCODE_UPCA, 11, 59, 95},
        {"UPC-E", 0, 1, BARCODE_UPCE, 6, 33, 51},
    };
    const char* inputs[] = {"0",      "123",     "042100",  "123456",      "999999",       "450123",
                            "000003", "1234567", "9780201", "03600029145", "012345678901", "400638133393"};
    for (const Form& f : forms) {
        for (const char* in : inputs) {
            std::string data = in;
            if (data.size() > f.digits) continue;
            const WpcEncoderResult r = Encode(f.ean, f.shortForm, data);
            ASSERT_TRUE(r.ok) << f.name << " " << data;
            EXPECT_EQ(r.widths.size(), f.widths) << f.name << " " << data;
            EXPECT_EQ(Sum(r.widths), static_cast<int>(f.modules)) << f.name << " " << data;
            // Only zint gets the padded number; the encoder gets the short one and has to add the
            // zeros itself. "123" as EAN-13 is compared with "000000000123".
            const std::string padded = std::string(f.digits - data.size(), '0') + data;
            const std::vector<int> reference = ZintWidths(f.symbology, padded);
            // zint also refuses UPC-E numbers whose expansion breaks its
            // manufacturer-code rules (000123, 450123, 000003); the encoder
            // here takes every six digits.
            if (reference.empty() && f.shortForm && !f.ean) continue;
            // For the other three forms an empty reference gets this far and fails the comparison,
            // so a refusal by zint cannot pass unnoticed.
            EXPECT_EQ(r.widths, reference) << f.name << " " << padded;
        }
    }
}

TEST(WpcEncoder, CheckDigits) {
    // Padded with zeros, the weights from the right are 3, 1, 3: 3 * 3 + 2 * 1 + 1 * 3 = 14, and 6
    // more make 20.
    EXPECT_EQ(Encode(1, 0, "123").checkDigit, 6);
    EXPECT_EQ(Encode(0, 1, "042100").checkDigit, 1);  // over 0 04000 00210
    EXPECT_EQ(Encode(0, 1, "123456").checkDigit, 5);  // over 0 12345 00006
    EXPECT_EQ(Encode(0, 0, "03600029145").checkDigit, 2);
    EXPECT_EQ(Encode(1, 1, "9638507").checkDigit, 4);
}

// Each form has its own code, shared by excess length and by characters that are not digits:
// EAN-13 gives 21070 for both. Empty data is refused with code 0, so the null result has to be
// tested, not the code.
TEST(WpcEncoder, Refusals) {
    struct Case {
        int ean, shortForm;
        std::string data;
        int64_t code;
    } cases[] = {
        {1, 0, "1234567890123", 21070},
        {1, 0, "12345A", 21070},
        {1, 1, "12345678", 21072},
        {0, 0, "123456789012", 21060},
        {0, 1, "1234567", 21064},
        {0, 1, "12 456", 21064},
        {1, 0, "", 0},
    };
    for (const Case& c : cases) {
        const WpcEncoderResult r = Encode(c.ean, c.shortForm, c.data);
        EXPECT_FALSE(r.ok) << c.data;
        EXPECT_EQ(r.errorCode, c.code) << c.data;
    }
}

}  // namespace

// The encoders' own tables, by the names of their owners: the number-set
// masks by leading digit and by UPC-E check digit (bit 0 = first of the six
// digits, 1 = set B), the left-hand widths of sets A and B and the
// right-hand ones of set C.
TEST(WpcEncoder, PatternTables) {
    // Bit 0 is the rightmost binary digit, so a mask reads from right to left. Leading digit 1 has
    // 0b110100, bits 2, 4 and 5, which gives the sets A A B A B B.
    const uint8_t eanMasks[10] = {0b000000, 0b110100, 0b101100, 0b011100, 0b110010,
                                  0b100110, 0b001110, 0b101010, 0b011010, 0b010110};
    const uint8_t upceMasks[10] = {0b000111, 0b001011, 0b010011, 0b100011, 0b001101,
                                   0b011001, 0b110001, 0b010101, 0b100101, 0b101001};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(WPC_Pattern::_cPrefixTable[d][0], eanMasks[d]) << d;
        EXPECT_EQ(WPC_Pattern::_cPrefixTable[d][1], upceMasks[d]) << d;
    }
    // Elements 0 to 3 are the set A widths and 4 to 7 those of set B, which are the same widths in
    // reverse: 3 2 1 1 and 1 1 2 3 for zero.
    const uint8_t zero[8] = {3, 2, 1, 1, 1, 1, 2, 3}, seven[8] = {1, 3, 1, 2, 2, 1, 3, 1};
    for (int e = 0; e < 8; ++e) {
        EXPECT_EQ(Supplement_Pattern::_cPatternTable[0][e], zero[e]) << e;
        EXPECT_EQ(Supplement_Pattern::_cPatternTable[7][e], seven[e]) << e;
    }
    // Every digit must fill exactly 7 modules in each set, or the symbol's total width would
    // depend on its data.
    for (int d = 0; d < 10; ++d) {
        int a = 0, b = 0, c = 0;
        for (int e = 0; e < 4; ++e) {
            a += Supplement_Pattern::_cPatternTable[d][e];
            b += Supplement_Pattern::_cPatternTable[d][4 + e];
            c += WPC_Pattern::_cRightPatternTable[d][e];
            EXPECT_EQ(WPC_Pattern::_cRightPatternTable[d][e], Supplement_Pattern::_cPatternTable[d][e])
                << "set C is set A bar first";
        }
        EXPECT_EQ(a, 7);
        EXPECT_EQ(b, 7);
        EXPECT_EQ(c, 7);
    }
}
