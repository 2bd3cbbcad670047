#include "barcode/common/GaloisField.h"

namespace ngxcore {

GaloisField::GaloisField(int bits, unsigned primitive) {
    if (bits < 2 || bits > 16 || (primitive >> bits) != 1u) return;
    bits_ = bits;
    size_ = 1 << bits;
    exp_.assign(2 * size_, 0);
    log_.assign(size_, 0);
    unsigned x = 1;
    for (int i = 0; i < size_ - 1; ++i) {
        // A repeat before the full period means alpha does not generate the field.
        if (i > 0 && x == 1) return;
        exp_[i] = static_cast<uint16_t>(x);
        log_[x] = static_cast<uint16_t>(i);
        x <<= 1;
        if (x & static_cast<unsigned>(size_)) x ^= primitive;
    }
    if (x != 1) return;
    for (int i = size_ - 1; i < 2 * size_; ++i) exp_[i] = exp_[i - (size_ - 1)];
    valid_ = true;
}

}  // namespace ngxcore
