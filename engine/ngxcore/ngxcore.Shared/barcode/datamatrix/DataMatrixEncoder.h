#pragma once
// Data Matrix ECC 200 encoder: one caller-owned record from Initialize to
// Terminate; every Encode hands back the next symbol of the planned set as a
// malloc'ed module matrix (outRows x outColumns, 1 dark) that the caller frees.
#include <cstdint>

namespace ngxcore {

struct DataMatrixWork;

struct DataMatrixParam {
    int16_t model = 0;        // 0 square, 1 rectangular
    int16_t columns = 0;      // 0 automatic
    int16_t rows = 0;         // 0 automatic (square); 8, 12 or 16 (rectangular)
    int16_t encodation = 0;   // 0 automatic, 1 ASCII, 2 ASCII without digit pairs, 3 C40,
                              // 4 Text, 5 X12, 6 EDIFACT, 7 Base 256
    uint16_t appendMode = 0;  // 0 one symbol, 1 automatic set, 2 set of at most symbolLimit
    int64_t symbolLimit = 0;
    uint16_t fileId = 0;
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int16_t outColumns = 0;
    int16_t outRows = 0;
    int64_t symbolCount = 0;
    int64_t symbolIndex = 0;
    int64_t errorCode = 0;  // written only when a call fails
    DataMatrixWork* work = nullptr;
};

// 1, or 0 when the work area cannot be allocated.
int DataMatrixInitialize(DataMatrixParam* param);
// The next symbol, or nullptr with errorCode set (nullptr with errorCode
// untouched: nothing to encode).
int16_t* DataMatrixEncode(DataMatrixParam* param);
void DataMatrixTerminate(DataMatrixParam* param);

}  // namespace ngxcore
