#pragma once
// The barcode data sheet's hand-over between the label's barcode and its
// working copy: what Done copies, and the comparison that decides whether
// Done made a change worth an undo step.
class NCWBarcode;

// Done's copy: the common data settings, then each property set both share.
void copyBarcodeProperties(const NCWBarcode& source, NCWBarcode& dest);
bool isEqualProperties(const NCWBarcode& lhs, const NCWBarcode& rhs);
// The edit set-up's copy: the whole record, so that the working copy also
// holds the compared fields Done's copy skips and an untouched Done compares
// equal.
void copyForEditing(const NCWBarcode& source, NCWBarcode& dest);
