#pragma once
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// Interleaved 2 of 5: variant kBcdItf25 (weighted, optional check digit) or
// kBcdLaserBarcode (plain-sum check digit always, ratio always 1:3).
void Bcd_GetItf25(tagBCDSTRCT* rec, int variant);

}  // namespace ngxcore
