#include <gtest/gtest.h>

#include <zint.h>

#include <set>
#include <string>

#include "Pdf417TestSupport.h"
#include "ZintReference.h"

using namespace pdftest;

namespace {

std::vector<int> Runs(const std::string& modules) {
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
TEST(MicroPdf417, RowsEqualZintForEverySize) {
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

int ClusterOf(const std::string& modules17) {
    const std::vector<int> e = Runs(modules17);
    return e.size() == 8 ? (e[0] - e[2] + e[4] - e[6] + 9) % 9 : -1;
}

// CC-A rows: zint's composite symbols give every size; their codewords differ
// from these (no composite compaction here), so the row address patterns, the
// stop and each row's cluster are compared.
TEST(MicroPdf417, CompositeCcaRowAddressPatternsEqualZint) {
    struct Linear {
        int symbology;
        const char* primary;
        int columns;
    } linears[] = {{BARCODE_UPCE_CC, "123456", 2},
                   {BARCODE_EANX_CC, "1234567", 3},
                   {BARCODE_EANX_CC, "123456789012", 4}};
    std::set<std::pair<int, int>> sizes;
    for (const Linear& l : linears) {
        const int width = l.columns == 4 ? 17 * 4 + 31 : 17 * l.columns + 21;
        for (int n = 1; n < 60; ++n) {
            std::string pairs;
            for (int i = 0; i < n; ++i) pairs += "A1";
            for (const std::string& data : {"[10]" + std::string(n, 'A'), "[10]" + std::string(n, '1'),
                                            "[21]" + std::string(n, 'a'), "[01]12345678901231[10]" + pairs}) {
                nuvex::testing::ZintOptions zo;
                zo.option1 = 1;
                zo.primary = l.primary;
                zo.inputMode = GS1_MODE;
                const auto z = nuvex::testing::ZintEncode(l.symbology, data, zo);
                if (!z.ok || z.width != width) continue;
                const int rows = static_cast<int>(z.rows.size()) - 4;  // separator, guards and linear row
                // zint falls back to CC-B (MicroPDF417 sizes) when CC-A is full.
                const std::set<int> ccaRows = l.columns == 2   ? std::set<int>{5, 6, 7, 8, 9, 10, 12}
                                              : l.columns == 3 ? std::set<int>{4, 5, 6, 7, 8}
                                                               : std::set<int>{3, 4, 5, 6, 7};
                if (!ccaRows.count(rows)) continue;
                if (!sizes.insert({l.columns, rows}).second) continue;

                std::vector<int16_t> cws(static_cast<size_t>(rows * l.columns), 0);
                Pdf417Param p;
                p.micro = 1;
                p.prepared = 1;
                p.compositeType = 1;
                p.columns = static_cast<int16_t>(l.columns);
                p.rows = static_cast<int16_t>(rows);
                p.data = cws.data();
                p.length = 1;
                EncodeRun run = EncodeAll(p);
                ASSERT_EQ(run.errorCode, 0) << l.columns << " x " << rows;
                const Symbol& s = run.symbols[0];
                ASSERT_EQ(s.width, width);
                EXPECT_EQ(s.elements, l.columns == 4 ? 8 * 4 + 19 : 8 * l.columns + 13);
                const std::vector<std::string> ours = ModuleRows(s);
                const int firstCw = l.columns == 3 ? 0 : 10;
                const int centre = l.columns == 3 ? 17 : l.columns == 4 ? 44 : -1;
                for (int r = 0; r < rows; ++r) {
                    const std::string& a = ours[static_cast<size_t>(r)];
                    const std::string& b = z.rows[static_cast<size_t>(r)];
                    const std::string where = std::to_string(l.columns) + " x " + std::to_string(rows) +
                                              " row " + std::to_string(r);
                    if (l.columns != 3) {
                        EXPECT_EQ(a.substr(0, 10), b.substr(0, 10)) << where;
                    }
                    if (centre > 0) {
                        EXPECT_EQ(a.substr(centre, 10), b.substr(centre, 10)) << where;
                    }
                    EXPECT_EQ(a.substr(width - 11), b.substr(width - 11, 11)) << where;
                    EXPECT_EQ(ClusterOf(a.substr(firstCw, 17)), ClusterOf(b.substr(firstCw, 17))) << where;
                }
            }
        }
    }
    EXPECT_EQ(sizes.size(), 17u);
}

TEST(MicroPdf417, SizeChoiceAndRefusals) {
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
