/*
 * Encodes whole PDF417 symbols and checks them in two ways: the size, codewords and error codes
 * the encoder reports, and the content a barcode reader gets back from the rendered symbol. Each
 * test fills a Pdf417Param with Plain, adjusts it and passes it to EncodeAll, which handles
 * initializing, encoding and terminating. Codewords reads the element widths back into values,
 * while Pdf417EncoderDecodeSymbol renders the rows for the reader. The parameters only point at
 * the data, so each string is a named variable that outlives the encoding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BarcodeTestImage.h"
#include "Pdf417TestSupport.h"

using namespace pdftest;
using nuvex::testing::Decode;
using nuvex::testing::DecodeOptions;
using nuvex::testing::RenderModuleRows;

namespace {

nuvex::testing::Decoded Pdf417EncoderDecodeSymbol(const Symbol& s) {
    DecodeOptions o;
    o.formats = "PDF417";
    return Decode(RenderModuleRows(ModuleRows(s), 2, 3, 4), o);
}

std::string MixedContent() {
    std::string s = "Label 42: Price $3.50, Qty=7; ship-to \"Dock #4\"\r\n";
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and the C of Celsius is one.
    s += "Temperature\xB0"
         "Celsius ";
    s += std::string("\xE9t\xE9 ") + "caf\xE9 ";
    for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + (i * 7) % 10);
    s += " lower case words AND UPPER CASE WORDS mIxEd";
    // The length 13 is given because the literal starts with a zero byte, where a plain C string
    // would end.
    s += std::string("\x00\x01\x02\xFF\xFE\x80\x81\x82\x83\x84\x85\x86\x87", 13);
    s += "tail!";
    return s;
}

TEST(Pdf417Encoder, ZxingReadsMixedContentBack) {
    const std::string mixed = MixedContent();
    struct Case {
        const char* name;
        int columns, rows, level;
        bool truncated;
    } cases[] = {
        {"automatic", 0, 0, 2, false},
        {"fixed columns", 6, 0, 3, false},
        {"fixed rows", 0, 40, 1, false},
        {"truncated automatic", 0, 0, 2, true},
        {"truncated fixed columns", 8, 0, 4, true},
    };
    for (const Case& c : cases) {
        Pdf417Param p = Plain(mixed);
        p.columns = static_cast<int16_t>(c.columns);
        p.rows = static_cast<int16_t>(c.rows);
        p.eccLevel = static_cast<int16_t>(c.level);
        p.truncated = c.truncated;
        EncodeRun run = EncodeAll(p);
        ASSERT_EQ(run.errorCode, 0) << c.name;
        ASSERT_EQ(run.symbols.size(), 1u) << c.name;
        const Symbol& s = run.symbols[0];
        // Zero leaves the dimension to the encoder, so only a requested one is compared with the
        // outcome.
        if (c.columns) {
            EXPECT_EQ(run.param.outColumns, c.columns) << c.name;
        }
        if (c.rows) {
            EXPECT_EQ(run.param.outRows, c.rows) << c.name;
        }
        const int cols = run.param.outColumns;
        // A full row has start, left and right indicators of 8 elements each and a stop of 9,
        // which makes 33 beside the data, or 3 * 17 + 18 = 69 modules. A truncated row keeps the
        // start and left indicator and ends in a single one-module bar: 17 elements and 35
        // modules.
        EXPECT_EQ(s.elements, c.truncated ? 8 * cols + 17 : 8 * cols + 33) << c.name;
        EXPECT_EQ(s.width, c.truncated ? 17 * cols + 35 : 17 * cols + 69) << c.name;
        if (c.truncated) {
            EXPECT_EQ(s.rows[0].back(), 1) << c.name;
        }
        // The content takes every road: byte shift, numeric latch, byte latch.
        const std::vector<int> cw = Codewords(s, c.truncated);
        for (int latch : {913, 902, 901}) {
            EXPECT_NE(std::find(cw.begin(), cw.end(), latch), cw.end()) << c.name << ": " << latch;
        }
        const auto d = Pdf417EncoderDecodeSymbol(s);
        ASSERT_TRUE(d.ok) << c.name << ": " << d.error;
        // Bytes are compared instead of text, since the reader's text would depend on the
        // character set it assumes for the high bytes.
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), mixed) << c.name;
    }
}

TEST(Pdf417Encoder, SpareRoomRaisesTheLevelAndIsPadded) {
    const std::string data = "AB";
    Pdf417Param p = Plain(data);
    p.columns = 4;
    p.rows = 10;
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    const std::vector<int> cw = Codewords(run.symbols[0]);
    ASSERT_EQ(cw.size(), 40u);
    // Asked for level 2, but 40 codewords leave room for level 4 (32 checks).
    const int dataCount = cw[0];
    // The first codeword counts itself, the data and the padding: 1 + 1 + 6 = 8. Level k has
    // 2^(k+1) checks, so level 5 with 64 would not fit into 40 codewords.
    EXPECT_EQ(dataCount, 40 - 32);
    EXPECT_EQ(cw[1], 1);  // "AB"
    for (int i = 2; i < dataCount; ++i) EXPECT_EQ(cw[i], 900) << i;
    // The row indicators carry the raised level.
    const auto d = Pdf417EncoderDecodeSymbol(run.symbols[0]);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.ecLevel, "4");
}

TEST(Pdf417Encoder, AutomaticLayoutFollowsTheAspectRatio) {
    // 1100 bytes come close to the limit: a latch, 183 groups of 5 codewords, 2 single bytes, the
    // length codeword and 8 checks make 927 of 928.
    for (int len : {10, 200, 700, 1100}) {
        std::string data(len, '\x80');
        Pdf417Param p = Plain(data);
        EncodeRun run = EncodeAll(p);
        ASSERT_EQ(run.errorCode, 0) << len;
        const int c = run.param.outColumns, r = run.param.outRows;
        EXPECT_LE(c, 30);
        EXPECT_LE(r, 90);
        EXPECT_GE(r, 3);
        EXPECT_LE(r * c, 928);
        // A row counts as 3 modules high, so 20 rows of 10 columns would give 60 / 239, about
        // 0.25. Rows and columns are whole numbers, hence the wide tolerance below.
        const double ratio = 3.0 * r / (17.0 * c + 69);
        // Where the width could still grow, the symbol is near the target.
        if (r > 3 && c < 30) {
            EXPECT_NEAR(ratio, 0.28, 0.12) << len << ": " << c << "x" << r;
        }
        EXPECT_TRUE(Pdf417EncoderDecodeSymbol(run.symbols[0]).ok) << len;
    }
    // 1 200 bytes need more than 928 codewords.
    const std::string tooLong(1200, '\x80');
    Pdf417Param p = Plain(tooLong);
    EXPECT_EQ(EncodeAll(p).errorCode, 22101);
}

TEST(Pdf417Encoder, RefusesBadSettingsAndFinishedSets) {
    struct Case {
        const char* name;
        int columns, rows, level, percent;
        int64_t code;
    } cases[] = {
        {"31 columns", 31, 0, 2, 0, 25000},
        {"91 rows", 0, 91, 2, 0, 25000},
        {"2 rows", 0, 2, 2, 0, 25000},
        {"percent over 400", 0, 0, -1, 401, 25000},
        {"more than 928 codewords", 30, 40, 2, 0, 25000},
        {"capacity not above the checks", 1, 3, 2, 0, 22101},
    };
    const std::string hello = "HELLO";
    for (const Case& c : cases) {
        Pdf417Param p = Plain(hello);
        p.columns = static_cast<int16_t>(c.columns);
        p.rows = static_cast<int16_t>(c.rows);
        p.eccLevel = static_cast<int16_t>(c.level);
        p.eccPercent = static_cast<int16_t>(c.percent);
        EXPECT_EQ(EncodeAll(p).errorCode, c.code) << c.name;
    }

    std::string data = "HELLO";
    Pdf417Param p = Plain(data);
    ASSERT_EQ(PDF417Initialize(&p), 1);
    int16_t* out = PDF417Encode(&p);
    ASSERT_NE(out, nullptr);
    std::free(out);
    // The set had one symbol, so a further call on the same record must return null and set an
    // error code instead of encoding again.
    EXPECT_EQ(PDF417Encode(&p), nullptr);
    EXPECT_EQ(p.errorCode, 22200);
    PDF417Terminate(&p);
    EXPECT_EQ(p.work, nullptr);
}

TEST(Pdf417Encoder, PercentageChoosesTheLevelFromTheData) {
    // Capitals pack two to a codeword: 150 for the data and one for the length make the 151 used
    // below. A level of -1 hands the choice to the percentage.
    const std::string data(300, 'A');
    Pdf417Param p = Plain(data);
    p.eccLevel = -1;
    p.eccPercent = 25;
    p.columns = 10;
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    // 151 codewords: 16 rows of 10 make 160, 25 % of them 40 checks -> level 4
    // (32); 19 rows hold 151 + 32, and the 7 spare codewords cannot raise it.
    EXPECT_EQ(run.param.outRows, 19);
    const auto d = Pdf417EncoderDecodeSymbol(run.symbols[0]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.ecLevel, "4");
    EXPECT_EQ(d.text, data);
}

}  // namespace

namespace {

// Random mixes of the text sub-modes, digit runs and bytes, read back by zxing.
TEST(Pdf417Encoder, ZxingReadsRandomMixesBack) {
    // The fixed seed gives the same 120 inputs on each run. An extra draw anywhere in the loop
    // would change every input after it.
    uint32_t seed = 417;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const std::string pools[] = {"0123456789",
                                 "abcdefghijklmnopqrstuvwxyz ",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
                                 "&\r\t,:#-.$/+%*=^",
                                 ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
                                 std::string("\x00\x01\x7F\x80\xC4\xE9\xFF", 7)};
    for (int i = 0; i < 120; ++i) {
        std::string data;
        const int runs = 1 + static_cast<int>(next() % 8);
        for (int r = 0; r < runs; ++r) {
            const std::string& pool = pools[next() % 6];
            // Only the digit pool has 10 characters. Its runs go up to 30, so they fall on both
            // sides of the numeric latch threshold, while other runs stop at 9.
            const int n = 1 + static_cast<int>(next() % (pool.size() == 10 ? 30 : 9));
            for (int k = 0; k < n; ++k) data += pool[next() % pool.size()];
        }
        Pdf417Param p = Plain(data);
        p.columns = static_cast<int16_t>(next() % 8);
        p.truncated = static_cast<int16_t>(i % 3 == 0);
        const EncodeRun run = EncodeAll(p);
        ASSERT_EQ(run.errorCode, 0) << i;
        const auto d = Pdf417EncoderDecodeSymbol(run.symbols[0]);
        ASSERT_TRUE(d.ok) << i << ": " << d.error;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), data) << i;
    }
}

}  // namespace
