/*
 * Compares Intelligent Mail bars with published examples and with zint, after turning both into
 * strings of the letters F, A, D and T. The tests enter through IMBEncode, which takes a routing
 * kind, and through CBcdImb::Encode, which takes a routing length and reports its own error codes.
 * Further tests cover the parts below them: decimal string arithmetic, the table of 13-bit
 * patterns, and the agreement of the integer and digit string calculations.
 */
#include "barcode/imb/CBcdImb.h"
#include "barcode/imb/DecimalString.h"
#include "barcode/imb/ImbEncoder.h"

#include "ZintReference.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

// The encoders hand over a block that has to be released with std::free, which the default deleter
// would not do.
struct FreeDeleter {
    void operator()(int16_t* p) const { std::free(p); }
};
using Bars = std::unique_ptr<int16_t, FreeDeleter>;

// Bars in the letters of the published examples: F full, A ascender, D
// descender, T tracker.
std::string Letters(const int16_t* bars) {
    std::string s;
    // Slot 0 holds the bar count and the bars follow from slot 1. A value outside 1 to 4 becomes
    // '?', so a bad bar shows up in the comparison and does not index past the letters.
    for (int i = 1; i <= bars[0]; ++i) s += "?FADT"[bars[i] >= 1 && bars[i] <= 4 ? bars[i] : 0];
    return s;
}

std::string ZintLetters(const std::string& tracking, const std::string& routing) {
    auto z =
        nuvex::testing::ZintEncode(BARCODE_USPS_IMAIL, routing.empty() ? tracking : tracking + "-" + routing);
    // The message can never equal a bar string, so a zint failure fails the comparison and shows
    // its reason there.
    if (!z.ok || z.rows.size() != 3) return "zint failed: " + z.error;
    std::string s;
    // zint draws three rows, with an empty column between bars, so 65 bars sit in columns 0 to
    // 128. The top row tells whether a bar ascends, the bottom row whether it descends.
    for (size_t c = 0; c < z.rows[1].size(); c += 2) {
        const bool asc = z.rows[0][c] == '1', desc = z.rows[2][c] == '1';
        s += asc ? (desc ? 'F' : 'A') : (desc ? 'D' : 'T');
    }
    return s;
}

Bars Encode(int16_t kind, const std::string& data, int64_t* error = nullptr) {
    ImbParam p;
    p.routingKind = kind;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    Bars bars(IMBEncode(&p));
    // The error code is read only when no bars came back; a success is reported as 0 whatever the
    // record holds.
    if (error) *error = bars ? 0 : p.errorCode;
    return bars;
}

TEST(ImbEncoder, PublishedExamplesAndZint) {
    const std::string tracking = "01234567094987654321";
    struct Case {
        int16_t kind;
        std::string routing;
        std::string bars;
    } cases[] = {
        {0, "", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {1, "01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {2, "012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {3, "01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routing);
        auto bars = Encode(c.kind, tracking + c.routing);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars.get()[0], 65);
        EXPECT_EQ(Letters(bars.get()), c.bars);
        EXPECT_EQ(Letters(bars.get()), ZintLetters(tracking, c.routing));

        // Starting from 99 proves that the wrapper writes 0 on success. The routing length -1
        // makes it derive the length from the data: 20, 25, 29 or 31 digits.
        uint32_t err = 99;
        Bars wrapped(ngxcore::CBcdImb::Encode(tracking + c.routing, -1, &err));
        ASSERT_TRUE(wrapped);
        EXPECT_EQ(err, 0u);
        EXPECT_EQ(Letters(wrapped.get()), c.bars);
    }
}

TEST(ImbEncoder, ShortInputIsPaddedWithZeros) {
    // Short tracking codes end in zeros, short routing codes start with them.
    struct Case {
        int16_t kind;
        std::string data;
        int16_t refKind;
        std::string reference;
    } cases[] = {
        {0, "", 0, "00000000000000000000"},
        {0, "0123", 0, "01230000000000000000"},
        {1, "01234567094987654321", 1, "0123456709498765432100000"},
        {3, "0123456709498765432112", 3, "0123456709498765432100000000012"},
    };
    // The last case has 22 digits: 20 of tracking code and the routing digits 12, which kind 3
    // extends to 00000000012. The reference is written out in full, so it needs no padding itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto a = Encode(c.kind, c.data);
        auto b = Encode(c.refKind, c.reference);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Letters(a.get()), Letters(b.get()));
    }
    // The 5-digit routing code 00000 is a value of its own, not the absent one.
    EXPECT_NE(Letters(Encode(1, "01234567094987654321").get()),
              Letters(Encode(0, "01234567094987654321").get()));
    // The comparisons above use the same encoder on both sides; zint confirms the padded result
    // independently.
    EXPECT_EQ(Letters(Encode(1, "01234567094987654321").get()), ZintLetters("01234567094987654321", "00000"));
}

TEST(ImbEncoder, RefusesBadInputWithTheKindsCode) {
    struct Case {
        int16_t kind;
        std::string data;
        int64_t error;
    } cases[] = {
        {0, "A1234567094987654321", 21560},
        {0, "05234567094987654321", 21564},
        {0, "0523456709498765432X", 21564},  // the earlier fault decides
        {0, "X5234567094987654321", 21560},
        {0, "012345670949876543210", 21560},  // longer than the kind allows
        {1, "0123456709498765432101234X", 21561},
        {2, "012345670949876543210123X5678", 21562},
        {3, "0123456709498765432101234567891A", 21563},  // 32 bytes
        {3, "012345670949876543210123456789A", 21563},
        {7, "0123456709498765432", 0},  // unknown kinds have no routing code
    };
    // A bad character or excess length gives 21560 plus the kind, for kinds 0 to 3. A second digit
    // above 4 gives 21564, unless a fault stands before it, as in the case that starts with X5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        int64_t error = -1;
        auto bars = Encode(c.kind, c.data, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bars != nullptr, c.error == 0);
    }
}

