/*
 * Parses and checks the headers of a BMP file held in memory, so that a reader can find the
 * palette, masks and rows from the BmpHeader it fills. Checks run in file order, and each one
 * bounds the reads that follow it. No pixel is read.
 */
#include "image/BmpHeader.h"

#include <limits>

namespace ngxcore {

namespace {

uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

}  // namespace

bool ReadBmpHeader(const unsigned char* data, size_t size, BmpHeader& out) {
    // Fields are filled in as parsing goes on, so after a false return out may be partly set and
    // must not be used.
    out = BmpHeader{};
    // 18 bytes cover the 14-byte file header and the info header's own size field, the furthest
    // read before the next length check.
    if (!data || size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    out.fileSize = U32(data + 2);
    out.dataOffset = U32(data + 10);
    out.infoSize = U32(data + 14);
    const unsigned char* info = data + 14;
    // Summed in 64 bits, since a huge infoSize would wrap in 32 and pass the test below.
    uint64_t paletteStart = 14 + uint64_t(out.infoSize);
    if (paletteStart > size) return false;

    uint32_t colourCount = 0;
    // The short header has unsigned 16-bit sizes, three-byte palette entries and no compression or
    // colour count field.
    if (out.infoSize == 12) {
        out.width = U16(info + 4);
        out.height = U16(info + 6);
        out.planes = U16(info + 8);
        out.bitsPerPixel = U16(info + 10);
        out.paletteEntrySize = 3;
    } else if (out.infoSize == 40 || out.infoSize == 52 || out.infoSize == 56 || out.infoSize == 108 ||
               out.infoSize == 124) {
        out.width = static_cast<int32_t>(U32(info + 4));
        out.height = static_cast<int32_t>(U32(info + 8));
        out.planes = U16(info + 12);
        out.bitsPerPixel = U16(info + 14);
        out.compression = U32(info + 16);
        colourCount = U32(info + 32);
        out.paletteEntrySize = 4;
    } else {
        return false;
    }

    // A negative height marks rows stored top-down. The minimum value is refused because its
    // negation does not fit in 32 bits.
    if (out.width <= 0 || out.height == 0 || out.height == std::numeric_limits<int32_t>::min()) return false;
    if (out.planes != 1) return false;
    switch (out.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    if (out.compression == kBitFields) {
        if (out.bitsPerPixel != 16 && out.bitsPerPixel != 32) return false;
        // A plain info header keeps its three masks just after itself; the
        // longer headers hold them (and an alpha mask) inside.
        const unsigned char* m = info + 40;
        if (out.infoSize == 40) {
            if (paletteStart + 12 > size) return false;
            paletteStart += 12;
        }
        const int count = out.infoSize >= 56 ? 4 : 3;
        for (int i = 0; i < count; ++i) out.masks[i] = U32(m + 4 * i);
    } else if (out.compression == kRle8 || out.compression == kRle4) {
        // Run-length rows are always stored bottom-up.
        if (out.bitsPerPixel != (out.compression == kRle8 ? 8 : 4) || out.height < 0) return false;
    } else if (out.compression != kRgb) {
        return false;
    } else if (out.infoSize >= 56 && out.bitsPerPixel == 32) {
        // The alpha mask lies at bytes 52 to 55 of the info header, so only headers of 56 bytes or
        // more have it.
        out.masks[3] = U32(info + 52);
    }

    if (out.bitsPerPixel <= 8) {
        const uint32_t full = 1u << out.bitsPerPixel;
        // Zero stands for a full palette, and larger counts are cut to what the depth can index:
        // 256 at 8 bits.
        if (colourCount == 0 || colourCount > full) colourCount = full;
        if (out.infoSize == 12) colourCount = full;
    } else {
        colourCount = 0;
    }
    // The palette must lie between the headers and the pixel data; a file
    // whose offset leaves room for fewer entries keeps only those, and one
    // whose offset points into its own headers is refused.
    if (out.dataOffset < paletteStart || out.dataOffset > size) return false;
    // With pixels at 70 and the palette at 54, room is 16 / 4 = 4 entries, even if 256 were
    // declared.
    const uint64_t room = (out.dataOffset - paletteStart) / out.paletteEntrySize;
    out.paletteEntries = static_cast<uint32_t>(room < colourCount ? room : colourCount);
    if (out.bitsPerPixel <= 8 && out.paletteEntries == 0) return false;

    const uint64_t row = (uint64_t(out.width) * out.bitsPerPixel + 31) / 32 * 4;
    // Row is below 2^33 and height below 2^31, so the product fits in 64 bits.
    const uint64_t bytes = row * uint64_t(out.AbsHeight());
    if (row > std::numeric_limits<uint32_t>::max()) return false;
    // The subtraction cannot wrap, as dataOffset was held to size above. Run-length data has no
    // fixed length, so it skips this test and its decoder must watch the end of the data.
    if (!out.RunLength() && bytes > size - out.dataOffset) return false;
    out.rowBytes = static_cast<uint32_t>(row);
    return true;
}

}  // namespace ngxcore
