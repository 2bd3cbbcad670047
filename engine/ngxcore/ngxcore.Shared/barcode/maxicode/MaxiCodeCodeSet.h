#pragma once
// The code set rules of MaxiCode: data bytes become codewords of the sets A to
// E with shifts, latches, lock-ins and the numeric shift. One object is one
// pass over the data, so the current code set never outlives its encoding.
#include <array>
#include <cstdint>

class MaxiCodeCodeSet {
public:
    // Table entries of 250 to 254 mean "found in set A .. E".
    static constexpr uint8_t kInSetA = 250;
    static const std::array<uint8_t, 256> tableA;
    static const std::array<uint8_t, 256> tableB;
    static const std::array<uint8_t, 256> tableC;
    static const std::array<uint8_t, 256> tableD;
    static const std::array<uint8_t, 256> tableE;

    static constexpr uint8_t kNumericShift = 31;
    static constexpr uint8_t kPad = 33;
    static constexpr uint8_t kTwoShiftA = 56;
    static constexpr uint8_t kThreeShiftA = 57;
    static constexpr uint8_t kLatchA = 58;
    static constexpr uint8_t kShiftAB = 59;
    static constexpr uint8_t kShiftC = 60;  // 61 D, 62 E; twice is the lock-in
    static constexpr uint8_t kLatchAB = 63;

    // Encodes from data[0] into at most limit codewords of out, starting in
    // set A. Returns the number of bytes encoded; count() says how many
    // codewords were written.
    MaxiCodeCodeSet(const uint8_t* data, int64_t length, uint8_t* out, int limit);
    int64_t Run();

    int count() const { return count_; }
    // 'A' .. 'E'; 'C' to 'E' are only ever reached by a lock-in.
    char codeSet() const { return cCodeSet_; }

private:
    bool setN();
    void setA();
    void setB1();
    void setB2();
    void setC() { setX(0); }
    void setD() { setX(1); }
    void setE() { setX(2); }
    void setX(int which);  // a byte of set C, D or E from another set
    void setLocked();      // the encoder is locked in set C, D or E

    const uint8_t* table() const;
    int free() const { return limit_ - count_; }
    bool have(int64_t offset) const { return pos_ + offset < length_; }
    uint8_t at(int64_t offset) const { return data_[pos_ + offset]; }
    bool isOf(uint8_t byte, char set) const { return table()[byte] == kInSetA + (set - 'A'); }
    void put(uint8_t cw) { out_[count_++] = cw; }

    const uint8_t* data_;
    int64_t length_;
    uint8_t* out_;
    int limit_;
    int count_ = 0;
    int64_t pos_ = 0;
    char cCodeSet_ = 'A';
    bool overflow_ = false;
};
