#pragma once
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// The data carries its start and stop characters.
void Bcd_GetCodabar(tagBCDSTRCT* rec);

// Check value of a character (0 for one outside the table, lower case
// included) and back (0 for values above 19).
int Bcd_GetNumCodabar(int character);
int Bcd_GetCodeCodabar(int value);

}  // namespace ngxcore
