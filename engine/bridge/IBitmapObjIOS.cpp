/*
 * Moves image settings, names and bytes between bridge values and the engine's image object,
 * through a typed pointer set once in Initialize. Reading asks the engine twice: once for the
 * settings and the byte count, then again with a buffer of that size. Writing fills a record from
 * the value and then attaches the value's bytes. The static helpers touch only the two records
 * they are given, so they work without an object, and the four coded settings pass a range check
 * in both directions.
 */
#include "IBitmapObjIOS.h"

#include "KindWrapper.h"
#include "picture/IBitmapObj.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace bridge;
using ngxcore::Low32;

namespace {

// Both ends are included. The test is made on the 64-bit value, before any narrowing: 4294967297
// cast to 32 bits would typically become 1 and pass for a valid code, but here it fails against a
// last code of 7.
bool InRange(int64_t v, int64_t last) {
    return v >= 0 && v <= last;
}

DRect EngineRectToCG(const ngxcore::CRect& r) {
    return CPPRectToCGRect(ngxcore::tagRECT{r.left, r.top, r.right, r.bottom});
}

}  // namespace

void IBitmapObjIOS::Initialize(ngxcore::INxObj* object) {
    // The base has to take the object first, since getObject() is read on the next line.
    INxObjIOS::Initialize(object);
    pBitmapObj = KindOf<ngxcore::IBitmapObj>(getObject());
}

std::shared_ptr<INxObjIOS> IBitmapObjIOS::clone() {
    return CloneAsKind<IBitmapObjIOS>(pBitmapObj);
}

// Codes 0 to 7 overwrite the value's shape; an 8 from the engine leaves it as it was. The three
// create methods below follow the same pattern with their own last codes.
void IBitmapObjIOS::createTrimmingShape(const ngxcore::_BitmapProperty& r, BitmapPropertyIOS& p) {
    if (InRange(r.trimmingShape, 7)) p.trimmingShape = r.trimmingShape;
}

void IBitmapObjIOS::createEffect(const ngxcore::_BitmapProperty& r, BitmapPropertyIOS& p) {
    if (InRange(r.effect, 6)) p.effect = r.effect;
}

void IBitmapObjIOS::createBinarizationMethod(const ngxcore::_BitmapProperty& r, BitmapPropertyIOS& p) {
    if (InRange(r.binarizationMethod, 3)) p.binarizationMethod = r.binarizationMethod;
}

void IBitmapObjIOS::createDitherKind(const ngxcore::_BitmapProperty& r, BitmapPropertyIOS& p) {
    if (InRange(r.ditherKind, 2)) p.ditherKind = r.ditherKind;
}

void IBitmapObjIOS::setTrimmingShape(ngxcore::_BitmapProperty& r, const BitmapPropertyIOS& p) {
    r.bTrimming = p.bTrimming;
    r.trimmingShape = InRange(p.trimmingShape, 7) ? static_cast<int32_t>(p.trimmingShape) : 0;
}

void IBitmapObjIOS::setEffect(ngxcore::_BitmapProperty& r, const BitmapPropertyIOS& p) {
    r.effect = InRange(p.effect, 6) ? static_cast<int32_t>(p.effect) : 0;
}

void IBitmapObjIOS::setBinarizationMethod(ngxcore::_BitmapProperty& r, const BitmapPropertyIOS& p) {
    r.binarizationMethod = InRange(p.binarizationMethod, 3) ? static_cast<int32_t>(p.binarizationMethod) : 0;
}

void IBitmapObjIOS::setDitherKind(ngxcore::_BitmapProperty& r, const BitmapPropertyIOS& p) {
    r.ditherKind = InRange(p.ditherKind, 2) ? static_cast<int32_t>(p.ditherKind) : 0;
}

// Copies neither the image name nor the image bytes; getProperty handles those itself, and a
// caller using this method directly has to do the same.
void IBitmapObjIOS::readRecord(const ngxcore::_BitmapProperty& r, BitmapPropertyIOS& p) {
    p.imageSize = r.imageSize;
    p.bChangeImage = r.bChangeImage;
    p.rcTrimmingRect = EngineRectToCG(r.rcTrimmingRect);
    p.bTrimming = r.bTrimming;
    createTrimmingShape(r, p);
    p.bTransparent = r.bTransparent;
    p.nTransparentRed = r.nTransparentRed;
    p.nTransparentGreen = r.nTransparentGreen;
    p.nTransparentBlue = r.nTransparentBlue;
    createEffect(r, p);
    p.nBrightness = r.nBrightness;
    p.nContrast = r.nContrast;
    p.nPhotoEnhanceIndex = r.nPhotoEnhanceIndex;
    createBinarizationMethod(r, p);
    createDitherKind(r, p);
    p.nBinaryPoint = r.nBinaryPoint;
    p.nGamma = r.nGamma;
    p.nDarker = r.nDarker;
    p.nRedCoefficient = r.nRedCoefficient;
    p.nGreenCoefficient = r.nGreenCoefficient;
    p.nBlueCoefficient = r.nBlueCoefficient;
}

