#include "barcode/databar/DataBarExpandedSymbol.h"

#include <array>

#include "barcode/databar/DataBarExpandedCompaction.h"
#include "barcode/databar/DataBarExpandedStacked.h"
#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

const DataBarCharGroup DataBar_Expanded_Pattern::Char_Table[5] = {
    {347, 0, 12, 5, 7, 2, 87, 4},        // group 1
    {1387, 348, 10, 7, 5, 4, 52, 20},    // group 2
    {2947, 1388, 8, 9, 4, 5, 30, 52},    // group 3
    {3987, 2948, 6, 11, 3, 6, 10, 104},  // group 4
    {4191, 3988, 4, 13, 1, 8, 1, 204},   // group 5
};

const int8_t DataBar_Expanded_Pattern::_cFinderPattern[6][5] = {
    {1, 8, 4, 1, 1}, {3, 6, 4, 1, 1}, {3, 4, 6, 1, 1}, {3, 2, 8, 1, 1}, {2, 6, 5, 1, 1}, {2, 2, 9, 1, 1},
};

const int8_t DataBar_Expanded_Pattern::_cFinderPatternSeq[10][11] = {
    {0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // A A
    {0, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1},   // A B B
    {0, 2, 1, 3, -1, -1, -1, -1, -1, -1, -1},    // A C B D
    {0, 4, 1, 3, 2, -1, -1, -1, -1, -1, -1},     // A E B D C
    {0, 4, 1, 3, 3, 5, -1, -1, -1, -1, -1},      // A E B D D F
    {0, 4, 1, 3, 4, 5, 5, -1, -1, -1, -1},       // A E B D E F F
    {0, 0, 1, 1, 2, 2, 3, 3, -1, -1, -1},        // A A B B C C D D
    {0, 0, 1, 1, 2, 2, 3, 4, 4, -1, -1},         // A A B B C C D E E
    {0, 0, 1, 1, 2, 2, 3, 4, 5, 5, -1},          // A A B B C C D E F F
    {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5},           // A A B B C D D E E F F
};

namespace {

// Row 0 (beside the check character) is all zeros; the others run on through
// the powers of 3 modulo 211.
constexpr std::array<std::array<uint8_t, 8>, 24> MakeWeights() {
    std::array<std::array<uint8_t, 8>, 24> t{};
    int power = 1;
    for (int row = 1; row < 24; ++row) {
        for (int e = 0; e < 8; ++e) {
            t[row][e] = static_cast<uint8_t>(power);
            power = power * 3 % 211;
        }
    }
    return t;
}

}  // namespace

const std::array<std::array<uint8_t, 8>, 24> DataBar_Expanded_Pattern::_ucChecksumCalcWeight = MakeWeights();

namespace {

using Character = std::array<int8_t, 8>;

Character CharacterWidths(int64_t value) {
    Character c{};
    GetDataBarValueWidths(DataBar_Expanded_Pattern::Char_Table, 5, value, 4, 0, 1, c.data());
    return c;
}

}  // namespace

void BuildDataBarExpandedSymbol(const int16_t* codewords, int count, DataBarExpandedSymbol& s) {
    s.charCount = count + 1;
    s.pairCount = (s.charCount + 1) / 2;
    const int seqRow = (count - 2) / 2;
    const int8_t* letters = DataBar_Expanded_Pattern::_cFinderPatternSeq[seqRow < 0 ? 0 : seqRow];

    Character data[kDataBarMaxCodewords];
    int checksum = 0;
    for (int i = 0; i < count; ++i) {
        data[i] = CharacterWidths(codewords[i]);
        const int p = i + 1;
        const int k = p / 2;
        const auto& weights =
            DataBar_Expanded_Pattern::_ucChecksumCalcWeight[4 * letters[k] + 2 * (k % 2) + p % 2];
        for (int j = 0; j < 8; ++j) checksum += data[i][j] * weights[j];
        checksum %= 211;
    }
    const Character check = CharacterWidths(211 * (count - 3) + checksum);

    for (int k = 0; k < s.pairCount; ++k) {
        int8_t* out = s.pairs[k];
        int n = 0;
        const Character& left = k == 0 ? check : data[2 * k - 1];
        for (int8_t w : left) out[n++] = w;
        const int8_t* finder = DataBar_Expanded_Pattern::_cFinderPattern[letters[k]];
        for (int j = 0; j < 5; ++j) out[n++] = finder[k % 2 == 0 ? j : 4 - j];
        if (2 * k < count) {
            for (int j = 7; j >= 0; --j) out[n++] = data[2 * k][j];
        }
        s.pairElements[k] = n;
    }
}

int16_t* DataBarEncodeExpanded(DataBarParam& param) {
    DataBarBitWriter writer;
    const int64_t rc = DataBarExpandedEncodeData(param, writer);
    if (rc < 0) {
        param.errorCode = 0;
        return nullptr;
    }
    if (rc > 0) {
        param.errorCode = rc;
        return nullptr;
    }
    DataBarExpandedSymbol symbol;
    BuildDataBarExpandedSymbol(writer.codewords, writer.codewordCount, symbol);

    if (param.variant != 0 && !(param.variant == 1 && symbol.charCount <= param.expandedColumns)) {
        return DataBarLayoutExpandedStacked(param, symbol);
    }
    const int width = 17 * symbol.charCount + 15 * symbol.pairCount + 4;
    DataBarModuleArray out;
    if (!out.Allocate(1, static_cast<size_t>(width))) {
        param.errorCode = databar::kErrMemory;
        return nullptr;
    }
    out.SetRowWidth(0, width);
    const int8_t guard[2] = {1, 1};
    int16_t* m = WriteDataBarElements(out.Modules(), guard, 2, false);
    bool dark = false;  // every pair has an odd element count, so pairs alternate their first colour
    for (int k = 0; k < symbol.pairCount; ++k) {
        m = WriteDataBarElements(m, symbol.pairs[k], symbol.pairElements[k], dark);
        if (symbol.pairElements[k] % 2 == 1) dark = !dark;
    }
    WriteDataBarElements(m, guard, 2, dark);
    param.charsPerRow = static_cast<int16_t>(symbol.charCount);
    param.rowCount = 1;
    return out.Release();
}

}  // namespace ngxcore
