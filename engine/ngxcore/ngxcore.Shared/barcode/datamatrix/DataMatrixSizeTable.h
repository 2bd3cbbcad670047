#pragma once
// The ECC 200 symbol attribute tables.
#include <cstdint>

#include "barcode/datamatrix/DataMatrixWork.h"

namespace ngxcore {

// size, data codewords, check codewords, mapping rows, mapping columns,
// data regions per side
extern const int16_t SizeInfo_Square[24][6];
// rows, then twice (narrow first): columns, data, check, mapping rows,
// mapping columns, regions side by side
extern const int16_t SizeInfo_Rectangular[3][13];

constexpr int kDmSquareSizes = 24;

DataMatrixSize DataMatrixSquareSize(int index);
// -1 when size matches no square symbol.
int DataMatrixFindSquare(int size);
// wide: 0 narrow, 1 wide. False when rows is not 8, 12 or 16.
bool DataMatrixRectangularSize(int rows, int wide, DataMatrixSize& out);
// wide index of rows x columns, or -1.
int DataMatrixFindRectangular(int rows, int columns);

}  // namespace ngxcore
