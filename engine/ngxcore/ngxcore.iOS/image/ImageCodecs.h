#pragma once
// The per-format decoders behind DecodeImageData. Each checks its own
// signature's file in full and fails cleanly on anything it cannot trust.
#include <cstddef>

#include "image/BitmapFormat.h"
#include "image/DecodedImage.h"

namespace ngxcore {

bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeJpeg(const unsigned char* data, size_t size, DecodedImage& out);
// A colour JPEG at its own size decoded straight into a 24-bit BMP file
// image, the same bytes DecodeJpeg and DecodedImageToBMP make together.
// handled false leaves the picture to them (grey, CMYK, scaled down); with
// handled true, null means the file does not decode.
ByteArray DecodeJpegToBmp(const unsigned char* data, size_t size, bool& handled);
bool DecodeTiff(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeGif(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeBmp(const unsigned char* data, size_t size, DecodedImage& out);

}  // namespace ngxcore
