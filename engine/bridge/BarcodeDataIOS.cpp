/*
 * Copies linear-barcode settings between the platform struct and the engine's record, one
 * assignment per setting in each direction. A setting added to the struct needs a line in both
 * methods to survive a round trip.
 */
#include "BarcodeDataIOS.h"

#include "barcode/object/IBcdObj.h"
#include "base/GeometryRecords.h"

using ngxcore::Low32;

void BarcodeDataIOS::readFrom(const ngxcore::_BarcodeData& r) {
    codaBarStartStop = r.codaBarStartStop;
    length = r.length;
    width = r.width;
    ratio = r.ratio;
    charAlign = r.charAlign;
    showChar = r.showChar;
    margin = r.margin;
    checkDigit = r.checkDigit;
    lengthAuto = r.lengthAuto;
    checkDigitKind = r.checkDigitKind;
    removeParentheses = r.removeParentheses;
    equalizeBar = r.equalizeBar;
    bearerBar = r.bearerBar;
    zeroFill = r.zeroFill;
}

// Assigns onto the record as it stands, without resetting it. Low32 drops the high half, so
// 4294967301 is written as 5.
void BarcodeDataIOS::writeTo(ngxcore::_BarcodeData& r) const {
    r.codaBarStartStop = Low32(codaBarStartStop);
    r.length = Low32(length);
    r.width = Low32(width);
    r.ratio = Low32(ratio);
    r.charAlign = Low32(charAlign);
    r.showChar = showChar;
    r.margin = margin;
    r.checkDigit = checkDigit;
    r.lengthAuto = lengthAuto;
    r.checkDigitKind = Low32(checkDigitKind);
    r.removeParentheses = removeParentheses;
    r.equalizeBar = equalizeBar;
    r.bearerBar = bearerBar;
    r.zeroFill = zeroFill;
}
