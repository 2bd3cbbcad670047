/*
 * Pins the bit stream that the data encoder of DataBar Expanded produces, before any bars are
 * drawn. Expected strings are assembled from small helpers that each spell one kind of bit group,
 * so a failing case can be read piece by piece. FieldBits drives the general-purpose field alone
 * behind a header of zeros, while Encode runs the complete data encoder and collects its
 * codewords, bits and check digit. Both read the bit writer back through WriterBits.
 */
#include <gtest/gtest.h>

#include "DataBarTestSupport.h"
#include "barcode/databar/DataBarExpandedCompaction.h"

namespace ngxcore::test {
namespace {

std::string Bits(uint32_t value, int count) {
    std::string s;
    for (int i = count - 1; i >= 0; --i) s += (value >> i) & 1 ? '1' : '0';
    return s;
}

// Finished codewords hold 12 bits, and the remainder sits in the low pendingBits of the
// accumulator. Joining both in writing order lets a field that ends inside a codeword be compared
// to its last bit.
std::string WriterBits(const DataBarBitWriter& w) {
    std::string s;
    for (int i = 0; i < w.codewordCount; ++i) s += Bits(static_cast<uint16_t>(w.codewords[i]), 12);
    return s + Bits(static_cast<uint32_t>(w.accumulator), w.pendingBits);
}

// The bits that the general-purpose field adds after a header of headerBits.
std::string FieldBits(const std::string& field, int headerBits = 5, bool stacked = false,
                      int64_t* rc = nullptr) {
    // The header's content is cut off again, but its length matters: how the field ends depends on
    // how full the current codeword is, as LoneLastDigit shows with 15 and 16 bits.
    DataBarBitWriter w;
    w.Append(0, headerBits);
    const int64_t result = DataBar_Expanded_SetCompactionValue(
        reinterpret_cast<const uint8_t*>(field.data()), static_cast<int64_t>(field.size()), w, stacked);
    if (rc) *rc = result;
    return WriterBits(w).substr(static_cast<size_t>(headerBits));
}

struct Codewords {
    int64_t rc = 0;
    int64_t checkDigit = -1;
    std::vector<int> values;
    std::string bits;
};

// Mode 1 has the encoder compute the check digit and mode 0 takes it from the data; variant 1 is
// the stacked form. The parameter block points into data, so the string must live until the
// encoder returns.
Codewords Encode(const std::string& data, int16_t checkDigitMode = 1, int16_t variant = 0,
                 int16_t linkage = 0) {
    DataBarParam p;
    p.family = 2;
    p.variant = variant;
    p.checkDigitMode = checkDigitMode;
    p.linkage = linkage;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    p.checkDigit = -1;
    DataBarBitWriter w;
    Codewords out;
    out.rc = DataBarExpandedEncodeData(p, w);
    out.checkDigit = p.checkDigit;
    for (int i = 0; i < w.codewordCount; ++i) out.values.push_back(w.codewords[i]);
    out.bits = WriterBits(w);
    return out;
}

// Alphanumeric characters as the tests spell them.
std::string A(char c) {
    return Bits(static_cast<uint32_t>(c - 33), 6);
}
std::string D5(int d) {
    return Bits(static_cast<uint32_t>(d + 5), 5);
}
// A numeric pair takes 7 bits as 11a + b + 8, where the value 10 stands for FNC1. Pair(1, 2) is
// 21, or 0010101, and Pair(5, 10) is 73, or 1001001.
std::string Pair(int a, int b) {
    return Bits(static_cast<uint32_t>(a * 11 + b + 8), 7);
}
const std::string kToAlpha = "0000";
const std::string kToNumeric = "000";
// The same five bits switch in both directions between alphanumeric and ISO 646 mode, so the
// expected strings below use this for leaving ISO 646 as well as for entering it.
const std::string kToIso = "00100";
const std::string kFnc1 = "01111";

// The field starts in numeric mode. Between letters six digits are worth a switch to numeric and
// five are not, while at the end of the data four are enough and three are not. An FNC1 written
// outside numeric mode also returns the field to numeric, which is why kToAlpha appears again
// before the letter that follows it.
TEST(DataBarExpandedCompaction, ModeChanges) {
    const struct {
        std::string field;
        std::string bits;
    } cases[] = {
        {"1234", Pair(1, 2) + Pair(3, 4) + "0000"},
        {"A123456B",
         kToAlpha + A('A') + kToNumeric + Pair(1, 2) + Pair(3, 4) + Pair(5, 6) + kToAlpha + A('B')},
        {"A12345B", kToAlpha + A('A') + D5(1) + D5(2) + D5(3) + D5(4) + D5(5) + A('B')},
        {"A1234", kToAlpha + A('A') + kToNumeric + Pair(1, 2) + Pair(3, 4) + "0000"},
        {"A123", kToAlpha + A('A') + D5(1) + D5(2) + D5(3)},
        {Fnc1("12|A"), Pair(1, 2) + "0000" + kFnc1 + kToAlpha + A('A')},
        {Fnc1("A12|B"), kToAlpha + A('A') + kToNumeric + Pair(1, 2) + "0000" + kFnc1 + kToAlpha + A('B')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(FieldBits(c.field), c.bits);
    }
}

// Letters take 7 bits here: 'A' (65) becomes 64 and 'a' (97) becomes 90. Digits keep the 5-bit
// form of D5.
std::string Iso(char c) {
    return Bits(static_cast<uint32_t>(c >= 'a' ? c - 7 : c - 1), 7);
}

// The limits come in neighbouring pairs: ten digits between lowercase letters go numeric and nine
// stay, ten capitals go alphanumeric and nine stay. At the end of the data five capitals are
// enough. In the last case the header and field reach 33 bits after Pair(1, 10), so three zeros
// fill the third codeword.
TEST(DataBarExpandedCompaction, Iso646ModeChanges) {
    const std::string enterIso = kToAlpha + kToIso;
    const struct {
        std::string field;
        std::string bits;
    } cases[] = {
        // Four digits with six plain characters after them go numeric.
        {"a1234567890a", enterIso + Iso('a') + kToNumeric + Pair(1, 2) + Pair(3, 4) + Pair(5, 6) +
                             Pair(7, 8) + Pair(9, 0) + kToAlpha + kToIso + Iso('a')},
        {"a123456789a", enterIso + Iso('a') + D5(1) + D5(2) + D5(3) + D5(4) + D5(5) + D5(6) + D5(7) + D5(8) +
                            D5(9) + Iso('a')},
        {"aABCDEFGHIJa", enterIso + Iso('a') + kToIso + A('A') + A('B') + A('C') + A('D') + A('E') + A('F') +
                             A('G') + A('H') + A('I') + A('J') + kToIso + Iso('a')},
        {"aABCDEFGHIa", enterIso + Iso('a') + Iso('A') + Iso('B') + Iso('C') + Iso('D') + Iso('E') +
                            Iso('F') + Iso('G') + Iso('H') + Iso('I') + Iso('a')},
        {"aABCDE", enterIso + Iso('a') + kToIso + A('A') + A('B') + A('C') + A('D') + A('E')},
        {"a_ !", enterIso + Iso('a') + Bits(251, 8) + Bits(252, 8) + Bits(232, 8)},
        {Fnc1("a|1"), enterIso + Iso('a') + kFnc1 + Pair(1, 10) + "000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(FieldBits(c.field), c.bits);
    }
}

TEST(DataBarExpandedCompaction, LoneLastDigit) {
    // 16 header bits and two pairs leave 6 bits pending behind 2 complete
    // codewords: the last digit takes 4 bits and zeros close the codeword.
    EXPECT_EQ(FieldBits("12345", 16), Pair(1, 2) + Pair(3, 4) + Bits(6, 4) + "00");
    EXPECT_EQ(FieldBits("12345", 16, true), Pair(1, 2) + Pair(3, 4) + Bits(6, 4) + "00");
    // With 5 pending the digit is paired with FNC1.
    EXPECT_EQ(FieldBits("12345", 15), Pair(1, 2) + Pair(3, 4) + Pair(5, 10));
    // A lone trailing FNC1 leaves and re-enters numeric mode.
    EXPECT_EQ(FieldBits(Fnc1("12|")), Pair(1, 2) + "0000" + kFnc1 + "0000");
}

TEST(DataBarExpandedCompaction, InvalidCharacters) {
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // so a 2 written directly behind it would become part of the escape.
    for (const std::string& field :
         {std::string("#"), std::string("AB$"), std::string("a1234#"), std::string("12\x1b"),
          std::string("12\x1b"
                      "2"),
          std::string("@")}) {
        int64_t rc = 0;
        FieldBits(field, 5, false, &rc);
        EXPECT_EQ(rc, 21631) << field;
    }
}

// A bit string written in groups: "0 0100" is 00100.
std::string B(std::string spaced) {
    std::erase(spaced, ' ');
    return spaced;
}

std::string Gtin12(const std::string& digits)  // GTIN digits 2 to 13 in four 10-bit groups
{
    std::string s;
    // The first digit is skipped because the compressed methods that use this group imply a
    // leading 9. For 9950110153000 the groups are 950, 110, 153 and 000.
    for (int g = 0; g < 4; ++g) s += Bits(static_cast<uint32_t>(std::stoi(digits.substr(1 + 3 * g, 3))), 10);
    return s;
}

// Cases sit on the limits of the compressed forms. For 3103 a weight of 32767 is the most 15 bits
// hold, so 32768 moves to the 20-bit form as 3 * 100000 + 32768. For 3203 the 15-bit value is the
// weight plus 10000, so 22767 gives 32767. A date packs as year * 384 + (month - 1) * 32 + day, so
// 001231 is 383, and 38400 marks that no date is present.
TEST(DataBarExpandedCompaction, EncodationMethods) {
    const std::string gtin = "9950110153000";
    const struct {
        std::string data;
        std::string bits;  // the whole bit string, or its start when `prefix`
        bool prefix;
    } cases[] = {
        {"01" + gtin + "3103001750", B("0 0100") + Gtin12(gtin) + Bits(1750, 15), false},
        {"01" + gtin + "3103032768", B("0 0111000") + Gtin12(gtin) + Bits(332768, 20) + Bits(38400, 16),
         false},
        {"01" + gtin + "3203022767", B("0 0101") + Gtin12(gtin) + Bits(32767, 15), false},
        {"01" + gtin + "3202009999", B("0 0101") + Gtin12(gtin) + Bits(9999, 15), false},
        {"01" + gtin + "3202010000", B("0 0111001") + Gtin12(gtin) + Bits(210000, 20) + Bits(38400, 16),
         false},
        {"01" + gtin + "310300175011001231", B("0 0111000") + Gtin12(gtin) + Bits(301750, 20) + Bits(383, 16),
         false},
        {"01" + gtin + "320500175017991231",
         B("0 0111111") + Gtin12(gtin) + Bits(501750, 20) + Bits(99 * 384 + 11 * 32 + 31, 16), false},
        {"01" + gtin + "39221234",
         B("0 01100 10") + Gtin12(gtin) + "10" + Pair(1, 2) + Pair(3, 4) + B("0000 0010"), false},
        // Method 1 whenever the compressed forms do not apply.
        {"01" + std::string("8950110153000") + "3103001750", B("0 1"), true},
        {"01" + gtin + "39241234", B("0 1"), true},
        {"01" + gtin + "3103100000", B("0 1"), true},
        {"01" + gtin + "3102001750", B("0 1"), true},
        {"01" + gtin + "310300175010001231", B("0 1"), true},
        {"01" + gtin + "3103", B("0 1"), true},
        {"01123", B("0 1 10 0000") + Bits(0, 30) + Bits(123, 10), false},
        {"0212345", B("0 00"), true},
        {"01ABC", B("0 00"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const Codewords cw = Encode(c.data);
        ASSERT_EQ(cw.rc, 0);
        if (c.prefix) {
            EXPECT_EQ(cw.bits.substr(0, c.bits.size()), c.bits);
        } else {
            EXPECT_EQ(cw.bits, c.bits);
        }
    }
    // (393x): the indicator and the currency after the GTIN, then the price.
    const Codewords price = Encode("01" + gtin + "3932978123");
    EXPECT_EQ(price.bits.substr(0, 6), "001101");
    // Bits 6 and 7 are skipped as they carry the symbol length. From bit 8 come 40 GTIN bits, 2
    // for the indicator and 10 for the currency, so the price starts at bit 60.
    EXPECT_EQ(price.bits.substr(8, 52), Gtin12(gtin) + "10" + Bits(978, 10));
    EXPECT_EQ(price.bits.substr(60), Pair(1, 2) + Bits(4, 4) + "0");  // the lone 3 fits the last codeword
}

TEST(DataBarExpandedCompaction, CodewordsAndPadding) {
    const Codewords one = Encode("0195012345678903", 0);
    EXPECT_EQ(one.rc, 0);
    EXPECT_EQ(one.values, (std::vector<int>{1687, 3406, 2701, 3962}));
    EXPECT_EQ(one.checkDigit, 3);
    // The stacked form gains a fifth codeword, 33, made of padding. With the check character that
    // makes six symbol characters instead of five, which clears the first length bit: 1687 - 512 =
    // 1175.
    EXPECT_EQ(Encode("0195012345678903", 0, 1).values, (std::vector<int>{1175, 3406, 2701, 3962, 33}));
    EXPECT_EQ(Encode("").values, (std::vector<int>{1, 132, 528}));
    // A stacked symbol also keeps three data characters at the least.
    EXPECT_EQ(Encode("", 1, 1).values, (std::vector<int>{1, 132, 528}));

    // A short number is padded on the left to 13 digits, so 123 is summed as 0000000000123: 3 * 3
    // + 2 + 1 * 3 = 14, and the check digit is 6.
    const Codewords padded = Encode("01123");
    EXPECT_EQ(padded.checkDigit, 6);
    EXPECT_EQ(padded.values.size(), 4u);
    EXPECT_EQ(Encode("011236", 0).values, padded.values);

    // Linkage sets the top bit of the first codeword.
    EXPECT_EQ(Encode("0195012345678903", 0, 0, 2).values[0], 1687 | 2048);

    // More than 14 symbol characters set the second variable-length bit.
    const Codewords many = Encode(std::string(50, '1'));
    ASSERT_EQ(many.rc, 0);
    EXPECT_GE(many.values.size(), 14u);
    // The first length bit is set when the codewords plus the check character are odd in number,
    // hence the test for an even size. Fifty digits need 5 + 25 * 7 = 180 bits, exactly 15
    // codewords.
    EXPECT_EQ(many.bits.substr(0, 5), many.values.size() % 2 == 0 ? "00011" : "00001");
}

TEST(DataBarExpandedCompaction, Refusals) {
    const std::string gtin = "9950110153000";
    const struct {
        std::string data;
        int16_t checkDigitMode;
        int64_t rc;
    } cases[] = {
        {"011237", 0, 21001},
        {"0195012345678904", 0, 21001},
        {"019501234567890X", 0, 21001},
        {"01", 0, -1},  // nothing to encode
        {"01" + gtin + "310300175011001331", 1, 21630},
        {"01" + gtin + "310300175011000031", 1, 21630},
        {"01" + gtin + "310300175011001232", 1, 21630},
        {std::string(38, 'a'), 1, 22101},
        {std::string(72, '1'), 1, 22101},
        {"AB#", 1, 21631},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Encode(c.data, c.checkDigitMode).rc, c.rc);
    }
    // Seventy digits take 5 + 35 * 7 = 250 bits and fit the 21 codewords (252 bits) allowed. Two
    // more digits make 257 bits, which is the 22101 case above.
    EXPECT_EQ(Encode(std::string(70, '1')).values.size(), 21u);
}

}  // namespace
}  // namespace ngxcore::test
