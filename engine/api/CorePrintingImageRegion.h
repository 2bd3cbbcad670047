#pragma once
// The part of the sheet a print image covers, as the engine numbers it:
// 0 the printable area, 1 the area inside the smallest margins; every other
// value reaches the engine as 2, the whole sheet.
#include <cstdint>

using CorePrintingImageRegion = int64_t;
