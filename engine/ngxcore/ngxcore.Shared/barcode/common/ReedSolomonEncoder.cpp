/*
 * Computes Reed-Solomon check words as the remainder of a polynomial division. Both Encode
 * overloads validate their input, fetch the divisor from Generator, and feed the data words one at
 * a time through a shift register. Generator fills a map shared by both overloads, so a degree is
 * built once per encoder.
 */
#include "barcode/common/ReedSolomonEncoder.h"

#include <cstddef>

namespace ngxcore {

ReedSolomonEncoder::ReedSolomonEncoder(int bits, unsigned primitive, int firstRoot)
    : field_(bits, primitive), firstRoot_(firstRoot) {}

ReedSolomonEncoder::ReedSolomonEncoder(const GaloisField& field, int firstRoot)
    : field_(field), firstRoot_(firstRoot) {}

// Starts from the constant 1 and multiplies in one root per pass. With firstRoot 0 and alpha equal
// to 2, degree 2 goes from {1} to {1, 1} to {1, 3, 2}. The returned reference stays valid when
// other degrees are added, because std::map does not move its elements.
const std::vector<int>& ReedSolomonEncoder::Generator(int degree) {
    auto found = generators_.find(degree);
    if (found != generators_.end()) return found->second;
    std::vector<int> g{1};
    for (int i = 0; i < degree; ++i) {
        // Multiply by (x - alpha^(firstRoot + i)); minus is plus in GF(2^m).
        const int root = field_.Exp(firstRoot_ + i);
        std::vector<int> next(g.size() + 1, 0);
        for (size_t j = 0; j < g.size(); ++j) {
            next[j] ^= g[j];
            next[j + 1] ^= field_.Multiply(g[j], root);
        }
        g = std::move(next);
    }
    return generators_.emplace(degree, std::move(g)).first->second;
}

bool ReedSolomonEncoder::Encode(const std::vector<int>& data, int ecCount, std::vector<int>& check) {
    if (!field_.Valid() || ecCount < 0 || firstRoot_ < 0) return false;
    if (data.size() + static_cast<size_t>(ecCount) > static_cast<size_t>(field_.Size() - 1)) return false;
    for (int d : data)
        if (d < 0 || d >= field_.Size()) return false;
    const std::vector<int>& g = Generator(ecCount);
    // Remainder of data * x^ecCount divided by g, as a shift register.
    std::vector<int> reg(ecCount, 0);
    for (int d : data) {
        // With no check words reg is empty, so reg[0] must not be read.
        const int feedback = ecCount > 0 ? d ^ reg[0] : 0;
        // g[0] is skipped: it is the leading 1, whose term the feedback has already cancelled.
        for (int j = 0; j + 1 < ecCount; ++j) reg[j] = reg[j + 1] ^ field_.Multiply(feedback, g[j + 1]);
        if (ecCount > 0) reg[ecCount - 1] = field_.Multiply(feedback, g[ecCount]);
    }
    check = std::move(reg);
    return true;
}

bool ReedSolomonEncoder::Encode(const uint8_t* data, int count, int ecCount, uint8_t* check) {
    if (!field_.Valid() || field_.Bits() > 8 || ecCount < 0 || count < 0 || firstRoot_ < 0) return false;
    if (count + ecCount > field_.Size() - 1 || (count > 0 && !data) || (ecCount > 0 && !check)) return false;
    for (int i = 0; i < count; ++i)
        if (data[i] >= field_.Size()) return false;
    // Leaves before check[0] is read; check may be null here.
    if (ecCount == 0) return true;
    const std::vector<int>& g = Generator(ecCount);
    // check itself is the shift register, so it must not overlap data, which is still being read.
    for (int j = 0; j < ecCount; ++j) check[j] = 0;
    for (int i = 0; i < count; ++i) {
        const int feedback = data[i] ^ check[0];
        for (int j = 0; j + 1 < ecCount; ++j)
            check[j] = static_cast<uint8_t>(check[j + 1] ^ field_.Multiply(feedback, g[j + 1]));
        check[ecCount - 1] = static_cast<uint8_t>(field_.Multiply(feedback, g[ecCount]));
    }
    return true;
}

}  // namespace ngxcore
