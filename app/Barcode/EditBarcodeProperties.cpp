#include "Barcode/EditBarcodeProperties.h"

#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

void copyBarcodeProperties(const NCWBarcode& s, NCWBarcode& d) {
    d.setBcdProtocol(s.bcdProtocol());
    d.setLength(s.length());
    d.setAutoLength(s.autoLength());
    d.setZeroFill(s.zeroFill());
    d.setCheckDigit(s.checkDigit());
    d.setData(s.data());
    d.setCodaBarStartStop(s.codaBarStartStop());
    d.setRemoveParentheses(s.removeParentheses());
    if (auto *a = s.DataBar(), *b = d.DataBar(); a && b) {
        b->setModel(a->model());
        b->setAuto01(a->auto01());
        b->setEnableMargin(a->enableMargin());
        b->setLength(a->length());
        b->setWidth(a->width());
        b->setCharAlign(a->charAlign());
        b->setShowChar(a->showChar());
        b->setAutoLength(a->autoLength());
        b->setExpColum(a->expColum());
    }
    if (auto *a = s.PDF417(), *b = d.PDF417(); a && b) {
        b->setModel(a->model());
        b->setRow(a->row());
        b->setColumn(a->column());
        b->setEccLevel(a->eccLevel());
        b->setAutoRow(a->autoRow());
        b->setAutoColumn(a->autoColumn());
        b->setWidth(a->width());
        b->setAspectRatio(a->aspectRatio());
    }
    if (auto *a = s.QRCode(), *b = d.QRCode(); a && b) {
        if (a->autoVersion()) {
            b->setAutoVersion(true);
            b->setVersion(a->version());
        }
        b->setModel(a->model());
        b->setEccLevel(a->eccLevel());
        b->setEnableSeparate(a->enableSeparate());
        b->setSeparateCharKinds(a->separateCharKinds());
        b->setSeparateManualChar(a->separateManualChar());
    }
    if (auto *a = s.DataMatrix(), *b = d.DataMatrix(); a && b) {
        b->setModel(a->model());
        b->setEnableSeparate(a->enableSeparate());
        b->setSeparateCharKinds(a->separateCharKinds());
        b->setSeparateManualChar(a->separateManualChar());
        b->setFnc1(a->fnc1());
    }
    if (auto *a = s.MaxiCode(), *b = d.MaxiCode(); a && b) b->setModel(a->model());
}

bool isEqualProperties(const NCWBarcode& l, const NCWBarcode& r) {
    // With automatic length the engine derives the length from the data, and a
    // barcode it has laid out holds the derived count while a fresh copy holds
    // none: equal data then means equal length.
    const bool sameLength = l.length() == r.length() || (l.autoLength() && r.autoLength());
    const bool common = l.bcdProtocol() == r.bcdProtocol() && sameLength && l.autoLength() == r.autoLength() && l.zeroFill() == r.zeroFill() &&
                        l.checkDigit() == r.checkDigit() && l.data() == r.data() &&
                        l.codaBarStartStop() == r.codaBarStartStop() && l.removeParentheses() == r.removeParentheses();
    if (auto *a = l.AztecCode(), *b = r.AztecCode(); a && b) return common && *a == *b;
    if (auto *a = l.DataBar(), *b = r.DataBar(); a && b) return common && *a == *b;
    if (auto *a = l.DataMatrix(), *b = r.DataMatrix(); a && b) return common && *a == *b;
    if (auto *a = l.GS1Composite(), *b = r.GS1Composite(); a && b) return common && *a == *b;
    if (auto *a = l.MaxiCode(), *b = r.MaxiCode(); a && b) return common && *a == *b;
    if (auto *a = l.PDF417(), *b = r.PDF417(); a && b) return common && *a == *b;
    if (auto *a = l.QRCode(), *b = r.QRCode(); a && b) return common && *a == *b;
    return common;
}

void copyForEditing(const NCWBarcode& source, NCWBarcode& dest) {
    dest.setBcdProtocol(source.bcdProtocol());
    dest.cachedRecord() = source.bcdProperty();
    dest.send();
}
