/*
 * Looks up symbol dimensions in two constant tables and unpacks the chosen entry into a
 * DataMatrixSize. The finders turn a requested size into an index, and the two size functions turn
 * an index into a filled struct. Both go through SizeFromEntry, which reads the same six-value
 * layout from either table.
 */
#include "barcode/datamatrix/DataMatrixSizeTable.h"

namespace ngxcore {

const int16_t SizeInfo_Square[24][6] = {
    {10, 3, 5, 8, 8, 1},           {12, 5, 7, 10, 10, 1},         {14, 8, 10, 12, 12, 1},
    {16, 12, 12, 14, 14, 1},       {18, 18, 14, 16, 16, 1},       {20, 22, 18, 18, 18, 1},
    {22, 30, 20, 20, 20, 1},       {24, 36, 24, 22, 22, 1},       {26, 44, 28, 24, 24, 1},
    {32, 62, 36, 28, 28, 2},       {36, 86, 42, 32, 32, 2},       {40, 114, 48, 36, 36, 2},
    {44, 144, 56, 40, 40, 2},      {48, 174, 68, 44, 44, 2},      {52, 204, 84, 48, 48, 2},
    {64, 280, 112, 56, 56, 4},     {72, 368, 144, 64, 64, 4},     {80, 456, 192, 72, 72, 4},
    {88, 576, 224, 80, 80, 4},     {96, 696, 272, 88, 88, 4},     {104, 816, 336, 96, 96, 4},
    {120, 1050, 408, 108, 108, 6}, {132, 1304, 496, 120, 120, 6}, {144, 1558, 620, 132, 132, 6},
};

const int16_t SizeInfo_Rectangular[3][13] = {
    {8, 18, 5, 7, 6, 16, 1, 32, 10, 11, 6, 28, 2},
    {12, 26, 16, 14, 10, 24, 1, 36, 22, 18, 10, 32, 2},
    {16, 36, 32, 24, 14, 32, 2, 48, 49, 28, 14, 44, 2},
};

namespace {

// A size from a table entry: the side or width, then capacity, check
// codewords, mapping matrix rows and columns and the regions.
DataMatrixSize SizeFromEntry(int16_t rows, const int16_t* e, bool rectangular) {
    // Rows come as a separate argument because a rectangular row stores its height once, ahead of
    // two six-value groups, while in a square entry e[0] is height and width alike.
    DataMatrixSize s;
    s.symbolRows = rows;
    s.symbolColumns = e[0];
    s.dataCapacity = e[1];
    s.checkCount = e[2];
    s.mapRows = e[3];
    s.mapColumns = e[4];
    s.regions = e[5];
    s.rectangular = rectangular;
    return s;
}

}  // namespace

DataMatrixSize DataMatrixSquareSize(int index) {
    // The index is not range-checked here, so it must lie in 0 to 23.
    const int16_t* e = SizeInfo_Square[index];
    return SizeFromEntry(e[0], e, false);
}

int DataMatrixFindSquare(int size) {
    for (int i = 0; i < kDmSquareSizes; ++i)
        if (SizeInfo_Square[i][0] == size) return i;
    return -1;
}

bool DataMatrixRectangularSize(int rows, int wide, DataMatrixSize& out) {
    for (const auto& row : SizeInfo_Rectangular) {
        if (row[0] != rows) continue;
        // With wide = 1 the offset is 7: for 8 rows that is the group starting 32, 10, 11.
        out = SizeFromEntry(row[0], row + 1 + 6 * wide, true);
        return true;
    }
    return false;
}

int DataMatrixFindRectangular(int rows, int columns) {
    for (const auto& row : SizeInfo_Rectangular) {
        if (row[0] != rows) continue;
        // Width alone is ambiguous: 36 is the wide form at 12 rows but the narrow one at 16.
        if (row[1] == columns) return 0;
        if (row[7] == columns) return 1;
    }
    return -1;
}

}  // namespace ngxcore
