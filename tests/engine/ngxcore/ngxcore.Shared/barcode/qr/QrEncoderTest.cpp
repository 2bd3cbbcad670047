/*
 * Runs the QR encoder on one request at a time and checks the symbols against a barcode reader,
 * worked-out code words and mask scores recomputed here. Fixture owns an encoder state and a
 * segment buffer; Run returns the side in modules, or 0 for a refused request, and leaves the code
 * words, module matrix and mask choice in the state. DecodeSymbol renders that matrix and reads it
 * back. The next Run on a fixture overwrites the state, so results have to be read or copied
 * first. The closing tests check thread independence, the correction tables and the header
 * look-ups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include "BarcodeTestImage.h"
#include "QrTestSupport.h"
#include "barcode/common/ReedSolomonEncoder.h"

using namespace ngxcore;
using qrtest::Encode;
using qrtest::Modules;
using qrtest::Request;

namespace {

// Each fixture has its own state and buffer, so two of them share nothing. Tests that keep one
// fixture for many runs also show whether anything left from an earlier symbol leaks into the
// next.
struct Fixture {
    std::unique_ptr<qrstate> st = std::make_unique<qrstate>();
    std::unique_ptr<QrSegments> segments = std::make_unique<QrSegments>();
    int Run(const Request& r) { return Encode(*st, *segments, r); }
};

// The micro flag must match the model that was encoded, because the reader is limited to that one
// format.
nuvex::testing::Decoded DecodeSymbol(const qrstate& st, bool micro) {
    nuvex::testing::DecodeOptions o;
    o.formats = micro ? "MicroQRCode" : "QRCode";
    o.pure = true;
    return nuvex::testing::Decode(nuvex::testing::RenderMatrix(Modules(st), 3, 4), o);
}

// Indexed by the request's level: 0 is L, 1 is M, 2 is Q and 3 is H.
const char* kLevelNames = "LMQH";

}  // namespace

TEST(QrEncoder, WorkedExampleReproducesItsCodeWords) {
    Fixture f;
    ASSERT_EQ(f.Run({.data = "01234567", .level = 1}), 21);
    // The first 16 words are data: 0001 for numeric, the count 8 in 10 bits, then 012, 345 and 67
    // in 10, 10 and 7 bits give 10 20 0C 56 61 80, and EC 11 pads the rest. The last 10 words are
    // the checks.
    const std::vector<uint8_t> expected = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC,
                                           0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xA5, 0x24,
                                           0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    EXPECT_EQ(std::vector<uint8_t>(f.st->Ccode.begin(), f.st->Ccode.begin() + 26), expected);
    const auto d = DecodeSymbol(*f.st, false);
    EXPECT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, "01234567");
}

TEST(QrEncoder, ReaderDecodesTextVersionAndLevel) {
    struct Case {
        const char* name;
        Request request;
        std::string text;  // as the reader reports it, UTF-8
        int side;
    };
    // 7089 digits are the most that version 40 holds at level L, which the refusal test below
    // exceeds by one.
    const std::string digits7089 = [] {
        std::string s;
        for (int i = 0; i < 7089; ++i) s += static_cast<char>('0' + (i * 7 + i / 10) % 10);
        return s;
    }();
    const std::string kanji = "\x8A\xBF\x8E\x9A\x93\x5F\xE4\xAA";  // Shift JIS
    // The side tells the version: 17 + 4 * version for QR, 9 + 2 * version for Micro QR. The
    // exactly full M3-M case works only when split: 8 digits take 2 + 5 + 27 bits and 5 letters 2
    // + 4 + 28, together the 68 bits available, whereas one alphanumeric segment would take 78.
    const Case cases[] = {
        {"numeric at capacity", {.data = digits7089, .level = 0}, digits7089, 177},
        {"alphanumeric", {.data = "HELLO WORLD $%*+-./: 0123", .level = 2}, "HELLO WORLD $%*+-./: 0123", 25},
        {"byte UTF-8",
         {.data = "Gr\xC3\xBC\xC3\x9F"
                  "e aus K\xC3\xB6ln, \xE6\x9D\xB1\xE4\xBA\xAC",
          .level = 3},
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln, \xE6\x9D\xB1\xE4\xBA\xAC",
         33},
        {"kanji", {.data = kanji, .level = 1}, "\xE6\xBC\xA2\xE5\xAD\x97\xE7\x82\xB9\xE8\x8C\x97", 21},
        {"mixed modes",
         {.data = "ABCDEF0123456789012345abcdefgh", .level = 1},
         "ABCDEF0123456789012345abcdefgh",
         25},
        {"version 7", {.data = std::string(60, 'x'), .level = 3, .version = 7}, std::string(60, 'x'), 45},
        {"GS1", {.data = "0104912345123459", .level = 1, .gs1 = true}, "0104912345123459", 21},
        {"micro M1", {.data = "12345", .model = kQrMicro, .level = 0}, "12345", 11},
        {"micro M2", {.data = "AB-12", .model = kQrMicro, .level = 1}, "AB-12", 13},
        {"micro M3", {.data = "micro!", .model = kQrMicro, .level = 1}, "micro!", 15},
        {"micro M3-M exactly full",
         {.data = "12345678ABCDE", .model = kQrMicro, .level = 1},
         "12345678ABCDE",
         15},
        {"micro M4", {.data = "MICRO QR", .model = kQrMicro, .level = 2}, "MICRO QR", 17},
        {"micro M4 kanji",
         {.data = kanji, .model = kQrMicro, .level = 0},
         "\xE6\xBC\xA2\xE5\xAD\x97\xE7\x82\xB9\xE8\x8C\x97",
         15},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_EQ(f.Run(c.request), c.side) << c.name;
        const bool micro = c.request.model == kQrMicro;
        const auto d = DecodeSymbol(*f.st, micro);
        ASSERT_TRUE(d.ok) << c.name << ": " << d.error;
        EXPECT_EQ(d.text, c.text) << c.name;
        // A side of 11 is M1, which has error detection only and no level to compare.
        if (!micro || c.side != 11) {
            EXPECT_EQ(d.ecLevel, std::string(1, kLevelNames[c.request.level])) << c.name;
        }
        if (c.request.gs1) {
            // ]Q3 is the symbology identifier of a QR symbol with FNC1 in first position, so it
            // shows that the GS1 indicator was written.
            EXPECT_EQ(d.symbologyId, "]Q3") << c.name;
        }
    }
}

// Random runs of digits, letters, lower case and kanji at random levels: the
// segmentation's mode changes must all come back as the same bytes (the
// reader's text would depend on its guess of the character set).
TEST(QrEncoder, MixedRunsRoundTrip) {
    const char* const kanji[] = {"\x8A\xBF", "\x8E\x9A", "\x93\x5F", "\xE4\xAA"};
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::mt19937 rng(11);
    Fixture f;
    int encoded = 0;
    for (int n = 0; n < 300; ++n) {
        // Every fifth round is Micro QR, with fewer and shorter runs because its symbols hold so
        // little.
        const bool micro = n % 5 == 4;
        std::string data;
        const int runs = 1 + static_cast<int>(rng() % (micro ? 3 : 12));
        for (int r = 0; r < runs; ++r) {
            // Kanji runs come up only in every third round, so the others test the digit, letter
            // and byte changes alone.
            const int kind = static_cast<int>(rng() % (n % 3 == 0 ? 4 : 3));
            const int len = 1 + static_cast<int>(rng() % (micro ? 5 : 20));
            for (int i = 0; i < len; ++i) {
                switch (kind) {
                    case 0:
                        data += static_cast<char>('0' + rng() % 10);
                        break;
                    case 1:
                        data += upper[rng() % upper.size()];
                        break;
                    case 2:
                        data += static_cast<char>('a' + rng() % 26);
                        break;
                    default:
                        data += kanji[rng() % 4];
                }
            }
        }
        // Micro QR has no level H, so its draw stops at level 2.
        const int level = static_cast<int>(rng() % (micro ? 3 : 4));
        if (f.Run({.data = data, .model = micro ? kQrMicro : kQrModel2, .level = level}) == 0) {
            EXPECT_TRUE(micro) << "#" << n;  // Micro QR is small; a refusal is fine there
            continue;
        }
        ++encoded;
        const auto d = DecodeSymbol(*f.st, micro);
        ASSERT_TRUE(d.ok) << "#" << n << " " << d.error;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), data) << "#" << n;
    }
    // 60 of the 300 rounds are Micro QR and the other 240 must all encode, so passing 250 takes at
    // least 11 Micro symbols. This keeps the tolerated refusals from hiding a Micro encoder that
    // refuses nearly everything.
    EXPECT_GT(encoded, 250);
}

// Every version and level filled to its byte capacity: the reader's own block
// tables must agree with ours, and versions 7 up need their version blocks.
TEST(QrEncoder, EveryVersionAndLevelDecodesAtCapacity) {
    Fixture f;
    for (int v = 0; v < 40; ++v)
        for (int level = 0; level < 4; ++level) {
            // v counts from 0, so v < 9 means versions 1 to 9, whose byte count has 8 bits; later
            // versions use 16.
            const int countBits = v < 9 ? 8 : 16;
            // The mode indicator and count come off the data bits before dividing. For 1-L that is
            // (19 * 8 - 4 - 8) / 8 = 17 bytes.
            const int n = (vinfo(kQrModel2, v).data[level] * 8 - 4 - countBits) / 8;
            std::string data;
            // Lower case letters exist only in byte mode, so the data stays one segment and the
            // capacity sum above holds.
            for (int i = 0; i < n; ++i) data += static_cast<char>('a' + (i * 5 + v) % 26);
            ASSERT_EQ(f.Run({.data = data, .level = level}), 21 + 4 * v)
                << "version " << v + 1 << " level " << level;
            const auto d = DecodeSymbol(*f.st, false);
            ASSERT_TRUE(d.ok) << "version " << v + 1 << " level " << level << ": " << d.error;
            EXPECT_EQ(d.text, data);
        }
}

TEST(QrEncoder, StructuredAppendSetReportsItsSequence) {
    const std::string parts[3] = {"STRUCTURED ", "APPEND ", "SET OF THREE"};
    // The parity is the XOR of the bytes of all three parts. Each symbol carries the same value,
    // so it has to be complete before the first one is encoded.
    uint8_t parity = 0;
    for (const auto& p : parts)
        for (char c : p) parity ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 3; ++k) {
        Fixture f;
        // The high four bits of jointData are the position from 0 and the low four the number of
        // symbols less one, giving 0x02, 0x12 and 0x22 for this set of three.
        ASSERT_GT(f.Run({.data = parts[k],
                         .joint = true,
                         .jointData = static_cast<uint8_t>(k * 16 + 2),
                         .parity = parity}),
                  0);
        const auto d = DecodeSymbol(*f.st, false);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.text, parts[k]);
        EXPECT_EQ(d.sequenceIndex, k);
        EXPECT_EQ(d.sequenceSize, 3);
    }
}

TEST(QrEncoder, RefusesDataThatFitsNoVersion) {
    struct Case {
        const char* name;
        Request request;
    };
    const Case cases[] = {
        {"7090 digits", {.data = std::string(7090, '7'), .level = 0}},
        {"2954 bytes", {.data = std::string(2954, 'a'), .level = 0}},
        {"fixed version too small", {.data = std::string(60, 'a'), .level = 0, .version = 3}},
        {"fixed version beyond 40", {.data = "1", .version = 41}},
        {"model 1 beyond version 14", {.data = std::string(500, 'a'), .model = kQrModel1, .level = 0}},
        {"micro needs bytes beyond M4", {.data = std::string(16, 'a'), .model = kQrMicro, .level = 0}},
        {"micro level H", {.data = "1", .model = kQrMicro, .level = 3}},
        {"micro letters at M1", {.data = "A", .model = kQrMicro, .level = 0, .version = 1}},
        {"mask above 7", {.data = "1", .mask = 8}},
        {"empty", {.data = ""}},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.Run(c.request), 0) << c.name;
        // A refusal must also leave the size at 0, so the state cannot be taken for a finished
        // symbol.
        EXPECT_EQ(f.st->Csize, 0) << c.name;
    }
    // More than 200 segments: digits and letters alternating too often to merge.
    std::string choppy;
    // Nine digits between bytes are worth a numeric segment of their own, so 150 repeats ask for
    // 300 segments.
    for (int i = 0; i < 150; ++i) choppy += "a123456789";
    Fixture f;
    // Calling the two steps separately lets the test see that auto_conv reports the excess in
    // Blksu and that qrcode then refuses it.
    auto_conv(*f.st, *f.segments, reinterpret_cast<const uint8_t*>(choppy.data()),
              static_cast<int>(choppy.size()));
    EXPECT_GT(f.st->Blksu, kQrMaxSegments);
    EXPECT_EQ(qrcode(*f.st, f.segments->data(), 0), 0);
}

TEST(QrEncoder, SegmentsChooseTheShorterStream) {
    struct Seg {
        uint8_t mode;
        int count;
    };
    struct Case {
        const char* name;
        std::string data;
        bool gs1;
        std::vector<Seg> expected;
    };
    // The limits follow from the bit counts. Twelve digits joined to the four letters take 101
    // bits against 102 in three segments; with 13 digits it is 107 against 106. Among bytes, 5
    // digits take 84 joined against 87 apart, and 6 digits 92 against 90. The kanji count is in
    // bytes, so two characters count as 4.
    const Case cases[] = {
        {"digits", "0123456789", false, {{kQrNumeric, 10}}},
        {"12 digits join letters", "AB123456789012CD", false, {{kQrAlnum, 16}}},
        {"13 digits stand alone",
         "AB1234567890123CD",
         false,
         {{kQrAlnum, 2}, {kQrNumeric, 13}, {kQrAlnum, 2}}},
        {"5 digits join bytes", "ab12345cd", false, {{kQrByte, 9}}},
        {"6 digits stand alone", "ab123456cd", false, {{kQrByte, 2}, {kQrNumeric, 6}, {kQrByte, 2}}},
        {"lower case is byte", "abc", false, {{kQrByte, 3}}},
        {"kanji", "\x8A\xBF\x8E\x9A", false, {{kQrKanji, 4}}},
        {"kanji in GS1 is byte", "\x8A\xBF\x8E\x9A", true, {{kQrByte, 4}}},
        {"broken kanji pair",
         "\x8A\x7F"
         "12345678",
         false,
         {{kQrByte, 2}, {kQrNumeric, 8}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // auto_conv is called directly here, so the test sets the model, GS1 flag and level in the
        // state itself.
        f.st->modelNo = kQrModel2;
        f.st->bGS1 = c.gs1;
        f.st->Clvl = 1;
        auto_conv(*f.st, *f.segments, reinterpret_cast<const uint8_t*>(c.data.data()),
                  static_cast<int>(c.data.size()));
        ASSERT_EQ(f.st->Blksu, static_cast<int>(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*f.segments)[i].mode, c.expected[i].mode) << c.name << " #" << i;
            EXPECT_EQ((*f.segments)[i].count, c.expected[i].count) << c.name << " #" << i;
        }
    }
}

TEST(QrEncoder, VersionFollowsTheCountLengthsItNeeds) {
    Fixture f;
    // Micro QR numeric: five digits are 20 bits and fit M1, six do not.
    EXPECT_EQ(f.Run({.data = "12345", .model = kQrMicro, .level = 0}), 11);
    EXPECT_EQ(f.Run({.data = "123456", .model = kQrMicro, .level = 0}), 13);
    // 9-L holds 230 bytes with an 8-bit count; 231 need version 10's 16 bits.
    EXPECT_EQ(f.Run({.data = std::string(230, 'a'), .level = 0}), 53);
    EXPECT_EQ(f.Run({.data = std::string(231, 'a'), .level = 0}), 57);
    // The FNC1 indicator of GS1 costs 4 bits: 25 letters are 151 bits and
    // fit 1-L's 152 without it, and need version 2 with it.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    EXPECT_EQ(f.Run({.data = letters, .level = 0}), 21);
    EXPECT_EQ(f.Run({.data = letters, .level = 0, .gs1 = true}), 25);
    // 34 digits fill 1-M's 128 bits exactly: the terminator word lies beyond
    // the data words and so is not in the symbol.
    EXPECT_EQ(f.Run({.data = std::string(34, '5'), .level = 1}), 21);
    EXPECT_EQ(f.st->Clen, vinfo(kQrModel2, 0).data[1] + 1);
    EXPECT_TRUE(DecodeSymbol(*f.st, false).ok);
}

TEST(QrEncoder, FixedMaskWritesItsFormatAndKeepsTheLastChoice) {
    Fixture f;
    ASSERT_EQ(f.Run({.data = "01234567"}), 21);
    const int chosen = f.st->pat_num;
    ASSERT_EQ(f.Run({.data = "01234567", .mask = 5}), 21);
    // A fixed mask is used for the symbol but not stored, so pat_num still holds the automatic
    // choice of the first run. Code that needs the mask actually drawn has to read the format
    // bits, as below.
    EXPECT_EQ(f.st->pat_num, chosen);
    uint16_t format = 0;
    // The 15 format bits run down column 8 and then left along row 8, lowest bit first. Row 6 and
    // column 6 belong to the timing patterns, which is why the reading jumps from 5 to 7 and,
    // after the corner, from 7 to 5.
    for (int i = 0; i < 6; ++i) format |= static_cast<uint16_t>(QrModule(f.st->mcell, 8, i) << i);
    format |= static_cast<uint16_t>(QrModule(f.st->mcell, 8, 7) << 6);
    format |= static_cast<uint16_t>(QrModule(f.st->mcell, 8, 8) << 7);
    format |= static_cast<uint16_t>(QrModule(f.st->mcell, 7, 8) << 8);
    for (int i = 9; i < 15; ++i) format |= static_cast<uint16_t>(QrModule(f.st->mcell, 14 - i, 8) << i);
    // The XOR with 0x5412 takes off the fixed format mask. What remains has the level in bits 13
    // and 14, the mask number in bits 10 to 12 and the check bits below.
    const uint16_t plain = format ^ 0x5412;
    EXPECT_EQ((plain >> 10) & 7, 5);
    EXPECT_EQ((plain >> 13) & 3, lvlno[1]);
    EXPECT_EQ(format, FormatBits(kQrModel2, (lvlno[1] << 3) | 5));
    const auto d = DecodeSymbol(*f.st, false);
    EXPECT_TRUE(d.ok) << d.error;
}

TEST(QrEncoder, Model1BlocksAndPatterns) {
    Fixture f;
    ASSERT_EQ(f.Run({.data = "MODEL 1", .model = kQrModel1, .level = 3, .version = 14}), 73);
    // Six blocks of 35 data and 66 check words, then four pad words.
    ReedSolomonEncoder rs(8, 0x11D, 0);
    // Data and check words are stored block after block without interleaving: block b has its data
    // at b * 35 and its checks at 210 + b * 66. Six blocks end at word 606, where the padding
    // starts.
    for (int b = 0; b < 6; ++b) {
        uint8_t check[66];
        ASSERT_TRUE(rs.Encode(f.st->Ccode.data() + b * 35, 35, 66, check));
        EXPECT_TRUE(std::equal(check, check + 66, f.st->Ccode.begin() + 210 + b * 66)) << "block " << b;
    }
    EXPECT_EQ(std::vector<uint8_t>(f.st->Ccode.begin() + 606, f.st->Ccode.begin() + 610),
              (std::vector<uint8_t>{0xEC, 0x11, 0xEC, 0x11}));
    // The stream starts with four zero bits, then the alphanumeric indicator.
    EXPECT_EQ(f.st->Ccode[0], 0x02);

    const int s = 73;
    EXPECT_TRUE(QrModule(f.st->mcell, s - 1, s - 1));
    EXPECT_FALSE(QrModule(f.st->mcell, s - 2, s - 1));
    EXPECT_FALSE(QrModule(f.st->mcell, s - 2, s - 2));
    // Along the right and bottom edges, groups of four dark modules repeat every 8 modules, each
    // with light modules on its inner side. For side 73 the groups end at 64, 56 and so on down to
    // 16.
    for (int j = s - 9; j >= 13; j -= 8)
        for (int k = j - 3; k <= j; ++k) {
            EXPECT_TRUE(QrModule(f.st->mcell, s - 1, k) && QrModule(f.st->mcell, k, s - 1)) << k;
            EXPECT_FALSE(QrModule(f.st->mcell, s - 2, k) || QrModule(f.st->mcell, k, s - 2)) << k;
        }
    // No version blocks in Model 1: the top-right area carries data, so two
    // different texts differ there.
    uint16_t format = 0;
    // This reads the second copy of the format: bits 0 to 7 leftwards from the right edge in row
    // 8, bits 8 to 14 down column 8 to the bottom edge. The mask was chosen automatically, so
    // pat_num is the one drawn.
    for (int i = 0; i < 8; ++i) format |= static_cast<uint16_t>(QrModule(f.st->mcell, s - 1 - i, 8) << i);
    for (int i = 8; i < 15; ++i) format |= static_cast<uint16_t>(QrModule(f.st->mcell, 8, s - 15 + i) << i);
    EXPECT_EQ(format, FormatBits(kQrModel1, (lvlno[3] << 3) | f.st->pat_num));
}

// The fixed Model 1 blocks must hold exactly the code words of each version,
// and the data map must be the blocks less the corner and the extensions.
TEST(QrEncoder, Model1EveryVersionFillsItsBlocks) {
    Fixture f;
    for (int v = 1; v <= 14; ++v)
        for (int level = 0; level < 4; ++level) {
            ASSERT_EQ(f.Run({.data = "1", .model = kQrModel1, .level = level, .version = v}), 17 + 4 * v)
                << "version " << v << " level " << level;
            int dataModules = 0;
            for (int y = 0; y < f.st->Csize; ++y)
                for (int x = 0; x < f.st->Csize; ++x) dataModules += QrModule(f.st->icell, x, y);
            // The map has four modules fewer than the code words have bits, which matches the 2x2
            // corner that carries a fixed pattern.
            EXPECT_EQ(dataModules, 8 * vinfo(kQrModel1, v - 1).total - 4) << "version " << v;
        }
}

namespace {

using Grid = std::vector<std::vector<bool>>;

// Squares may overlap, so a 3x3 area of one colour counts as four. The grid has to be square,
// since its row count also limits x.
int SameColourSquares(const Grid& m) {
    int n = 0;
    for (size_t y = 0; y + 1 < m.size(); ++y)
        for (size_t x = 0; x + 1 < m.size(); ++x)
            n += m[y][x] == m[y][x + 1] && m[y][x] == m[y + 1][x] && m[y][x] == m[y + 1][x + 1];
    return n;
}

int LineScore(const std::vector<bool>& line) {
    // Runs alternate from a light one, which stays 0 when the line starts dark. Even indexes are
    // therefore light and odd ones dark, and the 0 added after a dark end makes the list close
    // with a light run too.
    std::vector<int> runs{0};  // light first
    bool colour = false;
    for (bool m : line) {
        if (m != colour) {
            runs.push_back(0);
            colour = m;
        }
        ++runs.back();
    }
    if (colour) runs.push_back(0);
    int score = 0;
    // A run of 5 costs 3 and each further module one more; shorter runs cost nothing.
    for (int r : runs) score += r >= 5 ? r - 2 : 0;
    // The outer light runs border the quiet zone, so they are made long enough to count as the
    // light side of a finder-like pattern. This must come after the run scores, or the quiet zone
    // itself would be charged.
    runs.front() = runs.back() = 127;
    // Starting at 1 and stepping by 2 visits dark runs only. A 1:1:3:1:1 pattern costs 40 once,
    // even with wide light runs on both sides.
    for (size_t i = 1; i + 5 < runs.size(); i += 2) {
        const int u = runs[i];
        if (runs[i + 1] == u && runs[i + 2] == 3 * u && runs[i + 3] == u && runs[i + 4] == u &&
            (runs[i - 1] >= 4 * u || runs[i + 5] >= 4 * u))
            score += 40;
    }
    return score;
}

int Penalty(const Grid& m) {
    const int s = static_cast<int>(m.size());
    int score = 0;
    int dark = 0;
    for (int i = 0; i < s; ++i) {
        std::vector<bool> column(s);
        for (int j = 0; j < s; ++j) {
            column[j] = m[j][i];
            dark += m[i][j];
        }
        score += LineScore(m[i]) + LineScore(column);
    }
    // The divisions are whole-number ones and their order affects the result: for side 21, 441 /
    // 100 is 4, so 220 dark modules give 55, five above 50, and cost 10. The 2x2 squares are left
    // out because the mask test ranks by them separately.
    return score + 10 * (std::abs(dark / (s * s / 100) - 50) / 5);
}

}  // namespace

// The automatic choice against the rule worked out from the fixed masks:
// the three best by 2x2 squares, then the lowest total penalty, earlier
// ranks winning ties.
TEST(QrEncoder, MaskChoiceFollowsTheScores) {
    Fixture f;
    for (const char* text :
         {"01234567", "HELLO WORLD", "https://example.org/label?id=42", "AAAAAAAAAAAAAAAAAAAA"}) {
        std::vector<std::pair<int, int>>
            ranked;  // (-2x2 score, mask) sorted = best first, lower mask on ties
        std::vector<int> penalty(8);
        for (int k = 0; k < 8; ++k) {
            ASSERT_GT(f.Run({.data = text, .level = 1, .mask = k}), 0);
            const Grid m = Modules(*f.st);
            // The square score is negated so that an ascending sort puts the best mask first, and
            // the pair's second member settles ties in favour of the lower mask number.
            ranked.push_back({-(20888 - 3 * SameColourSquares(m)), k});
            penalty[k] = Penalty(m);
        }
        std::sort(ranked.begin(), ranked.end());
        int chosen = 0;
        // The total is the square score less the other penalties, so higher is better. Only the
        // first three ranks compete, and the strict comparisons leave a tie with the earlier one.
        auto final = [&](int r) { return -ranked[r].first - penalty[ranked[r].second]; };
        if (final(1) > final(chosen)) chosen = 1;
        if (final(2) > final(chosen)) chosen = 2;
        // This run has no fixed mask, so it is the one that sets pat_num.
        ASSERT_GT(f.Run({.data = text, .level = 1}), 0);
        EXPECT_EQ(f.st->pat_num, ranked[chosen].second) << text;
    }
}

TEST(QrEncoder, MicroMaskChoiceFavoursDarkEdges) {
    Fixture f;
    for (const char* text : {"12345", "MICRO", "abcdef", "0000000000"}) {
        int best = -1;
        int bestScore = -1;
        for (int k = 0; k < 4; ++k) {
            ASSERT_GT(f.Run({.data = text, .model = kQrMicro, .level = 0, .mask = k}), 0);
            const int s = f.st->Csize;
            int bottom = 0;
            int right = 0;
            // Row 0 and column 0 hold the timing patterns of Micro QR, so the count along the
            // bottom and right edges starts at 1.
            for (int i = 1; i < s; ++i) {
                bottom += QrModule(f.st->mcell, i, s - 1);
                right += QrModule(f.st->mcell, s - 1, i);
            }
            // The weaker edge weighs 16 times the stronger one: 6 and 9 dark modules score 16 * 6
            // + 9 = 105. Equal scores keep the lower mask.
            const int score = 16 * std::min(bottom, right) + std::max(bottom, right);
            if (score > bestScore) {
                bestScore = score;
                best = k;
            }
        }
        ASSERT_GT(f.Run({.data = text, .model = kQrMicro, .level = 0}), 0);
        EXPECT_EQ(f.st->pat_num, best) << text;
        EXPECT_TRUE(DecodeSymbol(*f.st, true).ok) << text;
    }
}

TEST(QrEncoder, StatesAreIndependentAcrossThreads) {
    // The matrix is returned by value because the fixture that owns it ends with the call.
    auto symbol = [](const std::string& text) {
        Fixture f;
        f.Run({.data = text, .level = 2});
        return f.st->mcell;
    };
    const std::string a(300, 'A');
    const std::string b = "0123456789abcdefghij";
    const QrMatrix expectA = symbol(a);
    const QrMatrix expectB = symbol(b);
    bool okA = true;
    bool okB = true;
    // Each thread works on its own fixture and writes only its own flag, which the main thread
    // reads after the joins. std::ref and std::cref are needed because std::thread would otherwise
    // copy its arguments.
    auto worker = [](const std::string& text, const QrMatrix& expect, bool& ok) {
        Fixture f;
        for (int i = 0; i < 50; ++i) {
            f.Run({.data = text, .level = 2});
            ok = ok && f.st->mcell == expect;
        }
    };
    std::thread ta(worker, std::cref(a), std::cref(expectA), std::ref(okA));
    std::thread tb(worker, std::cref(b), std::cref(expectB), std::ref(okB));
    ta.join();
    tb.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(QrEncoder, CorrectionTablesAndHeaderLookUps) {
    // Powers and logarithms of GF(256) with x^8 + x^4 + x^3 + x^2 + 1.
    EXPECT_EQ(alpha[0], 1);
    EXPECT_EQ(alpha[8], 0x1D);
    EXPECT_EQ(alpha[255], 1);
    // Zero has no logarithm, so its entry is 256, outside the exponents 0 to 254. The loop below
    // stops at 254 because alpha[255] is 1 again, the same as alpha[0].
    EXPECT_EQ(trans[0], 256);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(trans[alpha[i]], i) << i;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitpos[x], 1 << x);

    // The 36 generators of the counts ISO/IEC 18004 and Model 1 use, as
    // exponents; two rows of the standard's annex, and the rest against a
    // Reed-Solomon division of the common library.
    const int counts[36] = {2,  5,  6,  7,  8,  10, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30,
                            32, 34, 36, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68};
    for (int k = 0; k < 36; ++k) EXPECT_EQ(coef_tbl[k].count, counts[k]);
    const uint8_t seven[] = {87, 229, 146, 149, 238, 102, 21};
    EXPECT_TRUE(std::equal(seven, seven + 7, coef_tbl[3].exponents.begin()));
    const uint8_t ten[] = {251, 67, 46, 61, 118, 70, 64, 94, 32, 45};
    EXPECT_TRUE(std::equal(ten, ten + 10, coef_tbl[5].exponents.begin()));
    ReedSolomonEncoder reference(8, 0x11D, 0);
    for (const QrGenerator& g : coef_tbl) {
        // The reference returns the coefficients with the leading 1, one more than the count. The
        // table leaves that 1 out and stores exponents, hence the shift to j + 1 and the
        // conversion through alpha.
        const std::vector<int>& expected = reference.Generator(g.count);
        ASSERT_EQ(int(expected.size()), g.count + 1);
        for (int j = 0; j < g.count; ++j)
            EXPECT_EQ(int(alpha[g.exponents[j]]), expected[j + 1]) << g.count << " " << j;
    }

    // The header look-ups: mode indicator length and value, count length.
    EXPECT_EQ(getModeBitLen(kQrModel2, 0), 4);
    EXPECT_EQ(getModeBitLen(kQrModel1, 39), 4);
    // The Micro QR mode indicator grows by one bit per version, from none in M1 to three in M4,
    // and holds the mode number itself; the larger models set one bit per mode.
    const int microModeBits[4] = {0, 1, 2, 3};
    for (int v = 0; v < 4; ++v) EXPECT_EQ(getModeBitLen(kQrMicro, v), microModeBits[v]);
    EXPECT_EQ(getModeBitLen(kQrMicro, -1), 0);
    const uint32_t qrModes[4] = {1, 2, 4, 8};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(getModeBitData(kQrModel2, m), qrModes[m]);
        EXPECT_EQ(getModeBitData(kQrMicro, m), uint32_t(m));
    }
    // Rows are versions 1 to 9, 10 to 26 and 27 to 40; columns are numeric, alphanumeric, byte and
    // kanji. The look-up takes the version from 0, so the changes fall between 8 and 9 and between
    // 25 and 26, and -1 gives the lengths of the smallest version.
    const int ranges[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(getNumcharBitLen(kQrModel2, m, -1), ranges[0][m]);
        EXPECT_EQ(getNumcharBitLen(kQrModel2, m, 8), ranges[0][m]);
        EXPECT_EQ(getNumcharBitLen(kQrModel2, m, 9), ranges[1][m]);
        EXPECT_EQ(getNumcharBitLen(kQrModel2, m, 25), ranges[1][m]);
        EXPECT_EQ(getNumcharBitLen(kQrModel2, m, 26), ranges[2][m]);
        EXPECT_EQ(getNumcharBitLen(kQrModel1, m, 13), ranges[1][m]);
    }
    EXPECT_EQ(getNumcharBitLen(kQrMicro, kQrNumeric, 0), 3);
    EXPECT_EQ(getNumcharBitLen(kQrMicro, kQrNumeric, -1), 3);
    EXPECT_EQ(getNumcharBitLen(kQrMicro, kQrAlnum, 2), 4);
    EXPECT_EQ(getNumcharBitLen(kQrMicro, kQrKanji, 3), 4);
}

// The encoder's state allocates nothing: its Reed-Solomon work areas are part
// of the record, so two records give the same symbol from the same data.
TEST(QrEncoder, CorrectionWorksInTheRecord) {
    Fixture a, b;
    Request r;
    r.data = "HELLO WORLD 0123456789 hello";
    r.level = 3;
    ASSERT_GT(a.Run(r), 0);
    ASSERT_GT(b.Run(r), 0);
    EXPECT_EQ(Modules(*a.st), Modules(*b.st));
    EXPECT_EQ(sizeof(a.st->dividend), 256u);
    // 68 is the largest check count in coef_tbl, so a longer generator would also need a larger
    // work area in the record.
    EXPECT_EQ(sizeof(a.st->divisor), 68u * 4u);
    const auto d = DecodeSymbol(*a.st, false);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, r.data);
}
