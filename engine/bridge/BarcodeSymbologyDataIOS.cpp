/*
 * Seven settings structs cross to and from the engine's barcode records by plain assignment, with
 * one readFrom and writeTo pair per symbology. Reading replaces every member of the struct, while
 * writing assigns onto the given record without resetting it first. Integers narrow through Low32
 * on the way out, except Aztec's one-byte separateKind, and text goes through the bridge string
 * conversions. A setting added to a struct needs a line in both directions, or a round trip loses
 * it.
 */
#include "BarcodeSymbologyDataIOS.h"

#include "BridgeConversions.h"
#include "barcode/object/IBcdObj.h"
#include "base/GeometryRecords.h"

using bridge::FromEngineString;
using bridge::ToEngineString;
using ngxcore::Low32;

// The automatic flags and the numbers beside them are copied independently, so version keeps its
// value even while verAuto is set.
void QRCodeDataIOS::readFrom(const ngxcore::_QRCodeData& r) {
    MBCS = r.MBCS;
    verByMouse = r.verByMouse;
    verAuto = r.verAuto;
    version = r.version;
    model = r.model;
    eccLevel = r.eccLevel;
    mode = r.mode;
    mask = r.mask;
    cellSize = r.cellSize;
    separate = r.separate;
    separateKind = r.separateKind;
    // The conversion ends at the first zero unit, so a separator of 'a', U+0000, 'b' arrives as
    // "a".
    separateChar = FromEngineString(r.separateChar);
    joint = r.joint;
    jointCount = r.jointCount;
    jointAuto = r.jointAuto;
    jointSpace = r.jointSpace;
    jointVertical = r.jointVertical;
}

// Values wider than 32 bits lose their high half: a version of 4294967298 is written as 2.
void QRCodeDataIOS::writeTo(ngxcore::_QRCodeData& r) const {
    r.MBCS = Low32(MBCS);
    r.verByMouse = verByMouse;
    r.verAuto = verAuto;
    r.version = Low32(version);
    r.model = Low32(model);
    r.eccLevel = Low32(eccLevel);
    r.mode = Low32(mode);
    r.mask = Low32(mask);
    r.cellSize = Low32(cellSize);
    r.separate = separate;
    r.separateKind = Low32(separateKind);
    // Converted from UTF-8 up to the first zero byte; an empty string gives an empty separator.
    r.separateChar = ToEngineString(separateChar);
    r.joint = joint;
    r.jointCount = Low32(jointCount);
    r.jointAuto = jointAuto;
    r.jointSpace = Low32(jointSpace);
    r.jointVertical = jointVertical;
}

// Shares the separator and joint settings with the QR struct, but fnc1 and macro belong to this
// symbology alone, so the two bodies can't be swapped.
void DataMatrixDataIOS::readFrom(const ngxcore::_DataMatrixData& r) {
    model = r.model;
    cellSize = r.cellSize;
    separate = r.separate;
    separateKind = r.separateKind;
    separateChar = FromEngineString(r.separateChar);
    joint = r.joint;
    jointCount = r.jointCount;
    jointAuto = r.jointAuto;
    jointSpace = r.jointSpace;
    fnc1 = r.fnc1;
    macro = r.macro;
    jointVertical = r.jointVertical;
}

// fnc1 is a flag and passes unchanged, whereas macro is an integer and is narrowed.
void DataMatrixDataIOS::writeTo(ngxcore::_DataMatrixData& r) const {
    r.model = Low32(model);
    r.cellSize = Low32(cellSize);
    r.separate = separate;
    r.separateKind = Low32(separateKind);
    r.separateChar = ToEngineString(separateChar);
    r.joint = joint;
    r.jointCount = Low32(jointCount);
    r.jointAuto = jointAuto;
    r.jointSpace = Low32(jointSpace);
    r.fnc1 = fnc1;
    r.macro = Low32(macro);
    r.jointVertical = jointVertical;
}

// There is no separator and no jointAuto here, so no text conversion is involved. row and column
// are read even when rowAuto or columnAuto is set.
void Pdf417DataIOS::readFrom(const ngxcore::_Pdf417Data& r) {
    row = r.row;
    column = r.column;
    eccLevel = r.eccLevel;
    rowAuto = r.rowAuto;
    columnAuto = r.columnAuto;
    model = r.model;
    width = r.width;
    aspectRatio = r.aspectRatio;
    joint = r.joint;
    jointCount = r.jointCount;
    jointSpace = r.jointSpace;
    jointVertical = r.jointVertical;
}

// The row and column numbers are written whatever their automatic flags say, leaving the choice
// between them to the engine.
void Pdf417DataIOS::writeTo(ngxcore::_Pdf417Data& r) const {
    r.row = Low32(row);
    r.column = Low32(column);
    r.eccLevel = Low32(eccLevel);
    r.rowAuto = rowAuto;
    r.columnAuto = columnAuto;
    r.model = Low32(model);
    r.width = Low32(width);
    r.aspectRatio = Low32(aspectRatio);
    r.joint = joint;
    r.jointCount = Low32(jointCount);
    r.jointSpace = Low32(jointSpace);
    r.jointVertical = jointVertical;
}

