#include <gtest/gtest.h>

#include <string>

#include "Pdf417TestSupport.h"

using namespace pdftest;

namespace {

TEST(Pdf417Prepared, CompositeComponentsTakeTheirCodewordsAsGiven) {
    // CC-A: the codewords are copied; 2 columns and automatic rows give 5 rows.
    const int16_t cca[] = {1, 2, 3};
    Pdf417Param a;
    a.micro = 1;
    a.prepared = 1;
    a.compositeType = 1;
    a.columns = 2;
    a.data = cca;
    a.length = 3;
    EncodeRun run = EncodeAll(a);
    ASSERT_EQ(run.errorCode, 0);
    EXPECT_EQ(run.param.outRows, 5);
    std::vector<int> cw = MicroCodewords(run.symbols[0]);
    ASSERT_EQ(cw.size(), 10u);
    EXPECT_EQ(std::vector<int>(cw.begin(), cw.begin() + 6), (std::vector<int>{1, 2, 3, 900, 900, 900}));

    // More codewords than the largest size holds.
    const std::vector<int16_t> many(40, 7);
    a.data = many.data();
    a.length = 40;
    EXPECT_EQ(EncodeAll(a).errorCode, 22101);

    // CC-B: 920, then byte compaction (924 for a multiple of 6 bytes).
    const std::string six = "ABCDEF";
    Pdf417Param b = Plain(six);
    b.micro = 1;
    b.prepared = 1;
    b.compositeType = 2;
    b.columns = 2;
    run = EncodeAll(b);
    ASSERT_EQ(run.errorCode, 0);
    cw = MicroCodewords(run.symbols[0]);
    ASSERT_GE(cw.size(), 7u);
    EXPECT_EQ(cw[0], 920);
    EXPECT_EQ(cw[1], 924);

    // CC-C: a PDF417 symbol after the length descriptor, 901 for 7 bytes.
    const std::string seven = "ABCDEFG";
    Pdf417Param c = Plain(seven);
    c.prepared = 1;
    c.compositeType = 3;
    c.columns = 4;
    run = EncodeAll(c);
    ASSERT_EQ(run.errorCode, 0);
    cw = Codewords(run.symbols[0]);
    ASSERT_GE(cw.size(), 9u);
    EXPECT_EQ(cw[1], 920);
    EXPECT_EQ(cw[2], 901);
    EXPECT_EQ(cw[8], 'G');
}

}  // namespace
