#include "base/MulDiv.h"

#include <cstdint>

namespace ngxcore {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t sum = static_cast<int64_t>(a) * b + c / 2;
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(sum / c)));
}

double MulDivDouble(double a, double b, double c) {
    return static_cast<double>(static_cast<long double>(a) * b / c);
}

}  // namespace ngxcore
