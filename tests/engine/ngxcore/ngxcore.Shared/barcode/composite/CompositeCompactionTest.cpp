/*
 * Compaction of GS1 element strings into the bit strings and codewords of CC-A, CC-B and CC-C is
 * held here to bits written out by hand. Compact wraps CompactComponent and keeps its return code
 * beside the data. CC-B and CC-C results are read as bytes through Bits, while CC-A results are
 * base 928 codewords that CcaBits turns back into bits. One test calls the numeric and ISO 646
 * span writers directly with a bit writer of its own, to see a span without method bits or padding
 * around it.
 */
#include "barcode/composite/CompositeCompaction.h"
#include "barcode/composite/CompositeBitWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gs1composite;

// The literal is in two pieces because a hex escape takes in as many hex digits as follow it:
// written together, the "1" would become part of the escape.
const std::string F =
    "\x1B"
    "1";  // FNC1

// Bits come out most significant first, the order in which the expected strings are written.
std::string Bits(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) s += (b >> i) & 1 ? '1' : '0';
    return s;
}

// The bit string behind CC-A codewords of a string of bitCount bits.
std::string CcaBits(const std::vector<int16_t>& cws, int bitCount) {
    // Each group of g bits is one number spread over g / 10 + 1 codewords. A 78-bit component
    // splits into 69 and 9 bits, so it takes 7 + 1 = 8 codewords.
    std::string s;
    size_t at = 0;
    for (int start = 0; start < bitCount; start += 69) {
        const int g = std::min(69, bitCount - start);
        // Seven base 928 digits span slightly more than 2^69, which a 64-bit integer cannot hold.
        unsigned __int128 v = 0;
        for (int k = 0; k < g / 10 + 1 && at < cws.size(); ++k)
            v = v * 928 + static_cast<unsigned>(cws[at++]);
        for (int i = g - 1; i >= 0; --i) s += (v >> i) & 1 ? '1' : '0';
    }
    return s;
}

struct Result {
    int64_t rc = -1;
    ComponentData data;
};

// With rows 0 the size is chosen to fit the data; another value asks for exactly that many rows.
Result Compact(const std::string& s, int16_t type, int16_t columns = 4, int16_t rows = 0) {
    Result r;
    r.rc = CompactComponent(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int64_t>(s.size()), type,
                            columns, rows, r.data);
    return r;
}

// The check is EXPECT_EQ because gtest's ASSERT macros return without a value and so cannot be
// used in a function that returns a string.
std::string CcCBits(const std::string& s) {
    auto r = Compact(s, kTypeCcC);
    EXPECT_EQ(r.rc, 0) << s;
    return Bits(r.data.bytes);
}

