#include "Print/LabelPdf/FaxGroup4.h"

#include <cstdlib>
#include <vector>

namespace {

struct Code {
    uint16_t bits;
    uint8_t length;
};

// Terminating codes of runs 0 to 63, then the make-up codes of 64 to 1728 in
// steps of 64, for each colour; the make-up codes from 1792 to 2560 are shared.
constexpr Code kWhiteTerminating[64] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4},
    {0x13, 5}, {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6},
    {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7},
    {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8},
    {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8},
    {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8},
};
constexpr Code kWhiteMakeUp[27] = {
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8}, {0x65, 8}, {0x68, 8},
    {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9}, {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9},
    {0xD8, 9}, {0xD9, 9}, {0xDA, 9}, {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9},
};
constexpr Code kBlackTerminating[64] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12},
};
constexpr Code kBlackMakeUp[27] = {
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
    {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
    {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
    {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13},
};
constexpr Code kSharedMakeUp[13] = {
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12},
    {0x16, 12}, {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12},
};
constexpr Code kPass{0x1, 4}, kHorizontal{0x1, 3}, kEndOfLine{0x1, 12};
// Vertical codes for a1 - b1 from -3 to 3.
constexpr Code kVertical[7] = {{0x02, 7}, {0x02, 6}, {0x02, 3}, {0x1, 1}, {0x03, 3}, {0x03, 6}, {0x03, 7}};

class BitSink {
public:
    void put(Code c) {
        acc_ = acc_ << c.length | c.bits;
        filled_ += c.length;
        while (filled_ >= 8) {
            filled_ -= 8;
            out_.append(char(acc_ >> filled_));
        }
        acc_ &= (uint32_t(1) << filled_) - 1;
    }
    void run(int length, bool black) {
        const Code* makeUp = black ? kBlackMakeUp : kWhiteMakeUp;
        while (length >= 2560 + 64) {
            put(kSharedMakeUp[12]);
            length -= 2560;
        }
        if (length >= 64) {
            const int n = length / 64;
            put(n <= 27 ? makeUp[n - 1] : kSharedMakeUp[n - 28]);
            length -= n * 64;
        }
        put((black ? kBlackTerminating : kWhiteTerminating)[length]);
    }
    QByteArray finish() {
        if (filled_ > 0) out_.append(char(acc_ << (8 - filled_)));
        return std::move(out_);
    }

private:
    QByteArray out_;
    uint32_t acc_ = 0;
    int filled_ = 0;
};

// The changing elements of a row: each place where a dot's colour differs
// from the one to its left (white before the first), ending with `width`
// twice so that every search stops there. Even entries turn the row black.
void changesOfRow(const uint8_t* row, int width, std::vector<int>& out) {
    out.clear();
    bool black = false;
    int x = 0;
    while (x < width) {
        // Whole bytes of the current colour are passed at once.
        const uint8_t same = black ? 0x00 : 0xFF;
        if ((x & 7) == 0) {
            while (x + 8 <= width && row[x >> 3] == same) x += 8;
            if (x >= width) break;
        }
        const bool dot = !(row[x >> 3] & (0x80 >> (x & 7)));
        if (dot != black) {
            out.push_back(x);
            black = dot;
        }
        ++x;
    }
    out.push_back(width);
    out.push_back(width);
}

}  // namespace

QByteArray encodeFaxGroup4(const uint8_t* rows, int width, int height, int64_t stride) {
    BitSink sink;
    std::vector<int> reference{width, width}, coding;
    for (int y = 0; y < height; ++y) {
        changesOfRow(rows + y * stride, width, coding);
        int a0 = -1;
        bool black = false;
        size_t ia = 0, past = 0;  // the first changes past a0 on either row
        while (a0 < width) {
            while (coding[ia] <= a0) ++ia;
            const int a1 = coding[ia];
            // b1 is the first change past a0 to the opposite colour of a0's:
            // an even entry when a0 is white, an odd one when it is black.
            // The first change past a0 only moves on, but the colour can send
            // b1 one further, so that step is taken afresh each time.
            while (reference[past] <= a0 && reference[past] < width) ++past;
            size_t ib = past;
            if ((ib & 1) != size_t(black) && reference[ib] < width) ++ib;
            const int b1 = reference[ib];
            const int b2 = reference[ib + (b1 < width ? 1 : 0)];
            if (b2 < a1) {
                sink.put(kPass);
                a0 = b2;
            } else if (std::abs(a1 - b1) <= 3) {
                sink.put(kVertical[a1 - b1 + 3]);
                a0 = a1;
                black = !black;
            } else {
                const int a2 = coding[ia + (a1 < width ? 1 : 0)];
                sink.put(kHorizontal);
                sink.run(a1 - (a0 < 0 ? 0 : a0), black);
                sink.run(a2 - a1, !black);
                a0 = a2;
            }
        }
        reference.swap(coding);
    }
    sink.put(kEndOfLine);
    sink.put(kEndOfLine);
    return sink.finish();
}
