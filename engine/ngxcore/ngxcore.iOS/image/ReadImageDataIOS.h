#pragma once
// Decoding of image files and image bytes into BMP file images.
#include <string>

#include "image/BitmapFormat.h"
#include "image/DecodedImage.h"

namespace ngxcore {

// A new 24-bit BMP file image for an image without alpha, or a 32-bit one
// with straight (not premultiplied) colour for an image with alpha; rows
// bottom-up as BMP keeps them. Null when the file cannot be read or decoded.
ByteArray ReadImageDataIOS(const std::string& path);
// A picture larger than a label can use comes out scaled down (see
// DecodeBound); reduced, when given, says whether it was.
ByteArray ReadImageDataIOS(const unsigned char* data, unsigned size, bool* reduced = nullptr);

// The same for an image already decoded.
ByteArray DecodedImageToBMP(const DecodedImage& image);

}  // namespace ngxcore