TEST(ImbEncoder, WrapperCodesAndRoutingLength) {
    struct Case {
        std::string data;
        int32_t routing;
        uint32_t error;
    } cases[] = {
        {"0123456709498765432101", -1, 15852},  // two routing digits
        {"01234567094987654321", 3, 15852},
        {"0123456709498765432", 0, 15852},  // shorter than expected
        {"0123456709498765432101", 5, 15852},
        {"05234567094987654321", 0, 15892},
        {"0123456709498765432X", 0, 15852},
        {"0123456709498765432101234", 0, 0},  // extra bytes are ignored
    };
    // The wrapper has one code, 15852, for a wrong length and for a wrong character, and 15892 for
    // the second digit. With an explicit routing length surplus bytes are dropped, but with -1 a
    // length of 22 is refused and not cut to 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        uint32_t err = 99;
        Bars bars(ngxcore::CBcdImb::Encode(c.data, c.routing, &err));
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(bars != nullptr, c.error == 0);
    }
    // The error pointer may be null, even when the call fails.
    EXPECT_EQ(ngxcore::CBcdImb::Encode("1", 0, nullptr), nullptr);

    // Forty bytes with a derived length: the first 31 as an 11-digit routing code.
    const std::string longData = "0123456709498765432101234567891999999999";
    Bars derived(ngxcore::CBcdImb::Encode(longData, -1, nullptr));
    auto direct = Encode(3, longData.substr(0, 31));
    ASSERT_TRUE(derived && direct);
    EXPECT_EQ(Letters(derived.get()), Letters(direct.get()));
}

TEST(ImbDecimalString, Arithmetic) {
    EXPECT_EQ(*AddDecimalString("999", "1"), "1000");
    // A sum keeps the leading zeros of its longer operand and grows only by a carry, as in the
    // line above.
    EXPECT_EQ(*AddDecimalString("0042", "58"), "0100");
    EXPECT_EQ(*MultipleDecimalString("123456789012", "987654321"), "121932631124487120852");
    uint32_t rest = 0;
    // A quotient loses its leading zeros: 1000 / 7 is 142 with rest 6. A quotient of zero is
    // therefore the empty string, as in the next division, where the rest is the whole number.
    EXPECT_EQ(*DivideDecimalString("0001000", 7, &rest), "142");
    EXPECT_EQ(rest, 6u);
    EXPECT_EQ(*DivideDecimalString("5", 636, &rest), "");
    EXPECT_EQ(rest, 5u);
}

TEST(ImbNof13Table, MeetsInTheMiddle) {
    // The sizes are the numbers of ways to choose 5 or 2 bits out of 13: 1287 and 78.
    uint32_t t5[1287] = {}, t2[78] = {};
    EXPECT_EQ(InitializeNof13Table(t5, 5, 1287), 1);
    EXPECT_EQ(InitializeNof13Table(t2, 2, 78), 1);
    EXPECT_EQ(t5[0], 0x1Fu);
    // A pattern and its 13-bit mirror image take neighbouring entries from the bottom up: 0x1F is
    // followed by 0x1F00. Patterns that equal their mirror image fill the table from the top down,
    // such as 0xA0 with bits 5 and 7 around the middle bit 6.
    EXPECT_EQ(t5[1], 0x1F00u);
    EXPECT_EQ(t2[0], 0x3u);
    EXPECT_EQ(t2[77], 0xA0u);  // the smallest palindrome lands on top
    uint32_t small[10] = {};
    EXPECT_EQ(InitializeNof13Table(small, 5, 10), 0);  // too short: refuses, never overruns
}

}  // namespace

// The encoder computes the value in 128-bit integers where the symbology
// describes digit strings: both must give the same bytes and codewords.
TEST(ImbValue, IntegerFormEqualsTheDigitStringForm) {
    // A fixed seed repeats the same inputs in every run, so a failure can be reproduced.
    std::mt19937_64 random(20260102);
    const int digits[] = {0, 5, 9, 11};
    for (int n = 0; n < 100000; ++n) {
        char tracking[20], routing[11];
        // The second tracking digit is drawn from 0 to 4, the range that the encoder accepts.
        for (int i = 0; i < 20; ++i) tracking[i] = static_cast<char>('0' + random() % (i == 1 ? 5 : 10));
        const int kind = n % 4;
        // All 11 digits are filled for every kind; the failure messages print only as many as the
        // kind uses.
        for (int i = 0; i < 11; ++i) routing[i] = static_cast<char>('0' + random() % 10);
        // The extremes of each range come up too.
        if (n % 97 == 0) {
            // The highest value has 4 as second digit and 9 elsewhere. As 97 leaves rest 1 when
            // divided by 4, successive hits at n = 0, 97, 194 and 291 reach all four kinds.
            for (int i = 0; i < 20; ++i) tracking[i] = i == 1 ? '4' : '9';
            for (char& c : routing) c = '9';
        }
        ImbCodewords fromDigits, fromInteger;
        ASSERT_TRUE(ImbCodewordsFromDigits(tracking, routing, int16_t(kind), fromDigits));
        ASSERT_TRUE(ImbCodewordsFromInteger(tracking, routing, int16_t(kind), fromInteger));
        ASSERT_EQ(fromDigits.codewords, fromInteger.codewords)
            << std::string(tracking, 20) << " " << std::string(routing, size_t(digits[kind]));
        ASSERT_EQ(fromDigits.bytes, fromInteger.bytes)
            << std::string(tracking, 20) << " " << std::string(routing, size_t(digits[kind]));
    }
}
