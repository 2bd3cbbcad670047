#pragma once
// GS1 DataBar Expanded Stacked: the pairs of an Expanded symbol cut into rows
// of expandedColumns symbol characters, with three separator rows between each
// two symbol rows.
#include <cstdint>

#include "barcode/databar/DataBarEncoder.h"
#include "barcode/databar/DataBarExpandedSymbol.h"

namespace ngxcore {

// The separator row derived from one symbol row of width modules: the
// complement of the row, except over the finder patterns, where light runs
// become alternating dark and light from a latch that carries on from finder
// to finder. rightToLeft: the row reads from its right end; firstPair: the
// symbol-wide index of the row's first pair; shift: modules of the row's left
// guard beyond the usual two (1 for a widened last row).
void DataBarExpandedSeparator(const int16_t* row, int width, bool rightToLeft, int firstPair, int shift,
                              int16_t* out);

// Lays out symbol in several rows; refuses with 25000 a row width that is not
// an even number of at least 2, or a variant other than 1.
int16_t* DataBarLayoutExpandedStacked(DataBarParam& param, const DataBarExpandedSymbol& symbol);

}  // namespace ngxcore
