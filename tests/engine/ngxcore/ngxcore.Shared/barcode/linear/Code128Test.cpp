/*
 * Encodes Code 128 and EAN-128 data and checks the result twice: symbol by symbol against a
 * hand-written list, and as a whole through a reader. The pattern bits are reduced to one
 * character a module, cut into symbols and looked up in the width table the encoder's own sources
 * provide. Since a wrong table row would pass that lookup unnoticed, the reader's result is the
 * independent half of the check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LinearTestSupport.h"
#include "barcode/linear/BcdStrct.h"
#include "barcode/tables/Code128Table.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

// Reads the symbol values back from a pattern at one dot a module.
std::vector<int> SymbolValues(const std::string& modules) {
    std::vector<int> values;
    size_t p = 0;
    while (p + 11 <= modules.size()) {
        // A symbol has 11 modules in 6 bars and spaces, but Stop has 13 in 7. It is recognised by
        // exactly 13 modules being left, so a pattern with trailing dots would not end in Stop
        // here.
        const int count = p + 13 == modules.size() ? 7 : 6;
        // Zeros matter: the seventh place stays 0 for a six-element symbol and is compared with
        // the table row too.
        uint8_t widths[7] = {};
        size_t q = p;
        for (int e = 0; e < count; ++e) {
            const char c = modules[q];
            while (q < modules.size() && modules[q] == c) ++q, ++widths[e];
        }
        // Widths that match no row stay -1, which no expected list contains, so a damaged symbol
        // fails the comparison instead of being skipped.
        int found = -1;
        for (int v = 0; v < kCode128Values; ++v)
            if (std::equal(widths, widths + 7, kCode128Widths[v])) found = v;
        values.push_back(found);
        p = q;
    }
    return values;
}

// CB and CA have a second use in the cases: value CB inside set B, and CA inside set A, is FNC4
// and not a change of set.
constexpr int SA = kCode128StartA, SB = kCode128StartB, SC = kCode128StartC, CA = kCode128CodeA,
              CB = kCode128CodeB, CC = kCode128CodeC, SH = kCode128Shift, F1 = kCode128Fnc1;
// Value of a printable character in set B, such as 33 for 'A'. Set A gives the same values from
// space to '_', so the cases use it after SA too.
constexpr int B(char c) {
    return c - 32;
}
// Set A values of the control characters 0 and 1. B('a') is also 65, so a value has a meaning only
// together with the set in force.
constexpr int NUL = 64, SOH = 65;

struct Code128Case {
    const char* name;
    int protocol;
    std::string data;
    std::vector<int> symbols;  // without check character and Stop
    std::string decoded;       // bytes the reader gives
};
void PrintTo(const Code128Case& c, std::ostream* os) {
    *os << c.name;
}

class Code128 : public ::testing::TestWithParam<Code128Case> {};

// The loop leaves out the last two values, the check character and Stop, and weights each other
// one by its position. The start character counts once, as does the first symbol after it.
TEST_P(Code128, ChoosesTheSymbolsAndDecodes) {
    const Code128Case& c = GetParam();
    int result = 0;
    auto rec = Encode(c.protocol, c.data, {}, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Text(*rec), c.data);

    // Two dots a module is the width at size 0, which the empty options select.
    std::vector<int> values = SymbolValues(Modules(Dots(*rec), 2));
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.back(), kCode128Stop);
    int check = values[0];
    for (size_t i = 1; i + 2 < values.size(); ++i) check += static_cast<int>(i) * values[i];
    EXPECT_EQ(values[values.size() - 2], check % 103);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end() - 2), c.symbols);
    EXPECT_EQ(rec->nPatternLen, (11 * (values.size() - 1) + 13) * 2);

    nuvex::testing::DecodeOptions opt;
    opt.formats = "Code128";
    auto d = DecodeDots(Dots(*rec), opt);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.decoded);
    // The reader reports ]C1 when FNC1 directly follows the start character, which is what marks
    // the data as EAN-128.
    EXPECT_EQ(d.symbologyId, c.protocol == kBcdEan128 ? "]C1" : "]C0");
}

// Literals are split after a hex escape because a following 'b' or digit would be taken into the
// escape. Expected bytes containing a zero need an explicit length. An odd run of digits leaves
// its last digit outside set C at the start of the data (12 34, then 5), but its first digit
// inside it (1, then 23 45).
const Code128Case kCases[] = {
    {"Digits4", kBcdCode128, "1234", {SC, 12, 34}, "1234"},
    {"Digits3", kBcdCode128, "123", {SB, B('1'), B('2'), B('3')}, "123"},
    {"Digits5", kBcdCode128, "12345", {SC, 12, 34, CB, B('5')}, "12345"},
    {"EvenRunInside", kBcdCode128, "A1234B", {SB, B('A'), CC, 12, 34, CB, B('B')}, "A1234B"},
    {"OddRunInside", kBcdCode128, "A12345B", {SB, B('A'), B('1'), CC, 23, 45, CB, B('B')}, "A12345B"},
    {"RunAtEnd", kBcdCode128, "a1234", {SB, B('a'), CC, 12, 34}, "a1234"},
    {"ShiftToA",
     kBcdCode128,
     "a\xB0"
     "b",
     {SB, B('a'), SH, NUL, B('b')},
     std::string("a\0b", 3)},
    {"CodeA", kBcdCode128, "a\xB0\xB1", {SB, B('a'), CA, NUL, SOH}, std::string("a\0\1", 3)},
    {"StartAThenB",
     kBcdCode128,
     "\xB0"
     "abc",
     {SA, NUL, CB, B('a'), B('b'), B('c')},
     std::string("\0abc", 4)},
    {"ShiftToB",
     kBcdCode128,
     "\xB0"
     "a\xB0",
     {SA, NUL, SH, B('a'), NUL},
     std::string("\0a\0", 3)},
    {"DigitsThenControl", kBcdCode128, "1234\xB0", {SC, 12, 34, CA, NUL}, std::string("1234\0", 5)},
    {"ControlAmongFirstFour",
     kBcdCode128,
     "12\xB0"
     "a",
     {SA, B('1'), B('2'), NUL, CB, B('a')},
     std::string("12\0a", 4)},
    {"Gs1StartC", kBcdEan128, "0112", {SC, F1, 1, 12}, "0112"},
    {"Gs1StartB", kBcdEan128, "12", {SB, F1, B('1'), B('2')}, "12"},
    {"Gs1Separator",
     kBcdEan128,
     "10AB\xD1"
     "2112",
     {SB, F1, B('1'), B('0'), B('A'), B('B'), F1, CC, 21, 12},
     "10AB\x1D"
     "2112"},
    {"FunctionCharactersB",
     kBcdCode128,
     "\xD2\xD3\xD4"
     "A",
     {SB, kCode128Fnc2, kCode128Fnc3, CB, B('A')},
     "\xC1"},
    {"Fnc4InA",
     kBcdCode128,
     "\xB0\xD4"
     "A",
     {SA, NUL, CA, B('A')},
     std::string("\0\xC1", 2)},
    {"DelAndGrave", kBcdCode128, "`\x7F", {SB, B('`'), B('\x7F')}, "`\x7F"},
    // FNC4 extends the character after it, so a digit there stays in set A
    // or B even when a run long enough for set C begins with it.
    {"Fnc4BeforeFourDigits",
     kBcdCode128,
     "A\xD4"
     "1234",
     {SB, B('A'), CB, B('1'), B('2'), B('3'), B('4')},
     "A\xB1"
     "234"},
    {"Fnc4BeforeFiveDigits",
     kBcdCode128,
     "A\xD4"
     "12345",
     {SB, B('A'), CB, B('1'), CC, 23, 45},
     "A\xB1"
     "2345"},
};

INSTANTIATE_TEST_SUITE_P(Data, Code128, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// By hand: 105 + 1*12 + 2*34 = 185, and 185 % 103 = 82. Four symbols of 11 modules and a Stop of
// 13 make 57 modules, or 114 dots.
TEST(Code128, FourDigitsMake114DotsWithCheck82) {
    auto rec = Encode(kBcdCode128, "1234");
    EXPECT_EQ(rec->nPatternLen, 114);
    EXPECT_EQ(SymbolValues(Modules(Dots(*rec), 2))[3], 82);
}

}  // namespace
