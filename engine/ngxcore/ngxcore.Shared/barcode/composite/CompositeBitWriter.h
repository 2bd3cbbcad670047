#pragma once
// The bit string of a composite component: bits go in most significant first
// and leave for a byte buffer as whole bytes, one to eight bits staying pending
// between appends, under a limit that the chosen component size sets.
#include <cstdint>
#include <vector>

class CompositeBitWriter {
public:
    static constexpr int64_t kInitialBytes = 1280;
    static constexpr int64_t kGrowBytes = 1024;

    explicit CompositeBitWriter(int64_t limit);

    // The low `bits` (at most 32) bits of value: 0, 25001 when the buffer
    // cannot grow, 22102 when a full byte would cross the limit.
    int64_t SetBit(uint32_t value, int bits);

    int64_t position() const { return position_; }  // bits stored in the buffer
    int32_t pending() const { return pending_; }
    int64_t used() const { return position_ + pending_; }
    int64_t limit() const { return limit_; }
    void setLimit(int64_t limit) { limit_ = limit; }

    // Completes the pending bits to a byte with the leading bits of pattern
    // (patternBits long, then zeros) and stores it. False when memory runs out.
    bool FinishByte(uint32_t pattern = 0, int patternBits = 0);
    const std::vector<uint8_t>& bytes() const { return buffer_; }
    int64_t storedBytes() const { return position_ / 8; }

private:
    bool Reserve(int64_t bits);

    std::vector<uint8_t> buffer_;
    int64_t position_ = 0;
    uint64_t accumulator_ = 0;
    int32_t pending_ = 0;
    int64_t limit_;
};
