#pragma once

#include <cstdint>

namespace ngxcore {

// Plain records in the manner of a classic drawing interface. The fields are
// 64 bits wide so stored values and old callers keep their layout, but the
// engine keeps every coordinate inside the signed 32-bit range.

struct tagRECT {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

struct tagPOINT {
    int64_t x;
    int64_t y;
};

struct tagSIZE {
    int64_t cx;
    int64_t cy;
};

struct tagPOINTF {
    float x;
    float y;
};

// The low 32 bits of a field, sign-extended: several operations are defined
// on this narrowed value rather than on the full field.
inline int32_t Low32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The size of a field's value, whatever its sign: that of the least value
// too, which has no opposite of its own type.
inline uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// 32-bit arithmetic that wraps instead of overflowing into undefined behaviour.
inline int32_t Sub32(int64_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a)) -
                                static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

}  // namespace ngxcore
