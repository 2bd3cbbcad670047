#pragma once
// Decoding of Data Matrix symbols with libdmtx, for tests only: an oracle
// independent of zxing-cpp.
#include <cstdint>
#include <vector>

#include "BarcodeTestImage.h"

namespace nuvex::testing {

// Decoded bytes of the first symbol libdmtx finds; ok false when nothing
// decodes. libdmtx writes every FNC1 as fnc1 when that is not negative, else
// drops it; a structured append header comes out as three bytes (codeword - 1).
struct DmtxDecoded {
    bool ok = false;
    std::vector<uint8_t> bytes;
};
DmtxDecoded DecodeWithDmtx(const GreyImage& image, int fnc1 = -1);

}  // namespace nuvex::testing
