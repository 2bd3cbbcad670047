#pragma once
// Systematic Reed-Solomon encoding over GF(2^m). The generator polynomial for
// n check words is prod_{i=0}^{n-1} (x - alpha^(firstRoot + i)).
//
// An encoder keeps the generators it has built, so one encoder belongs to one
// call or one thread; the field itself may be shared.
#include <cstdint>
#include <map>
#include <vector>

#include "barcode/common/GaloisField.h"

namespace ngxcore {

class ReedSolomonEncoder {
public:
    ReedSolomonEncoder(int bits, unsigned primitive, int firstRoot = 0);
    explicit ReedSolomonEncoder(const GaloisField& field, int firstRoot = 0);

    const GaloisField& Field() const { return field_; }

    // The ecCount check words for data, highest-order first. False (and
    // check untouched) for an invalid field, a negative count, a data word
    // outside the field, or a code word longer than the field allows.
    bool Encode(const std::vector<int>& data, int ecCount, std::vector<int>& check);
    // The same over bytes, for fields of at most 8 bits; check receives
    // ecCount words. Allocates only the first time a degree is asked for.
    bool Encode(const uint8_t* data, int count, int ecCount, uint8_t* check);

    // Generator coefficients, highest degree first, leading 1 included.
    const std::vector<int>& Generator(int degree);

private:
    GaloisField field_;
    int firstRoot_;
    std::map<int, std::vector<int>> generators_;
};

}  // namespace ngxcore
