// Single Aztec Code symbols: sizes, the cost search's plans, refusals and
// round trips through zxing-cpp.
#include <gtest/gtest.h>

#include "AztecTestSupport.h"
#include "barcode/aztec/AztecWork.h"

using namespace nuvex::testing;
using ngxcore::AztecParam;

namespace {

AzSetup Model(int model, int layers = 0) {
    return [=](AztecParam& p) {
        p.model = static_cast<int16_t>(model);
        p.layers = static_cast<int16_t>(layers);
    };
}

void ExpectRoundTrip(const AzRun& run, const std::string& expected, const std::string& what) {
    ASSERT_EQ(run.error, 0) << what;
    ASSERT_EQ(run.symbols.size(), 1u) << what;
    const Decoded d = DecodeAztec(run.symbols[0]);
    EXPECT_TRUE(d.ok) << what << ": " << d.error;
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), expected) << what;
}

}  // namespace

TEST(AztecEncoder, Code2DInBothModels) {
    const AzRun full = EncodeAztec("Code 2D!", Model(0));
    ASSERT_EQ(full.error, 0);
    const AzSymbol& f = full.symbols.at(0);
    EXPECT_EQ(f.pattern, "1L3D2up");
    EXPECT_EQ(f.patternBits, 56);
    EXPECT_FALSE(f.compact);
    EXPECT_EQ(f.layers, 4);
    EXPECT_EQ(f.size, 31);
    EXPECT_EQ(f.codewordBits, 8);
    EXPECT_EQ(f.dataCodewords, 7);
    EXPECT_EQ(f.checkCodewords, 81);
    ExpectRoundTrip(full, "Code 2D!", "full-range");

    const AzRun compact = EncodeAztec("Code 2D!", Model(1));
    ASSERT_EQ(compact.error, 0);
    const AzSymbol& c = compact.symbols.at(0);
    EXPECT_TRUE(c.compact);
    EXPECT_EQ(c.layers, 1);
    EXPECT_EQ(c.size, 15);
    EXPECT_EQ(c.codewordBits, 6);
    EXPECT_EQ(c.dataCodewords, 10);
    EXPECT_EQ(c.checkCodewords, 7);
    ExpectRoundTrip(compact, "Code 2D!", "compact");

    EXPECT_EQ(compact.param.outLayers, 1);
    EXPECT_EQ(compact.param.symbolCount, 1);
    EXPECT_EQ(compact.param.symbolIndex, 1);
    EXPECT_EQ(compact.param.appendMode, 0);
    EXPECT_EQ(compact.errorAfterLast, 22200);
}

// The mode tables by their owners' names: code sizes per mode, the latch
// letters the writer follows and their cost in bits.
TEST(AztecHighLevel, ModeTables) {
    const int bits[6] = {5, 5, 5, 5, 4, 8};
    for (int m = 0; m < 6; ++m) EXPECT_EQ(ngxcore::MStuff::_nbits[m], bits[m]) << m;
    const char* letters[6][6] = {{"", "L", "M", "MP", "D", "B"},  {"MU", "", "M", "MP", "D", "B"},
                                 {"U", "L", "", "P", "UD", "B"},  {"U", "UL", "UM", "", "UD", "UB"},
                                 {"U", "UL", "UM", "UMP", "", "UB"}, {"U", "L", "M", "P", "D", ""}};
    const int cost[6][6] = {{0, 5, 5, 10, 5, 10},   {10, 0, 5, 10, 5, 10}, {5, 5, 0, 5, 10, 10},
                            {5, 10, 10, 0, 10, 15}, {4, 9, 9, 14, 0, 14},  {0, 0, 0, 0, 0, 0}};
    for (int from = 0; from < 6; ++from)
        for (int to = 0; to < 6; ++to) {
            EXPECT_STREQ(ngxcore::SwitchSets::_latch[from][to], letters[from][to]) << from << "->" << to;
            EXPECT_EQ(ngxcore::AztecCode_BestPattern::_latlen[from][to], cost[from][to]) << from << "->" << to;
        }
}

