#pragma once
// Encodation planning: character reading and values per mode, the mode
// look-ahead and the planner that writes one pattern string per symbol.
#include <cstdint>

#include "barcode/datamatrix/DataMatrixWork.h"

namespace ngxcore {

// Characters as the planner and the emission read them: bytes 0-255 and the
// escaped function characters.
constexpr int kDmFnc1 = 256;
constexpr int kDmMacro05 = 257;
constexpr int kDmMacro06 = 258;
constexpr int kDmEndOfData = -1;
constexpr int kDmBadEscapeChar = -2;

enum DataMatrixMode { kDmAscii = 1, kDmC40, kDmText, kDmX12, kDmEdifact, kDmBase256 };

// Character value flags: Upper Shift needed, and the C40/Text set in bits 8-11.
constexpr int kDmUpperShift = 4096;
inline int DmSetOf(int value) {
    return (value >> 8) & 15;
}

// Reads the character at pos (an escape pair counts as one) and advances pos.
int DataMatrix_ReadChar(const DataMatrixParam& param, int64_t& pos);
// The value of character in mode, -1 when the mode cannot encode it. In ASCII
// a digit followed by a digit at the read position consumes that digit too.
int16_t DataMatrix_GetValue(DataMatrixParam* param, int mode, int character);
// The proposed mode for the data at the read position, 0 on a bad escape.
// Leaves the read position advanced; callers put it back.
int DataMatrix_LookAhead(DataMatrixParam* param, int mode);
// Number of symbols the data needs at the size in the work area, or a
// negative error code.
int64_t DataMatrix_BestPattern(DataMatrixParam* param);

inline bool DmIsDigit(int c) {
    return c >= '0' && c <= '9';
}

}  // namespace ngxcore
