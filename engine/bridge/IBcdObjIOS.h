#pragma once
// The wrapper of a barcode object: its property record as one value, its
// text, the data check and cloning.
#include "BcdPropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class IBcdObj;
struct _BarcodeProperty;
}  // namespace ngxcore

class IBcdObjIOS : public INxObjIOS {
public:
    // The protocol ids the bridge hands on; Micro QR Code (785) is not among
    // them, it is a QR Code of the Micro model.
    static bool isKnownProtocol(int64_t protocol);

    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IBcdObj* getBcdObj() const { return pBcdObj; }

    void getProperty(BcdPropertyIOS& property);
    // An id outside the table is logged and the barcode keeps its protocol;
    // absent parts are written as empty records.
    void setProperty(const BcdPropertyIOS& property);
    // The text by the UTF-8 route: it ends at its first U+0000.
    std::string getText();
    bool checkData(const std::string& data);

    static void readRecord(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    // Leaves the record's protocol alone when the value's id is unknown.
    static void writeRecord(const BcdPropertyIOS& property, ngxcore::_BarcodeProperty& record);

    // One part of the record each: create* fills the value from the engine
    // record, set* copies the value's part into the record.
    static void createBcdProtocol(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createBarcodeData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createPdf417Data(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createQRCodeData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createAztecCodeData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createDataMatrixData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createDatabarData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createGS1CompositeData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void createMaxiCodeData(const ngxcore::_BarcodeProperty& record, BcdPropertyIOS& property);
    static void setBcdProtocol(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setBarcodeData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setPdf417Data(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setQRCodeData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setAztecCodeData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setDataMatrixData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setDatabarData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setGS1CompositeData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);
    static void setMaxiCodeData(ngxcore::_BarcodeProperty& record, const BcdPropertyIOS& property);

private:
    ngxcore::IBcdObj* pBcdObj = nullptr;
};
