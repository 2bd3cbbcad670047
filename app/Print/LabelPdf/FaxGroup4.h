#pragma once
// Two-dimensional fax coding (Group 4, "K -1" in a PDF's CCITTFaxDecode) of a
// one-bit picture, as a decoder reads it with its defaults: no end-of-line
// codes, no byte alignment of rows, a 0 bit black, and the end-of-block mark.
#include <QByteArray>

#include <cstdint>

// `rows` holds `height` rows of `stride` bytes, the leftmost dot in the most
// significant bit, 1 white and 0 black; the bits past `width` in a row's last
// byte are not read.
QByteArray encodeFaxGroup4(const uint8_t* rows, int width, int height, int64_t stride);
