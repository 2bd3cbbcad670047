#pragma once
// The linear-barcode settings of a barcode, used for every protocol. Integers
// cross to the engine as their low 32 bits.
#include <cstdint>

namespace ngxcore {
struct _BarcodeData;
}

struct BarcodeDataIOS {
    int64_t codaBarStartStop = 0;
    int64_t length = 0;
    int64_t width = 0;
    int64_t ratio = 0;
    int64_t charAlign = 0;
    bool showChar = false;
    bool margin = false;
    bool checkDigit = false;
    bool lengthAuto = false;
    int64_t checkDigitKind = 0;
    bool removeParentheses = false;
    bool equalizeBar = false;
    bool bearerBar = false;
    bool zeroFill = false;

    void readFrom(const ngxcore::_BarcodeData& record);
    void writeTo(ngxcore::_BarcodeData& record) const;
};
