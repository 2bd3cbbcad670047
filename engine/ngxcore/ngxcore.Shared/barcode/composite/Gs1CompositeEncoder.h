#pragma once
// GS1 Composite symbols: a linear component (EAN/UPC, a GS1 DataBar variant or
// GS1-128) with a CC-A, CC-B or CC-C component above it and the separator rows
// between them, laid out as rows of modules in one array.
#include <cstdint>

struct Gs1CompositeParam {
    int16_t model = 0;            // 0 to 24, see the model table
    int16_t manualCodeSets = 0;   // GS1-128 models: for the Code 128 encoder
    int16_t expandedColumns = 0;  // models 20, 21: Expanded Stacked row width; 24: CC-C columns, 0 derived
    int16_t rows = 0;             // CC-A, CC-B: the row count, 0 the smallest that holds the data
    int16_t reservedFlag = 0;     // not read
    int16_t checkDigitMode = 0;   // for the linear encoder
    int16_t eccLevel = 0;         // CC-C error correction level
    int16_t eccPercent = 0;
    int16_t compositeType = 0;      // 1 CC-A, 2 CC-B, 3 CC-C
    const uint8_t* data = nullptr;  // linear data, line break, composite data
    int64_t length = 0;
    int64_t checkDigit = 0;   // out, once the linear part is encoded
    int16_t charsPerRow = 0;  // out, DataBar models
    int16_t rowCount = 0;     // out, DataBar models
    int16_t outColumns = 0;   // out, the component's data columns
    int16_t outRows = 0;      // out, the component's rows
    int64_t errorCode = 0;    // written only on failure
};

// The composite module array, malloc'ed for the caller to free:
//   [0] W, the width of every row; [1] S, the index of the separator block;
//   [2] L, the index of the linear block; [3, L) the component rows;
//   at L the linear block: one row for EAN/UPC and GS1-128, a row count R and
//   R rows for DataBar; at S the separator row count and the rows.
// Modules are 1 dark, 0 light. Null with errorCode written on failure; null
// with errorCode 0 when there is nothing to encode.
int16_t* GS1CompositeEncode(Gs1CompositeParam* param);
