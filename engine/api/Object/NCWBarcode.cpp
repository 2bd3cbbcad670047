/*
 * Keeps a barcode as one cached record: protocol, data and optional parts for the families of
 * symbologies. Setters change the cache and end in send, which writes the record whole and reads
 * it back. Options of the linear part go through writeLinear, which creates that part when it is
 * absent, while their getters take an absent part as zero or false. The property sets are handed
 * out by the cached protocol.
 */
#include "NCWBarcode.h"

#include "NCWBarcodeSets.h"

namespace {

// One comparison covers both ends: cast to unsigned, -1 becomes 18446744073709551615, which is
// above a last of 4 and so is out of range.
bool InRange(int64_t v, uint64_t last) { return static_cast<uint64_t>(v) <= last; }

}  // namespace

NCWBarcode::NCWBarcode(std::shared_ptr<IBcdObjIOS> iBcdObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iBcdObj, std::move(iNgx)), iBcdObj_(std::move(iBcdObj)) {
    // With no engine object the property sets are not built, so accessors such as QRCode return
    // null whatever the protocol.
    if (!iBcdObj_) return;
    iBcdObj_->getProperty(bcdProperty_);
    // Written straight back without the modified flag: only the code page
    // changes, which the user did not ask for.
    if (bcdProperty_.protocol == QRCODE) {
        setEncode();
        iBcdObj_->setProperty(bcdProperty_);
    }
    // All seven sets are built whatever the protocol, so setBcdProtocol can change the symbology
    // without building any.
    aztecCodeProperties_ = std::make_unique<AztecCodeProperties>(this);
    dataBarProperties_ = std::make_unique<DataBarProperties>(this);
    dataMatrixProperties_ = std::make_unique<DataMatrixProperties>(this);
    gs1CompositeProperties_ = std::make_unique<GS1CompositeProperties>(this);
    maxiCodeProperties_ = std::make_unique<MaxiCodeProperties>(this);
    pdf417Properties_ = std::make_unique<PDF417Properties>(this);
    qrCodeProperties_ = std::make_unique<QRCodeProperties>(this);
}

// Defined here because the set types are only forward-declared in the header, and unique_ptr needs
// them complete to delete them.
NCWBarcode::~NCWBarcode() = default;

// A pointer kept from before a protocol change stays valid, but a new call then returns null.
NCWBarcode::QRCodeProperties* NCWBarcode::QRCode() const {
    return bcdProperty_.protocol == QRCODE ? qrCodeProperties_.get() : nullptr;
}

NCWBarcode::PDF417Properties* NCWBarcode::PDF417() const {
    return bcdProperty_.protocol == PDF417_PROTOCOL ? pdf417Properties_.get() : nullptr;
}

NCWBarcode::AztecCodeProperties* NCWBarcode::AztecCode() const {
    return bcdProperty_.protocol == AZTECCODE ? aztecCodeProperties_.get() : nullptr;
}

NCWBarcode::MaxiCodeProperties* NCWBarcode::MaxiCode() const {
    return bcdProperty_.protocol == MAXICODE ? maxiCodeProperties_.get() : nullptr;
}

NCWBarcode::DataBarProperties* NCWBarcode::DataBar() const {
    return bcdProperty_.protocol == RSS ? dataBarProperties_.get() : nullptr;
}

NCWBarcode::GS1CompositeProperties* NCWBarcode::GS1Composite() const {
    return bcdProperty_.protocol == GS1COMPOSITE ? gs1CompositeProperties_.get() : nullptr;
}

NCWBarcode::DataMatrixProperties* NCWBarcode::DataMatrix() const {
    return bcdProperty_.protocol == DATAMATRIX ? dataMatrixProperties_.get() : nullptr;
}

void NCWBarcode::updateProperties() {
    NCWObject::updateProperties();
    if (iBcdObj_) iBcdObj_->getProperty(bcdProperty_);
}

// 65001 is the Windows code page number for UTF-8. The QR part is created first if the record came
// without one.
void NCWBarcode::setEncode() {
    if (!bcdProperty_.qrcodeData) bcdProperty_.qrcodeData = std::make_shared<QRCodeDataIOS>();
    bcdProperty_.qrcodeData->MBCS = 65001;
}

// For writing only: getters use linearOrNull, so that reading an option never adds a linear part
// to the record.
BarcodeDataIOS& NCWBarcode::linear() {
    if (!bcdProperty_.barcodeData) bcdProperty_.barcodeData = std::make_shared<BarcodeDataIOS>();
    return *bcdProperty_.barcodeData;
}

void NCWBarcode::send() {
    if (!iBcdObj_) return;
    iBcdObj_->setProperty(bcdProperty_);
    updateProperties();
}

// T is deduced from both arguments, so the value must have exactly the type of the field or the
// call does not compile. Nothing is read first: the other fields go out as cached.
template <class T>
void NCWBarcode::writeLinear(T BarcodeDataIOS::*field, T value) {
    linear().*field = value;
    send();
}

