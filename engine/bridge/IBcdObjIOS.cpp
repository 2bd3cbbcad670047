#include "IBcdObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "SystemLog.h"
#include "barcode/object/IBcdObj.h"

#include <algorithm>
#include <iterator>

using namespace bridge;

namespace {

// CODE39 .. ISBN5, RSS, IMB, NEWPOST, PDF417, QRCODE, DATAMATRIX, MAXICODE,
// GS1COMPOSITE, AZTECCODE. Micro QR Code (785) is not carried: it is chosen
// through the QR Code settings' model.
constexpr int64_t kProtocols[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 22, 269, 782, 783, 784, 787, 788, 789};

constexpr int32_t kQrProtocol = 783;
constexpr int32_t kMicroQrProtocol = 785;
// The QR Code settings' Micro model and the highest error-correction level
// and version it has.
constexpr int32_t kMicroQrModel = 2;
constexpr int32_t kMicroQrLastEccLevel = 2;
constexpr int32_t kMicroQrLastVersion = 4;

template <class Value, class Record>
std::shared_ptr<Value> Read(const Record& record) {
    auto value = std::make_shared<Value>();
    value->readFrom(record);
    return value;
}

template <class Value, class Record>
void Write(const std::shared_ptr<Value>& value, Record& record) {
    (value ? *value : Value{}).writeTo(record);
}

}  // namespace

bool IBcdObjIOS::isKnownProtocol(int64_t protocol) {
    return std::find(std::begin(kProtocols), std::end(kProtocols), protocol) != std::end(kProtocols);
}

void IBcdObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pBcdObj = dynamic_cast<ngxcore::IBcdObj*>(getObject());
}

std::shared_ptr<INxObjIOS> IBcdObjIOS::clone() { return CloneAsKind<IBcdObjIOS>(pBcdObj); }

void IBcdObjIOS::createBcdProtocol(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) {
    if (isKnownProtocol(r.protocol)) p.protocol = r.protocol;
}

void IBcdObjIOS::setBcdProtocol(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) {
    if (isKnownProtocol(p.protocol))
        r.protocol = static_cast<int32_t>(p.protocol);
    else
        LogSystemMessage("This protocol is unsupported");
}

void IBcdObjIOS::createBarcodeData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.barcodeData = Read<BarcodeDataIOS>(r.barcodeData); }
void IBcdObjIOS::setBarcodeData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.barcodeData, r.barcodeData); }
void IBcdObjIOS::createPdf417Data(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.pdf417Data = Read<Pdf417DataIOS>(r.pdf417Data); }
void IBcdObjIOS::setPdf417Data(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.pdf417Data, r.pdf417Data); }
void IBcdObjIOS::createQRCodeData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.qrcodeData = Read<QRCodeDataIOS>(r.qrcodeData); }
void IBcdObjIOS::setQRCodeData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.qrcodeData, r.qrcodeData); }
void IBcdObjIOS::createAztecCodeData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.aztecCodeData = Read<AztecCodeDataIOS>(r.aztecCodeData); }
void IBcdObjIOS::setAztecCodeData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.aztecCodeData, r.aztecCodeData); }
void IBcdObjIOS::createDataMatrixData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.dataMatrixData = Read<DataMatrixDataIOS>(r.dataMatrixData); }
void IBcdObjIOS::setDataMatrixData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.dataMatrixData, r.dataMatrixData); }
void IBcdObjIOS::createDatabarData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.databarData = Read<DatabarDataIOS>(r.databarData); }
void IBcdObjIOS::setDatabarData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.databarData, r.databarData); }
void IBcdObjIOS::createGS1CompositeData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.gS1CompositeData = Read<GS1CompositeDataIOS>(r.gS1CompositeData); }
void IBcdObjIOS::setGS1CompositeData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.gS1CompositeData, r.gS1CompositeData); }
void IBcdObjIOS::createMaxiCodeData(const ngxcore::_BarcodeProperty& r, BcdPropertyIOS& p) { p.maxiCodeData = Read<MaxiCodeDataIOS>(r.maxiCodeData); }
void IBcdObjIOS::setMaxiCodeData(ngxcore::_BarcodeProperty& r, const BcdPropertyIOS& p) { Write(p.maxiCodeData, r.maxiCodeData); }

void IBcdObjIOS::readRecord(const ngxcore::_BarcodeProperty& engine, BcdPropertyIOS& p) {
    // A label file may name a barcode Micro QR Code, which the engine keeps
    // under that id until its next write makes it the QR Code of the Micro
    // model. It is read as that QR Code now: read as nothing, the next write
    // of any setting would hand the engine the value's earlier protocol and
    // turn the symbol into another barcode.
    ngxcore::_BarcodeProperty asQr;
    if (engine.protocol == kMicroQrProtocol) {
        asQr = engine;
        asQr.protocol = kQrProtocol;
        asQr.qrcodeData.model = kMicroQrModel;
        asQr.qrcodeData.eccLevel = std::min<int32_t>(asQr.qrcodeData.eccLevel, kMicroQrLastEccLevel);
        asQr.qrcodeData.version = std::min<int32_t>(asQr.qrcodeData.version, kMicroQrLastVersion);
    }
    const ngxcore::_BarcodeProperty& r = engine.protocol == kMicroQrProtocol ? asQr : engine;
    p.data = FromEngineString(r.data);
    createBcdProtocol(r, p);
    createBarcodeData(r, p);
    createPdf417Data(r, p);
    createQRCodeData(r, p);
    createAztecCodeData(r, p);
    createDataMatrixData(r, p);
    createDatabarData(r, p);
    createGS1CompositeData(r, p);
    createMaxiCodeData(r, p);
}

void IBcdObjIOS::writeRecord(const BcdPropertyIOS& p, ngxcore::_BarcodeProperty& r) {
    r.data = ToEngineString(p.data.value_or(std::string()));
    setBcdProtocol(r, p);
    setBarcodeData(r, p);
    setPdf417Data(r, p);
    setQRCodeData(r, p);
    setAztecCodeData(r, p);
    setDataMatrixData(r, p);
    setDatabarData(r, p);
    setGS1CompositeData(r, p);
    setMaxiCodeData(r, p);
}

void IBcdObjIOS::getProperty(BcdPropertyIOS& p) {
    if (!pBcdObj) return;
    ngxcore::_BarcodeProperty r;
    pBcdObj->GetProperties(r);
    readRecord(r, p);
}

void IBcdObjIOS::setProperty(const BcdPropertyIOS& p) {
    if (!pBcdObj) return;
    ngxcore::_BarcodeProperty r;
    // A fresh record would carry protocol 0 (CODE39); an unknown id keeps the
    // barcode's own protocol instead.
    if (!isKnownProtocol(p.protocol)) {
        ngxcore::_BarcodeProperty current;
        pBcdObj->GetProperties(current);
        r.protocol = current.protocol;
    }
    writeRecord(p, r);
    pBcdObj->SetProperties(r);
}

std::string IBcdObjIOS::getText() {
    if (!pBcdObj) return {};
    std::u16string text;
    pBcdObj->GetText(text, false);
    return FromEngineString(text);
}

bool IBcdObjIOS::checkData(const std::string& data) {
    return pBcdObj && pBcdObj->CheckData(ToEngineString(data));
}