TEST(AztecHighLevel, CheapestPatterns) {
    struct Case {
        std::string data;
        std::string pattern;
        int64_t bits;
    };
    const std::vector<Case> cases = {
        {"abcdABCDEFGH", "L4DU8", 74},  // Lower to Upper through Digit
        {"aAAAA", "B1U4", 38},          // a one-byte binary shift beats both latch routes
        {"Ab", "1L1", 15},
        {"aBc", "L1u1", 25},
        {"hello. World", "L5pu4", 70},
        {"12.5, 7", "D7", 33},
        {"a\r\nb", "L1p1", 25},
        {"\xe9\xe9\xe9"
         "A",
         "B3U1", 39},
        {"AB\x1b"
         "0CD",
         "2p2", 33},  // FLG(0) by Punct shift
        {std::string(31, '\x80'), "B31", 10 + 31 * 8},
        {std::string(32, '\x80'), "B32", 10 + 11 + 32 * 8},
    };
    for (const Case& c : cases) {
        const AzRun run = EncodeAztec(c.data, Model(0));
        ASSERT_EQ(run.error, 0) << c.data;
        EXPECT_EQ(run.symbols.at(0).pattern, c.pattern) << c.data;
        EXPECT_EQ(run.symbols[0].patternBits, c.bits) << c.data;
        std::string expected = c.data;
        if (c.data ==
            "AB\x1b"
            "0CD")
            continue;  // FNC1 is no data byte
        ExpectRoundTrip(run, expected, c.pattern);
    }
}

TEST(AztecHighLevel, BinaryOnly) {
    const AzRun run = EncodeAztec("AB\r\nc. d", [](AztecParam& p) { p.binaryOnly = 1; });
    ASSERT_EQ(run.error, 0);
    EXPECT_EQ(run.symbols.at(0).pattern, "B8");
    ExpectRoundTrip(run, "AB\r\nc. d", "binary only");
    EXPECT_EQ(EncodeAztec("A\x1b"
                          "1",
                          [](AztecParam& p) { p.binaryOnly = 1; })
                  .error,
              21005);
}

// FLG(n) announces an ECI of n digits; an escape that cannot be written as
// one must be refused, since the symbol would read back as other data.
TEST(AztecHighLevel, FlgEscapes) {
    const struct {
        std::string data;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"AB\x1b"
         "13CD",
         "ABCD"},
        {"\x1b"
         "226AB",
         "AB"},
        {"AB\x1b"
         "312",
         nullptr},  // the data ends inside the designator
        {"AB\x1b"
         "3XYZ",
         nullptr},
        {"AB\x1b"
         "21. ",
         nullptr},
        {"\x1b"
         "1",
         nullptr},
        {"AB\x1b"
         "71234567CD",
         nullptr},  // FLG(7) is reserved
    };
    for (const auto& c : cases) {
        for (int model : {0, 1}) {
            const AzRun run = EncodeAztec(c.data, Model(model));
            if (!c.read) {
                EXPECT_EQ(run.error, 21005) << c.data << " model " << model;
                EXPECT_TRUE(run.symbols.empty()) << c.data;
                continue;
            }
            ExpectRoundTrip(run, c.read, c.data);
        }
    }
    const AzRun set = EncodeAztec(std::string(300, 'x') +
                                      "\x1b"
                                      "4X",
                                  [](AztecParam& p) {
                                      p.model = 1;
                                      p.appendMode = 1;
                                  });
    EXPECT_EQ(set.error, 21005);
}

TEST(AztecEncoder, SizesAndLimits) {
    const AzRun small = EncodeAztec("abc", Model(0, 2));
    ASSERT_EQ(small.error, 0);
    EXPECT_EQ(small.symbols.at(0).size, 23);
    EXPECT_EQ(EncodeAztec("abc", Model(0)).symbols.at(0).size, 31);  // never below 4 layers

    EXPECT_EQ(EncodeAztec(std::string(300, '7'), Model(1)).error, 22101);

    // One compact layer takes 60 bits: twelve Upper letters meet the budget
    // exactly, a thirteenth does not fit.
    const AzRun exact = EncodeAztec(std::string(12, 'A'), Model(1, 1));
    ASSERT_EQ(exact.error, 0);
    EXPECT_EQ(exact.symbols.at(0).patternBits, 60);
    EXPECT_EQ(EncodeAztec(std::string(13, 'A'), Model(1, 1)).error, 22101);

    // With 1 to 4 percent a compact layer keeps no codeword for checking by
    // the percentage alone; one is always kept.
    auto lowEcc = [](int layers) {
        return [=](AztecParam& p) {
            p.model = 1;
            p.eccPercent = 3;
            p.layers = static_cast<int16_t>(layers);
        };
    };
    const std::string sixteen(16 * 6 / 5, 'A');  // 19 Upper letters: 95 bits
    const AzRun fits = EncodeAztec(sixteen, lowEcc(1));
    ASSERT_EQ(fits.error, 0);
    EXPECT_EQ(fits.symbols.at(0).checkCodewords, 1);
    EXPECT_EQ(EncodeAztec(sixteen + "AA", lowEcc(1)).error, 22101);
    const AzRun grows = EncodeAztec(sixteen + "A", lowEcc(0));
    ASSERT_EQ(grows.error, 0);
    EXPECT_EQ(grows.symbols.at(0).layers, 2);
    ExpectRoundTrip(grows, sixteen + "A", "low ecc");
}

