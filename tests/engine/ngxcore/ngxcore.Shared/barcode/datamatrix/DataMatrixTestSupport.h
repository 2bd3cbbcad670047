#pragma once
// Runs whole Data Matrix sets through the encoder and decodes symbols with
// zxing-cpp and libdmtx.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BarcodeTestImage.h"
#include "DmtxDecode.h"
#include "barcode/datamatrix/DataMatrixEncoder.h"

namespace nuvex::testing {

struct DmSymbol {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<bool>> modules;
    std::vector<int> codewords;  // data codewords, then check codewords
    int dataCount = 0;
};

struct DmRun {
    int64_t error = 0;
    bool nothing = false;  // Encode returned no symbol without an error
    std::vector<DmSymbol> symbols;
    ngxcore::DataMatrixParam param;  // after the last call (work already freed)
    std::vector<std::string> patterns;
};

using DmSetup = std::function<void(ngxcore::DataMatrixParam&)>;

// Initialize, Encode until the set is complete or a call fails, Terminate.
DmRun EncodeDataMatrix(const std::string& data, const DmSetup& setup = {});

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace nuvex::testing
