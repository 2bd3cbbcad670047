#pragma once
#include <cstdint>

#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// Wide flags of the nine elements of Code 39 values 0..43 ("*" last), bit 0
// for the first element (a bar).
extern const uint16_t tblcode39[44];

void Bcd_GetCode39(tagBCDSTRCT* rec);

// Check value of a character (0 for one outside the table) and back (0 for
// values above 42).
int Bcd_GetNumCode39(int character);
int Bcd_GetCodeCode39(int value);

}  // namespace ngxcore
