/*
 * Gives typed access to the stored barcode settings, one class per symbology, as views that hold
 * just a pointer to the barcode. A getter takes its field through part() and, for enumerated
 * settings, maps the raw number to a case with a fallback. A setter ends in write(), directly or
 * through writeCase(), which creates the part if it is absent, stores one field and then has the
 * barcode send. Because a setter sends at once, changing three settings sends three times. The
 * equality operators compare what the getters return, so they see the mapped cases and not the raw
 * numbers behind them.
 */
#pragma once
// The property sets of the barcode's two-dimensional symbologies. A set keeps
// no values: it reads its part of the barcode's cached record at each access
// and writes by changing the part and sending the whole record. A set does
// not look at the symbology, so one kept across a switch still writes its
// own part. Valid while its barcode lives.
#include "NCWBarcode.h"

#include <string>

// Reading and writing one symbology part of the barcode's cached record.
template <class Part, std::shared_ptr<Part> BcdPropertyIOS::*Member>
class NCWBarcodePart {
protected:
    // The parent must not be null: part() and write() follow the pointer without a check.
    explicit NCWBarcodePart(NCWBarcode* parent) : parent_(parent) {}
    // Returns a reference into the record, or to the shared empty part if this symbology has none.
    // The getters copy their field out at once; holding the reference longer would tie it to a
    // part the record may replace.
    const Part& part() const {
        // One constant per part type, shared by the barcodes that lack that part. As a const
        // object without an initializer it compiles only if Part gives its own fields defaults, so
        // these are the same values a part newly made in write() starts with.
        static const Part kEmpty;
        const auto& p = parent_->bcdProperty().*Member;
        // Reading does not create the part: a getter on a barcode of another symbology returns
        // defaults and leaves the record as it was.
        return p ? *p : kEmpty;
    }
    // Stores one field and sends. The value is converted to the field's type by plain assignment,
    // with no range check, so a caller passing an int64_t must keep it within what the field can
    // hold.
    template <class T, class V>
    void write(T Part::*field, const V& value) {
        // A reference to the pointer inside the record, not a copy, so that the part made on the
        // next line stays in the record.
        auto& p = parent_->cachedRecord().*Member;
        // The first write to an absent part brings its other fields in at their defaults. An
        // existing part is changed in place, so other holders of the same shared_ptr see the new
        // value too.
        if (!p) p = std::make_shared<Part>();
        (*p).*field = value;
        // Must come after the assignment, since what is sent is the record as it stands now.
        parent_->send();
    }
    // A stored value outside an enumeration reads as a fallback case, so
    // writing the case read back keeps the stored value: a read-then-write
    // leaves the symbol as it was (a GS1 QR Code, model 3, reads as Model1).
    template <class T, class E>
    void writeCase(T Part::*field, E value, E shown) {
        // The `shown` argument is the getter's result, taken before anything is written. With 3
        // stored as QR model, Model1 equals the case shown and 3 is stored again, while Model2
        // differs and stores 1. Going from 3 to a real Model1 (raw 0) therefore takes a write of
        // another case first. The record is sent even when the value stays the same. If the part
        // is absent, the kept value is the default from kEmpty.
        write(field, value == shown ? part().*field : T(value.rawValue()));
    }

private:
    // Not owned. Copying a set copies this pointer, so both copies read and write the same
    // barcode.
    NCWBarcode* parent_;
};

