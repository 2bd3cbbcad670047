#pragma once
// The symbol half of Data Matrix: check codewords with block interleaving,
// module placement and the finder and timing patterns.
#include <cstdint>
#include <vector>

#include "barcode/datamatrix/DataMatrixWork.h"

namespace ngxcore {

// Appends checkCount check codewords (GF(256), polynomial 301, roots alpha^1
// to alpha^checkCount) behind the first dataCount values. 1, or 0 on failure.
int ReedSolomon(int* values, int dataCount, int checkCount);

// Fills in the check codewords of the symbol in the work area, interleaved
// over its blocks. False on failure.
bool DataMatrixAddCheckCodewords(DataMatrixWork& work);

// The mapping matrix of the codewords in the work area: mapping rows x
// mapping columns bits, 1 dark.
std::vector<uint8_t> DataMatrixPlaceModules(const DataMatrixWork& work);

// The module matrix (symbol rows x symbol columns, malloc'ed) around the
// mapping matrix, or nullptr when memory is exhausted.
int16_t* DataMatrixBuildSymbol(const DataMatrixSize& size, const std::vector<uint8_t>& mapping);

}  // namespace ngxcore
