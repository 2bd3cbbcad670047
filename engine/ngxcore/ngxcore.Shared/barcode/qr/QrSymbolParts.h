#pragma once
// Steps of qrcode shared between the construction and the masking files.
#include "barcode/qr/QrState.h"

namespace ngxcore {

// Writes the format information for a mask number into cell.
void add_mask(qrstate& st, int maskNo);
// Applies the requested mask (Selmsk >= 0) or chooses one; false for a mask
// number the model does not have.
bool estimate_pattern(qrstate& st, int maskNo);

}  // namespace ngxcore