void NCWBarcode::setBcdProtocol(int64_t protocol) {
    if (!iBcdObj_) return;
    // Must come before the assignment, since it overwrites the cache and would undo the new
    // protocol.
    iBcdObj_->getProperty(bcdProperty_);
    bcdProperty_.protocol = protocol;
    send();
}

void NCWBarcode::setData(const std::string& data) {
    if (!iBcdObj_) return;
    iBcdObj_->getProperty(bcdProperty_);
    bcdProperty_.data = data;
    // Tests the protocol just read from the engine, and runs before send so that the code page
    // goes out together with the data.
    if (bcdProperty_.protocol == QRCODE) setEncode();
    send();
}

bool NCWBarcode::showChar() const { return linearOrNull() && linearOrNull()->showChar; }

void NCWBarcode::setShowChar(bool on) {
    if (!iBcdObj_) return;
    iBcdObj_->getProperty(bcdProperty_);
    writeLinear(&BarcodeDataIOS::showChar, on);
}

NCWStartStopCode NCWBarcode::codaBarStartStop() const {
    const int64_t v = linearOrNull() ? linearOrNull()->codaBarStartStop : 0;
    // The range check comes before the optional is dereferenced: 0 to 4 are looked up, while 7 or
    // -1 read as Manual.
    return InRange(v, 4) ? *NCWStartStopCode::init(v) : NCWStartStopCode(NCWStartStopCode::Manual);
}
void NCWBarcode::setCodaBarStartStop(NCWStartStopCode code) {
    writeLinear(&BarcodeDataIOS::codaBarStartStop, code.rawValue());
}

int64_t NCWBarcode::length() const { return linearOrNull() ? linearOrNull()->length : 0; }
void NCWBarcode::setLength(int64_t length) { writeLinear(&BarcodeDataIOS::length, length); }

NCWBarcodeWidth NCWBarcode::width() const {
    return StoredWidth(linearOrNull() ? linearOrNull()->width : 0, NCWBarcodeWidth::Medium);
}
void NCWBarcode::setWidth(NCWBarcodeWidth width) { writeLinear(&BarcodeDataIOS::width, width.rawValue()); }

NCWBarcodeRatio NCWBarcode::ratio() const {
    // An absent linear part is looked up as 0, so it reads the same as a stored 0.
    auto r = NCWBarcodeRatio::init(linearOrNull() ? linearOrNull()->ratio : 0);
    return r ? *r : NCWBarcodeRatio(NCWBarcodeRatio::Ratio3);
}
void NCWBarcode::setRatio(NCWBarcodeRatio ratio) { writeLinear(&BarcodeDataIOS::ratio, ratio.rawValue()); }

NCWBarcodeCharacterAlign NCWBarcode::charAlign() const {
    return StoredAlign(linearOrNull() ? linearOrNull()->charAlign : 0);
}
void NCWBarcode::setCharAlign(NCWBarcodeCharacterAlign align) {
    writeLinear(&BarcodeDataIOS::charAlign, align.rawValue());
}

// Makes the getter and setter of one flag. The field is named apart because it can differ from the
// public name, as margin does for enableMargin. showChar is not made this way, as its setter reads
// the engine's record first.
#define NCW_BARCODE_FLAG(getter, setter, field)                                               \
    bool NCWBarcode::getter() const { return linearOrNull() && linearOrNull()->field; }     \
    void NCWBarcode::setter(bool on) { writeLinear(&BarcodeDataIOS::field, on); }
NCW_BARCODE_FLAG(checkDigit, setCheckDigit, checkDigit)
NCW_BARCODE_FLAG(enableMargin, setEnableMargin, margin)
NCW_BARCODE_FLAG(autoLength, setAutoLength, lengthAuto)
NCW_BARCODE_FLAG(removeParentheses, setRemoveParentheses, removeParentheses)
NCW_BARCODE_FLAG(equalizeBar, setEqualizeBar, equalizeBar)
NCW_BARCODE_FLAG(bearerBar, setBearerBar, bearerBar)
NCW_BARCODE_FLAG(zeroFill, setZeroFill, zeroFill)
#undef NCW_BARCODE_FLAG

bool NCWBarcode::hasNumberingArea() const {
    return databaseProperty_.mergeField.empty() && holdsNumberingArea(data());
}

// Only the first occurrence of each mark counts. In "a[>1<]" the prefix is at 1 and the suffix at
// 4, so it holds an area; in "<][>1<]" the first suffix is at 0, before the prefix at 2, so it
// does not.
bool NCWBarcode::holdsNumberingArea(const std::string& d) {
    const size_t prefix = d.find(NumberingPrefix);
    const size_t suffix = d.find(NumberingSuffix);
    return prefix != std::string::npos && suffix != std::string::npos && prefix < suffix;
}
