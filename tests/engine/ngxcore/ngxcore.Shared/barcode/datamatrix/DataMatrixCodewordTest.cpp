// Planning and codeword emission, checked on the codewords the encoder leaves
// in its work area.
#include <gtest/gtest.h>

#include "DataMatrixTestSupport.h"
#include "barcode/datamatrix/DataMatrixSymbol.h"

using namespace nuvex::testing;
using ngxcore::DataMatrixParam;

namespace {

std::vector<int> DataCodewords(const DmRun& run, size_t symbol = 0) {
    const DmSymbol& s = run.symbols.at(symbol);
    return {s.codewords.begin(), s.codewords.begin() + s.dataCount};
}

DmSetup Encodation(int e) {
    return [e](DataMatrixParam& p) { p.encodation = static_cast<int16_t>(e); };
}

}  // namespace

TEST(DataMatrixReedSolomon, StandardExample) {
    int values[8] = {142, 164, 186};
    ASSERT_EQ(ngxcore::ReedSolomon(values, 3, 5), 1);
    EXPECT_EQ(std::vector<int>(values + 3, values + 8), (std::vector<int>{114, 25, 5, 88, 102}));

    const DmRun run = EncodeDataMatrix("123456");
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 1u);
    EXPECT_EQ(run.symbols[0].rows, 10);
    EXPECT_EQ(run.symbols[0].codewords, (std::vector<int>{142, 164, 186, 114, 25, 5, 88, 102}));
}

TEST(DataMatrixPlanner, PatternsAndSizes) {
    struct Case {
        std::string data;
        int encodation;
        std::string pattern;
        int size;
    };
    const std::vector<Case> cases = {
        {"123456", 0, "A6", 10},
        {"ABC", 0, "A3", 10},
        {"ABCDEFGH", 0, "AC8", 14},
        {"A1B", 0, "A3", 10},  // a lone digit stays one ASCII character
        {"12345678901234567890", 0, "A20", 16},
        {"abcdefghijklmnop", 0, "AT16", 16},
        {"ABC>DEF*GHI>JKL*", 0, "AX16", 16},
        {"ABCDE", 5, "AX5", 14} /* DE need the unlatch */,
        {"ABCDE", 6, "AE5", 12} /* E alone in ASCII */,
        {"1234", 2, "A4", 12},  // no digit pairs: four codewords
        // a leading FNC1 stays in ASCII even where C40 would be cheaper
        {"\x1b"
         "1"
         "ABCDEFGHIJ",
         0, "A1C10", 16},
    };
    for (const Case& c : cases) {
        const DmRun run = EncodeDataMatrix(c.data, Encodation(c.encodation));
        ASSERT_EQ(run.error, 0) << c.data;
        ASSERT_FALSE(run.patterns.empty()) << c.data;
        EXPECT_EQ(run.patterns[0], c.pattern) << c.data;
        EXPECT_EQ(run.symbols.at(0).rows, c.size) << c.data;
    }
}

TEST(DataMatrixEmission, SegmentCodewords) {
    struct Case {
        std::string data;
        int encodation;
        int rows;
        std::vector<int> prefix;
    };
    const std::vector<Case> cases = {
        // one character: value, the pad 129, then the randomised pad of position 3
        {"A", 0, 0, {66, 129, 70}},
        {"ABC", 3, 0, {230, 89, 233}},
        // AB closes its triple with a Shift 1 pad value
        {"AB", 3, 0, {230, 89, 217}},
        // with room E and the unlatch share two codewords
        {"ABCDE", 6, 14, {240, 4, 32, 196, 21, 240}},
        {"ABCDE", 6, 0, {240, 4, 32, 196, 70}},
        {"ABCDE", 5, 0, {238, 89, 233, 254, 69, 70}},
        {"1234", 2, 0, {50, 51, 52, 53}},
        {"\x1b"
         "1"
         "01",
         0,
         0,
         {232, 131}},
        {"\x1b\x1b", 0, 0, {28}},
        {"\xe9", 0, 0, {235, 106}},
        // a C40 segment that ends in a lone Upper Shift character: the
        // character goes out in ASCII behind an unlatch
        {"ABCD\xc1", 3, 0, {230, 89, 233, 106, 135, 254, 235, 66}},
        // a C40 segment that leaves one codeword: the unlatch alone, no pad
        {"ABCDEFGHI", 3, 14, {230, 89, 233, 109, 36, 128, 95, 254}},
        // one value left and one codeword of room: ASCII without an unlatch
        {"ABCDEFGHIJ", 3, 14, {230, 89, 233, 109, 36, 128, 95, 75}},
    };
    for (const Case& c : cases) {
        const DmRun run = EncodeDataMatrix(c.data, [&](DataMatrixParam& p) {
            p.encodation = static_cast<int16_t>(c.encodation);
            p.rows = static_cast<int16_t>(c.rows);
        });
        ASSERT_EQ(run.error, 0) << c.data;
        const std::vector<int> cws = DataCodewords(run);
        ASSERT_GE(cws.size(), c.prefix.size()) << c.data;
        EXPECT_EQ(std::vector<int>(cws.begin(), cws.begin() + c.prefix.size()), c.prefix) << c.data;
    }
}

