#include "Barcode/CoreBcdProtocol+SideBarProperty.h"

#include "Object/NCWBarcodeSets.h"

#include <algorithm>

bool EditBarcodeSidebarProperty::isEnabled(TargetObjectMode mode) const {
    if (*this == width || *this == cellSize) return mode == TargetObjectMode::LabelObject;
    return true;
}

namespace BarcodeSidebar {

EditBarcodeSidebarPropertySet editableSidebarProperty(CoreBcdProtocol protocol) {
    using S = EditBarcodeSidebarProperty;
    using P = CoreBcdProtocol;
    switch (protocol.rawValue()) {
    case P::ITF25: return {S::width, S::ratio, S::showCharacters, S::addBearerBars, S::addMargins};
    case P::UPCA:
    case P::UPCE:
    case P::EAN13:
    case P::EAN8:
    case P::ISBN2:
    case P::ISBN5: return {S::width, S::equalizeLength, S::showCharacters, S::addMargins};
    case P::CODE128:
    case P::EAN128:
    case P::LASERBARCODE: return {S::width, S::showCharacters, S::addMargins};
    case P::POSTNET: return {S::addMargins};
    case P::RSS:
    case P::GS1COMPOSITE: return {S::width, S::horizontalSymbols, S::showCharacters, S::addMargins};
    case P::PDF417: return {S::width, S::eccLevelPDF, S::colsAndRows};
    case P::QRCODE: return {S::cellSize, S::qrCodeVersion};
    case P::DATAMATRIX: return {S::cellSize, S::macros};
    case P::IMB:
    case P::NEWPOST:
    case P::MAXICODE:
    case P::AZTECCODE: return {};
    default: return {S::width, S::ratio, S::showCharacters, S::addMargins};  // CODE39, CODABAR and any other
    }
}

Range rangeOfHorizontalSymbols(CoreBcdProtocol protocol) {
    return protocol == CoreBcdProtocol::RSS ? Range{2, 20} : Range{0, 0};
}

Range qrCodeVersionRange(NCWQRCodeModel model) {
    switch (model.value()) {
    case NCWQRCodeModel::Model2: return {1, 40};
    case NCWQRCodeModel::MicroQRCode: return {1, 4};
    default: return {1, 14};
    }
}

// Sized by hand, the codeword budget bounds one dimension by the other, but
// never past what a symbol can lay out: the engine prints no more than 30
// columns or 90 rows whatever it is given, so a field allowed beyond would
// show a count the symbol does not have.
Range pdf417ColumnRange(const NCWBarcode::PDF417Properties& p) {
    constexpr int64_t maxColumns = 30;
    if (p.model() == NCWPDF417Model::Micro) return {1, 4};
    if (p.autoRow() || p.autoColumn()) return {1, maxColumns};
    if (p.row() > 0) return {1, std::min(maxColumns, pdf417MaxCodeword / p.row())};
    return {1, maxColumns};
}

Range pdf417RowRange(const NCWBarcode::PDF417Properties& p) {
    constexpr int64_t maxRows = 90;
    if (p.autoRow() || p.autoColumn()) return {3, maxRows};
    if (p.column() > 0) return {3, std::min(maxRows, pdf417MaxCodeword / p.column())};
    return {3, maxRows};
}

}  // namespace BarcodeSidebar
