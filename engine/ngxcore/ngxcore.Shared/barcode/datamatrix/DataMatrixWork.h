#pragma once
// The work area shared by the Data Matrix planner, emission and symbol builder.
#include <array>
#include <cstdint>
#include <string>

#include "barcode/datamatrix/DataMatrixEncoder.h"

namespace ngxcore {

// One row of the size tables as the encoder works with it.
struct DataMatrixSize {
    int16_t dataCapacity = 0;
    int16_t checkCount = 0;
    int16_t mapRows = 0;
    int16_t mapColumns = 0;
    int16_t regions = 0;  // per side (square) or side by side (rectangular)
    int16_t symbolColumns = 0;
    int16_t symbolRows = 0;
    bool rectangular = false;
};

struct DataMatrixWork {
    static constexpr int kMaxSymbols = 16;
    static constexpr int kMaxCodewords = 1558 + 620;
    enum State { kFresh = 1, kPending = 2 };

    int state = kFresh;
    // Pattern strings grow as needed, so data with very many short segments
    // cannot overflow a fixed slot.
    std::array<std::string, kMaxSymbols> patterns;
    std::array<int, kMaxCodewords> codewords{};
    int64_t readPos = 0;
    DataMatrixSize size;
};

// Error codes of the encoder (errorCode; the planner returns them negated).
constexpr int64_t kDmBadCharacter = 21005;
constexpr int64_t kDmBadEscape = 21794;
constexpr int64_t kDmTooMuchData = 22101;
constexpr int64_t kDmPastLastSymbol = 22200;
constexpr int64_t kDmTooManySymbols = 22250;
constexpr int64_t kDmOverSymbolLimit = 22270;
constexpr int64_t kDmBadSize = 25000;
constexpr int64_t kDmNoMemory = 25001;

}  // namespace ngxcore
