/*
 * Turns a request for one symbol into a call of its family's own encoder. Families 0 and 1 first
 * have their element string reduced to a 13-digit GTIN value, the only data handed on for them;
 * family 2 goes straight to its encoder, where further fields may follow the GTIN. A refused GTIN
 * ends the call before an encoder runs, with the reason in errorCode.
 */
#include "barcode/databar/DataBarEncoder.h"

#include "barcode/databar/DataBarExpandedSymbol.h"
#include "barcode/databar/DataBarLimited.h"
#include "barcode/databar/DataBarOmni.h"
#include "barcode/common/Gs1CheckDigit.h"

namespace ngxcore {

namespace {

// "01" and the GTIN's digits, check digit carried or not, turned into the
// 13-digit GTIN value; dataError is the family's code for refused data.
bool PrepareGtin(DataBarParam& p, int64_t& gtinValue, int64_t& dataError) {
    const int64_t length = p.data != nullptr && p.length > 0 ? p.length : 0;
    // The choice is stored back into the parameters. Sixteen bytes are 01, 13 digits and a check
    // digit; anything shorter has the digit computed.
    if (p.checkDigitMode == 2) p.checkDigitMode = length < 16 ? 1 : 0;
    const bool carried = p.checkDigitMode == 0;
    if (length < (carried ? 3 : 2)) {
        p.errorCode = 0;
        return false;
    }
    const bool computed = p.checkDigitMode == 1;
    dataError = p.family == 0 ? (computed ? databar::kErrOmniComputed : databar::kErrOmniCarried)
                              : (computed ? databar::kErrLimitedComputed : databar::kErrLimitedCarried);
    const int64_t longest = carried ? 16 : 15;
    if (length > longest || p.data[0] != '0' || p.data[1] != '1') {
        p.errorCode = dataError;
        return false;
    }
    uint8_t digits[13] = {};
    // Short numbers are padded with zeros on the left: 01 and seven digits without a check digit
    // have length 9, so n starts at 6 and the digits fill places 6 to 12.
    int n = static_cast<int>(longest - length);
    const int64_t end = carried ? length - 1 : length;
    for (int64_t i = 2; i < end; ++i) {
        const uint8_t b = p.data[i];
        if (b < '0' || b > '9') {
            p.errorCode = dataError;
            return false;
        }
        digits[n++] = static_cast<uint8_t>(b - '0');
    }
    const int check = Gs1CheckDigit(digits, 13);
    if (carried && p.data[length - 1] != '0' + check) {
        p.errorCode = databar::kErrCheckDigit;
        return false;
    }
    p.checkDigit = check;
    gtinValue = 0;
    for (uint8_t d : digits) gtinValue = gtinValue * 10 + d;
    return true;
}

}  // namespace

int16_t* DataBarEncode(DataBarParam* param) {
    if (param == nullptr) return nullptr;
    DataBarParam& p = *param;
    switch (p.family) {
        case 2:
            return DataBarEncodeExpanded(p);
        case 0:
        case 1: {
            int64_t gtin = 0;
            int64_t dataError = 0;
            if (!PrepareGtin(p, gtin, dataError)) return nullptr;
            return p.family == 0 ? DataBarEncodeOmni(p, gtin) : DataBarEncodeLimited(p, gtin, dataError);
        }
        default:
            return nullptr;
    }
}

}  // namespace ngxcore