// The base is private, as is the default for a class, so part() and write() stay out of callers'
// reach and changes go through the setters below.
class NCWBarcode::QRCodeProperties : NCWBarcodePart<QRCodeDataIOS, &BcdPropertyIOS::qrcodeData> {
public:
    explicit QRCodeProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    NCWQRCodeModel model() const { return NCWQRCodeModel::stored(part().model, NCWQRCodeModel::Model1); }
    void setModel(NCWQRCodeModel v) { writeCase(&QRCodeDataIOS::model, v, model()); }
    // Passed through as the raw number, as are version, mode and mask: no enumeration, no fallback
    // and no range check here.
    int64_t MBCS() const { return part().MBCS; }
    void setMBCS(int64_t v) { write(&QRCodeDataIOS::MBCS, v); }
    int64_t version() const { return part().version; }
    // Leaves verAuto alone. A caller that wants a fixed version in place of an automatic one sets
    // both, in two calls.
    void setVersion(int64_t v) { write(&QRCodeDataIOS::version, v); }
    bool autoVersion() const { return part().verAuto; }
    void setAutoVersion(bool v) { write(&QRCodeDataIOS::verAuto, v); }
    bool changeVersionByMouse() const { return part().verByMouse; }
    void setChangeVersionByMouse(bool v) { write(&QRCodeDataIOS::verByMouse, v); }
    // Raw 0 to 3 are L, M, Q and H in that order; anything else, such as 4, reads as L.
    NCWQRCodeECCLevel eccLevel() const { return NCWQRCodeECCLevel::stored(part().eccLevel, NCWQRCodeECCLevel::L); }
    void setEccLevel(NCWQRCodeECCLevel v) { writeCase(&QRCodeDataIOS::eccLevel, v, eccLevel()); }
    int64_t mode() const { return part().mode; }
    void setMode(int64_t v) { write(&QRCodeDataIOS::mode, v); }
    int64_t mask() const { return part().mask; }
    void setMask(int64_t v) { write(&QRCodeDataIOS::mask, v); }
    // Raw values start at 2, so stored 4 is position 2, M, or 1.6 points. Stored 0 or 7 falls
    // outside 2 to 6 and reads as M as well.
    NCWCellSize cellSize() const { return NCWCellSize::stored(part().cellSize, NCWCellSize::M); }
    // With 7 stored, setting M keeps the 7, while setting L stores 6.
    void setCellSize(NCWCellSize v) { writeCase(&QRCodeDataIOS::cellSize, v, cellSize()); }
    bool enableSeparate() const { return part().separate; }
    void setEnableSeparate(bool v) { write(&QRCodeDataIOS::separate, v); }
    // Builds a new vector from the bits at each call: 5 gives Comma (1) and Space (4). Changing
    // the returned vector does not touch the barcode until it is passed to the setter.
    NCWSeparateCharacterSet separateCharKinds() const { return SeparatorsFromBits(part().separateKind); }
    // Replaces the whole bit field: Period and Hyphen store 2 | 8 = 10, duplicates merge, and an
    // empty set stores 0. Unlike writeCase(), it does not keep stored bits outside the six kinds.
    void setSeparateCharKinds(const NCWSeparateCharacterSet& v) { write(&QRCodeDataIOS::separateKind, SeparatorBits(v)); }
    std::string separateManualChar() const { return part().separateChar; }
    // Changes the text alone. It does not add Manual (bit value 32) to the separator kinds; that
    // goes through setSeparateCharKinds().
    void setSeparateManualChar(const std::string& v) { write(&QRCodeDataIOS::separateChar, v); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&QRCodeDataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    // Does not clear jointAuto, which has its own setter.
    void setJointCount(int64_t v) { write(&QRCodeDataIOS::jointCount, v); }
    bool autoJointCount() const { return part().jointAuto; }
    void setAutoJointCount(bool v) { write(&QRCodeDataIOS::jointAuto, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&QRCodeDataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&QRCodeDataIOS::jointVertical, v); }

    // Compares the settings, not the barcodes, so sets of two different barcodes can be equal.
    // Stored models 0 and 3 both read as Model1 and count as equal, and an absent part equals one
    // that holds the defaults. A setting added to this class has to be added here too, or a
    // difference in it goes unnoticed.
    friend bool operator==(const QRCodeProperties& a, const QRCodeProperties& b) {
        return a.model() == b.model() && a.MBCS() == b.MBCS() && a.version() == b.version() &&
               a.autoVersion() == b.autoVersion() && a.changeVersionByMouse() == b.changeVersionByMouse() &&
               a.eccLevel() == b.eccLevel() && a.mode() == b.mode() && a.mask() == b.mask() &&
               a.cellSize() == b.cellSize() && a.enableSeparate() == b.enableSeparate() &&
               a.separateCharKinds() == b.separateCharKinds() && a.separateManualChar() == b.separateManualChar() &&
               a.enableJoint() == b.enableJoint() && a.jointCount() == b.jointCount() &&
               a.autoJointCount() == b.autoJointCount() && a.jointSpace() == b.jointSpace() &&
               a.jointVertical() == b.jointVertical();
    }

};

// Shares the cell size and separator enumerations with the QR Code set, but works on its own part,
// so a change here leaves the QR Code values as they were.
class NCWBarcode::DataMatrixProperties : NCWBarcodePart<DataMatrixDataIOS, &BcdPropertyIOS::dataMatrixData> {
public:
    explicit DataMatrixProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    // Every stored value but 1 is the square model.
    NCWDataMatrixModel model() const {
        // Compares with 1 directly instead of going through stored(); the outcome for unknown
        // values is the same, so 0, 2 and 7 all give the square model.
        return NCWDataMatrixModel(part().model == 1 ? NCWDataMatrixModel::ECC200Rectangular
                                                    : NCWDataMatrixModel::ECC200Square);
    }
    // Stores the case's own raw value even if it equals the case read back: with 7 stored, setting
    // the square model stores 0.
    void setModel(NCWDataMatrixModel v) { write(&DataMatrixDataIOS::model, v.rawValue()); }
    NCWCellSize cellSize() const { return NCWCellSize::stored(part().cellSize, NCWCellSize::M); }
    // Keeps a stored size outside 2 to 6 when M, the case it reads as, is written back.
    void setCellSize(NCWCellSize v) { writeCase(&DataMatrixDataIOS::cellSize, v, cellSize()); }
    bool enableSeparate() const { return part().separate; }
    void setEnableSeparate(bool v) { write(&DataMatrixDataIOS::separate, v); }
    NCWSeparateCharacterSet separateCharKinds() const { return SeparatorsFromBits(part().separateKind); }
    // An empty set stores 0 and leaves the `separate` flag as it is.
    void setSeparateCharKinds(const NCWSeparateCharacterSet& v) {
        write(&DataMatrixDataIOS::separateKind, SeparatorBits(v));
    }
    std::string separateManualChar() const { return part().separateChar; }
    void setSeparateManualChar(const std::string& v) { write(&DataMatrixDataIOS::separateChar, v); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&DataMatrixDataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    void setJointCount(int64_t v) { write(&DataMatrixDataIOS::jointCount, v); }
    bool autoJointCount() const { return part().jointAuto; }
    void setAutoJointCount(bool v) { write(&DataMatrixDataIOS::jointAuto, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&DataMatrixDataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&DataMatrixDataIOS::jointVertical, v); }
    bool fnc1() const { return part().fnc1; }
    // Independent of the macro: neither setter looks at or resets the other field.
    void setFnc1(bool v) { write(&DataMatrixDataIOS::fnc1, v); }
    // Raw 0 to 2 are the cases; a stored 3 reads as MacroNone, and writing MacroNone back then
    // keeps the 3.
    NCWDataMatrixMacro macro() const { return NCWDataMatrixMacro::stored(part().macro, NCWDataMatrixMacro::MacroNone); }
    void setMacro(NCWDataMatrixMacro v) { writeCase(&DataMatrixDataIOS::macro, v, macro()); }

    // Separator kinds compare as vectors. That works because SeparatorsFromBits() builds both in
    // the same order, so equal known bits give equal vectors.
    friend bool operator==(const DataMatrixProperties& a, const DataMatrixProperties& b) {
        return a.model() == b.model() && a.cellSize() == b.cellSize() && a.enableSeparate() == b.enableSeparate() &&
               a.separateCharKinds() == b.separateCharKinds() && a.separateManualChar() == b.separateManualChar() &&
               a.enableJoint() == b.enableJoint() && a.jointCount() == b.jointCount() &&
               a.autoJointCount() == b.autoJointCount() && a.jointSpace() == b.jointSpace() &&
               a.jointVertical() == b.jointVertical() && a.fnc1() == b.fnc1() && a.macro() == b.macro();
    }

};

// Rows and columns are each a number plus an automatic flag, kept as separate fields.
class NCWBarcode::PDF417Properties : NCWBarcodePart<Pdf417DataIOS, &BcdPropertyIOS::pdf417Data> {
public:
    explicit PDF417Properties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    NCWPDF417Model model() const { return NCWPDF417Model::stored(part().model, NCWPDF417Model::Standard); }
    void setModel(NCWPDF417Model v) { writeCase(&Pdf417DataIOS::model, v, model()); }
    int64_t row() const { return part().row; }
    // Leaves rowAuto as it is; setColumn() likewise leaves columnAuto.
    void setRow(int64_t v) { write(&Pdf417DataIOS::row, v); }
    int64_t column() const { return part().column; }
    void setColumn(int64_t v) { write(&Pdf417DataIOS::column, v); }
    // Stored 0 is Auto, 1 is Level0 and 9 is Level8; 10 and above read as Auto. Compare the case
    // to tell Auto from Level0, because getIntLevel() returns 0 for both.
    NCWPDF417ECCLevel eccLevel() const { return NCWPDF417ECCLevel::stored(part().eccLevel, NCWPDF417ECCLevel::Auto); }
    // A caller that has a plain level number converts it with initIntLevel() first: 3 becomes
    // Level3, which is stored as 4.
    void setEccLevel(NCWPDF417ECCLevel v) { writeCase(&Pdf417DataIOS::eccLevel, v, eccLevel()); }
    bool autoRow() const { return part().rowAuto; }
    void setAutoRow(bool v) { write(&Pdf417DataIOS::rowAuto, v); }
    bool autoColumn() const { return part().columnAuto; }
    void setAutoColumn(bool v) { write(&Pdf417DataIOS::columnAuto, v); }
    // Falls back to Default, where the barcode's common width falls back to Medium.
    NCWBarcodeWidth width() const { return StoredWidth(part().width, NCWBarcodeWidth::Default); }
    // Stores the raw width in tenths of a point, not the case's position: Large stores 16. It
    // bypasses writeCase(), so with 10 stored, which reads as Default, writing Default stores 12.
    void setWidth(NCWBarcodeWidth v) { write(&Pdf417DataIOS::width, v.rawValue()); }
    int64_t aspectRatio() const { return part().aspectRatio; }
    void setAspectRatio(int64_t v) { write(&Pdf417DataIOS::aspectRatio, v); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&Pdf417DataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    void setJointCount(int64_t v) { write(&Pdf417DataIOS::jointCount, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&Pdf417DataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&Pdf417DataIOS::jointVertical, v); }

    // Widths are compared as cases, so a stored 10 equals a stored 12: both read as Default.
    friend bool operator==(const PDF417Properties& a, const PDF417Properties& b) {
        return a.model() == b.model() && a.row() == b.row() && a.column() == b.column() &&
               a.eccLevel() == b.eccLevel() && a.autoRow() == b.autoRow() && a.autoColumn() == b.autoColumn() &&
               a.width() == b.width() && a.aspectRatio() == b.aspectRatio() && a.enableJoint() == b.enableJoint() &&
               a.jointCount() == b.jointCount() && a.jointSpace() == b.jointSpace() &&
               a.jointVertical() == b.jointVertical();
    }
};

// The one-byte separator kind is carried through and not offered here.
class NCWBarcode::AztecCodeProperties : NCWBarcodePart<AztecCodeDataIOS, &BcdPropertyIOS::aztecCodeData> {
public:
    explicit AztecCodeProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    // The fallback is the last case, Auto (raw 2), not raw 0, which is FullRange. A stored 5 reads
    // as Auto and survives writing Auto back.
    NCWAztecModel model() const { return NCWAztecModel::stored(part().model, NCWAztecModel::Auto); }
    void setModel(NCWAztecModel v) { writeCase(&AztecCodeDataIOS::model, v, model()); }
    // A plain number here, not an NCWCellSize, so it is returned as stored, without the fallback
    // to M that the QR Code and Data Matrix sets use.
    int64_t cellSize() const { return part().cellSize; }
    void setCellSize(int64_t v) { write(&AztecCodeDataIOS::cellSize, v); }
    // Also a plain number, with no link to the level enumerations of QR Code or PDF417.
    int64_t eccLevel() const { return part().eccLevel; }
    void setEccLevel(int64_t v) { write(&AztecCodeDataIOS::eccLevel, v); }
    int64_t symbolSize() const { return part().symbolSize; }
    // Leaves symbolSizeAuto and symbolSizeByMouse as they are; each has its own setter.
    void setSymbolSize(int64_t v) { write(&AztecCodeDataIOS::symbolSize, v); }
    bool autoSymbolSize() const { return part().symbolSizeAuto; }
    void setAutoSymbolSize(bool v) { write(&AztecCodeDataIOS::symbolSizeAuto, v); }
    bool changeSymbolSizeByMouse() const { return part().symbolSizeByMouse; }
    void setChangeSymbolSizeByMouse(bool v) { write(&AztecCodeDataIOS::symbolSizeByMouse, v); }
    bool enableSeparate() const { return part().separate; }
    void setEnableSeparate(bool v) { write(&AztecCodeDataIOS::separate, v); }
    std::string separateManualChar() const { return part().separateChar; }
    // Writes the text only; the separator kind in the same part goes out with the record
    // unchanged.
    void setSeparateManualChar(const std::string& v) { write(&AztecCodeDataIOS::separateChar, v); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&AztecCodeDataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    void setJointCount(int64_t v) { write(&AztecCodeDataIOS::jointCount, v); }
    bool autoJointCount() const { return part().jointAuto; }
    void setAutoJointCount(bool v) { write(&AztecCodeDataIOS::jointAuto, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&AztecCodeDataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&AztecCodeDataIOS::jointVertical, v); }
    std::string messageID() const { return part().messageID; }
    void setMessageID(const std::string& v) { write(&AztecCodeDataIOS::messageID, v); }

    // The separator kind has no getter and is not compared, so two sets that differ only in it are
    // equal.
    friend bool operator==(const AztecCodeProperties& a, const AztecCodeProperties& b) {
        return a.model() == b.model() && a.cellSize() == b.cellSize() && a.eccLevel() == b.eccLevel() &&
               a.symbolSize() == b.symbolSize() && a.autoSymbolSize() == b.autoSymbolSize() &&
               a.changeSymbolSizeByMouse() == b.changeSymbolSizeByMouse() &&
               a.enableSeparate() == b.enableSeparate() && a.separateManualChar() == b.separateManualChar() &&
               a.enableJoint() == b.enableJoint() && a.jointCount() == b.jointCount() &&
               a.autoJointCount() == b.autoJointCount() && a.jointSpace() == b.jointSpace() &&
               a.jointVertical() == b.jointVertical() && a.messageID() == b.messageID();
    }
};

class NCWBarcode::MaxiCodeProperties : NCWBarcodePart<MaxiCodeDataIOS, &BcdPropertyIOS::maxiCodeData> {
public:
    explicit MaxiCodeProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    // The case names start at 2 but the raw values at 0: stored 0 is model2 and stored 2 is
    // model4. A stored 4 is past the last case and reads as model2.
    NCWMaxiCodeModel model() const { return NCWMaxiCodeModel::stored(part().model, NCWMaxiCodeModel::model2); }
    void setModel(NCWMaxiCodeModel v) { writeCase(&MaxiCodeDataIOS::model, v, model()); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&MaxiCodeDataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    // No automatic count is offered in this set, unlike QR Code, Data Matrix and Aztec.
    void setJointCount(int64_t v) { write(&MaxiCodeDataIOS::jointCount, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&MaxiCodeDataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&MaxiCodeDataIOS::jointVertical, v); }

    friend bool operator==(const MaxiCodeProperties& a, const MaxiCodeProperties& b) {
        return a.model() == b.model() && a.enableJoint() == b.enableJoint() && a.jointCount() == b.jointCount() &&
               a.jointSpace() == b.jointSpace() && a.jointVertical() == b.jointVertical();
    }
};

class NCWBarcode::DataBarProperties : NCWBarcodePart<DatabarDataIOS, &BcdPropertyIOS::databarData> {
public:
    explicit DataBarProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    // Raw 0 to 6 in declaration order, Omnidirectional to ExpandedStacked; a stored 7 reads as
    // Omnidirectional.
    NCWDatabarModel model() const { return NCWDatabarModel::stored(part().model, NCWDatabarModel::Omnidirectional); }
    void setModel(NCWDatabarModel v) { writeCase(&DatabarDataIOS::model, v, model()); }
    bool auto01() const { return part().auto01; }
    void setAuto01(bool v) { write(&DatabarDataIOS::auto01, v); }
    bool enableMargin() const { return part().margin; }
    void setEnableMargin(bool v) { write(&DatabarDataIOS::margin, v); }
    int64_t length() const { return part().length; }
    // Leaves lengthAuto as it is; setAutoLength() changes that flag.
    void setLength(int64_t v) { write(&DatabarDataIOS::length, v); }
    // Matches the stored number against 6, 8, 16 and 12; any other, 0 included, reads as Default.
    NCWBarcodeWidth width() const { return StoredWidth(part().width, NCWBarcodeWidth::Default); }
    void setWidth(NCWBarcodeWidth v) { write(&DatabarDataIOS::width, v.rawValue()); }
    // Unknown values read as Left, which is raw 1, not as the first case, Center, which is raw 0.
    NCWBarcodeCharacterAlign charAlign() const { return StoredAlign(part().charAlign); }
    // Stores the raw value directly, so with 9 stored, reading Left and writing it back stores 1.
    void setCharAlign(NCWBarcodeCharacterAlign v) { write(&DatabarDataIOS::charAlign, v.rawValue()); }
    bool showChar() const { return part().showChar; }
    void setShowChar(bool v) { write(&DatabarDataIOS::showChar, v); }
    bool autoLength() const { return part().lengthAuto; }
    void setAutoLength(bool v) { write(&DatabarDataIOS::lengthAuto, v); }
    int64_t expColum() const { return part().expColum; }
    void setExpColum(int64_t v) { write(&DatabarDataIOS::expColum, v); }

