/*
 * Carries all settings of a barcode object across the engine bridge as one plain record,
 * _BarcodeProperty, which IBcdObj takes in and hands out whole. The record holds the text, the
 * protocol number and one block of settings for each family of symbols. The blocks stand side by
 * side rather than in a union, so settings of families not in use travel along too.
 */
#pragma once
// The barcode object's interface after the label-object operations, and the
// property record that the engine object bridge moves in and out as a whole.
// The record's block layout mirrors the bridge's value classes field for
// field, so its order and types are fixed.
#include <cstdint>
#include <string>

#include "objects/INxObj.h"

namespace ngxcore {

struct _BarcodeData {
    int32_t codaBarStartStop = 0;
    int32_t length = 0;
    // Starts at 0, which is outside the listed widths, until a writer sets it.
    int32_t width = 0;  // 6, 8, 12 or 16
    int32_t ratio = 0;
    int32_t charAlign = 0;
    bool showChar = false;
    bool margin = false;
    bool checkDigit = false;
    bool lengthAuto = false;
    int32_t checkDigitKind = 0;
    bool removeParentheses = false;
    bool equalizeBar = false;
    bool bearerBar = false;
    bool zeroFill = false;
};

struct _Pdf417Data {
    int32_t row = 0;
    int32_t column = 0;
    int32_t eccLevel = 0;
    bool rowAuto = false;
    bool columnAuto = false;
    int32_t model = 0;
    int32_t width = 0;
    int32_t aspectRatio = 0;
    bool joint = false;
    int32_t jointCount = 0;
    int32_t jointSpace = 0;
    bool jointVertical = false;
};

struct _QRCodeData {
    int32_t MBCS = 0;
    bool verByMouse = false;
    bool verAuto = false;
    int32_t version = 0;
    int32_t model = 0;
    int32_t eccLevel = 0;
    int32_t mode = 0;
    int32_t mask = 0;
    int32_t cellSize = 0;
    bool separate = false;
    int32_t separateKind = 0;
    // A string member makes this block, and the record around it, unfit for copying as raw bytes;
    // copy it by assignment.
    std::u16string separateChar;
    bool joint = false;
    int32_t jointCount = 0;
    bool jointAuto = false;
    int32_t jointSpace = 0;
    bool jointVertical = false;
};

struct _AztecCodeData {
    int32_t model = 0;
    int32_t cellSize = 0;
    int32_t eccLevel = 0;
    int32_t symbolSize = 0;
    bool symbolSizeAuto = false;
    bool symbolSizeByMouse = false;
    bool separate = false;
    int32_t separateKind = 0;
    std::u16string separateChar;
    bool joint = false;
    int32_t jointCount = 0;
    bool jointAuto = false;
    int32_t jointSpace = 0;
    bool jointVertical = false;
    std::u16string messageID;
};

// The joint fields do not sit together as they do in _AztecCodeData: jointVertical follows fnc1
// and macro. Blocks must therefore be copied by field name, not by position.
struct _DataMatrixData {
    int32_t model = 0;
    int32_t cellSize = 0;
    bool separate = false;
    int32_t separateKind = 0;
    std::u16string separateChar;
    bool joint = false;
    int32_t jointCount = 0;
    bool jointAuto = false;
    int32_t jointSpace = 0;
    bool fnc1 = false;
    int32_t macro = 0;
    bool jointVertical = false;
};

struct _DatabarData {
    bool auto01 = false;
    bool margin = false;
    int32_t model = 0;
    int32_t length = 0;
    int32_t width = 0;  // 6, 8, 12 or 16
    int32_t charAlign = 0;
    bool showChar = false;
    bool lengthAuto = false;
    int32_t expColum = 0;
};

// Shares many names with _DatabarData but in another order, so neither block can stand in for the
// other.
struct _GS1CompositeData {
    int32_t model = 0;
    bool margin = false;
    bool removeParentheses = false;
    bool auto01 = false;
    int32_t length = 0;
    bool lengthAuto = false;
    bool zeroFill = false;
    int32_t expColum = 0;
    int32_t width = 0;  // 6, 8, 12 or 16
    bool showChar = false;
    int32_t charAlign = 0;
    int32_t PDF417Ratio = 0;
};

struct _MaxiCodeData {
    int32_t model = 0;
    bool jointVertical = false;
    int32_t jointSpace = 0;
    bool joint = false;
    int32_t jointCount = 0;
};

struct _BarcodeProperty {
    std::u16string data;  // with the numbering marks "[>" and "<]"
    int32_t protocol = 0;
    _BarcodeData barcodeData;
    _Pdf417Data pdf417Data;
    _QRCodeData qrcodeData;
    _AztecCodeData aztecCodeData;
    _DataMatrixData dataMatrixData;
    _DatabarData databarData;
    _GS1CompositeData gS1CompositeData;
    _MaxiCodeData maxiCodeData;
};

// The virtual base gives an object that reaches INxObj by several paths a single INxObj part.
// Going from INxObj back to this interface therefore needs dynamic_cast, as static_cast does not
// compile through a virtual base.
class IBcdObj : public virtual INxObj {
public:
    // Takes the record by value, so an implementation may alter its copy without the caller seeing
    // it; GetProperties writes into the caller's own record.
    virtual void SetProperties(_BarcodeProperty property) = 0;
    virtual void GetProperties(_BarcodeProperty& property) = 0;
    // Whether the text would make a symbol; the object itself is left as it is.
    virtual bool CheckData(const std::u16string& text) = 0;
};

}  // namespace ngxcore
