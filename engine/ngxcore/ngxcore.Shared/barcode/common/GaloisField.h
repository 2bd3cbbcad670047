#pragma once
// Arithmetic in GF(2^m), 2 <= m <= 16, built from a primitive polynomial.
// A field is an immutable value: share it freely between threads.
#include <cstdint>
#include <vector>

namespace ngxcore {

class GaloisField {
public:
    // primitive: the field polynomial with its x^m term, e.g. 0x11D for GF(256).
    // A polynomial that is not primitive leaves the field invalid.
    GaloisField(int bits, unsigned primitive);

    bool Valid() const { return valid_; }
    int Size() const { return size_; }  // 2^m
    int Bits() const { return bits_; }

    int Multiply(int a, int b) const {
        if (a == 0 || b == 0) return 0;
        return exp_[log_[a] + log_[b]];
    }
    // alpha^power for any power >= 0.
    int Exp(int power) const { return exp_[power % (size_ - 1)]; }
    // log of a non-zero element.
    int Log(int a) const { return log_[a]; }

private:
    int bits_ = 0;
    int size_ = 0;
    bool valid_ = false;
    std::vector<uint16_t> exp_;  // two periods long so Multiply needs no modulo
    std::vector<uint16_t> log_;
};

}  // namespace ngxcore