TEST(AztecEncoder, ReferenceGrid) {
    std::string data;
    for (int i = 0; i < 400; ++i) data += static_cast<char>('a' + (i * 11) % 26);
    const AzRun run = EncodeAztec(data, Model(0, 12));
    ASSERT_EQ(run.error, 0);
    const AzSymbol& s = run.symbols.at(0);
    ASSERT_EQ(s.size, 67);
    const int c = 33;
    for (int line : {c - 32, c - 16, c, c + 16, c + 32}) {
        for (int t = 0; t < s.size; ++t) {
            if (std::abs(t - c) <= 7) continue;  // finder and mode message
            EXPECT_EQ(s.modules[line][t], (t - c) % 2 == 0) << "row " << line << " x " << t;
            EXPECT_EQ(s.modules[t][line], (t - c) % 2 == 0) << "column " << line << " y " << t;
        }
    }
    ExpectRoundTrip(run, data, "12 layers");
}

TEST(AztecEncoder, Corpus) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string zeros(500, '\0');
    std::string ones(500, '\xff');
    std::string alternating;
    for (int i = 0; i < 300; ++i) alternating += i % 2 ? '\xff' : '\0';
    std::string text = "The Quick Brown Fox, 1234567890. Jumps: over\r\nthe lazy dog! [x] {y} @home ~";
    std::string mixed;
    for (int i = 0; i < 40; ++i) mixed += text.substr(i % 7, 9) + static_cast<char>(0x80 + i);
    const std::vector<std::string> corpus = {
        text, bytes, zeros, ones, alternating, mixed, std::string(1200, '9'), std::string(2400, 'Q')};
    for (int model : {0, 1}) {
        for (const std::string& data : corpus) {
            const AzRun run = EncodeAztec(data, Model(model));
            if (model == 1 && data.size() > 200) {
                EXPECT_EQ(run.error, 22101) << data.size();
                continue;
            }
            ExpectRoundTrip(run, data, std::to_string(model) + ":" + std::to_string(data.size()));
        }
    }
}

TEST(AztecEncoder, BinaryRunLongerThanOneShiftCanCount)
{
    // The 11-bit length field counts at most 2,078 bytes, so a longer run is
    // written as two binary shifts.
    std::string data;
    for (int i = 0; i < 2200; ++i)
        data += static_cast<char>(0x80 + (i * 13) % 128);
    const AzRun run = EncodeAztec(data, [](AztecParam& p) { p.eccPercent = 5; });
    ASSERT_EQ(run.error, 0);
    const std::string& pattern = run.symbols.at(0).pattern;
    EXPECT_EQ(pattern.rfind("B2078", 0), 0u) << pattern;
    EXPECT_NE(pattern.find('B', 1), std::string::npos) << pattern;
    ExpectRoundTrip(run, data, "2200 bytes");
}

TEST(AztecEncoder, NearCapacityWithStuffing) {
    // Zero bytes stuff one bit into nearly every codeword, which the cost
    // search does not count: the symbol must still hold what is written.
    for (int model : {0, 1}) {
        const int maxLayers = model == 1 ? 4 : 32;
        for (int layers = 1; layers <= maxLayers; layers += (model == 1 ? 1 : 5)) {
            // Grow the data until the layer count refuses it.
            std::string data;
            AzRun last;
            for (int n = 1;; n += std::max(1, n / 8)) {
                data.assign(n, '\0');
                AzRun run = EncodeAztec(data, Model(model, layers));
                if (run.error) {
                    EXPECT_EQ(run.error, 22101);
                    break;
                }
                const AzSymbol& s = run.symbols.at(0);
                EXPECT_GE(s.checkCodewords, 1);
                if (model == 1) {
                    EXPECT_LE(s.dataCodewords, 64);
                }
                last = std::move(run);
            }
            if (!last.symbols.empty()) {
                const Decoded d = DecodeAztec(last.symbols[0]);
                EXPECT_TRUE(d.ok) << model << "/" << layers << ": " << d.error;
                EXPECT_EQ(d.bytes.size(), static_cast<size_t>(last.param.length)) << model << "/" << layers;
            }
        }
    }
    // Automatic size: stuffed data takes the next layer count instead of
    // crowding out the check codewords, up to where compact symbols end.
    for (int n = 1;; ++n) {
        const std::string data(n, '\xff');
        const AzRun run = EncodeAztec(data, Model(1));
        if (run.error) {
            EXPECT_EQ(run.error, 22101);
            EXPECT_GT(n, 40);
            break;
        }
        const AzSymbol& s = run.symbols.at(0);
        const int total = s.dataCodewords + s.checkCodewords;
        EXPECT_GE(s.checkCodewords * 100, total * 20) << n;  // the default share stays
        ExpectRoundTrip(run, data, "ff x " + std::to_string(n));
    }
}
