/*
 * Checks how data is split over a set of linked PDF417 symbols. Each test fills a parameter block
 * through MacroSet, runs EncodeAll, then looks at the codewords, at the decoded images, or at
 * both. Joining the decoded shares in symbol order must give back the input, which catches bytes
 * lost or repeated at a split. Other tests pin the control block layout, the size search and the
 * error codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BarcodeTestImage.h"
#include "Pdf417TestSupport.h"

using namespace pdftest;

namespace {

nuvex::testing::Decoded DecodeSymbol(const Symbol& s) {
    nuvex::testing::DecodeOptions o;
    // Naming the one format keeps a read as some other symbology from passing.
    o.formats = "PDF417";
    return nuvex::testing::Decode(nuvex::testing::RenderModuleRows(ModuleRows(s), 2, 3, 4), o);
}

// Data codewords (after the length descriptor, before the checks).
std::vector<int> DataOf(const Symbol& s) {
    const std::vector<int> all = Codewords(s);
    if (all.empty()) return {};
    // The first codeword counts itself as well as the data, so with all[0] == 5 the range is
    // entries 1 to 4.
    return {all.begin() + 1, all.begin() + all[0]};
}

// The tail of cw from the first match on, or an empty list when the value is absent. Data values
// stay below 900, so searching for 928 finds the control block.
std::vector<int> From(const std::vector<int>& cw, int value) {
    const auto it = std::find(cw.begin(), cw.end(), value);
    return {it, cw.end()};
}

// A zero for columns or rows leaves that dimension to the encoder.
Pdf417Param MacroSet(const std::string& data, int columns, int rows) {
    Pdf417Param p = Plain(data);
    p.macroMode = 1;
    p.columns = static_cast<int16_t>(columns);
    p.rows = static_cast<int16_t>(rows);
    p.fileId = "ABCDEF";
    return p;
}

TEST(MacroPdf417, DataThatFitsOneSymbolIsPlain) {
    const std::string data = "SHORT";
    EncodeRun run = EncodeAll(MacroSet(data, 0, 0));
    ASSERT_EQ(run.errorCode, 0);
    ASSERT_EQ(run.symbols.size(), 1u);
    // The encoder writes the mode back as 0 once it has settled on a single symbol.
    EXPECT_EQ(run.param.macroMode, 0);
    for (int v : DataOf(run.symbols[0])) EXPECT_NE(v, 928);
}

TEST(MacroPdf417, ControlBlocksOfATwoSymbolSet) {
    const std::string data(60, 'K');
    Pdf417Param p = MacroSet(data, 4, 10);
    p.segmentCountOn = 1;
    p.fileName = "A";
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    ASSERT_EQ(run.symbols.size(), 2u);
    EXPECT_EQ(run.param.symbolCount, 2);

    const std::vector<int> first = DataOf(run.symbols[0]);
    const std::vector<int> second = DataOf(run.symbols[1]);
    // 928, segment index, "ABCDEF" (AB CD EF), segment count 2, then the file name.
    const std::vector<int> block0 = {928, 111, 100, 1, 63, 125, 923, 1, 111, 102, 923, 0, 29};
    // The index and the count are five digits with a 1 put in front, then written in base 900: 111
    // * 900 + 100 is 100000, index 0, and 111 102 is count 2. Text goes two letters to a codeword,
    // 30 * first + second, so CD is 2 * 30 + 3 = 63, and the lone A is paired with 29. Only the
    // last block ends in 922.
    const std::vector<int> block1 = {928, 111, 101, 1, 63, 125, 923, 1, 111, 102, 922};
    EXPECT_EQ(From(first, 928), block0);
    EXPECT_EQ(From(second, 928), block1);
    // The first symbol is not the last: one 900 before its block.
    const auto at = std::find(first.begin(), first.end(), 928);
    // Without this check, at - 1 would step before the start of the list.
    ASSERT_NE(at, first.begin());
    EXPECT_EQ(*(at - 1), 900);

    // zxing sees one set of two, in order, with one file id.
    const auto d0 = DecodeSymbol(run.symbols[0]);
    const auto d1 = DecodeSymbol(run.symbols[1]);
    ASSERT_TRUE(d0.ok) << d0.error;
    ASSERT_TRUE(d1.ok) << d1.error;
    EXPECT_EQ(d0.sequenceIndex, 0);
    EXPECT_EQ(d1.sequenceIndex, 1);
    EXPECT_EQ(d0.sequenceSize, 2);
    EXPECT_EQ(d1.sequenceSize, 2);
    EXPECT_FALSE(d0.sequenceId.empty());
    EXPECT_EQ(d0.sequenceId, d1.sequenceId);
    EXPECT_EQ(d0.text + d1.text, data);
}

TEST(MacroPdf417, ManySymbolsCarryTheWholeDataAndTheChecksum) {
    std::string data;
    // Every seventh byte is in 0xE0 to 0xEF and the rest are lowercase letters; the digits added
    // below make a long numeric run. The set thus mixes byte, text and numeric content.
    for (int i = 0; i < 400; ++i) data += static_cast<char>(i % 7 == 0 ? 0xE0 + i % 16 : 'a' + i % 26);
    data += std::string(90, '3');
    Pdf417Param p = MacroSet(data, 5, 12);
    p.segmentCountOn = 1;
    p.checksumOn = 1;
    p.fileSizeOn = 1;
    p.timeStamp = 1700000000;
    p.sender = "NUVEX";
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    ASSERT_GE(run.symbols.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < run.symbols.size(); ++i) {
        const auto d = DecodeSymbol(run.symbols[i]);
        ASSERT_TRUE(d.ok) << i << ": " << d.error;
        EXPECT_EQ(d.sequenceIndex, static_cast<int>(i));
        EXPECT_EQ(d.sequenceSize, static_cast<int>(run.symbols.size()));
        // Bytes are joined rather than text, since the values above 0x7F could change in a
        // conversion to text.
        joined += std::string(d.bytes.begin(), d.bytes.end());
    }
    EXPECT_EQ(joined, data);
    // Only the first symbol carries the time stamp (923 2) and the checksum (923 6).
    auto has = [](const std::vector<int>& cw, int a, int b) {
        // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
        for (size_t i = 0; i + 1 < cw.size(); ++i)
            if (cw[i] == a && cw[i + 1] == b) return true;
        return false;
    };
    const auto first = From(DataOf(run.symbols[0]), 928);
    const auto later = From(DataOf(run.symbols[1]), 928);
    EXPECT_TRUE(has(first, 923, 2));
    EXPECT_TRUE(has(first, 923, 6));
    EXPECT_TRUE(has(first, 923, 3));
    EXPECT_FALSE(has(later, 923, 2));
    EXPECT_FALSE(has(later, 923, 6));
    EXPECT_TRUE(has(later, 923, 1));
}

// The split gives every symbol the room of the planned size. A share that
// compacts into fewer codewords makes its symbol shorter, and the symbols
// after it must still get the planned room, not the shorter size.
TEST(MacroPdf417, SymbolAfterAShortOneGetsThePlannedRoom) {
    std::string data;
    // 65 pieces of 15 characters make 975, with a letter breaking up the digits after every 14.
    for (int i = 0; i < 65; ++i) data += "12345678901234a";
    Pdf417Param p = MacroSet(data, 1, 0);
    p.eccLevel = 2;
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0) << "after " << run.symbols.size() << " of " << run.param.symbolCount;
    // symbolCount is the planned number, so a set that ends early or runs over fails here.
    ASSERT_EQ(static_cast<int64_t>(run.symbols.size()), run.param.symbolCount);
    bool shorter = false;
    std::string joined;
    for (const Symbol& s : run.symbols) {
        shorter = shorter || s.rows.size() < run.symbols[0].rows.size();
        const auto d = DecodeSymbol(s);
        ASSERT_TRUE(d.ok) << d.error;
        joined += std::string(d.bytes.begin(), d.bytes.end());
    }
    EXPECT_TRUE(shorter);
    EXPECT_EQ(joined, data);
}

TEST(MacroPdf417, SizeSearchStaysWithinTheSymbolLimit) {
    const std::string data(104, 'W');
    Pdf417Param p = MacroSet(data, 0, 10);
    p.macroMode = 2;
    p.symbolLimit = 2;
    EncodeRun run = EncodeAll(p);
    ASSERT_EQ(run.errorCode, 0);
    ASSERT_EQ(run.symbols.size(), 2u);
    // 4 columns leave 24 text codewords a symbol (three symbols); 5 leave 34.
    EXPECT_EQ(run.param.outColumns, 5);
    EXPECT_EQ(run.param.outRows, 10);
    for (const Symbol& s : run.symbols) EXPECT_EQ(s.rows.size(), 10u);

    Pdf417Param q = MacroSet(data, 3, 10);
    q.macroMode = 2;
    q.symbolLimit = 1;
    // Both dimensions are fixed here, and 3 x 10 gives 30 codewords in all, fewer than the 52
    // needed, so one symbol cannot do.
    EXPECT_EQ(EncodeAll(q).errorCode, 22270);

    // A Macro text that text compaction cannot carry is refused.
    Pdf417Param r = MacroSet(data, 3, 10);
    r.fileName = "caf\xE9";
    EXPECT_EQ(EncodeAll(r).errorCode, 25000);
}

}  // namespace

namespace {

// Random data split over sets of every size: every symbol holds its share, and
// the shares read back in order give the data.
TEST(MacroPdf417, RandomSetsReadBackWhole) {
    // A fixed seed makes each run repeat the same cases. The draws share one sequence, so adding
    // or removing one changes all the data after it.
    uint32_t seed = 924;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const std::string pools[] = {"0123456789", "abcdefghij klmnop", "QRSTUVWXYZ ", ";<>@[\\]_!-.,",
                                 "\x80\xC4\xE9\xFF\x01"};
    for (int i = 0; i < 25; ++i) {
        std::string data;
        // The limit is drawn anew on each pass, so the size ends anywhere from 200 to 1738 bytes.
        while (data.size() < 200 + next() % 1500) {
            const std::string& pool = pools[next() % 5];
            // Only the digit pool has 10 characters. Its runs go up to 40, the others up to 12.
            const int n = 1 + static_cast<int>(next() % (pool.size() == 10 ? 40 : 12));
            for (int k = 0; k < n; ++k) data += pool[next() % pool.size()];
        }
        Pdf417Param p = MacroSet(data, 0, 0);
        // The rounds take turns: both dimensions free, both fixed (3 to 12 columns, 10 to 29
        // rows), or columns alone fixed (2 to 7).
        if (i % 3 == 1) {
            p.columns = static_cast<int16_t>(3 + next() % 10);
            p.rows = static_cast<int16_t>(10 + next() % 20);
        } else if (i % 3 == 2) {
            p.columns = static_cast<int16_t>(2 + next() % 6);
        }
        p.segmentCountOn = static_cast<int32_t>(i % 2);
        p.eccLevel = static_cast<int16_t>(next() % 4);
        const EncodeRun run = EncodeAll(p);
        ASSERT_EQ(run.errorCode, 0) << i << ": " << p.columns << " x " << p.rows << " level " << p.eccLevel
                                    << " size " << data.size();
        std::string joined;
        for (size_t s = 0; s < run.symbols.size(); ++s) {
            const auto d = DecodeSymbol(run.symbols[s]);
            ASSERT_TRUE(d.ok) << i << " symbol " << s << ": " << d.error;
            // Data that fits one symbol is encoded as a plain one, which has no place in a set to
            // check.
            if (run.symbols.size() > 1) {
                EXPECT_EQ(d.sequenceIndex, static_cast<int>(s)) << i;
            }
            joined += std::string(d.bytes.begin(), d.bytes.end());
        }
        EXPECT_EQ(joined, data) << i;
    }
}

}  // namespace
