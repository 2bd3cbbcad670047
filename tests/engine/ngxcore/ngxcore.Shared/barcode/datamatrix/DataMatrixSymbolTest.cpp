// Size choice, structured append sets, refusals and the symbol's fixed
// patterns.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DataMatrixTestSupport.h"
#include "barcode/datamatrix/DataMatrixWork.h"

using namespace nuvex::testing;
using ngxcore::DataMatrixParam;

namespace {

// With columns left at 0 the encoder picks the width for the given height: 12 rows give 26 columns
// for 16 codewords and 36 for 17. The lambda captures by value because it outlives this call.
DmSetup Rectangular(int rows, int columns = 0) {
    return [=](DataMatrixParam& p) {
        p.model = 1;
        p.rows = static_cast<int16_t>(rows);
        p.columns = static_cast<int16_t>(columns);
    };
}

// Two digits share one ASCII codeword, so the length in codewords is exact: Digits(3) is 444444,
// three times 44 + 130 = 174.
std::string Digits(int codewords) {
    return std::string(2 * codewords, '4');
}

}  // namespace

TEST(DataMatrixSize, AutomaticChoice) {
    struct Case {
        int codewords;
        DmSetup setup;
        int64_t error;
        int columns;
        int rows;
    };
    // Most cases come in pairs on both sides of a capacity limit, such as 3 and 4 codewords or 22
    // and 23. An empty setup is allowed because EncodeDataMatrix tests it before the call. Columns
    // stand before rows here, unlike in Rectangular.
    const std::vector<Case> cases = {
        {3, {}, 0, 10, 10},
        {4, {}, 0, 12, 12},
        {1558, {}, 0, 144, 144},
        {1559, {}, 22101, 0, 0},
        {16, Rectangular(12), 0, 26, 12},
        {17, Rectangular(12), 0, 36, 12},
        {22, Rectangular(12), 0, 36, 12},
        {23, Rectangular(12), 22101, 0, 0},
        {5, Rectangular(8, 18), 0, 18, 8},
        {6, Rectangular(8, 18), 22101, 0, 0},
    };
    for (const Case& c : cases) {
        const DmRun run = EncodeDataMatrix(Digits(c.codewords), c.setup);
        EXPECT_EQ(run.error, c.error) << c.codewords;
        if (c.error == 0) {
            ASSERT_EQ(run.symbols.size(), 1u) << c.codewords;
            EXPECT_EQ(run.symbols[0].columns, c.columns) << c.codewords;
            EXPECT_EQ(run.symbols[0].rows, c.rows) << c.codewords;
        }
    }
}

TEST(DataMatrixSize, SizesOutsideTheTables) {
    EXPECT_EQ(EncodeDataMatrix("A", [](DataMatrixParam& p) { p.rows = 13; }).error, 25000);
    EXPECT_EQ(EncodeDataMatrix("A", Rectangular(8, 20)).error, 25000);
    // Ten rows exist as a square but not as a rectangle, so the model decides which table is
    // searched.
    EXPECT_EQ(EncodeDataMatrix("A", Rectangular(10)).error, 25000);
    EXPECT_EQ(EncodeDataMatrix("A", [](DataMatrixParam& p) { p.model = 2; }).error, 25000);
}

TEST(DataMatrixSet, LimitedSetUsesTheSmallestSizeThatKeepsTheLimit) {
    const std::string data(60, 'x');
    const DmRun run = EncodeDataMatrix(data, [](DataMatrixParam& p) {
        p.appendMode = 2;
        p.symbolLimit = 3;
        p.fileId = 0x0A0B;
    });
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 3u);
    EXPECT_EQ(run.param.symbolCount, 3);
    const int size = run.symbols[0].rows;
    for (size_t i = 0; i < run.symbols.size(); ++i) {
        // The header is 233, the sequence codeword and the two file ID bytes. With three symbols
        // the sequence codewords are 14, 30 and 46: the position in the high four bits, 17 minus
        // the count in the low four.
        const std::vector<int>& cws = run.symbols[i].codewords;
        EXPECT_EQ(run.symbols[i].rows, size);
        EXPECT_EQ(std::vector<int>(cws.begin(), cws.begin() + 4),
                  (std::vector<int>{233, static_cast<int>(i * 16 + 14), 0x0A, 0x0B}));
    }
    // The next smaller square size would need more than three symbols.
    const int smaller[] = {10, 12, 14, 16, 18, 20, 22, 24, 26};
    // Ends as the largest listed size below the chosen one, for example 18 if size is 20. The
    // assertion after the loop makes sure that there was one.
    int previous = 0;
    for (int s : smaller)
        if (s < size) previous = s;
    ASSERT_GT(previous, 0);
    const DmRun tight = EncodeDataMatrix(data, [&](DataMatrixParam& p) {
        p.appendMode = 2;
        p.symbolLimit = 3;
        p.rows = p.columns = static_cast<int16_t>(previous);
    });
    // The forced size can hold the data in a longer set, so the refusal is the limit's own code
    // and not the 22101 for too much data.
    EXPECT_EQ(tight.error, 22270);

    // Smaller sizes are preferred over fewer symbols, so only data that fits
    // the first size with room for a header ends up alone: no header, and
    // the record says so.
    const DmRun single = EncodeDataMatrix("A", [](DataMatrixParam& p) {
        p.appendMode = 2;
        p.symbolLimit = 3;
    });
    ASSERT_EQ(single.error, 0);
    ASSERT_EQ(single.symbols.size(), 1u);
    // The encoder writes the mode it really used back into the caller's record, so a record that
    // is used again no longer asks for a set.
    EXPECT_EQ(single.param.appendMode, 0);
    EXPECT_EQ(single.param.symbolCount, 1);
    EXPECT_NE(single.symbols[0].codewords[0], 233);
}

