#pragma once
// The gate between bytes from outside (a file, a package, a metafile record)
// and the BMP toolbox, whose operations trust the headers they read. Only a
// plain 40-byte-header image whose every part lies inside the bytes given
// passes as it is; any other image the decoder reads is rebuilt into that
// form, and everything else is refused.
#include <cstddef>
#include <cstdint>

#include "image/BitmapFormat.h"

namespace ngxcore {

// Largest width or height accepted from outside, and largest pixel area.
constexpr int32_t kMaxBmpSide = 1 << 16;
constexpr int64_t kMaxBmpBytes = int64_t(1) << 30;

// True for "BM", a 40-byte info header, a positive width and height within
// the limits, one plane, 1, 4, 8, 16, 24 or 32 bits, no compression, a pixel
// offset past the colour table, and rows that end inside the recorded file
// size, which itself lies inside size.
bool IsTrustedBmpImage(const unsigned char* data, size_t size);

// The same checks for a packed DIB (info header first) in dib[0, size),
// with its rows at bitsOffset from the DIB's start and its colour table
// right after the header. height may be negative (top row first) only when
// allowTopDown is set.
bool IsTrustedPackedDib(const unsigned char* dib, size_t size, size_t bitsOffset, bool allowTopDown = false);

// The row stride of a BMP image: ((bits * width + 31) / 32) * 4, or -1 when
// the width or depth is out of range.
int64_t BmpRowStride(int64_t width, int bitCount);

// A BMP file image made from outside bytes: a copy of a trusted image, the
// decoder's rebuild of any other image it can read (BMPs with longer
// headers, bit fields or run-length rows included), null otherwise.
ByteArray AdmitBmpImage(const unsigned char* data, size_t size);

}  // namespace ngxcore
