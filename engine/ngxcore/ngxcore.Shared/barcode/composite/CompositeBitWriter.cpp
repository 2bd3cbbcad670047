/*
 * Packs values of up to 32 bits into a growing byte buffer, highest bit first. SetBit gathers bits
 * in an accumulator and moves full bytes out under the limit. FinishByte closes the last byte, so
 * it has to follow the last SetBit before the buffer is read.
 */
#include "barcode/composite/CompositeBitWriter.h"

#include <cstddef>
#include <new>

namespace {
constexpr int64_t kNoFit = 22102;
constexpr int64_t kNoMemory = 25001;
}  // namespace

CompositeBitWriter::CompositeBitWriter(int64_t limit) : limit_(limit) {
    try {
        buffer_.assign(static_cast<size_t>(kInitialBytes), 0);
    } catch (const std::bad_alloc&) {
        buffer_.clear();
    }
}

bool CompositeBitWriter::Reserve(int64_t bits) {
    const int64_t needed = (bits + 7) / 8;
    try {
        while (static_cast<int64_t>(buffer_.size()) < needed) buffer_.resize(buffer_.size() + kGrowBytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int64_t CompositeBitWriter::SetBit(uint32_t value, int bits) {
    if (bits <= 0) return 0;
    const uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((uint64_t{1} << bits) - 1);
    accumulator_ = (accumulator_ << bits) | (value & mask);
    pending_ += bits;
    if (!Reserve(position_ + pending_)) return kNoMemory;
    // Stops at eight pending bits: 12 bits put into an empty writer store one byte and leave 4,
    // while 8 bits all stay pending. The limit is tested only when a byte leaves, so a caller
    // still has to compare used() with limit() at the end.
    while (pending_ >= 9) {
        if (position_ + pending_ > limit_) return kNoFit;
        buffer_[static_cast<size_t>(position_ / 8)] = static_cast<uint8_t>(accumulator_ >> (pending_ - 8));
        position_ += 8;
        pending_ -= 8;
        accumulator_ &= (uint64_t{1} << pending_) - 1;
    }
    return 0;
}

bool CompositeBitWriter::FinishByte(uint32_t pattern, int patternBits) {
    if (!Reserve(position_ + 8)) return false;
    // With 3 bits pending room is 5; with 8 pending it is 0 and no fill is added.
    const int room = 8 - pending_;
    uint32_t fill = 0;
    for (int i = 0; i < room; ++i) {
        const uint32_t bit = i < patternBits ? (pattern >> (patternBits - 1 - i)) & 1u : 0u;
        fill = (fill << 1) | bit;
    }
    buffer_[static_cast<size_t>(position_ / 8)] = static_cast<uint8_t>((accumulator_ << room) | fill);
    position_ += 8;
    pending_ = 0;
    accumulator_ = 0;
    return true;
}
