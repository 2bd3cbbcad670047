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
    explicit NCWBarcodePart(NCWBarcode* parent) : parent_(parent) {}
    const Part& part() const {
        static const Part kEmpty;
        const auto& p = parent_->bcdProperty().*Member;
        return p ? *p : kEmpty;
    }
    template <class T, class V>
    void write(T Part::*field, const V& value) {
        auto& p = parent_->cachedRecord().*Member;
        if (!p) p = std::make_shared<Part>();
        (*p).*field = value;
        parent_->send();
    }

private:
    NCWBarcode* parent_;
};

class NCWBarcode::QRCodeProperties : NCWBarcodePart<QRCodeDataIOS, &BcdPropertyIOS::qrcodeData> {
public:
    explicit QRCodeProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    NCWQRCodeModel model() const { return NCWQRCodeModel::stored(part().model, NCWQRCodeModel::Model1); }
    void setModel(NCWQRCodeModel v) { write(&QRCodeDataIOS::model, v.rawValue()); }
    int64_t MBCS() const { return part().MBCS; }
    void setMBCS(int64_t v) { write(&QRCodeDataIOS::MBCS, v); }
    int64_t version() const { return part().version; }
    void setVersion(int64_t v) { write(&QRCodeDataIOS::version, v); }
    bool autoVersion() const { return part().verAuto; }
    void setAutoVersion(bool v) { write(&QRCodeDataIOS::verAuto, v); }
    bool changeVersionByMouse() const { return part().verByMouse; }
    void setChangeVersionByMouse(bool v) { write(&QRCodeDataIOS::verByMouse, v); }
    NCWQRCodeECCLevel eccLevel() const { return NCWQRCodeECCLevel::stored(part().eccLevel, NCWQRCodeECCLevel::L); }
    void setEccLevel(NCWQRCodeECCLevel v) { write(&QRCodeDataIOS::eccLevel, v.rawValue()); }
    int64_t mode() const { return part().mode; }
    void setMode(int64_t v) { write(&QRCodeDataIOS::mode, v); }
    int64_t mask() const { return part().mask; }
    void setMask(int64_t v) { write(&QRCodeDataIOS::mask, v); }
    NCWCellSize cellSize() const { return NCWCellSize::stored(part().cellSize, NCWCellSize::M); }
    void setCellSize(NCWCellSize v) { write(&QRCodeDataIOS::cellSize, v.rawValue()); }
    bool enableSeparate() const { return part().separate; }
    void setEnableSeparate(bool v) { write(&QRCodeDataIOS::separate, v); }
    NCWSeparateCharacterSet separateCharKinds() const { return SeparatorsFromBits(part().separateKind); }
    void setSeparateCharKinds(const NCWSeparateCharacterSet& v) { write(&QRCodeDataIOS::separateKind, SeparatorBits(v)); }
    std::string separateManualChar() const { return part().separateChar; }
    void setSeparateManualChar(const std::string& v) { write(&QRCodeDataIOS::separateChar, v); }
    bool enableJoint() const { return part().joint; }
    void setEnableJoint(bool v) { write(&QRCodeDataIOS::joint, v); }
    int64_t jointCount() const { return part().jointCount; }
    void setJointCount(int64_t v) { write(&QRCodeDataIOS::jointCount, v); }
    bool autoJointCount() const { return part().jointAuto; }
    void setAutoJointCount(bool v) { write(&QRCodeDataIOS::jointAuto, v); }
    int64_t jointSpace() const { return part().jointSpace; }
    void setJointSpace(int64_t v) { write(&QRCodeDataIOS::jointSpace, v); }
    bool jointVertical() const { return part().jointVertical; }
    void setJointVertical(bool v) { write(&QRCodeDataIOS::jointVertical, v); }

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

class NCWBarcode::DataMatrixProperties : NCWBarcodePart<DataMatrixDataIOS, &BcdPropertyIOS::dataMatrixData> {
public:
    explicit DataMatrixProperties(NCWBarcode* parent) : NCWBarcodePart(parent) {}

    // Every stored value but 1 is the square model.
    NCWDataMatrixModel model() const {
        return NCWDataMatrixModel(part().model == 1 ? NCWDataMatrixModel::ECC200Rectangular
                                                    : NCWDataMatrixModel::ECC200Square);
    }
    void setModel(NCWDataMatrixModel v) { write(&DataMatrixDataIOS::model, v.rawValue()); }
    NCWCellSize cellSize() const { return NCWCellSize::stored(part().cellSize, NCWCellSize::M); }
    void setCellSize(NCWCellSize v) { write(&DataMatrixDataIOS::cellSize, v.rawValue()); }
    bool enableSeparate() const { return part().separate; }
    void setEnableSeparate(bool v) { write(&DataMatrixDataIOS::separate, v); }
    NCWSeparateCharacterSet separateCharKinds() const { return SeparatorsFromBits(part().separateKind); }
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
    void setFnc1(bool v) { write(&DataMatrixDataIOS::fnc1, v); }
    NCWDataMatrixMacro macro() const { return NCWDataMatrixMacro::stored(part().macro, NCWDataMatrixMacro::MacroNone); }
    void setMacro(NCWDataMatrixMacro v) { write(&DataMatrixDataIOS::macro, v.rawValue()); }

    friend bool operator==(const DataMatrixProperties& a, const DataMatrixProperties& b) {
        return a.model() == b.model() && a.cellSize() == b.cellSize() && a.enableSeparate() == b.enableSeparate() &&
               a.separateCharKinds() == b.separateCharKinds() && a.separateManualChar() == b.separateManualChar() &&
               a.enableJoint() == b.enableJoint() && a.jointCount() == b.jointCount() &&
               a.autoJointCount() == b.autoJointCount() && a.jointSpace() == b.jointSpace() &&
               a.jointVertical() == b.jointVertical() && a.fnc1() == b.fnc1() && a.macro() == b.macro();
    }

};
