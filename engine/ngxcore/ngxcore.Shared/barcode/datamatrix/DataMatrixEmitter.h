#pragma once
// Codeword emission: turns one symbol's pattern string into data codewords.
#include <cstdint>

#include "barcode/datamatrix/DataMatrixWork.h"

namespace ngxcore {

// Writes the data codewords of the symbol at symbolIndex (structured append
// header, segments, pads) into the work area. 0, or the error code 25000.
int64_t DataMatrixEmit(DataMatrixParam* param);

}  // namespace ngxcore
