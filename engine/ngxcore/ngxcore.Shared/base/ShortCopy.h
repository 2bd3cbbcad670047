#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ngxcore {

// Copies and clears of a run's tables and units, which are mostly a few
// elements long and are made at every size a fit tries: a short block is
// written in two stores that may overlap, without the call the library's
// copy or fill costs for each.

// Copies n bytes from from to to; the two do not overlap.
inline void CopyShortBytes(void* to, const void* from, size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    if (n > 128) {
        std::memcpy(d, s, n);
    } else if (n > 64) {
        std::memcpy(d, s, 64);
        std::memcpy(d + n - 64, s + n - 64, 64);
    } else if (n >= 32) {
        std::memcpy(d, s, 32);
        std::memcpy(d + n - 32, s + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

// Zeroes n bytes at to.
inline void ZeroShortBytes(void* to, size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    constexpr uint64_t zero = 0;
    if (n > 16) {
        std::memset(d, 0, n);
    } else if (n >= 8) {
        std::memcpy(d, &zero, 8);
        std::memcpy(d + n - 8, &zero, 8);
    } else if (n >= 4) {
        std::memcpy(d, &zero, 4);
        std::memcpy(d + n - 4, &zero, 4);
    } else if (n > 0) {
        std::memset(d, 0, n);
    }
}

// Copies n UTF-16 units; most runs of a fit are one to four units long
// (kana between kanji), which are copied unit by unit. Into a text's
// characters or another run's units.
template <typename Unit>
inline void CopyFewUnits(Unit* to, const uint16_t* from, size_t n) {
    static_assert(sizeof(Unit) == sizeof(uint16_t));
    switch (n) {
        case 4:
            to[3] = from[3];
            [[fallthrough]];
        case 3:
            to[2] = from[2];
            [[fallthrough]];
        case 2:
            to[1] = from[1];
            [[fallthrough]];
        case 1:
            to[0] = from[0];
            [[fallthrough]];
        case 0:
            break;
        default:
            std::memcpy(to, from, n * sizeof(char16_t));
    }
}

}  // namespace ngxcore
