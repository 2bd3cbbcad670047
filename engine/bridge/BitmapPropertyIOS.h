#pragma once
// The image record: the image file's name and bytes, trimming, transparency,
// the effect and the settings that make it black and white for printing.
// The image bytes are shared, not copied, when a value is copied or set.
#include "DGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using ByteBuffer = std::shared_ptr<std::vector<uint8_t>>;

struct BitmapPropertyIOS {
    std::string imageName;
    ByteBuffer pImageData;
    int64_t imageSize = 0;
    bool bChangeImage = false;
    DRect rcTrimmingRect;
    bool bTrimming = false;
    int64_t trimmingShape = 0;
    bool bTransparent = false;
    int64_t nTransparentRed = 0;
    int64_t nTransparentGreen = 0;
    int64_t nTransparentBlue = 0;
    int64_t effect = 0;
    int64_t nBrightness = 0;
    int64_t nContrast = 0;
    int64_t nPhotoEnhanceIndex = 0;
    int64_t binarizationMethod = 0;
    int64_t ditherKind = 0;
    uint16_t nBinaryPoint = 0;
    int64_t nGamma = 0;
    int64_t nDarker = 0;
    int64_t nRedCoefficient = 0;
    int64_t nGreenCoefficient = 0;
    int64_t nBlueCoefficient = 0;

    void setImageName(const std::string& name) { imageName = name; }
};
