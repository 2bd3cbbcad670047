#pragma once
// What the engine object bridge needs of a picture beyond INxObj, and the
// record that carries a picture's settings and bytes across it.
#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "objects/INxObj.h"

namespace ngxcore {

struct _BitmapProperty {
    std::u16string imageName;
    // In: the image bytes; out: a caller-owned buffer of imageSize bytes, or
    // null to learn the size.
    unsigned char* pImageData = nullptr;
    uint32_t imageSize = 0;
    bool bChangeImage = false;
    CRect rcTrimmingRect;
    bool bTrimming = false;
    int32_t trimmingShape = 0;
    bool bTransparent = false;
    int32_t nTransparentRed = 255;
    int32_t nTransparentGreen = 255;
    int32_t nTransparentBlue = 255;
    int32_t effect = 0;
    int32_t nBrightness = 50;
    int32_t nContrast = 50;
    int32_t nPhotoEnhanceIndex = 4;
    int32_t binarizationMethod = 3;
    int32_t ditherKind = 1;
    uint16_t nBinaryPoint = 128;
    int32_t nGamma = 100;
    int32_t nDarker = 0;
    int32_t nRedCoefficient = 30;
    int32_t nGreenCoefficient = 59;
    int32_t nBlueCoefficient = 11;
};

class IBitmapObj : public virtual INxObj {
public:
    virtual bool MakeObjectFromBinary(std::u16string name, unsigned char* data, int length) = 0;
    virtual void SetProperties(_BitmapProperty property) = 0;
    virtual void GetProperties(_BitmapProperty& property) = 0;
    virtual CRect getUntrimmedPosition() = 0;
};

}  // namespace ngxcore
