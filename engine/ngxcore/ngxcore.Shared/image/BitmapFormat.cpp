/*
 * Builds BMP file images in memory and converts raw pixel rows between depths. BitmapRowBytes sets
 * the row length for both jobs, and ImageBytes turns it into a checked total before anything is
 * allocated. The four fixed-depth builders go through BitmapDataToBMPFileFormat, and the three
 * converters hand a row function to ConvertRows. Failure is reported as a null array.
 */
#include "image/BitmapFormat.h"

#include <cstring>
#include <limits>
#include <new>

namespace ngxcore {

namespace {

constexpr int64_t kMaxImageBytes = std::numeric_limits<int32_t>::max();
constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dpi

// BMP fields are little-endian; writing byte by byte gives that order on any host and needs no
// alignment of p.
void PutU16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Size of the pixel data of a width x height image, or -1 when it is empty
// or too large for the size fields of a BMP file.
int64_t ImageBytes(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0) return -1;
    // An unsupported depth comes back as -1 and is refused below, which is how the builders reject
    // it.
    const int64_t row = BitmapRowBytes(width, bitsPerPixel);
    if (row <= 0) return -1;
    // Row and height are both below 2^31, so the 64-bit product cannot overflow before the limit
    // is tested.
    const int64_t total = row * height;
    return total > kMaxImageBytes ? -1 : total;
}

ByteArray NewZeroed(int64_t bytes) {
    // The nothrow form gives null when memory runs out, which callers test for, instead of
    // throwing.
    ByteArray p(new (std::nothrow) unsigned char[static_cast<size_t>(bytes)]);
    if (p) std::memset(p.get(), 0, static_cast<size_t>(bytes));
    return p;
}

}  // namespace

ByteArray BitmapDataToBMPFileFormat(const unsigned char* bits, int width, int height, int bitsPerPixel,
                                    int angle, uint32_t pixelsPerMetre) {
    const int64_t dataSize = ImageBytes(width, height, bitsPerPixel);
    if (dataSize < 0) return nullptr;
    const uint32_t colours = bitsPerPixel == 1 ? 2 : bitsPerPixel == 8 ? 256 : 0;
    // The file header takes 14 bytes and the info header 40, then four bytes for each palette
    // entry: pixels start at 62 for 1 bit, 1078 for 8 bit and 54 for 24 or 32 bit.
    const uint32_t dataOffset = 54 + 4 * colours;
    const int64_t total = dataOffset + dataSize;
    // The pixel data passed the limit alone; headers and palette can still push the sum over it.
    if (total > kMaxImageBytes) return nullptr;
    ByteArray bmp = NewZeroed(total);
    if (!bmp) return nullptr;

    const bool turned = angle != 0 && angle != 180;
    unsigned char* p = bmp.get();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<uint32_t>(total));
    PutU32(p + 10, dataOffset);
    PutU32(p + 14, 40);
    PutU32(p + 18, static_cast<uint32_t>(turned ? height : width));
    PutU32(p + 22, static_cast<uint32_t>(turned ? width : height));
    PutU16(p + 26, 1);
    PutU16(p + 28, static_cast<uint32_t>(bitsPerPixel));
    // The compression field at offset 30 is skipped and stays zero from NewZeroed, which marks the
    // rows as uncompressed.
    PutU32(p + 34, static_cast<uint32_t>(dataSize));
    PutU32(p + 38, pixelsPerMetre);
    PutU32(p + 42, pixelsPerMetre);
    PutU32(p + 46, colours);
    PutU32(p + 50, colours);
    for (uint32_t i = 0; i < colours; ++i) {
        // Two entries are black and white; 256 entries are the grey ramp.
        const unsigned char level = static_cast<unsigned char>(colours == 2 ? i * 255 : i);
        unsigned char* e = p + 54 + 4 * i;
        e[0] = e[1] = e[2] = level;
    }
    // Null bits give a valid file with zeroed pixels; otherwise bits must hold dataSize bytes, row
    // padding included.
    if (bits) std::memcpy(p + dataOffset, bits, static_cast<size_t>(dataSize));
    return bmp;
}

