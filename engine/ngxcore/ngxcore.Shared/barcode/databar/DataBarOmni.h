#pragma once
// GS1 DataBar Omnidirectional, Truncated, Stacked and Stacked Omnidirectional:
// the same four data characters and two finder patterns in one row or two.
#include <cstdint>

#include "barcode/databar/DataBarEncoder.h"
#include "barcode/databar/DataBarWidths.h"

namespace ngxcore {

struct DataBar_Pattern {
    // The five outside groups, then the four inside groups and an unused entry.
    static const DataBarCharGroup Char_Table[10];
    // 3^i mod 79, eight per character: left outside, left inside, right
    // outside, right inside.
    static const int8_t _cChecksumCalcWeight[32];
    static const int8_t _cFinderPattern[9][5];
};

// Family 0 from the 13-digit GTIN value; reads variant and linkage.
int16_t* DataBarEncodeOmni(DataBarParam& param, int64_t gtinValue);

}  // namespace ngxcore
