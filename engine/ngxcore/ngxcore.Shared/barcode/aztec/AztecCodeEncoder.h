#pragma once
// Aztec Code encoder, compact and full-range, with structured append sets:
// one caller-owned record from Initialize to Terminate; every Encode hands
// back the next symbol as a malloc'ed array (the side n, then n x n modules
// row by row, 1 dark) that the caller frees.
#include <cstdint>

namespace ngxcore {

struct AztecWork;

struct AztecParam {
    int16_t model = 0;        // 0 full-range, 1 compact
    int16_t eccPercent = 0;   // 1-99, 0 the default share
    int16_t layers = 0;       // 0 automatic
    int16_t binaryOnly = 0;   // nonzero: the whole data in one binary shift
    uint16_t appendMode = 0;  // 0 one symbol, 1 automatic set, 2 set of at most symbolLimit
    int64_t symbolLimit = 0;
    const char* messageId = nullptr;  // zero-terminated, empty or null for none
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int16_t outLayers = 0;
    int64_t symbolCount = 0;
    int64_t symbolIndex = 0;
    int64_t errorCode = 0;  // written only when a call fails
    AztecWork* work = nullptr;
};

// 1, or 0 when the work area cannot be allocated.
int AztecCodeInitialize(AztecParam* param);
// The next symbol, or nullptr with errorCode set (nullptr with errorCode
// untouched: nothing to encode).
int16_t* AztecCodeEncode(AztecParam* param);
void AztecCodeTerminate(AztecParam* param);

}  // namespace ngxcore
