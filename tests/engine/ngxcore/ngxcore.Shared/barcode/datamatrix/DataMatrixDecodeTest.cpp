// Symbols decoded by two independent readers, zxing-cpp and libdmtx.
#include <gtest/gtest.h>

#include <zint.h>

#include "DataMatrixTestSupport.h"
#include "ZintReference.h"

using namespace nuvex::testing;
using ngxcore::DataMatrixParam;

namespace {

// Limiting zxing to one format keeps a stray match in another symbology from counting as a result.
DecodeOptions DataMatrixOnly() {
    DecodeOptions o;
    o.formats = "DataMatrix";
    return o;
}

// Both readers must give back exactly `expected`. libdmtx 0.7 interleaves
// the 144 x 144 check codewords as if all ten blocks were equally long, so it
// cannot read a standard symbol of that size; there zint's symbol for the
// same data serves as the second opinion instead.
void ExpectDecodes(const DmSymbol& symbol, const std::vector<uint8_t>& expected, const std::string& what) {
    if (symbol.rows == 144) {
        const Decoded z = Decode(RenderMatrix(symbol.modules, 4, 4), DataMatrixOnly());
        EXPECT_TRUE(z.ok) << what << ": zxing " << z.error;
        EXPECT_EQ(z.bytes, expected) << what << " (zxing)";
        ZintOptions options;
        options.option2 = 24;  // 144 x 144
        const ZintResult reference =
            ZintEncode(BARCODE_DATAMATRIX, std::string(expected.begin(), expected.end()), options);
        // A failed ASSERT in this helper leaves only the helper; the calling test carries on with
        // its next symbol.
        ASSERT_TRUE(reference.ok) << reference.error;
        std::vector<std::string> ours;
        for (const auto& row : symbol.modules) {
            std::string line;
            for (bool dark : row) line += dark ? '1' : '0';
            ours.push_back(line);
        }
        // Equal rows mean equal data, pad and check codewords in equal places, which is stricter
        // than decoding. It works only for data without escapes, because zint gets the decoded
        // bytes and not the encoder's input.
        EXPECT_EQ(ours, reference.rows) << what << " (zint)";
        return;
    }
    // Both readers get the same image, so when only one of them fails the rendering is not the
    // difference.
    const GreyImage image = RenderMatrix(symbol.modules, 4, 4);
    const Decoded z = Decode(image, DataMatrixOnly());
    EXPECT_TRUE(z.ok) << what << ": zxing " << z.error;
    EXPECT_EQ(z.bytes, expected) << what << " (zxing)";
    const DmtxDecoded d = DecodeWithDmtx(image);
    EXPECT_TRUE(d.ok) << what << ": libdmtx";
    EXPECT_EQ(d.bytes, expected) << what << " (libdmtx)";
}

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

}  // namespace

TEST(DataMatrixDecode, Corpus) {
    // 37 is odd, so the first 256 steps visit every byte value once. The value 27 (at i = 208) is
    // replaced by 28, because ESC starts an escape sequence and the '@' that follows it would make
    // the input invalid.
    std::string binary(300, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 37 + 11) % 256 == 27 ? 28 : (i * 37 + 11) % 256);
    // An odd count leaves one digit without a partner, so digit pairs alone cannot carry the
    // string.
    std::string digits;
    for (int i = 0; i < 301; ++i) digits += static_cast<char>('0' + (i * 7) % 10);
    // The entries push the planner towards different encodations: digit pairs, capitals, small
    // letters, the X12 separators, punctuation and raw bytes. Some switch in mid-string or end in
    // a byte above 127, where the segment endings are hardest to get right.
    const std::vector<std::string> corpus = {
        "Hello, World! 123",
        digits,
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 THE END",
        "the quick brown fox jumps over the lazy dog 42 times",
        Repeat("ABC*123>XYZ\r", 6),
        Repeat("ABC.DEF/GHI:JKL;MNO<PQR=STU?VWX@", 3),
        binary,
        "ABCD\xc1",
        "Stra\xdf"
        "e \xe0 gauche, \xa9 2026",
        "mixed: ABC def 12345 !@# XYZ\xff end",
        "x" + Repeat("0123456789", 30) + "y",
    };
    for (const std::string& data : corpus) {
        const DmRun run = EncodeDataMatrix(data);
        ASSERT_EQ(run.error, 0) << data.substr(0, 30);
        // No append mode is set, so each entry has to fit a single symbol.
        ASSERT_EQ(run.symbols.size(), 1u);
        ExpectDecodes(run.symbols[0], Bytes(data), data.substr(0, 30));
    }
}

