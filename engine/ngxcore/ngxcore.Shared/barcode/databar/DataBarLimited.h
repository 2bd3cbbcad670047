#pragma once
// GS1 DataBar Limited: one row of two data characters and a check character,
// for GTINs with an indicator digit of 0 or 1.
#include <cstdint>

#include "barcode/databar/DataBarEncoder.h"
#include "barcode/databar/DataBarWidths.h"

namespace ngxcore {

struct DataBar_Limited_Pattern {
    static const DataBarCharGroup Char_Table[7];
    static const int8_t _cChecksumCalcWeight[28];  // 3^i mod 89
    static const int16_t _sCheckcharSeqTable[89];
};

// Family 1 from the GTIN value; dataError is the code for a value the symbol
// cannot hold (21620 or 21621).
int16_t* DataBarEncodeLimited(DataBarParam& param, int64_t gtinValue, int64_t dataError);

}  // namespace ngxcore