int64_t BitmapRowBytes(int width, int bitsPerPixel) {
    if (width < 0) return -1;
    // Widened first, so that the products below stay exact for the largest int width and the final
    // limit test sees the true size.
    const int64_t w = width;
    int64_t row;
    switch (bitsPerPixel) {
        case 1:
            // Rows are padded to whole four-byte units: 33 pixels need two units, 8 bytes. At 24
            // bits, 5 pixels take 15 bytes and are padded to 16.
            row = (w + 31) / 32 * 4;
            break;
        case 8:
            row = (w * 8 + 31) / 32 * 4;
            break;
        case 24:
            row = (w * 3 + 3) / 4 * 4;
            break;
        case 32:
            row = w * 4;
            break;
        default:
            return -1;
    }
    return row > kMaxImageBytes ? -1 : row;
}

namespace {

// A new image of toBits a pixel from rows of fromBits, converted a row at a
// time by convert(source row, destination row); null when either size is
// unusable or memory runs out.
template <typename ConvertRow>
ByteArray ConvertRows(const unsigned char* data, int width, int height, int fromBits, int toBits,
                      ConvertRow convert) {
    const int64_t size = ImageBytes(width, height, toBits);
    // Both depths are checked, since either can be the larger one: 32 to 24 shrinks the image, 1
    // to 32 grows it.
    if (!data || size < 0 || ImageBytes(width, height, fromBits) < 0) return nullptr;
    ByteArray out = NewZeroed(size);
    if (!out) return nullptr;
    const int64_t inRow = BitmapRowBytes(width, fromBits);
    const int64_t outRow = BitmapRowBytes(width, toBits);
    // The row function writes pixels only, so the padding at the end of each output row keeps its
    // zeros.
    for (int y = 0; y < height; ++y) convert(data + y * inRow, out.get() + y * outRow);
    return out;
}

}  // namespace

ByteArray BitmapData32To24(const unsigned char* data, int width, int height) {
    return ConvertRows(data, width, height, 32, 24, [width](const unsigned char* s, unsigned char* d) {
        for (int x = 0; x < width; ++x, s += 4, d += 3) {
            const unsigned a = s[3];
            // Scales by alpha with rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255
            // = 100. Alpha 255 leaves the value unchanged and alpha 0 gives black.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * a + 127) / 255);
        }
    });
}

ByteArray BitmapData24To32(const unsigned char* data, int width, int height) {
    return ConvertRows(data, width, height, 24, 32, [width](const unsigned char* s, unsigned char* d) {
        for (int x = 0; x < width; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    });
}

ByteArray BitmapData1To32(const unsigned char* data, int width, int height) {
    return ConvertRows(data, width, height, 1, 32, [width](const unsigned char* s, unsigned char* d) {
        for (int x = 0; x < width; ++x, d += 4) {
            // Pixel 10 is in byte 1 under mask 0x80 >> 2 = 0x20.
            const unsigned char v = (s[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            d[0] = d[1] = d[2] = v;
            d[3] = 255;
        }
    });
}

ByteArray BitmapDataToBMPFileFormat1(const unsigned char* bits, int width, int height, int angle) {
    return BitmapDataToBMPFileFormat(bits, width, height, 1, angle, kPixelsPerMetre);
}

ByteArray BitmapDataToBMPFileFormat8(const unsigned char* bits, int width, int height, int angle) {
    return BitmapDataToBMPFileFormat(bits, width, height, 8, angle, kPixelsPerMetre);
}

ByteArray BitmapDataToBMPFileFormat24(const unsigned char* bits, int width, int height, int angle) {
    return BitmapDataToBMPFileFormat(bits, width, height, 24, angle, kPixelsPerMetre);
}

ByteArray BitmapDataToBMPFileFormat32(const unsigned char* bits, int width, int height, int angle) {
    return BitmapDataToBMPFileFormat(bits, width, height, 32, angle, kPixelsPerMetre);
}

uint32_t BmpFileSize(const unsigned char* bmp) {
    if (!bmp) return 0;
    // Reads up to offset 5 with no length to check against, so the caller must pass at least six
    // bytes.
    return uint32_t(bmp[2]) | uint32_t(bmp[3]) << 8 | uint32_t(bmp[4]) << 16 | uint32_t(bmp[5]) << 24;
}

}  // namespace ngxcore
