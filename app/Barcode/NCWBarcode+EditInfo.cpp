#include "Barcode/NCWBarcode+EditInfo.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/String+Regex.h"
#include "CharacterClusters.h"
#include "CommonOperateWrapper.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

int64_t barcodeCharacterCount(const QString& text) {
    if (text.isEmpty()) return 0;
    return static_cast<int64_t>(CharacterClusterLengths(text.toStdString()).size());
}

int64_t dataLength(const NCWBarcode& barcode, const QString& data) {
    const CoreBcdProtocol protocol(barcode.bcdProtocol());
    const auto [lo, hi] = protocol.numberOfDigitsRange(barcodeModel(barcode));
    if (protocol.has(EditBarcodeItem::digits)) {
        int64_t n = barcodeCharacterCount(data);
        if (enableRemoveParentheses(barcode) || isDatabarExpandedModel(barcode)) n -= countParentheses(data);
        return normalize(n, lo, hi);
    }
    if (protocol.has(EditBarcodeItem::digitsList)) {
        std::vector<int64_t> list;
        for (int64_t entry : protocol.defaultDigitsList()) list.push_back(protocol.convertToNumberOfDigitsIfNeeded(entry));
        return CommonOperateWrapper::ceilDigits(list, barcodeCharacterCount(data));
    }
    return 0;
}

bool enableRemoveParentheses(const NCWBarcode& barcode) {
    return CoreBcdProtocol(barcode.bcdProtocol()).has(EditBarcodeItem::removeParentheses) &&
           barcode.removeParentheses();
}

bool isDatabarExpandedModel(const NCWBarcode& barcode) {
    const NCWBarcode::DataBarProperties* bar = barcode.DataBar();
    return bar && (bar->model() == NCWDatabarModel::Expanded || bar->model() == NCWDatabarModel::ExpandedStacked);
}

std::optional<int64_t> barcodeModel(const NCWBarcode& barcode) {
    switch (barcode.bcdProtocol()) {
        case CoreBcdProtocol::RSS:
            if (auto* s = barcode.DataBar()) return s->model().rawValue();
            break;
        case CoreBcdProtocol::PDF417:
            if (auto* s = barcode.PDF417()) return s->model().rawValue();
            break;
        case CoreBcdProtocol::QRCODE:
            if (auto* s = barcode.QRCode()) return s->model().rawValue();
            break;
        case CoreBcdProtocol::DATAMATRIX:
            if (auto* s = barcode.DataMatrix()) return s->model().rawValue();
            break;
        case CoreBcdProtocol::MAXICODE:
            if (auto* s = barcode.MaxiCode()) return s->model().rawValue();
            break;
        default: break;
    }
    return std::nullopt;
}
