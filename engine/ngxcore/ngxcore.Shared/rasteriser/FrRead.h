/*
 * Checks a byte range against the font bytes held by an FR_CONTEXT, then assembles big-endian
 * values from it. A failed read returns false and leaves the output argument unchanged.
 */
#pragma once
// Big-endian reads from the font image, each checked against its length.
#include <cstdint>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

// The length is reduced by the offset only once the offset is known to fit, so a huge offset
// cannot wrap the test.
inline bool FrInside(const FR_CONTEXT* c, std::uint64_t offset, std::uint64_t bytes) {
    return c->font && offset <= c->fontLength && bytes <= c->fontLength - offset;
}

inline bool FrU8(const FR_CONTEXT* c, std::uint64_t offset, std::uint32_t& v) {
    if (!FrInside(c, offset, 1)) return false;
    v = c->font[offset];
    return true;
}

inline bool FrU16(const FR_CONTEXT* c, std::uint64_t offset, std::uint32_t& v) {
    if (!FrInside(c, offset, 2)) return false;
    v = std::uint32_t(c->font[offset]) << 8 | c->font[offset + 1];
    return true;
}

// The cast carries the sign: bytes FF FE give -2.
inline bool FrS16(const FR_CONTEXT* c, std::uint64_t offset, std::int64_t& v) {
    std::uint32_t u;
    if (!FrU16(c, offset, u)) return false;
    v = static_cast<std::int16_t>(u);
    return true;
}

inline bool FrU32(const FR_CONTEXT* c, std::uint64_t offset, std::uint64_t& v) {
    if (!FrInside(c, offset, 4)) return false;
    const std::uint8_t* p = c->font + offset;
    v = std::uint64_t(p[0]) << 24 | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 8 | p[3];
    return true;
}

}  // namespace ngxcore
