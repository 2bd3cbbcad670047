#include "image/bitmap/BmpImageCheck.h"

#include <cstring>

#include "image/ReadImageDataIOS.h"
#include "image/bitmap/BmpBytes.h"

namespace ngxcore {

using namespace bmpbytes;

namespace {

bool KnownDepth(unsigned bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Colour-table bytes of a plain info header: biClrUsed entries, or the full
// table of a paletted depth.
uint64_t TableBytes(const unsigned char* info) {
    const uint32_t used = U32(info + kBiClrUsed);
    const unsigned bits = U16(info + kBiBitCount);
    if (used) return uint64_t(used) * 4;
    return bits <= 8 ? (uint64_t(4) << bits) : 0;
}

// The checks the two forms share; rowsEnd gets the end of the pixel rows
// relative to the header's start (bitsOffset included).
bool CheckInfo(const unsigned char* info, uint64_t available, uint64_t bitsOffset, bool allowTopDown,
               uint64_t& rowsEnd) {
    if (available < 40 || U32(info + kBiSize) != 40) return false;
    const int32_t w = S32(info + kBiWidth);
    int64_t h = S32(info + kBiHeight);
    if (allowTopDown && h < 0) h = -h;
    const unsigned bits = U16(info + kBiBitCount);
    if (w <= 0 || h <= 0 || w > kMaxBmpSide || h > kMaxBmpSide) return false;
    if (U16(info + kBiPlanes) != 1 || !KnownDepth(bits) || U32(info + kBiCompression) != 0) return false;
    const uint32_t used = U32(info + kBiClrUsed);
    if (bits <= 8 && used > (1u << bits)) return false;
    if (bits > 8 && used > 256) return false;
    const uint64_t table = TableBytes(info);
    if (40 + table > available || bitsOffset < 40 + table) return false;
    const int64_t stride = BmpRowStride(w, int(bits));
    if (stride <= 0) return false;
    const uint64_t rows = uint64_t(stride) * uint64_t(h);
    if (rows > uint64_t(kMaxBmpBytes)) return false;
    rowsEnd = bitsOffset + rows;
    return rowsEnd <= available;
}

}  // namespace

int64_t BmpRowStride(int64_t width, int bitCount) {
    if (width < 0 || width > kMaxBmpSide || bitCount <= 0 || bitCount > 32) return -1;
    return (int64_t(bitCount) * width + 31) / 32 * 4;
}

bool IsTrustedBmpImage(const unsigned char* data, size_t size) {
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint64_t fileSize = U32(data + 2);
    const uint64_t offset = U32(data + 10);
    if (fileSize > size || fileSize < 54 || offset < 54) return false;
    uint64_t rowsEnd = 0;
    return CheckInfo(data + 14, fileSize - 14, offset - 14, false, rowsEnd);
}

bool IsTrustedPackedDib(const unsigned char* dib, size_t size, size_t bitsOffset, bool allowTopDown) {
    if (!dib) return false;
    uint64_t rowsEnd = 0;
    return CheckInfo(dib, size, bitsOffset, allowTopDown, rowsEnd);
}

namespace {

// A plain 32-bit BMP leaves its fourth bytes unused, and most writers leave
// them zero; the engine's own 32-bit images keep alpha there. As the
// decoder does, rows whose fourth bytes are all zero are taken as opaque.
void OpaqueUnlessAlpha(unsigned char* file) {
    if (U16(file + 28) != 32) return;
    const int64_t w = S32(file + 18), h = S32(file + 22);
    unsigned char* rows = file + U32(file + 10);
    const size_t pixels = size_t(w) * size_t(h);
    for (size_t i = 0; i < pixels; ++i)
        if (rows[4 * i + 3]) return;
    for (size_t i = 0; i < pixels; ++i) rows[4 * i + 3] = 0xFF;
}

}  // namespace

ByteArray AdmitBmpImage(const unsigned char* data, size_t size) {
    if (!data || size == 0) return nullptr;
    if (IsTrustedBmpImage(data, size)) {
        const size_t length = U32(data + 2);
        ByteArray copy = NewZeroed(length);
        if (!copy) return nullptr;
        std::memcpy(copy.get(), data, length);
        OpaqueUnlessAlpha(copy.get());
        return copy;
    }
    if (size > uint64_t(kMaxBmpBytes) * 2) return nullptr;
    return ReadImageDataIOS(data, static_cast<unsigned>(size));
}

}  // namespace ngxcore