// A digit pair takes 7 bits of value 11 * first + second + 8, so 12 gives 21 (0010101) and 34
// gives 45 (0101101). A date takes 16 bits of value year * 384 + (month - 1) * 32 + day: 231231
// gives 8832 + 352 + 31 = 9215. The bit after the date is 0 for AI 11 and 1 for AI 17.
TEST(CompositeCompaction, BitStringsOfTheMethods) {
    struct Case {
        std::string data;
        std::string bits;  // the whole CC-C string, spaces for reading
    } cases[] = {
        {"1234", "0 0010101 0101101 0"},
        {"11231231", "10 0010001111111111 0 0000 01111 0000"},
        {"1723123121A", "10 0010001111111111 1 1111000 0000 00110 100000"},
        {"11231231"
         "10ABC",
         "10 0010001111111111 0 0000 100000 100001 100010 000000"},
        {"1012345", "10 11 0010101 0101101 1001001 0000"},
        {"9012B", "11 0 0 01100 0000 000"},
        {"9031B", "11 0 0 11111 0000011111 00001"},
        {"9012A", "11 0 0 11111 0000001100 00000"},
        {"90BZZZ", "11 11 0 00000 0000 11001 11001 11001 11111 0000 0"},
        {"90BZZZ" + F + "21123", "11 11 10 00000 0000 11001 11001 11001 11111 0010101 0110011 0000 000"},
        {"90B123" + F + "21", "11 10 10 00000 0000 0010101 0110011 000"},
        {"90B12" + F + "2199", "11 0 10 00000 0000 00110 00111 01111 1110100 0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // The spaces go first, then zeros fill up to a multiple of 8, since the CC-C result is
        // made of whole bytes.
        std::string want;
        for (char ch : c.bits)
            if (ch != ' ') want += ch;
        while (want.size() % 8) want += '0';
        EXPECT_EQ(CcCBits(c.data), want);
    }
}

// FNC1 counts as digit 10 in a pair, so FNC1 and 3 give 10 * 11... taken with the first place as
// FNC1: 110 + 3 + 8 = 121, or 1111001. In the failing case the bits of "a" remain in the writer
// although the next character is refused.
TEST(CompositeCompaction, NumericAndIso646SpansOnTheirOwn) {
    struct Case {
        std::string data;
        bool numeric;
        int64_t rc;
        std::string bits;
    } cases[] = {
        {"1234", true, 0, "0010101 0101101"},
        {"12" + F + "3", true, 0, "0010101 1111001"},
        {"aZ5", false, 0, "1011010 1011001 01010"},
        {"a\x01", false, kErrCharacter, "1011010"},
    };
    for (const auto& c : cases) {
        CompositeBitWriter w(2000);
        const auto* d = reinterpret_cast<const uint8_t*>(c.data.data());
        const auto n = static_cast<int64_t>(c.data.size());
        const int64_t rc = c.numeric ? SetNumeric(d, 0, n, n, kTypeCcC, 4, 0, w) : SetISO646(d, 0, n, n, kTypeCcC, 4, 0, w);
        EXPECT_EQ(rc, c.rc) << c.data;
        // The count is taken before FinishByte, so the bits that complete the last byte stay out
        // of the comparison.
        const int64_t used = w.used();
        ASSERT_TRUE(w.FinishByte());
        std::string want = c.bits;
        std::erase(want, ' ');
        EXPECT_EQ(Bits(w.bytes()).substr(0, static_cast<size_t>(used)), want) << c.data;
    }
    // The position in this string is the 4-bit code of the letter in the short AI 90 form. B is
    // first and gives 0000; A is absent, which is why 9012A above needs the longer form with a
    // 5-bit letter.
    EXPECT_EQ(std::string(SetSpecificDataSetting::UpperAlpha), "BDHIJKLNPQRSTVWZ");
}

TEST(CompositeCompaction, MethodChoice) {
    // The first bit is 0 for the general method, "11" for AI 90.
    struct Case {
        std::string data;
        bool ai90;
    } cases[] = {
        {"90B12Z", true},  {"90B-12", true}, {"90BZ1", true},     {"90123B", false},  {"900B", false},
        {"90Babc", false}, {"9012", false},  {"11231331", false}, {"1123123", false},
    };
    // The refused AI 90 cases have three digits before the letter, a leading zero, lower case
    // letters or no letter at all. Of the two date cases, one has month 13 and the other only five
    // digits after the AI.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const std::string bits = CcCBits(c.data);
        // Two bits are needed, since the date method also starts with 1 but goes on with 0.
        EXPECT_EQ(bits.substr(0, 2) == "11", c.ai90);
        if (!c.ai90) {
            EXPECT_EQ(bits[0], '0');
        }
    }
    EXPECT_EQ(Compact("90B\x01", kTypeCcC).rc, 21792);
}

TEST(CompositeCompaction, LatchesInTheGeneralField) {
    struct Case {
        std::string data;
        std::string bits;
    } cases[] = {
        // 1234 latches to numeric when only a last "!" follows, and back for it.
        {"a1234!", "0 0000 00100 1011010 000 0010101 0101101 0000 00100 11101000"},
        {"a1234!b", "0 0000 00100 1011010 00110 00111 01000 01001 11101000 1011011"},
        // The run 030*4 latches to alphanumeric although an "a" follows, since
        // it is the last character; the FNC1 then needs no latch of its own.
        {"A%030*4" + F + "a",
         "0 0000 100000 00100 11101010 00100 00101 01000 00101 111010 01001 01111 0000 00100 1011010"},
        {"A123456B", "0 0000 100000 000 0010101 0101101 1000101 0000 100001"},
        {"A12345B", "0 0000 100000 00110 00111 01000 01001 01010 100001"},
    };
    // The last two cases differ by one digit: six digits between letters latch to numeric (000)
    // and back (0000), while five stay alphanumeric at 5 bits each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        std::string want;
        for (char ch : c.bits)
            if (ch != ' ') want += ch;
        // Only the leading bits are compared, so the expected strings need not spell out what
        // fills the last byte.
        EXPECT_EQ(CcCBits(c.data).substr(0, want.size()), want);
    }
}

