#pragma once
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// Code 128 (gs1 == 0) or GS1-128 (gs1 != 0, FNC1 after the start character).
// Data bytes 0xB0..0xCF are the control characters, 0xD1..0xD4 FNC1..FNC4.
void Bcd_GetCode128(tagBCDSTRCT* rec, int gs1);

}  // namespace ngxcore
