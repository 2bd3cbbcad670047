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

private:
    ngxcore::IBcdObj* pBcdObj = nullptr;
};
