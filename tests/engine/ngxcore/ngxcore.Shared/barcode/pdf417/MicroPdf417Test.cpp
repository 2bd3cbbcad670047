#include <gtest/gtest.h>

#include <zint.h>

#include <set>
#include <string>

#include "Pdf417TestSupport.h"
#include "ZintReference.h"

using namespace pdftest;

namespace {

std::vector<int> Runs(const std::string& modules)
{
    std::vector<int> runs;
    for (size_t i = 0; i < modules.size();) {
        size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

// Every size of every column count is reached by growing the data; each row's
// element widths (row address patterns, codewords, stop) must equal zint's.
TEST(MicroPdf417, RowsEqualZintForEverySize)
{
    std::set<std::pair<int, int>> sizes;
    for (int columns = 1; columns <= 4; ++columns) {
        for (int n = 1; n < 260; n += 1) {
            // Text for most sizes; digits and a byte now and then change the latches.
            std::string data(static_cast<size_t>(n), static_cast<char>('A' + n % 26));
            if (n % 7 == 0) data += "0123456789012345";
            if (n % 11 == 0) data += "\xC4";
            Pdf417Param p = Plain(data);
            p.micro = 1;
            p.columns = static_cast<int16_t>(columns);
            EncodeRun run = EncodeAll(p);
            nuvex::testing::ZintOptions zo;
            zo.option2 = columns;
            const auto z = nuvex::testing::ZintEncode(BARCODE_MICROPDF417, data, zo);
            if (run.errorCode == 22101) break;  // past the largest size of this column count
            ASSERT_EQ(run.errorCode, 0) << columns << " x " << n;
            ASSERT_TRUE(z.ok) << z.error;
            const Symbol& s = run.symbols[0];
            if (z.width != s.width) break;  // zint moved on to more columns
            ASSERT_EQ(s.rows.size(), z.rows.size()) << columns << " columns, " << n;
            sizes.insert({columns, run.param.outRows});
            EXPECT_EQ(s.width, columns < 3 ? 17 * columns + 21 : 17 * columns + 31);
            for (size_t r = 0; r < s.rows.size(); ++r)
                ASSERT_EQ(s.rows[r], Runs(z.rows[r])) << columns << " columns, " << n << ", row " << r;
        }
    }
    EXPECT_EQ(sizes.size(), 34u);
}

TEST(MicroPdf417, SizeChoiceAndRefusals)
{
    // At most 8 data codewords: 2 columns take 8 rows (16 codewords, 8 checks).
    const std::string eight = "ABCDEFGHIJKL";  // 900 and 6 text codewords
    Pdf417Param p = Plain(eight);
    p.micro = 1;
    p.columns = 2;
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    EXPECT_EQ(run.param.outRows, 8);
    const std::vector<int> cw = MicroCodewords(run.symbols[0]);
    ASSERT_EQ(cw.size(), 16u);
    EXPECT_EQ(cw[0], 900);
    EXPECT_EQ(cw[7], 900);  // padding

    p.rows = 9;  // not a row count of 2 columns
    EXPECT_EQ(EncodeAll(p).errorCode, 25000);
    p.rows = 0;
    p.columns = 5;
    EXPECT_EQ(EncodeAll(p).errorCode, 25000);

    // A refused size leaves the record fresh: one more column and Encode again.
    const std::string longer(60, 'M');
    Pdf417Param q = Plain(longer);
    q.micro = 1;
    q.columns = 1;
    q.rows = 11;
    ASSERT_EQ(PDF417Initialize(&q), 1);
    EXPECT_EQ(PDF417Encode(&q), nullptr);
    EXPECT_EQ(q.errorCode, 22101);
    q.columns = 2;
    q.rows = 0;
    int16_t* out = PDF417Encode(&q);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(q.outColumns, 2);
    std::free(out);
    PDF417Terminate(&q);
}

}  // namespace
