#pragma once
// The linear component of a composite symbol, from the encoder of its kind, as
// rows of modules with the numbers the layout needs.
#include <cstdint>
#include <vector>

namespace gs1composite {

enum class LinearKind { Ean, DataBar, Gs1_128 };

struct LinearRequest {
    LinearKind kind = LinearKind::Ean;
    int16_t family = 0;   // DataBar family; EAN/UPC: 1 EAN, 0 UPC
    int16_t variant = 0;  // DataBar variant; EAN/UPC: the short form
    int16_t expandedColumns = 0;
    int16_t checkDigitMode = 0;
    int16_t manualCodeSets = 0;
    int16_t compositeType = 0;
    const uint8_t* data = nullptr;
    int64_t length = 0;
};

struct CompositeLinear {
    std::vector<std::vector<int16_t>> rows;  // modules, top row first
    int width = 0;         // EAN/UPC, GS1-128: the sum of the widths; DataBar: the longest row
    int elementCount = 0;  // EAN/UPC, GS1-128: the number of widths
    int64_t checkDigit = -1;
    int16_t charsPerRow = -1;
    int16_t rowCount = -1;
};

// False with errorCode set to the composite's code for the failure (0 when the
// linear encoder had nothing to encode).
bool EncodeCompositeLinear(const LinearRequest& request, CompositeLinear& out, int64_t& errorCode);

}  // namespace gs1composite
