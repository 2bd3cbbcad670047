#pragma once
// Runs whole Aztec Code sets through the encoder and decodes them with zxing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BarcodeTestImage.h"
#include "barcode/aztec/AztecCodeEncoder.h"

namespace nuvex::testing {

struct AzSymbol {
    int size = 0;
    int layers = 0;
    bool compact = false;
    int codewordBits = 0;
    int dataCodewords = 0;
    int checkCodewords = 0;
    std::string pattern;
    int64_t patternBits = 0;
    std::vector<std::vector<bool>> modules;
};

struct AzRun {
    int64_t error = 0;
    std::vector<AzSymbol> symbols;
    ngxcore::AztecParam param;   // after the last call (work already freed)
    int64_t errorAfterLast = 0;  // of one more call after the set was complete
};

using AzSetup = std::function<void(ngxcore::AztecParam&)>;

AzRun EncodeAztec(const std::string& data, const AzSetup& setup = {});

Decoded DecodeAztec(const AzSymbol& symbol);

}  // namespace nuvex::testing
