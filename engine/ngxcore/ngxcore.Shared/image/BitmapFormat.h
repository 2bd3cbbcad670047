#pragma once
// Conversions between raw pixel rows and the in-memory image of a BMP file,
// the engine's exchange form for raster images.
//
// Row layouts of the raw forms (top row first unless said otherwise):
//   1 bit:  most significant bit first, 1 = white; rows of ((w + 31) / 32) * 4 bytes
//   8 bit:  one grey level a pixel; rows of ((w * 8 + 31) / 32) * 4 bytes
//   24 bit: three bytes a pixel; rows of ((w * 3 + 3) / 4) * 4 bytes
//   32 bit: three colour bytes and an alpha a pixel; rows of w * 4 bytes
// Every result is a new array owned by the caller, or null when the image is
// empty or too large for the 32-bit size fields of a BMP file.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ngxcore {

using ByteArray = std::unique_ptr<unsigned char[]>;

// Bytes of one raw row at the given depth, or -1 when the width is negative
// or the row would not fit a 32-bit size.
int64_t BitmapRowBytes(int width, int bitsPerPixel);

// Composites 32-bit pixels onto black and writes padded 24-bit rows.
ByteArray BitmapData32To24(const unsigned char* data, int width, int height);
// Padded 24-bit rows to opaque 32-bit rows.
ByteArray BitmapData24To32(const unsigned char* data, int width, int height);
// Padded 1-bit rows to opaque black-and-white 32-bit rows.
ByteArray BitmapData1To32(const unsigned char* data, int width, int height);

// A BMP file image holding the rows as they come (the first source row ends
// up as the bottom row). An angle other than 0 or 180 swaps the width and the
// height written into the header; the pixel data keeps its size.
ByteArray BitmapDataToBMPFileFormat1(const unsigned char* bits, int width, int height, int angle);
ByteArray BitmapDataToBMPFileFormat8(const unsigned char* bits, int width, int height, int angle);
ByteArray BitmapDataToBMPFileFormat24(const unsigned char* bits, int width, int height, int angle);
ByteArray BitmapDataToBMPFileFormat32(const unsigned char* bits, int width, int height, int angle);

// The same at any of the four depths, with the resolution written into the
// header given in pixels per metre (the builders above write 3780, 96 dpi).
ByteArray BitmapDataToBMPFileFormat(const unsigned char* bits, int width, int height, int bitsPerPixel,
                                    int angle, uint32_t pixelsPerMetre);

// The total size recorded at offset 2 of a BMP file image.
uint32_t BmpFileSize(const unsigned char* bmp);

}  // namespace ngxcore
