#pragma once
// The two headers of a BMP file, read from bytes that came from outside and
// checked against the bytes really there before anything trusts them.
#include <cstddef>
#include <cstdint>

namespace ngxcore {

struct BmpHeader {
    uint32_t fileSize = 0;    // as recorded at offset 2
    uint32_t dataOffset = 0;  // offset of the first pixel byte
    uint32_t infoSize = 0;    // 12 for the old core header, 40 or more otherwise
    int32_t width = 0;
    int32_t height = 0;  // as stored: negative for rows stored top-down
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t paletteEntries = 0;    // entries really present between the headers and the data
    uint32_t paletteEntrySize = 0;  // 3 for the core header, 4 otherwise
    uint32_t rowBytes = 0;          // stride of an uncompressed row
    uint32_t masks[4] = {};         // red, green, blue, alpha masks for bit-field images

    int32_t AbsHeight() const { return height < 0 ? -height : height; }
    // Run-length coded rows (8 or 4 bits a pixel): the pixel data is a
    // stream, not rows of rowBytes.
    bool RunLength() const { return compression == 1 || compression == 2; }
    bool TopDown() const { return height < 0; }
};

// Reads and checks the headers of the BMP image at data[0, size): the
// signature, the header sizes, a positive width, a non-zero height, one
// plane, a known depth and compression, the palette count, and that the
// pixel data of an uncompressed image lies wholly inside the bytes given.
// False for anything that does not hold; out is then not to be used.
bool ReadBmpHeader(const unsigned char* data, size_t size, BmpHeader& out);

}  // namespace ngxcore