TEST(DataMatrixEmission, Base256LengthFieldAndRandomising) {
    auto unrandomise = [](int value, int position) {
        const int r = (149 * position) % 255 + 1;
        return (value - r + 256) % 256;
    };
    std::string data(300, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(128 + i % 100);
    const DmRun run = EncodeDataMatrix(data, Encodation(7));
    ASSERT_EQ(run.error, 0);
    const std::vector<int> cws = DataCodewords(run);
    EXPECT_EQ(cws[0], 231);
    EXPECT_EQ(unrandomise(cws[1], 2), 250);
    EXPECT_EQ(unrandomise(cws[2], 3), 50);
    EXPECT_EQ(unrandomise(cws[3], 4), 128);

    // Exactly filling the symbol: one length codeword of value 0. 10 x 10
    // holds the latch, the length and one byte.
    const DmRun full = EncodeDataMatrix("\x80", [](DataMatrixParam& p) {
        p.encodation = 7;
        p.rows = 10;
    });
    ASSERT_EQ(full.error, 0);
    const std::vector<int> f = DataCodewords(full);
    EXPECT_EQ(f[0], 231);
    EXPECT_EQ(unrandomise(f[1], 2), 0);
    EXPECT_EQ(unrandomise(f[2], 3), 128);
}

TEST(DataMatrixEmission, C40EndingsWithLittleRoom) {
    // ABCD in C40 in 12 x 12 (5 codewords): latch, one triple, then D alone;
    // with two codewords of room the unlatch goes in front of it.
    const DmRun a = EncodeDataMatrix("ABCD", [](DataMatrixParam& p) {
        p.encodation = 3;
        p.rows = 12;
    });
    ASSERT_EQ(a.error, 0);
    EXPECT_EQ(DataCodewords(a), (std::vector<int>{230, 89, 233, 254, 69}));
    // In 10 x 10 only one codeword is left: D without an unlatch.
    const DmRun b = EncodeDataMatrix("ABCD", [](DataMatrixParam& p) {
        p.encodation = 3;
        p.rows = 10;
    });
    EXPECT_EQ(b.error, 22101);  // latch + triple + D = 4 codewords
}

TEST(DataMatrixPlanner, Refusals) {
    struct Case {
        std::string data;
        int encodation;
        int64_t error;
    };
    const std::vector<Case> cases = {
        {"AB\x1b", 0, 21794},
        {"AB\x1bX", 0, 21794},
        {"abc", 5, 21005},     // X12 has no small letters
        {"AB\x80", 6, 21005},  // nor has EDIFACT bytes above 94
        {"A\x1b"
         "1",
         7, 21005},  // Base 256 has no FNC1
        {std::string(3200, '7'), 0, 22101},
    };
    for (const Case& c : cases) {
        const DmRun run = EncodeDataMatrix(c.data, Encodation(c.encodation));
        EXPECT_EQ(run.error, c.error) << c.data.substr(0, 20);
        EXPECT_TRUE(run.symbols.empty());
    }
}
