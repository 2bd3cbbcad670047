#pragma once
// A page background's repeated pattern of a text or an image.
#include "BitmapPropertyIOS.h"
#include "FontPropertyIOS.h"

#include <cstdint>
#include <memory>
#include <string>

struct UserPatternPropertyIOS {
    std::string text;
    std::string imageName;
    ByteBuffer pImageData;
    int64_t imageSize = 0;  // read only: a write sends the length of pImageData
    int64_t patternAngle = 0;
    int64_t colorDepth = 0;
    int64_t columnSpace = 0;
    int64_t lineSpace = 0;
    int64_t offset = 0;
    int64_t charSpace = 0;
    bool vertical = false;
    bool seamless = false;
    bool watermark = false;
    std::shared_ptr<FontPropertyIOS> fontProperty = std::make_shared<FontPropertyIOS>();
};
