#pragma once
// The EAN/UPC family. layer 0 gives the normal pattern, layer 1 only the bars
// the drawing extends below the others (guards, and UPC-A's outer digits).
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// characters: 12 for UPC-A, 13 for EAN-13.
void Bcd_GetEan13x(tagBCDSTRCT* rec, int characters, int layer);
void Bcd_GetEan8x(tagBCDSTRCT* rec, int layer);
void Bcd_GetUpcex(tagBCDSTRCT* rec, int layer);
// totalLength 15: EAN-13 with a 2-digit add-on; 18: with a 5-digit add-on.
void Bcd_GetISBN(tagBCDSTRCT* rec, int totalLength, int layer);

inline void Bcd_GetEan13(tagBCDSTRCT* rec, int characters) {
    Bcd_GetEan13x(rec, characters, 0);
}
inline void Bcd_GetEan13Long(tagBCDSTRCT* rec, int characters) {
    Bcd_GetEan13x(rec, characters, 1);
}
inline void Bcd_GetEan8(tagBCDSTRCT* rec) {
    Bcd_GetEan8x(rec, 0);
}
inline void Bcd_GetEan8Long(tagBCDSTRCT* rec) {
    Bcd_GetEan8x(rec, 1);
}
inline void Bcd_GetUpce(tagBCDSTRCT* rec) {
    Bcd_GetUpcex(rec, 0);
}
inline void Bcd_GetUpceLong(tagBCDSTRCT* rec) {
    Bcd_GetUpcex(rec, 1);
}

}  // namespace ngxcore
