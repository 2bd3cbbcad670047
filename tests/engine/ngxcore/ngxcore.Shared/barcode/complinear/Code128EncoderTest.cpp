/*
 * Checks the Code 128 encoder by the symbol values it chooses, by what zxing reads from its bars,
 * and by the pattern table and value conversion it builds on. Encode maps the emitted widths back
 * to symbol values, so expectations can be written as Code 128 values, and DecodeWidths renders
 * the same widths as an image for zxing. In the input an escape byte starts a command: escape and
 * '1' stand for FNC1, and a doubled escape for one literal escape byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BarcodeTestImage.h"
#include "barcode/complinear/Code128Encoder.h"
#include "barcode/tables/Code128Table.h"

namespace {

// After a refusal widths and values stay empty, while param still carries the error code. The data
// pointer in param refers to the string given to Encode and is not to be followed once that string
// is gone.
struct Result {
    bool ok = false;
    std::vector<int> widths;
    std::vector<int> values;  // symbol values, start to check character
    Code128Param param;
};

Result Encode(const std::string& data, int applicationMode = 0, int compositeType = 0) {
    Result r;
    r.param.applicationMode = static_cast<int16_t>(applicationMode);
    r.param.compositeType = static_cast<int16_t>(compositeType);
    r.param.data = reinterpret_cast<const uint8_t*>(data.data());
    r.param.length = static_cast<int64_t>(data.size());
    int16_t* out = Code128Encode(&r.param);
    if (!out) return r;
    r.ok = true;
    // out[0] is the number of widths that follow it. The buffer belongs to the caller and is
    // released with std::free.
    r.widths.assign(out + 1, out + 1 + out[0]);
    std::free(out);
    // Reverse lookup from six widths to a symbol value. A pattern that is not in the table makes
    // at() throw, which fails the test.
    std::map<std::vector<int>, int> byPattern;
    for (int v = 0; v < 106; ++v)
        byPattern[std::vector<int>(ngxcore::kCode128Widths[v], ngxcore::kCode128Widths[v] + 6)] = v;
    // The stop pattern has seven elements and must not be looked up. "12" gives start, one pair
    // and check, 3 * 6 + 7 = 25 widths: i = 12 still passes, i = 18 gives 18 + 7 = 25 and ends the
    // loop.
    for (size_t i = 0; i + 7 < r.widths.size(); i += 6)
        r.values.push_back(byPattern.at(std::vector<int>(r.widths.begin() + static_cast<long>(i),
                                                         r.widths.begin() + static_cast<long>(i) + 6)));
    return r;
}

nuvex::testing::Decoded DecodeWidths(const std::vector<int>& widths) {
    nuvex::testing::DecodeOptions o;
    o.formats = "Code128";
    return nuvex::testing::Decode(
        nuvex::testing::RenderModuleRows({nuvex::testing::WidthsToModules(widths)}, 2, 30, 12), o);
}

// Two literals, because a hex escape takes every hex digit that follows: "\x1b1" would be read as
// one escape with the value 0x1b1.
const std::string kFnc1 =
    "\x1b"
    "1";

// The expected values start with 103, 104 or 105 for code set A, B or C; later 99, 100 and 101
// switch to C, B and A, and 98 shifts one character. In "12345" the pairs 12 and 34 stay in C,
// then 100 switches to B, where '5' is 53 - 32 = 21. Within B a 100 is FNC4 instead: once for a
// single extended character, twice to latch or unlatch a run.
TEST(Code128Encoder, CodeSetChoices) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<int> values;  // without the check character
    } cases[] = {
        {"eight digits", "12345678", {105, 12, 34, 56, 78}},
        {"five digits", "12345", {105, 12, 34, 100, 21}},
        {"three digits", "123", {104, 17, 18, 19}},
        {"two digits alone", "12", {105, 12}},
        {"letters, four digits, capitals", "ab1234CD", {104, 65, 66, 99, 12, 34, 100, 35, 36}},
        {"odd digit run keeps its first digit in B", "ab12345", {104, 65, 66, 17, 99, 23, 45}},
        {"one control character is shifted",
         "a\x01"
         "a",
         {104, 65, 98, 65, 65}},
        {"two control characters switch to A",
         "a\x01\x02"
         "a",
         {104, 65, 101, 65, 66, 98, 65}},
        {"extended run latches with FNC4 FNC4",
         "\xC1\xC2\xC3\xC4"
         "1234",
         {104, 100, 100, 33, 34, 35, 36, 100, 100, 99, 12, 34}},
        {"single extended character",
         "A\xC1"
         "B",
         {104, 33, 100, 33, 34}},
        {"escaped escape byte", "\x1b\x1b", {103, 91}},
        {"FNC1 inside a digit run",
         kFnc1 + "01" + "123456789012" + kFnc1 + "10ABC",
         {105, 102, 1, 12, 34, 56, 78, 90, 12, 102, 10, 100, 33, 34, 35}},
    };
    for (const Case& c : cases) {
        const Result r = Encode(c.data);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.param.errorCode;
        ASSERT_FALSE(r.values.empty()) << c.name;
        const std::vector<int> body(r.values.begin(), r.values.end() - 1);
        EXPECT_EQ(body, c.values) << c.name;
        // The start character counts once and each later symbol is weighted by its position. For
        // "12" that is 105 + 1 * 12 = 117, and 117 % 103 = 14.
        int64_t sum = r.values[0];
        for (size_t k = 1; k + 1 < r.values.size(); ++k) sum += static_cast<int64_t>(k) * r.values[k];
        EXPECT_EQ(r.values.back(), sum % 103) << c.name;
        EXPECT_EQ(r.param.checkDigit, sum % 103) << c.name;
    }
}

TEST(Code128Encoder, ZxingReadsPlainAndGs1Data) {
    const std::string plain = "Nuvex label 0042, lot a-17 {x} ~";
    Result r = Encode(plain);
    ASSERT_TRUE(r.ok);
    auto d = DecodeWidths(r.widths);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, plain);

    // (01) with twelve digits: a leading zero and the GTIN check digit are added.
    r = Encode(kFnc1 + "01" + "950110153000", 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.param.applicationMode, 1);
    // With GTIN data in this mode checkDigit reports the GTIN's own digit, not the modulo 103
    // check character that CodeSetChoices expects there.
    EXPECT_EQ(r.param.checkDigit, 3);
    EXPECT_EQ(r.values[0], 105);
    d = DecodeWidths(r.widths);
    ASSERT_TRUE(d.ok) << d.error;
    // The "]C1" identifier marks GS1-128, which a reader reports when FNC1 directly follows the
    // start character.
    EXPECT_EQ(d.symbologyId, "]C1");
    EXPECT_EQ(d.text,
              "01"
              "09501101530003");

    // Fourteen digits: the check digit place is rebuilt, (01) keeps 14 digits.
    r = Encode(kFnc1 + "01" + "09501101530009" + "10AB", 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.param.checkDigit, 3);
    d = DecodeWidths(r.widths);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text,
              "01"
              "09501101530003"
              "10AB");

    // Not GTIN data: encoded unchanged, no check digit added.
    r = Encode(kFnc1 + "01" + "123456789012" + kFnc1 + "10ABC", 1);
    ASSERT_TRUE(r.ok);
    // The encoder writes the mode it really used back into the parameter, so a caller can tell
    // that the GTIN handling did not apply.
    EXPECT_EQ(r.param.applicationMode, 0);
    d = DecodeWidths(r.widths);
    ASSERT_TRUE(d.ok) << d.error;
    // The leading FNC1 leaves no character in the text, while the later one, ending a field, reads
    // back as the group separator 0x1d.
    EXPECT_EQ(d.text,
              "01123456789012"
              "\x1d"
              "10ABC");
}

// The linkage character for a composite component sits directly before the check character, hence
// size() - 2. Its value depends on both the component type and the code set in force at the end of
// the data.
TEST(Code128Encoder, LinkageCharacterAndRefusals) {
    Result r = Encode("ab", 0, 3);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.values[r.values.size() - 2], 101);  // CODE A after a B run, CC-C
    r = Encode("ab", 0, 1);
    EXPECT_EQ(r.values[r.values.size() - 2], 99);  // CODE C after B, CC-A/B
    r = Encode("1234", 0, 1);
    // Four digits end in code set C, so the same component type that gave 99 after B gives 101
    // here.
    EXPECT_EQ(r.values[r.values.size() - 2], 101);

    // An unknown command, an escape with nothing after it, and two FNC1 with no data between them.
    for (const std::string& bad : {std::string("\x1b"
                                               "2"),
                                   std::string("AB\x1b"), kFnc1 + kFnc1}) {
        r = Encode(bad);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.param.errorCode, 21120);
    }
    r = Encode("");
    EXPECT_FALSE(r.ok);
    // Empty data also returns null but sets no error, so a zero errorCode alone does not mean
    // success.
    EXPECT_EQ(r.param.errorCode, 0);
}

}  // namespace

namespace {

// Random mixes of every character class read back by zxing to the same bytes.
TEST(Code128Encoder, ZxingReadsRandomMixesBack) {
    // A fixed seed with wrapping 32-bit arithmetic gives the same 150 inputs on each run, so the
    // index in a failure message is enough to reproduce it.
    uint32_t seed = 128;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const std::string pools[] = {
        "0123456789", "abcdefghijklmnopqrstuvwxyz{|}~`", "ABCDEFGHIJ !#%&()*+,-./:;<=>?@[]^_",
        std::string("\x01\x02\x03\x09\x0A\x0D\x1C\x1F", 8), "\xC1\xC2\xE9\xFC\xB0\x80\xFF"};
    for (int i = 0; i < 150; ++i) {
        std::string data;
        const int runs = 1 + static_cast<int>(next() % 6);
        for (int r = 0; r < runs; ++r) {
            const std::string& pool = pools[next() % 5];
            const int n = 1 + static_cast<int>(next() % 7);
            for (int k = 0; k < n; ++k) data += pool[next() % pool.size()];
        }
        std::string escaped;
        for (char c : data) {
            escaped += c;
            // A single escape byte would be taken as the start of a command, so a literal one is
            // doubled; data keeps the unescaped form for the comparison.
            if (c == '\x1b') escaped += c;
        }
        const Result r = Encode(escaped);
        ASSERT_TRUE(r.ok) << i;
        const auto d = DecodeWidths(r.widths);
        ASSERT_TRUE(d.ok) << i << ": " << d.error;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), data) << i;
    }
}

}  // namespace

// The symbol patterns by their owner's name: value 0 is 2 1 2 2 2 2, START C
// (105) 2 1 1 2 3 2; every value has six elements of 11 modules.
TEST(Code128Encoder, PatternTable) {
    const uint8_t first[6] = {2, 1, 2, 2, 2, 2}, startC[6] = {2, 1, 1, 2, 3, 2}, fnc1[6] = {4, 1, 1, 1, 3, 1};
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(Code128_Pattern::_cPatternTable[0][e], first[e]);
        EXPECT_EQ(Code128_Pattern::_cPatternTable[105][e], startC[e]);
        EXPECT_EQ(Code128_Pattern::_cPatternTable[102][e], fnc1[e]);
    }
    // Stops at 105 because the stop pattern has a seventh element and 13 modules.
    for (int v = 0; v < 106; ++v) {
        int modules = 0;
        for (int e = 0; e < 6; ++e) modules += Code128_Pattern::_cPatternTable[v][e];
        EXPECT_EQ(modules, 11) << v;
    }
}

// One data value into the symbol values of a code set: a digit pair in C,
// FNC1 as 102 anywhere, a shift or a single FNC4 in front where asked, and a
// refusal for what the set cannot hold.
TEST(Code128Encoder, OneValueIntoItsSymbols) {
    constexpr int A = 1, B = 2, C = 3, fnc1 = kCode128Fnc1Value;
    // consumed is the number of input values used up: 2 for a digit pair in C, 1 otherwise, -2 for
    // a refusal. Sets A and B take 32 off a printable character ('a' is 97 - 32 = 65), and A adds
    // 64 to a control character ('\r' is 13 + 64 = 77). Extended values lose 128 first, so 0xE9
    // becomes 105 - 32 = 73, with FNC4 in front only when fnc4 is set.
    const struct {
        int set;
        bool shifted, fnc4;
        int value, next;
        int consumed;
        std::vector<int> symbols;
    } cases[] = {
        {C, false, false, '4', '2', 2, {42}},
        {C, false, false, fnc1, '2', 1, {102}},
        {C, false, false, '4', 'x', -2, {}},
        {C, false, false, 'A', '2', -2, {}},
        {A, false, false, 'A', 0, 1, {33}},
        {A, false, false, '\r', 0, 1, {77}},
        {A, false, false, 'a', 0, -2, {}},
        {A, true, false, 'a', 0, 1, {98, 65}},
        {B, false, false, 'a', 0, 1, {65}},
        {B, false, false, '\r', 0, -2, {}},
        {B, true, false, '\r', 0, 1, {98, 77}},
        {B, false, true, 0xE9, 0, 1, {100, 73}},
        {A, false, true, 0x81, 0, 1, {101, 65}},
        {B, false, false, 0xE9, 0, 1, {73}},
        {A, false, false, fnc1, 0, 1, {102}},
        {0, false, false, 'A', 0, -2, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> out;
        EXPECT_EQ(Code128_GetSetSymbolValue(c.set, c.shifted, c.fnc4, false, c.value, c.next, out), c.consumed)
            << c.set << " " << c.value;
        // For a refusal this also checks that no symbol was put out, not even a shift.
        EXPECT_EQ(out, c.symbols) << c.set << " " << c.value;
    }
}