TEST(CompositeCompaction, LoneDigitAndPadAtTheEndOfASize) {
    // "10", ten pairs and a lone digit: 74 bits before it, 4 left in the
    // 78-bit CC-A, so it takes 4 bits and fills the size exactly.
    const std::string lot =
        "10"
        "123456789012345678901";
    auto a = Compact(lot, kTypeCcA, 4);
    ASSERT_EQ(a.rc, 0);
    EXPECT_EQ(a.data.rows, 3);
    // In 4 bits the digit is stored plus one: 1 + 1 = 2, or 0010.
    EXPECT_EQ(CcaBits(a.data.codewords, 78).substr(74), "0010");
    auto fixed = Compact(lot, kTypeCcA, 4, 3);
    ASSERT_EQ(fixed.rc, 0);
    EXPECT_EQ(fixed.data.codewords, a.data.codewords);
    // Far from the end of the size, and always in CC-C, it takes 7 bits (1
    // paired with FNC1: 1 * 11 + 18).
    EXPECT_EQ(CcaBits(Compact(lot, kTypeCcA, 4, 4).data.codewords, 108).substr(74, 7), "0011101");
    EXPECT_EQ(CcCBits(lot).substr(74, 7), "0011101");

    // 54 bits with 6 pending and 5 left below the 59-bit size: the byte is
    // completed with the start of a pad group, the rest is 0.
    auto padded = Compact("12345678901234", kTypeCcA, 2);
    ASSERT_EQ(padded.rc, 0);
    EXPECT_EQ(padded.data.rows, 5);
    // Bits 50 to 53 are the latch 0000, 54 and 55 the first two bits of the pad, and 56 to 58
    // zeros. A whole pad group 00100 would set bit 56.
    EXPECT_EQ(CcaBits(padded.data.codewords, 59).substr(50), "000000000");
}

TEST(CompositeCompaction, SizesAndCcaCodewords) {
    auto b = Compact("1234", kTypeCcB, 4);
    ASSERT_EQ(b.rc, 0);
    EXPECT_EQ(b.data.rows, 4);
    EXPECT_EQ(Bits(b.data.bytes), "000101010101101000000000");

    auto a = Compact("1234", kTypeCcA, 4);
    ASSERT_EQ(a.rc, 0);
    EXPECT_EQ(a.data.rows, 3);
    ASSERT_EQ(a.data.codewords.size(), 8u);
    // One method bit, two pairs of 7 and the latch 0000 make 19 bits. Twelve pad groups of 5 bring
    // that to 79, which is then cut to the 78 bits of the size.
    std::string want = "0001010101011010000";
    while (want.size() < 78) want += "00100";
    want.resize(78);
    EXPECT_EQ(CcaBits(a.data.codewords, 78), want);

    // A requested size keeps its limit; a lone last digit near the end of it
    // takes 4 bits.
    auto fixed = Compact("1234", kTypeCcA, 4, 5);
    ASSERT_EQ(fixed.rc, 0);
    EXPECT_EQ(fixed.data.rows, 5);
    // Five rows of four columns hold 138 bits, two full groups of 69, hence 2 * 7 codewords.
    EXPECT_EQ(fixed.data.codewords.size(), 14u);

    struct Case {
        std::string data;
        int16_t type, columns, rows;
        int64_t rc;
    } cases[] = {
        {"1234", kTypeCcA, 4, 9, 25000},
        {"1234", kTypeCcA, 5, 0, 25000},
        {"1234", 4, 4, 0, 25000},
        {std::string(50, '1'), kTypeCcA, 4, 0, 0},
        {std::string(70, '1'), kTypeCcA, 4, 0, 22102},
        {std::string(60, '1'), kTypeCcA, 4, 3, 22102},
        {std::string(150, 'a'), kTypeCcB, 4, 0, 0},
        {std::string(200, 'a'), kTypeCcB, 4, 0, 22102},
        {std::string(2000, 'a'), kTypeCcC, 0, 0, 22102},
        {"12#4", kTypeCcB, 4, 0, 21792},
        {"12\r4", kTypeCcB, 4, 0, 21792},
        {"12\x1B", kTypeCcB, 4, 0, 21792},
    };
    // The codes tell three refusals apart: 25000 for a type or size that does not exist, 22102 for
    // data that does not fit and 21792 for a character or escape that cannot be encoded. Seventy
    // ones open with AI 11 and a date, and the 31 pairs left need 217 bits, more than the 197 of
    // the largest four-column CC-A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 10) + " type " + std::to_string(c.type));
        EXPECT_EQ(Compact(c.data, c.type, c.columns, c.rows).rc, c.rc);
    }
}

}  // namespace
