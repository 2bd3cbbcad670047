#pragma once
// Little-endian fields of BMP and metafile records, read and written byte by
// byte: headers inside such blocks sit at offsets that are not aligned for
// their field types, so they are never read through a struct pointer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace ngxcore::bmpbytes {

inline uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline int16_t S16(const unsigned char* p) {
    return static_cast<int16_t>(U16(p));
}
inline uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t S32(const unsigned char* p) {
    return static_cast<int32_t>(U32(p));
}
inline float F32(const unsigned char* p) {
    const uint32_t v = U32(p);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}
inline void PutU16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Offsets of the fields of a 40-byte info header, from its start.
enum InfoField : unsigned {
    kBiSize = 0,
    kBiWidth = 4,
    kBiHeight = 8,
    kBiPlanes = 12,
    kBiBitCount = 14,
    kBiCompression = 16,
    kBiSizeImage = 20,
    kBiXPels = 24,
    kBiYPels = 28,
    kBiClrUsed = 32,
    kBiClrImportant = 36,
};

// The 14-byte file header of a BMP.
inline void PutBmpFileHeader(unsigned char* p, uint32_t fileSize, uint32_t bitsOffset) {
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, fileSize);
    PutU32(p + 10, bitsOffset);
}

// The file and info headers of a 24-bit BMP whose rows follow them at byte
// 54; the fields not named here are left as they are, so the caller hands
// in zeroed bytes.
inline void PutBmp24Headers(unsigned char* p, uint32_t width, uint32_t height, uint32_t fileSize,
                            uint32_t imageSize) {
    PutBmpFileHeader(p, fileSize, 54);
    PutU32(p + 14, 40);
    PutU32(p + 18, width);
    PutU32(p + 22, height);
    PutU16(p + 26, 1);
    PutU16(p + 28, 24);
    PutU32(p + 34, imageSize);
}

// A zero-filled new array, or null when it cannot be had.
inline std::unique_ptr<unsigned char[]> NewZeroed(size_t bytes) {
    std::unique_ptr<unsigned char[]> p(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (p) std::memset(p.get(), 0, bytes ? bytes : 1);
    return p;
}

}  // namespace ngxcore::bmpbytes
