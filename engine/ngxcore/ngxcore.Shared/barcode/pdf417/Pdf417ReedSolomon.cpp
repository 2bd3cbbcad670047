/*
 * Computes check codewords modulo 929 by dividing the data polynomial by a generator polynomial in
 * a shift register. PdfReedSolomon finds the generator in a table built on its first call when k
 * is a power of two from 2 to 512, and works it out on the spot for other counts.
 */
#include "barcode/pdf417/Pdf417ReedSolomon.h"

#include <array>
#include <vector>

namespace {

constexpr int kPrime = 929;

// Coefficients c[0..k) of the monic generator prod (x - 3^i), i = 1..k, indexed by power.
void Generator(int k, int32_t* c) {
    std::vector<int32_t> g(k + 1, 0);  // g[j]: coefficient of x^j
    g[0] = 1;
    int32_t root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kPrime;
        // Runs downwards so that g[j - 1] still holds the previous round's value. For k = 2 the
        // result is x^2 - 12x + 27, stored as 27, 917.
        for (int j = i; j >= 1; --j) g[j] = (g[j - 1] + kPrime - g[j] * root % kPrime) % kPrime;
        g[0] = (kPrime - g[0] * root % kPrime) % kPrime;
    }
    for (int j = 0; j < k; ++j) c[j] = g[j];
}

// The nine PDF417 generators, built once: levels 0..8 have 2^(level+1) checks.
struct LevelGenerators {
    // 2 + 4 + ... + 512 = 1022 coefficients, the leading 1 of each generator left out.
    std::array<int32_t, 1022> coeff{};
    std::array<int, 10> offset{};
    LevelGenerators() {
        int at = 0;
        for (int level = 0; level < 9; ++level) {
            offset[level] = at;
            Generator(2 << level, coeff.data() + at);
            at += 2 << level;
        }
        offset[9] = at;
    }
    const int32_t* Find(int k) const {
        for (int level = 0; level < 9; ++level)
            if ((2 << level) == k) return coeff.data() + offset[level];
        return nullptr;
    }
};

}  // namespace

void PdfReedSolomon(const int16_t* data, int n, int k, int16_t* out) {
    static const LevelGenerators levels;
    int32_t local[512];
    const int32_t* c = levels.Find(k);
    if (!c) {
        Generator(k, local);
        c = local;
    }
    int32_t ecc[512] = {};
    for (int i = 0; i < n; ++i) {
        const int32_t t = (data[i] + ecc[k - 1]) % kPrime;
        for (int j = k - 1; j > 0; --j) ecc[j] = (ecc[j - 1] + kPrime - t * c[j] % kPrime) % kPrime;
        ecc[0] = (kPrime - t * c[0] % kPrime) % kPrime;
    }
    // The check codewords are the negated remainder, highest power first; 0 stays 0 instead of
    // becoming 929.
    for (int j = 0; j < k; ++j) out[j] = static_cast<int16_t>(ecc[k - 1 - j] ? kPrime - ecc[k - 1 - j] : 0);
}
