#pragma once
// The wrapper of an image object: its record as one value, building the
// image from file bytes and the image's rectangle before trimming.
#include "BitmapPropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class IBitmapObj;
struct _BitmapProperty;
}  // namespace ngxcore

class IBitmapObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IBitmapObj* getBitmapObj() const { return pBitmapObj; }

    // The image bytes come along when the engine holds any; an image without
    // bytes leaves the value's buffer as it was.
    void getProperty(BitmapPropertyIOS& property);
    // Nothing at all happens for a value without image bytes; the byte count
    // sent is the buffer's, whatever imageSize says.
    void setProperty(const BitmapPropertyIOS& property);
    bool makeObjectFromBinary(const std::string& name, const std::vector<uint8_t>& bytes);
    DRect getUntrimmedPosition();

    // Codes outside their ranges: on reading the value keeps its own, on
    // writing the engine gets 0.
    static void readRecord(const ngxcore::_BitmapProperty& record, BitmapPropertyIOS& property);
    static void writeRecord(const BitmapPropertyIOS& property, ngxcore::_BitmapProperty& record);

    static void createTrimmingShape(const ngxcore::_BitmapProperty& record, BitmapPropertyIOS& property);
    static void createEffect(const ngxcore::_BitmapProperty& record, BitmapPropertyIOS& property);
    static void createBinarizationMethod(const ngxcore::_BitmapProperty& record, BitmapPropertyIOS& property);
    static void createDitherKind(const ngxcore::_BitmapProperty& record, BitmapPropertyIOS& property);
    // Also carries bTrimming, which travels beside the shape.
    static void setTrimmingShape(ngxcore::_BitmapProperty& record, const BitmapPropertyIOS& property);
    static void setEffect(ngxcore::_BitmapProperty& record, const BitmapPropertyIOS& property);
    static void setBinarizationMethod(ngxcore::_BitmapProperty& record, const BitmapPropertyIOS& property);
    static void setDitherKind(ngxcore::_BitmapProperty& record, const BitmapPropertyIOS& property);

private:
    ngxcore::IBitmapObj* pBitmapObj = nullptr;
};
