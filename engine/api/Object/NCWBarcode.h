#pragma once
// A barcode object: its whole barcode record cached, written back whole after
// every change and read again, so the cache shows what the engine made of it.
#include "IBcdObjIOS.h"
#include "NCWBarcodeEnums.h"
#include "NCWObject.h"

#include <memory>
#include <string>

class NCWBarcode : public NCWObject {
public:
    static constexpr const char* NumberingPrefix = "[>";
    static constexpr const char* NumberingSuffix = "<]";
    static constexpr int64_t QRCODE = 783;
    static constexpr int64_t DATAMATRIX = 784;
    static constexpr int64_t PDF417_PROTOCOL = 782;
    static constexpr int64_t MAXICODE = 787;
    static constexpr int64_t AZTECCODE = 789;
    static constexpr int64_t RSS = 18;
    static constexpr int64_t GS1COMPOSITE = 788;

    class QRCodeProperties;
    class DataMatrixProperties;
    class PDF417Properties;
    class AztecCodeProperties;
    class MaxiCodeProperties;
    class DataBarProperties;
    class GS1CompositeProperties;

    NCWBarcode(std::shared_ptr<IBcdObjIOS> iBcdObj, std::shared_ptr<INgxIOS> iNgx);
    ~NCWBarcode() override;

    // The set of the current symbology, none for another; the same object
    // for the barcode's whole life.
    QRCodeProperties* QRCode() const;
    DataMatrixProperties* DataMatrix() const;
    PDF417Properties* PDF417() const;
    AztecCodeProperties* AztecCode() const;
    MaxiCodeProperties* MaxiCode() const;
    DataBarProperties* DataBar() const;
    GS1CompositeProperties* GS1Composite() const;

    std::string className() const override { return "TVNGXWrapperMac.NCWBarcode"; }
    const std::shared_ptr<IBcdObjIOS>& iBcdObj() const { return iBcdObj_; }
    const BcdPropertyIOS& bcdProperty() const { return bcdProperty_; }

    // These three re-read the engine's record before changing their field.
    int64_t bcdProtocol() const { return bcdProperty_.protocol; }
    void setBcdProtocol(int64_t protocol);
    std::string data() const { return bcdProperty_.data.value_or(std::string()); }
    void setData(const std::string& data);
    bool showChar() const;
    void setShowChar(bool on);

    // Stored values that are no case read as the fallback: Manual, Medium,
    // Ratio3, Left.
    NCWStartStopCode codaBarStartStop() const;
    void setCodaBarStartStop(NCWStartStopCode code);
    int64_t length() const;
    void setLength(int64_t length);
    NCWBarcodeWidth width() const;
    void setWidth(NCWBarcodeWidth width);
    NCWBarcodeRatio ratio() const;
    void setRatio(NCWBarcodeRatio ratio);
    NCWBarcodeCharacterAlign charAlign() const;
    void setCharAlign(NCWBarcodeCharacterAlign align);
    bool checkDigit() const;
    void setCheckDigit(bool on);
    bool enableMargin() const;
    void setEnableMargin(bool on);
    bool autoLength() const;
    void setAutoLength(bool on);
    bool removeParentheses() const;
    void setRemoveParentheses(bool on);
    bool equalizeBar() const;
    void setEqualizeBar(bool on);
    bool bearerBar() const;
    void setBearerBar(bool on);
    bool zeroFill() const;
    void setZeroFill(bool on);

    bool checkData(const std::string& input) const { return iBcdObj_ && iBcdObj_->checkData(input); }
    // False for an object linked to a database field.
    bool hasNumberingArea() const override;
    // The first prefix opens before the first suffix; nothing need stand between.
    static bool holdsNumberingArea(const std::string& data);
    void updateProperties() override;

    // Sends the whole cached record and reads it again; the property sets
    // write through this after changing their part.
    void send();
    BcdPropertyIOS& cachedRecord() { return bcdProperty_; }

private:
    // QR Code data always goes to the engine as UTF-8.
    void setEncode();
    BarcodeDataIOS& linear();
    const BarcodeDataIOS* linearOrNull() const { return bcdProperty_.barcodeData.get(); }
    template <class T>
    void writeLinear(T BarcodeDataIOS::*field, T value);

    std::shared_ptr<IBcdObjIOS> iBcdObj_;
    BcdPropertyIOS bcdProperty_;
    std::unique_ptr<AztecCodeProperties> aztecCodeProperties_;
    std::unique_ptr<DataBarProperties> dataBarProperties_;
    std::unique_ptr<DataMatrixProperties> dataMatrixProperties_;
    std::unique_ptr<GS1CompositeProperties> gs1CompositeProperties_;
    std::unique_ptr<MaxiCodeProperties> maxiCodeProperties_;
    std::unique_ptr<PDF417Properties> pdf417Properties_;
    std::unique_ptr<QRCodeProperties> qrCodeProperties_;
};
