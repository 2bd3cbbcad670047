#pragma once
// Application-side readings of an engine API barcode that the data editor,
// the barcode panel and the document share, and the clamping they all use.
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

class NCWBarcode;

// Smaller of value and upper first, then the larger of that and lower.
template <class T>
T normalize(const T& value, const T& lower, const T& upper) {
    return std::max(std::min(value, upper), lower);
}

// User-perceived characters (grapheme clusters) of a text.
int64_t barcodeCharacterCount(const QString& text);

// The digit count that `data` calls for under the barcode's protocol and model.
int64_t dataLength(const NCWBarcode& barcode, const QString& data);
// The protocol offers the option and the barcode has it on.
bool enableRemoveParentheses(const NCWBarcode& barcode);
bool isDatabarExpandedModel(const NCWBarcode& barcode);
// Raw model of a DataBar, PDF417, QR Code, Data Matrix or MaxiCode barcode.
std::optional<int64_t> barcodeModel(const NCWBarcode& barcode);