TEST(DataMatrixSet, SequenceCodewordAndCallsPastTheEnd) {
    // 14 x 14 holds the header and four codewords of digit pairs.
    const std::string data = Digits(20);
    // Drives the encoder by hand, since EncodeDataMatrix stops at the last symbol and frees the
    // work area, while this test needs both the extra call and the work area.
    DataMatrixParam p;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    p.appendMode = 2;
    p.symbolLimit = 16;
    p.rows = p.columns = 14;
    ASSERT_EQ(ngxcore::DataMatrixInitialize(&p), 1);
    for (int i = 0; i < 5; ++i) {
        int16_t* m = ngxcore::DataMatrixEncode(&p);
        ASSERT_NE(m, nullptr) << i;
        std::free(m);
        // The work area is read right after the third call, while it describes that symbol: 2 * 16
        // + (17 - 5) = 44.
        if (i == 2) {
            EXPECT_EQ(p.work->codewords[1], 44);  // symbol 3 of 5
        }
    }
    EXPECT_EQ(p.symbolCount, 5);
    EXPECT_EQ(p.symbolIndex, 5);
    // The call after the last symbol returns null and sets an error, so a caller can tell it from
    // a finished set only by comparing symbolIndex with symbolCount beforehand.
    EXPECT_EQ(ngxcore::DataMatrixEncode(&p), nullptr);
    EXPECT_EQ(p.errorCode, 22200);
    ngxcore::DataMatrixTerminate(&p);
    EXPECT_EQ(p.work, nullptr);

    // More than 16 symbols cannot be numbered.
    const DmRun tooMany = EncodeDataMatrix(Digits(4 * 17), [](DataMatrixParam& q) {
        q.appendMode = 1;
        q.rows = q.columns = 14;
    });
    EXPECT_EQ(tooMany.error, 22250);
}

TEST(DataMatrixSet, AutomaticSetRefitsItsLastSymbol) {
    std::string data;
    // In C40 three capitals take two codewords, so 2400 letters need about 1600, more than the
    // 1558 of the largest symbol. The short rest goes into a second one.
    for (int i = 0; i < 2400; ++i) data += static_cast<char>('A' + (i * 7) % 26);
    const DmRun run = EncodeDataMatrix(data, [](DataMatrixParam& p) { p.appendMode = 1; });
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 2u);
    EXPECT_EQ(run.symbols[0].rows, 144);
    // With no size requested, the last symbol shrinks to what its data needs and does not repeat
    // the first one's size.
    EXPECT_LT(run.symbols[1].rows, 144);
    std::string joined;
    for (size_t i = 0; i < run.symbols.size(); ++i) {
        DecodeOptions o;
        o.formats = "DataMatrix";
        const Decoded z = Decode(RenderMatrix(run.symbols[i].modules, 4, 4), o);
        ASSERT_TRUE(z.ok) << i << " " << z.error;
        EXPECT_EQ(z.sequenceIndex, static_cast<int>(i));
        EXPECT_EQ(z.sequenceSize, 2);
        joined += z.text;
    }
    EXPECT_EQ(joined, data);
}

TEST(DataMatrixSymbol, FinderTimingAndFixedCorner) {
    // Without its border a 12 x 12 symbol has 100 modules, and its 12 codewords fill 96. The four
    // left over in the lower right corner carry a fixed pattern; the border shifts their mapping
    // position by one.
    const DmRun small = EncodeDataMatrix("AB", [](DataMatrixParam& p) { p.rows = 12; });
    ASSERT_EQ(small.error, 0);
    const auto& m12 = small.symbols.at(0).modules;
    EXPECT_TRUE(m12[9][9]);    // mapping (8, 8)
    EXPECT_TRUE(m12[10][10]);  // mapping (9, 9)

    // A 32 x 32 symbol consists of 2 x 2 regions of 16 modules, each with its own border, hence
    // edges at 0 and 16 and at 15 and 31. Where two borders meet, both rules give the same module:
    // row 0, column 31 is light either way.
    const DmRun run = EncodeDataMatrix("two bands", [](DataMatrixParam& p) { p.rows = 32; });
    ASSERT_EQ(run.error, 0);
    const auto& m = run.symbols.at(0).modules;
    for (int i = 0; i < 32; ++i) {
        for (int edge : {0, 16}) {
            EXPECT_EQ(m[edge][i], i % 2 == 0) << "timing row " << edge << " column " << i;
            EXPECT_TRUE(m[i][edge]) << "solid column " << edge << " row " << i;
        }
        for (int edge : {15, 31}) {
            EXPECT_TRUE(m[edge][i]) << "solid row " << edge << " column " << i;
            EXPECT_EQ(m[i][edge], i % 2 == 1) << "timing column " << edge << " row " << i;
        }
    }
}
