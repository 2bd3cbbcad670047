#pragma once
// GS1 DataBar Expanded symbol characters: data codewords become symbol
// characters, the check character and the finder pattern sequence, laid out
// pair by pair; one row here, several rows in DataBarExpandedStacked.
#include <array>
#include <cstdint>

#include "barcode/databar/DataBarEncoder.h"
#include "barcode/databar/DataBarWidths.h"

namespace ngxcore {

struct DataBar_Expanded_Pattern {
    static const DataBarCharGroup Char_Table[5];
    static const int8_t _cFinderPattern[6][5];  // A to F, read left to right
    // Row r serves r + 2 pairs: the letter (0 = A) of each finder, -1 beyond.
    static const int8_t _cFinderPatternSeq[10][11];
    // Row 4 x letter + 2 x (finder index mod 2) + side (0 left, 1 right).
    static const std::array<std::array<uint8_t, 8>, 24> _ucChecksumCalcWeight;
};

// The symbol as pairs of left character, finder pattern and right character,
// each pair's elements in left-to-right order; the guards are not included.
struct DataBarExpandedSymbol {
    static constexpr int kMaxPairs = 11;
    int charCount = 0;  // N, the check character included
    int pairCount = 0;  // F
    int8_t pairs[kMaxPairs][21] = {};
    int pairElements[kMaxPairs] = {};  // 21, or 13 for a last pair without a right character
};

// Builds the symbol from count (1 to 21) data codewords.
void BuildDataBarExpandedSymbol(const int16_t* codewords, int count, DataBarExpandedSymbol& symbol);

// Family 2: encodation, symbol characters and layout in one or more rows.
int16_t* DataBarEncodeExpanded(DataBarParam& param);

}  // namespace ngxcore