    // Width and alignment are compared after their fallbacks, so two different unknown alignments
    // are equal, and both equal a stored Left.
    friend bool operator==(const DataBarProperties& a, const DataBarProperties& b) {
        return a.model() == b.model() && a.auto01() == b.auto01() && a.enableMargin() == b.enableMargin() &&
               a.length() == b.length() && a.width() == b.width() && a.charAlign() == b.charAlign() &&
               a.showChar() == b.showChar() && a.autoLength() == b.autoLength() && a.expColum() == b.expColum();
    }
};

// Width here is a plain integer, and the automatic length is `lengthAuto`.
class NCWBarcode::GS1CompositeProperties
    : NCWBarcodePart<GS1CompositeDataIOS, &BcdPropertyIOS::gS1CompositeData> {
public:
    explicit GS1CompositeProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    NCWGS1CompositeModel model() const {
        // Raw 0 to 24. Up to 23 the cases come in pairs, even for CC-A and odd for CC-B: 14 is
        // EAN13CCA and 15 is EAN13CCB. 24 is GS1128CCC, and 25 reads as GS1DatabarOmniCCA.
        return NCWGS1CompositeModel::stored(part().model, NCWGS1CompositeModel::GS1DatabarOmniCCA);
    }
    // One value fixes both the linear component and the composite part, so changing either means
    // choosing another case.
    void setModel(NCWGS1CompositeModel v) { writeCase(&GS1CompositeDataIOS::model, v, model()); }
    bool enableMargin() const { return part().margin; }
    void setEnableMargin(bool v) { write(&GS1CompositeDataIOS::margin, v); }
    bool removeParentheses() const { return part().removeParentheses; }
    void setRemoveParentheses(bool v) { write(&GS1CompositeDataIOS::removeParentheses, v); }
    bool auto01() const { return part().auto01; }
    void setAuto01(bool v) { write(&GS1CompositeDataIOS::auto01, v); }
    int64_t length() const { return part().length; }
    void setLength(int64_t v) { write(&GS1CompositeDataIOS::length, v); }
    bool lengthAuto() const { return part().lengthAuto; }
    void setLengthAuto(bool v) { write(&GS1CompositeDataIOS::lengthAuto, v); }
    bool zeroFill() const { return part().zeroFill; }
    void setZeroFill(bool v) { write(&GS1CompositeDataIOS::zeroFill, v); }
    int64_t expColum() const { return part().expColum; }
    void setExpColum(int64_t v) { write(&GS1CompositeDataIOS::expColum, v); }
    // Returned as stored: 10 reads as 10 here, where the DataBar set would show Default.
    int64_t width() const { return part().width; }
    void setWidth(int64_t v) { write(&GS1CompositeDataIOS::width, v); }
    bool showChar() const { return part().showChar; }
    void setShowChar(bool v) { write(&GS1CompositeDataIOS::showChar, v); }
    // Same fallback to Left as in the DataBar set, and the setter likewise stores the case's own
    // raw value.
    NCWBarcodeCharacterAlign charAlign() const { return StoredAlign(part().charAlign); }
    void setCharAlign(NCWBarcodeCharacterAlign v) { write(&GS1CompositeDataIOS::charAlign, v.rawValue()); }
    int64_t pdf417Ratio() const { return part().PDF417Ratio; }
    void setPdf417Ratio(int64_t v) { write(&GS1CompositeDataIOS::PDF417Ratio, v); }

    // Width is compared as the exact number, so 10 and 12 differ here, while model and alignment
    // are compared after their fallbacks.
    friend bool operator==(const GS1CompositeProperties& a, const GS1CompositeProperties& b) {
        return a.model() == b.model() && a.enableMargin() == b.enableMargin() &&
               a.removeParentheses() == b.removeParentheses() && a.auto01() == b.auto01() &&
               a.length() == b.length() && a.lengthAuto() == b.lengthAuto() && a.zeroFill() == b.zeroFill() &&
               a.expColum() == b.expColum() && a.width() == b.width() && a.showChar() == b.showChar() &&
               a.charAlign() == b.charAlign() && a.pdf417Ratio() == b.pdf417Ratio();
    }
};