void AztecCodeDataIOS::readFrom(const ngxcore::_AztecCodeData& r) {
    model = r.model;
    cellSize = r.cellSize;
    eccLevel = r.eccLevel;
    symbolSize = r.symbolSize;
    symbolSizeAuto = r.symbolSizeAuto;
    symbolSizeByMouse = r.symbolSizeByMouse;
    separate = r.separate;
    // Keeps the low byte and reads it as signed: 0x3F stays 63, while 0x1C0 becomes 0xC0, which is
    // -64. Bits above the low byte do not survive a read.
    separateKind = static_cast<int8_t>(static_cast<uint8_t>(r.separateKind & 0xFF));
    separateChar = FromEngineString(r.separateChar);
    joint = r.joint;
    jointCount = r.jointCount;
    jointAuto = r.jointAuto;
    jointSpace = r.jointSpace;
    jointVertical = r.jointVertical;
    messageID = FromEngineString(r.messageID);
}

void AztecCodeDataIOS::writeTo(ngxcore::_AztecCodeData& r) const {
    r.model = Low32(model);
    r.cellSize = Low32(cellSize);
    r.eccLevel = Low32(eccLevel);
    r.symbolSize = Low32(symbolSize);
    r.symbolSizeAuto = symbolSizeAuto;
    r.symbolSizeByMouse = symbolSizeByMouse;
    r.separate = separate;
    // Needs no Low32, since an int8_t fits. A negative byte widens with its sign, so -64 is
    // written as -64 and not as 192.
    r.separateKind = separateKind;
    r.separateChar = ToEngineString(separateChar);
    r.joint = joint;
    r.jointCount = Low32(jointCount);
    r.jointAuto = jointAuto;
    r.jointSpace = Low32(jointSpace);
    r.jointVertical = jointVertical;
    // Message text takes the same route as the separator, so it too ends at the first zero byte.
    r.messageID = ToEngineString(messageID);
}

// Five settings make up this struct, and jointCount is copied even when joint is false.
void MaxiCodeDataIOS::readFrom(const ngxcore::_MaxiCodeData& r) {
    model = r.model;
    jointVertical = r.jointVertical;
    jointSpace = r.jointSpace;
    joint = r.joint;
    jointCount = r.jointCount;
}

void MaxiCodeDataIOS::writeTo(ngxcore::_MaxiCodeData& r) const {
    r.model = Low32(model);
    r.jointVertical = jointVertical;
    r.jointSpace = Low32(jointSpace);
    r.joint = joint;
    r.jointCount = Low32(jointCount);
}

// Holds flags and integers but no text, so the whole struct copies without conversion.
void DatabarDataIOS::readFrom(const ngxcore::_DatabarData& r) {
    auto01 = r.auto01;
    margin = r.margin;
    model = r.model;
    length = r.length;
    width = r.width;
    charAlign = r.charAlign;
    showChar = r.showChar;
    lengthAuto = r.lengthAuto;
    expColum = r.expColum;
}

// length is written along with lengthAuto, so a fixed length is not lost while the automatic flag
// is on.
void DatabarDataIOS::writeTo(ngxcore::_DatabarData& r) const {
    r.auto01 = auto01;
    r.margin = margin;
    r.model = Low32(model);
    r.length = Low32(length);
    r.width = Low32(width);
    r.charAlign = Low32(charAlign);
    r.showChar = showChar;
    r.lengthAuto = lengthAuto;
    r.expColum = Low32(expColum);
}

// Some names match the Databar and linear-barcode structs, but the values are separate: a change
// to width here does not reach theirs.
void GS1CompositeDataIOS::readFrom(const ngxcore::_GS1CompositeData& r) {
    model = r.model;
    margin = r.margin;
    removeParentheses = r.removeParentheses;
    auto01 = r.auto01;
    length = r.length;
    lengthAuto = r.lengthAuto;
    zeroFill = r.zeroFill;
    expColum = r.expColum;
    width = r.width;
    showChar = r.showChar;
    charAlign = r.charAlign;
    PDF417Ratio = r.PDF417Ratio;
}

// Only the five integers other than PDF417Ratio and PDF417Ratio itself are narrowed; the six flags
// pass as they are.
void GS1CompositeDataIOS::writeTo(ngxcore::_GS1CompositeData& r) const {
    r.model = Low32(model);
    r.margin = margin;
    r.removeParentheses = removeParentheses;
    r.auto01 = auto01;
    r.length = Low32(length);
    r.lengthAuto = lengthAuto;
    r.zeroFill = zeroFill;
    r.expColum = Low32(expColum);
    r.width = Low32(width);
    r.showChar = showChar;
    r.charAlign = Low32(charAlign);
    r.PDF417Ratio = Low32(PDF417Ratio);
}
