#pragma once
// The barcode panel's rows as the protocols offer them, which of them a
// barcode inside a table cell may change, and the ranges of the panel's
// numeric fields (QR versions, horizontal symbols, PDF417 columns and rows).
#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "LabelObjectSettings/TargetObjectMode.h"
#include "Object/NCWBarcode.h"

#include <set>
#include <utility>

// One row of the barcode panel; raw value = declaration index.
class EditBarcodeSidebarProperty : public EnumerableCase<EditBarcodeSidebarProperty, 12> {
public:
    enum Case : int {
        eccLevelPDF, width, ratio, equalizeLength, horizontalSymbols, colsAndRows, cellSize, qrCodeVersion,
        showCharacters, addBearerBars, addMargins, macros
    };
    constexpr EditBarcodeSidebarProperty(Case c) : EnumerableCase(c) {}
    constexpr int rawValue() const { return position(); }
    friend constexpr bool operator<(EditBarcodeSidebarProperty a, EditBarcodeSidebarProperty b) {
        return a.position() < b.position();
    }
    // Bar width and cell size belong to the label's layout: a barcode in a
    // table cell takes the cell's.
    bool isEnabled(TargetObjectMode mode) const;
};
using EditBarcodeSidebarPropertySet = std::set<EditBarcodeSidebarProperty>;

namespace BarcodeSidebar {

using Range = std::pair<int64_t, int64_t>;  // inclusive

// The most codewords a PDF417 symbol holds: columns times rows stay within it.
inline constexpr int64_t pdf417MaxCodeword = 928;

EditBarcodeSidebarPropertySet editableSidebarProperty(CoreBcdProtocol protocol);
Range rangeOfHorizontalSymbols(CoreBcdProtocol protocol);
Range qrCodeVersionRange(NCWQRCodeModel model);
Range pdf417ColumnRange(const NCWBarcode::PDF417Properties& properties);
Range pdf417RowRange(const NCWBarcode::PDF417Properties& properties);
inline NCWPDF417ECCLevel defaultPDF417EccLevel(CoreBcdProtocol) { return NCWPDF417ECCLevel::Auto; }

}  // namespace BarcodeSidebar
