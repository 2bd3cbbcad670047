#pragma once
// The per-format decoders behind DecodeImageData. Each checks its own
// signature's file in full and fails cleanly on anything it cannot trust.
#include <cstddef>

#include "image/DecodedImage.h"

namespace ngxcore {

bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeJpeg(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeTiff(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeGif(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeBmp(const unsigned char* data, size_t size, DecodedImage& out);

}  // namespace ngxcore
