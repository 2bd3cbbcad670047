#pragma once
// The dots of a label image that holds no colour: black and white as one-bit
// rows, and where its greys (the smoothed edges of text) lie. Both ways of
// sending a label losslessly start from it: the PDF writer and the pages of a
// system print queue.
#include <QImage>

#include <cstdint>
#include <vector>

struct LabelDots {
    int width = 0, height = 0;
    int64_t stride = 0;  // bytes a row
    // Rows of `stride` bytes, the leftmost dot in the most significant bit,
    // 1 white and 0 black; a grey dot is white here. Pad bits are 0.
    std::vector<uint8_t> bits;
    // The first and last grey dot of each row, -1 and -1 for a row without.
    std::vector<int> greyLeft, greyRight;
    bool hasGrey = false;
};

// False for an image with colour or transparency, or of a format other than
// the 32-bit ones the engine draws; `out` is then unspecified.
bool labelDotsOf(const QImage& image, LabelDots& out);
