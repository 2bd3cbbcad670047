/*
 * Turns a GTIN value into a single row of 79 modules. DataBarEncodeLimited splits the value into a
 * left and a right character, looks up their element widths, and derives the check character from
 * a weighted sum over those widths. The check character therefore has to wait for both data
 * characters, although it is printed between them.
 */
#include "barcode/databar/DataBarLimited.h"

#include <array>

#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

// Groups must stay in rising order, because the lookup takes the first one that fits. Each range
// holds odd times even combinations: group 1 has 6538 x 28 = 183064 values, 0 to 183063.
const DataBarCharGroup DataBar_Limited_Pattern::Char_Table[7] = {
    {183063, 0, 17, 9, 6, 3, 6538, 28},           // group 1
    {820063, 183064, 13, 13, 5, 4, 875, 728},     // group 2
    {1000775, 820064, 9, 17, 3, 6, 28, 6454},     // group 3
    {1491020, 1000776, 15, 11, 5, 4, 2415, 203},  // group 4
    {1979844, 1491021, 11, 15, 4, 5, 203, 2408},  // group 5
    {1996938, 1979845, 19, 7, 8, 1, 17094, 1},    // group 6
    {2013570, 1996939, 7, 19, 1, 8, 1, 16632},    // group 7
};

const int8_t DataBar_Limited_Pattern::_cChecksumCalcWeight[28] = {
    1, 3, 9, 27, 81, 65, 17, 51, 64, 14, 42, 37, 22, 66, 20, 60, 2, 6, 18, 54, 73, 41, 34, 13, 39, 28, 84, 74,
};

const int16_t DataBar_Limited_Pattern::_sCheckcharSeqTable[89] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  45,  52,  57,  63,  64,  65,  66,  73,  74,  75,
    76,  77,  78,  79,  82,  126, 127, 128, 129, 130, 132, 141, 142, 143, 144, 145, 146, 210,
    211, 212, 213, 214, 215, 216, 217, 220, 316, 317, 318, 319, 320, 322, 323, 326, 337,
};

namespace {

constexpr int kRowModules = 79;
constexpr int64_t kLargestValue = 1999999999999;
// Adds exactly 1000776 to the left character's value and leaves the right one unchanged. Without
// linkage the left value is at most 993260, so the two ranges do not meet.
constexpr int64_t kLinkageOffset = 2015133531096;  // 1000776 x 2013571
constexpr int64_t kCharacterBase = 2013571;

using Character = std::array<int8_t, 14>;

Character DataCharacter(int64_t value) {
    Character c{};
    GetDataBarValueWidths(DataBar_Limited_Pattern::Char_Table, 7, value, 7, 1, 0, c.data());
    return c;
}

// The check character: six odd and six even elements of 8 modules each, 21
// combinations a side, then the two single-module elements that close it.
constexpr DataBarCharGroup kCheckGroup{0, 0, 8, 8, 3, 3, 21, 21};

Character CheckCharacter(int k) {
    Character c{};
    // A checksum of 88 selects k = 337, which gives odd set 16 and even set 1.
    GetDataBarCharacterWidths(kCheckGroup, k / 21, k % 21, 6, 1, 0, c.data());
    c[12] = 1;
    c[13] = 1;
    return c;
}

}  // namespace

int16_t* DataBarEncodeLimited(DataBarParam& param, int64_t gtinValue, int64_t dataError) {
    // The limit applies to the bare GTIN, so it is tested before the linkage offset is added.
    if (gtinValue > kLargestValue) {
        param.errorCode = dataError;
        return nullptr;
    }
    const int64_t value = gtinValue + (param.linkage != 0 ? kLinkageOffset : 0);
    const Character left = DataCharacter(value / kCharacterBase);
    const Character right = DataCharacter(value % kCharacterBase);
    int checksum = 0;
    for (int i = 0; i < 14; ++i) {
        checksum += left[i] * DataBar_Limited_Pattern::_cChecksumCalcWeight[i];
        checksum += right[i] * DataBar_Limited_Pattern::_cChecksumCalcWeight[14 + i];
    }
    const Character check = CheckCharacter(DataBar_Limited_Pattern::_sCheckcharSeqTable[checksum % 89]);

    std::array<int8_t, 47> row{};
    int n = 0;
    row[n++] = 1;
    row[n++] = 1;
    for (int8_t w : left) row[n++] = w;
    for (int8_t w : check) row[n++] = w;
    for (int8_t w : right) row[n++] = w;
    row[n++] = 1;
    row[n++] = 1;
    // The closing light element brings the row to 2 + 26 + 18 + 26 + 2 + 5 = 79 modules.
    row[n++] = 5;

    DataBarModuleArray out;
    if (!out.Allocate(1, kRowModules)) {
        param.errorCode = databar::kErrMemory;
        return nullptr;
    }
    out.SetRowWidth(0, kRowModules);
    WriteDataBarElements(out.Modules(), row.data(), n, false);
    param.charsPerRow = 2;
    param.rowCount = 1;
    return out.Release();
}

}  // namespace ngxcore
