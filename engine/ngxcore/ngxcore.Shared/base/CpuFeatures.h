#pragma once

namespace ngxcore {

// Whether the processor runs AVX2, asked once: the pixel loops that have a
// wider form choose it at run time.
inline bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace ngxcore