// Leaves pImageData and imageSize alone. setProperty fills them after this call, so a new caller
// must set both before handing the record to the engine.
void IBitmapObjIOS::writeRecord(const BitmapPropertyIOS& p, ngxcore::_BitmapProperty& r) {
    r.imageName = ToEngineString(p.imageName);
    r.bChangeImage = p.bChangeImage;
    const ngxcore::tagRECT t = CGRectToCPPRect(p.rcTrimmingRect);
    r.rcTrimmingRect = ngxcore::CRect(t);
    setTrimmingShape(r, p);
    r.bTransparent = p.bTransparent;
    r.nTransparentRed = Low32(p.nTransparentRed);
    r.nTransparentGreen = Low32(p.nTransparentGreen);
    r.nTransparentBlue = Low32(p.nTransparentBlue);
    setEffect(r, p);
    r.nBrightness = Low32(p.nBrightness);
    r.nContrast = Low32(p.nContrast);
    r.nPhotoEnhanceIndex = Low32(p.nPhotoEnhanceIndex);
    setBinarizationMethod(r, p);
    setDitherKind(r, p);
    r.nBinaryPoint = p.nBinaryPoint;
    r.nGamma = Low32(p.nGamma);
    r.nDarker = Low32(p.nDarker);
    r.nRedCoefficient = Low32(p.nRedCoefficient);
    r.nGreenCoefficient = Low32(p.nGreenCoefficient);
    r.nBlueCoefficient = Low32(p.nBlueCoefficient);
}

void IBitmapObjIOS::getProperty(BitmapPropertyIOS& p) {
    if (!pBitmapObj) return;
    ngxcore::_BitmapProperty r;
    // The first call brings no buffer; the imageSize it reports decides whether a second call is
    // made and how large its buffer is.
    r.pImageData = nullptr;
    pBitmapObj->GetProperties(r);
    p.setImageName(FromEngineString(r.imageName));
    const uint32_t count = r.imageSize;
    if (count != 0) {
        std::vector<uint8_t> buffer(count);
        ngxcore::_BitmapProperty withBytes;
        withBytes.pImageData = buffer.data();
        pBitmapObj->GetProperties(withBytes);
        // The buffer holds what the first answer counted, never more.
        const size_t copied = std::min<size_t>(withBytes.imageSize, buffer.size());
        // A new vector is put into p instead of refilling the old one, so anyone else sharing the
        // earlier buffer keeps its bytes unchanged.
        if (copied != 0)
            p.pImageData = std::make_shared<std::vector<uint8_t>>(buffer.begin(), buffer.begin() + copied);
    }
    // Settings and imageSize come from the first answer; the second record serves only to fetch
    // the bytes.
    readRecord(r, p);
}

void IBitmapObjIOS::setProperty(const BitmapPropertyIOS& p) {
    if (!pBitmapObj || !p.pImageData) return;
    ngxcore::_BitmapProperty r;
    writeRecord(p, r);
    // A missing buffer has already ended the call above, but a present, empty one gets this far
    // and is sent as a null pointer with size 0. Otherwise the record borrows p's buffer without
    // copying it.
    r.pImageData = p.pImageData->empty() ? nullptr : p.pImageData->data();
    r.imageSize = static_cast<uint32_t>(p.pImageData->size());
    pBitmapObj->SetProperties(r);
}

bool IBitmapObjIOS::makeObjectFromBinary(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The engine takes the length as an int, so a larger size could not be passed on correctly.
    if (!pBitmapObj || bytes.size() > size_t(INT_MAX)) return false;
    // The engine is handed a copy, so nothing it does through the pointer can change the caller's
    // const bytes.
    std::vector<uint8_t> copy(bytes);
    return pBitmapObj->MakeObjectFromBinary(ToEngineString(name), copy.empty() ? nullptr : copy.data(),
                                            static_cast<int>(copy.size()));
}

// Without an image object the answer is a default-constructed rectangle.
DRect IBitmapObjIOS::getUntrimmedPosition() {
    return pBitmapObj ? EngineRectToCG(pBitmapObj->getUntrimmedPosition()) : DRect{};
}