TEST(DataMatrixDecode, FixedEncodations) {
    // Capitals, digits and spaces can be written in all seven encodations. A small letter would
    // make encodation 5 refuse the text with 21005.
    const std::string text = "ABC DEF 123 GHI";
    for (int encodation = 1; encodation <= 7; ++encodation) {
        const DmRun run = EncodeDataMatrix(
            text, [&](DataMatrixParam& p) { p.encodation = static_cast<int16_t>(encodation); });
        ASSERT_EQ(run.error, 0) << encodation;
        ExpectDecodes(run.symbols.at(0), Bytes(text), "encodation " + std::to_string(encodation));
    }
}

TEST(DataMatrixDecode, Base256SegmentThatFillsItsSymbol) {
    // Latch, two length codewords and 278 bytes are 281 codewords; ending the
    // symbol, the segment needs one length codeword, so 64 x 64 (280) holds it.
    std::string data(278, '\0');
    // Bytes from 0x80 to 0xF7 cost two codewords each in ASCII but one in Base 256, so the planner
    // has good reason to use one Base 256 run: 1 latch + 1 length + 278 bytes = 280.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0x80 + i % 120);
    const DmRun run = EncodeDataMatrix(data);
    ASSERT_EQ(run.error, 0);
    // The pattern begins with A for the initial ASCII state even though no character is encoded
    // there.
    EXPECT_EQ(run.patterns.at(0), "AB278");
    EXPECT_EQ(run.symbols.at(0).rows, 64);
    ExpectDecodes(run.symbols[0], Bytes(data), "Base 256 filling 64 x 64");
}

TEST(DataMatrixDecode, EscapesAndGs1) {
    // FNC1 in first position marks GS1 data; later ones are field separators.
    const std::string gs1 =
        "\x1b"
        "1"
        "0100012345678905"
        "10ABC123"
        "\x1b"
        "1"
        "2112345";
    const DmRun run = EncodeDataMatrix(gs1);
    ASSERT_EQ(run.error, 0);
    // The readers report a leading FNC1 differently, so this symbol is checked reader by reader
    // and not through ExpectDecodes.
    const GreyImage image = RenderMatrix(run.symbols.at(0).modules, 4, 4);
    const Decoded z = Decode(image, DataMatrixOnly());
    ASSERT_TRUE(z.ok) << z.error;
    // The identifier ]d2 is how zxing reports the leading FNC1; the bytes below therefore start
    // with the data, and only the later FNC1 shows up as 0x1d.
    EXPECT_EQ(z.symbologyId, "]d2");
    EXPECT_EQ(z.bytes, Bytes("0100012345678905"
                             "10ABC123"
                             "\x1d"
                             "2112345"));
    EXPECT_EQ(run.symbols[0].codewords[0], 232);
    // Given 0x1d as its FNC1 value, libdmtx returns that byte for the leading FNC1 too.
    const DmtxDecoded d = DecodeWithDmtx(image, 0x1d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bytes, Bytes("\x1d"
                             "0100012345678905"
                             "10ABC123"
                             "\x1d"
                             "2112345"));

    // ESC ESC stands for one ESC byte in the data. The literal is split because B is a hex digit
    // and would otherwise be read as part of the \x1b escape.
    const DmRun esc = EncodeDataMatrix(
        "A\x1b\x1b"
        "B");
    ASSERT_EQ(esc.error, 0);
    ExpectDecodes(esc.symbols.at(0),
                  Bytes("A\x1b"
                        "B"),
                  "escaped ESC");
}

