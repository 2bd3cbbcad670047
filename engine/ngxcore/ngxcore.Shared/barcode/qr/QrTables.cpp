/*
 * Supplies the code word counts, alphanumeric values and check words that QR encoding looks up.
 * Model 2 counts are derived at compile time from error-correction sizes, while the Model 1 and
 * Micro QR rows are stored ready to use, and vinfo picks among the three by model. The
 * alphanumeric membership table is computed from the value table, so the two cannot disagree.
 * FormatBits and verInfo both append a remainder from the same polynomial division, with different
 * generators; only the format word is masked afterwards.
 */
#include "barcode/qr/QrTables.h"

namespace ngxcore {

namespace {

// ISO/IEC 18004 Table 9, as total code words and, for L, M, Q, H, the
// error-correction code words of one block and the number of blocks.
struct Model2Row {
    int16_t total;
    int16_t ecPerBlock[4];
    int16_t blocks[4];
};

// The row index is the version minus 1. Data counts are left out because they follow from the
// other columns.
constexpr Model2Row kModel2[40] = {
    {26, {7, 10, 13, 17}, {1, 1, 1, 1}},        {44, {10, 16, 22, 28}, {1, 1, 1, 1}},
    {70, {15, 26, 18, 22}, {1, 1, 2, 2}},       {100, {20, 18, 26, 16}, {1, 2, 2, 4}},
    {134, {26, 24, 18, 22}, {1, 2, 4, 4}},      {172, {18, 16, 24, 28}, {2, 4, 4, 4}},
    {196, {20, 18, 18, 26}, {2, 4, 6, 5}},      {242, {24, 22, 22, 26}, {2, 4, 6, 6}},
    {292, {30, 22, 20, 24}, {2, 5, 8, 8}},      {346, {18, 26, 24, 28}, {4, 5, 8, 8}},
    {404, {20, 30, 28, 24}, {4, 5, 8, 11}},     {466, {24, 22, 26, 28}, {4, 8, 10, 11}},
    {532, {26, 22, 24, 22}, {4, 9, 12, 16}},    {581, {30, 24, 20, 24}, {4, 9, 16, 16}},
    {655, {22, 24, 30, 24}, {6, 10, 12, 18}},   {733, {24, 28, 24, 30}, {6, 10, 17, 16}},
    {815, {28, 28, 28, 28}, {6, 11, 16, 19}},   {901, {30, 26, 28, 28}, {6, 13, 18, 21}},
    {991, {28, 26, 26, 26}, {7, 14, 21, 25}},   {1085, {28, 26, 30, 28}, {8, 16, 20, 25}},
    {1156, {28, 26, 28, 30}, {8, 17, 23, 25}},  {1258, {28, 28, 30, 24}, {9, 17, 23, 34}},
    {1364, {30, 28, 30, 30}, {9, 18, 25, 30}},  {1474, {30, 28, 30, 30}, {10, 20, 27, 32}},
    {1588, {26, 28, 30, 30}, {12, 21, 29, 35}}, {1706, {28, 28, 28, 30}, {12, 23, 34, 37}},
    {1828, {30, 28, 30, 30}, {12, 25, 34, 40}}, {1921, {30, 28, 30, 30}, {13, 26, 35, 42}},
    {2051, {30, 28, 30, 30}, {14, 28, 38, 45}}, {2185, {30, 28, 30, 30}, {15, 29, 40, 48}},
    {2323, {30, 28, 30, 30}, {16, 31, 43, 51}}, {2465, {30, 28, 30, 30}, {17, 33, 45, 54}},
    {2611, {30, 28, 30, 30}, {18, 35, 48, 57}}, {2761, {30, 28, 30, 30}, {19, 37, 51, 60}},
    {2876, {30, 28, 30, 30}, {19, 38, 53, 63}}, {3034, {30, 28, 30, 30}, {20, 40, 56, 66}},
    {3196, {30, 28, 30, 30}, {21, 43, 59, 70}}, {3362, {30, 28, 30, 30}, {22, 45, 62, 74}},
    {3532, {30, 28, 30, 30}, {24, 47, 65, 77}}, {3706, {30, 28, 30, 30}, {25, 49, 68, 81}},
};

constexpr std::array<QrVersionInfo, 40> MakeModel2() {
    std::array<QrVersionInfo, 40> t{};
    for (int v = 0; v < 40; ++v) {
        t[v].total = kModel2[v].total;
        for (int l = 0; l < 4; ++l) {
            // What is not error correction is data. Version 5 at level H (v = 4, l = 3) has 134 -
            // 22 * 4 = 46 data code words.
            t[v].data[l] =
                static_cast<int16_t>(kModel2[v].total - kModel2[v].ecPerBlock[l] * kModel2[v].blocks[l]);
            t[v].blocks[l] = kModel2[v].blocks[l];
        }
    }
    return t;
}

constexpr std::array<QrVersionInfo, 40> kModel2Info = MakeModel2();

// These rows already hold data counts in the second group, not error-correction counts per block
// as in kModel2, so rows cannot be copied between the two tables.
constexpr QrVersionInfo kModel1Info[14] = {
    {26, {19, 16, 13, 9}, {1, 1, 1, 1}},       {46, {36, 30, 24, 16}, {1, 1, 1, 1}},
    {72, {57, 44, 36, 24}, {1, 1, 1, 1}},      {100, {80, 60, 50, 34}, {1, 1, 1, 1}},
    {134, {108, 82, 68, 46}, {1, 1, 1, 2}},    {170, {136, 106, 86, 58}, {1, 2, 2, 2}},
    {212, {170, 132, 108, 72}, {1, 2, 2, 3}},  {256, {208, 160, 128, 87}, {2, 2, 2, 3}},
    {306, {246, 186, 156, 102}, {2, 2, 3, 3}}, {358, {290, 222, 183, 124}, {2, 2, 3, 4}},
    {416, {336, 256, 208, 145}, {2, 4, 4, 5}}, {476, {384, 292, 244, 165}, {2, 4, 4, 5}},
    {542, {432, 332, 276, 192}, {3, 4, 4, 6}}, {610, {489, 368, 310, 210}, {3, 4, 5, 6}},
};

// Micro QR: M1 has only its detection level, stored as L; its data and the
// M3 data end in a 4-bit code word, counted here as a whole one.
constexpr QrVersionInfo kMicroInfo[4] = {
    {5, {3, 0, 0, 0}, {1, 1, 1, 1}},
    {10, {5, 4, 0, 0}, {1, 1, 1, 1}},
    {17, {11, 9, 0, 0}, {1, 1, 1, 1}},
    {24, {16, 14, 10, 0}, {1, 1, 1, 1}},
};

constexpr int kNotInSet = 0xFF;

constexpr std::array<uint8_t, 64> MakeAlnumValues() {
    std::array<uint8_t, 64> t{};
    // Fill first, so that each position not set below reads as outside the set; 0 would not do,
    // being the value of the digit '0'.
    for (auto& v : t) v = kNotInSet;
    for (int c = '0'; c <= '9'; ++c) t[c - 0x20] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) t[c - 0x20] = static_cast<uint8_t>(c - 'A' + 10);
    const char specials[] = " $%*+-./:";
    // The order of the string fixes the values: space is 36, '$' 37 and ':' 44. The bound of 9
    // leaves out the terminating NUL, whose index would be negative.
    for (int i = 0; i < 9; ++i) t[specials[i] - 0x20] = static_cast<uint8_t>(36 + i);
    return t;
}

constexpr std::array<bool, 64> MakeAlnumMembers() {
    std::array<bool, 64> t{};
    const auto values = MakeAlnumValues();
    for (int i = 0; i < 64; ++i) t[i] = values[i] != kNotInSet;
    return t;
}

// Remainder of value << (degree of g) divided by g, in GF(2) polynomials.
constexpr uint32_t BchRemainder(uint32_t value, uint32_t g, int degree) {
    uint32_t r = value << degree;
    // Long division from the top bit down: each set bit is cleared by adding the generator aligned
    // under it, so fewer than degree + 1 bits remain. For value 7, degree 12 and g 0x1F25, 0x7000
    // ^ 0x7C94 leaves 0xC94 in one step.
    for (int bit = 31; bit >= degree; --bit)
        if (r & (1u << bit)) r ^= g << (bit - degree);
    return r;
}

}  // namespace

const std::array<uint8_t, 64> bcwtbl = MakeAlnumValues();
const std::array<bool, 64> antble = MakeAlnumMembers();

// The version is 0-based and must lie in 0..kQrLastVersion[model], as it indexes the row directly.
// Any model other than Model 1 and Micro QR gets the Model 2 table.
const QrVersionInfo& vinfo(int model, int version) {
    if (model == kQrModel1) return kModel1Info[version];
    if (model == kQrMicro) return kMicroInfo[version];
    return kModel2Info[version];
}

uint16_t FormatBits(int model, int fiveBits) {
    const uint32_t data = static_cast<uint32_t>(fiveBits) & 0x1F;
    // The data sits above its 10 check bits, and the mask goes on last, over both. For Model 2 and
    // data 1 the word is 0x537, masked to 0x5125.
    return static_cast<uint16_t>(((data << 10) | BchRemainder(data, 0x537, 10)) ^ PAT_pattern[model]);
}

uint32_t verInfo(int version) {
    // Unlike in vinfo, this is the version number itself, not the 0-based index: 7 gives 0x07C94.
    const uint32_t v = static_cast<uint32_t>(version) & 0x3F;
    return (v << 12) | BchRemainder(v, 0x1F25, 12);
}

}  // namespace ngxcore
