#pragma once
// POSTNET: two pattern dots a bar position, the bar dot and a space dot.
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// Normal layer: the bar dot is set for full-height bars only.
void Bcd_GetPostnet(tagBCDSTRCT* rec);
// Second layer: the bar dot is set at every bar position.
void Bcd_GetPostsub(tagBCDSTRCT* rec);

}  // namespace ngxcore