TEST(DataMatrixDecode, EverySize) {
    const int squares[] = {10, 12, 14, 16, 18, 20, 22, 24, 26,  32,  36,  40,
                           44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
    const int rectangles[][2] = {{8, 18}, {8, 32}, {12, 26}, {12, 36}, {16, 36}, {16, 48}};
    const std::string data = "DM1";  // three codewords: fits the smallest symbol
    for (int size : squares) {
        // Only rows is set; the column check below confirms that the square model derives the
        // width from it.
        const DmRun run =
            EncodeDataMatrix(data, [&](DataMatrixParam& p) { p.rows = static_cast<int16_t>(size); });
        ASSERT_EQ(run.error, 0) << size;
        EXPECT_EQ(run.symbols.at(0).rows, size);
        EXPECT_EQ(run.symbols.at(0).columns, size);
        ExpectDecodes(run.symbols[0], Bytes(data), std::to_string(size));
    }
    // Pairs are rows first, then columns. Both are set because two widths share each height; the
    // failure label prints them the other way round.
    for (const auto& r : rectangles) {
        const DmRun run = EncodeDataMatrix(data, [&](DataMatrixParam& p) {
            p.model = 1;
            p.rows = static_cast<int16_t>(r[0]);
            p.columns = static_cast<int16_t>(r[1]);
        });
        ASSERT_EQ(run.error, 0) << r[1] << "x" << r[0];
        EXPECT_EQ(run.symbols.at(0).rows, r[0]);
        EXPECT_EQ(run.symbols.at(0).columns, r[1]);
        ExpectDecodes(run.symbols[0], Bytes(data), std::to_string(r[1]) + "x" + std::to_string(r[0]));
    }
    // A full 144 x 144 symbol: 1,558 data codewords over ten interleaved blocks.
    const std::string full(3116, '5');
    // 3116 digits form 1558 pairs, each one codeword (55 + 130 = 185), so the symbol is full
    // without a single pad.
    const DmRun big = EncodeDataMatrix(full);
    ASSERT_EQ(big.error, 0);
    EXPECT_EQ(big.symbols.at(0).rows, 144);
    ExpectDecodes(big.symbols[0], Bytes(full), "full 144");
}

TEST(DataMatrixDecode, StructuredAppendSequence) {
    std::string data;
    for (int i = 0; i < 120; ++i) data += static_cast<char>('a' + i % 26);
    // A 24 x 24 symbol has 36 data codewords, of which the header takes 4. The remaining 32 hold
    // about 45 small letters, so 120 letters need all three symbols.
    const DmRun run = EncodeDataMatrix(data, [](DataMatrixParam& p) {
        p.appendMode = 2;
        p.symbolLimit = 3;
        p.rows = 24;
        p.columns = 24;
        p.fileId = 0x1234;
    });
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < run.symbols.size(); ++i) {
        const Decoded z = Decode(RenderMatrix(run.symbols[i].modules, 4, 4), DataMatrixOnly());
        ASSERT_TRUE(z.ok) << i << " " << z.error;
        EXPECT_EQ(z.sequenceIndex, static_cast<int>(i));
        EXPECT_EQ(z.sequenceSize, 3);
        EXPECT_EQ(z.sequenceId, std::to_string(0x1234)) << "file id";
        joined += z.text;
        // libdmtx does not report the sequence; it hands the header back as
        // bytes: sequence (position 1-3 of 3), then the file ID.
        const DmtxDecoded d = DecodeWithDmtx(RenderMatrix(run.symbols[i].modules, 4, 4));
        ASSERT_TRUE(d.ok) << i;
        // Read as ASCII, each header codeword comes back reduced by one. The sequence codeword is
        // position * 16 + (17 - 3), that is 14, 30 and 46, so the bytes are 13, 29 and 45,
        // followed by 0x11 and 0x33.
        std::vector<uint8_t> expected = {static_cast<uint8_t>(i * 16 + 14 - 1), 0x12 - 1, 0x34 - 1};
        expected.insert(expected.end(), z.text.begin(), z.text.end());
        EXPECT_EQ(d.bytes, expected) << i;
    }
    // The per-symbol checks compare the readers with each other; this one proves that no letter is
    // lost, doubled or moved at a symbol boundary.
    EXPECT_EQ(joined, data);
}
