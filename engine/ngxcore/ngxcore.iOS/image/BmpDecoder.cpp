#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "image/BmpHeader.h"
#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

// One channel of a bit-field pixel, scaled to 0..255; a zero mask gives -1.
int Channel(uint32_t value, uint32_t mask) {
    if (!mask) return -1;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return int(uint64_t((value & mask) >> shift) * 255 / max);
}

uint32_t Pixel(const unsigned char* row, int x, int bpp) {
    switch (bpp) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        case 8:
            return row[x];
        case 16:
            return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
        case 24:
            return uint32_t(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
        default: {
            const unsigned char* p = row + 4 * x;
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    }
}

// Expands a run-length stream into palette colours a row at a time, bottom
// row first as the stream codes them, handing each finished row to the
// reducer. False when the stream ends before its end marker, a run would
// leave the picture or an index lies beyond the palette; pixels the stream
// skips keep the colour of entry 0.
template <typename Colour>
bool ExpandRunLength(const unsigned char* p, size_t size, int width, int height, bool fourBits,
                     uint32_t entries, Colour colour, RowReducer& reducer, std::vector<unsigned char>& line) {
    unsigned char background[3];
    colour(0, background);
    auto clear = [&] {
        for (int x = 0; x < width; ++x) std::memcpy(line.data() + 3 * size_t(x), background, 3);
    };
    int64_t emitted = 0;  // rows handed on, counted from the bottom
    // Hands on every row below y (the current one included when through).
    auto emitUpTo = [&](int64_t y) {
        for (; emitted < y && emitted < height; ++emitted) {
            reducer.Put(int(height - 1 - emitted), line.data());
            clear();
        }
    };
    clear();
    size_t pos = 0;
    int64_t x = 0, y = 0;  // y counts rows from the bottom of the picture
    auto put = [&](unsigned index) {
        if (x >= width || y >= height || index >= entries) return false;
        colour(index, line.data() + 3 * x);
        ++x;
        return true;
    };
    while (size - pos >= 2) {
        const unsigned count = p[pos], value = p[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                if (!put(fourBits ? (i & 1 ? value & 15 : value >> 4) : value)) return false;
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
            emitUpTo(y);
        } else if (value == 1) {
            emitUpTo(height);
            return true;
        } else if (value == 2) {
            if (size - pos < 2) return false;
            x += p[pos];
            y += p[pos + 1];
            pos += 2;
            if (y > height || (y == height && x > 0)) return false;
            emitUpTo(y);
        } else {
            const size_t bytes = fourBits ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (size - pos < padded) return false;
            for (unsigned i = 0; i < value; ++i) {
                const unsigned char b = p[pos + (fourBits ? i / 2 : i)];
                if (!put(fourBits ? (i & 1 ? b & 15 : b >> 4) : b)) return false;
            }
            pos += padded;
        }
    }
    return false;
}

// A run-length stream codes pixels two bytes at a time: a run of at most 255
// pixels, or an end of line that leaves the rest of a row as it is. A header
// claiming more pixels than its stream could so reach is not believed, which
// bounds the work of expanding it by the size of the file.
bool RunLengthCanHold(uint64_t width, uint64_t height, uint64_t streamBytes) {
    const uint64_t codes = (streamBytes + 1) / 2;
    return width * height <= codes * std::max<uint64_t>(255, width);
}

}  // namespace

bool DecodeBmp(const unsigned char* data, size_t size, DecodedImage& out) {
    BmpHeader h;
    if (!ReadBmpHeader(data, size, h)) return false;
    const int width = h.width;
    const int height = h.AbsHeight();
    const int bpp = h.bitsPerPixel;
    if (!ImageSizeAllowed(width, height)) return false;
    const unsigned char* palette = data + (h.dataOffset - h.paletteEntries * h.paletteEntrySize);
    const unsigned char* pixels = data + h.dataOffset;
    auto fileRow = [&](int y) { return pixels + size_t(h.TopDown() ? y : height - 1 - y) * h.rowBytes; };

    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (h.compression == 0 && bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.compression == 0 && bpp >= 24) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        // A plain 32-bit file leaves its fourth byte unused, but the engine's
        // own 32-bit images keep alpha there: a file where it is not all
        // zero is taken to carry alpha.
        if (bpp == 32 && !masks[3]) {
            for (int y = 0; y < height && !masks[3]; ++y)
                for (int x = 0; x < width; ++x)
                    if (fileRow(y)[4 * x + 3]) {
                        masks[3] = 0xFF000000;
                        break;
                    }
        }
    }

    if (h.RunLength() && !RunLengthCanHold(uint64_t(width), uint64_t(height), uint64_t(size - h.dataOffset)))
        return false;

    if (bpp <= 8) {
        auto entry = [&](uint32_t i) { return palette + i * h.paletteEntrySize; };
        auto colour = [&](uint32_t i, unsigned char* d) {
            d[0] = entry(i)[2];
            d[1] = entry(i)[1];
            d[2] = entry(i)[0];
        };
        auto isGrey = [&](uint32_t i, unsigned char v) {
            return entry(i)[0] == v && entry(i)[1] == v && entry(i)[2] == v;
        };
        if (!h.RunLength() && bpp == 1 && h.paletteEntries == 2 &&
            ((isGrey(0, 0) && isGrey(1, 255)) || (isGrey(0, 255) && isGrey(1, 0)))) {
            RowReducer reducer;
            if (!reducer.Begin(width, height, DecodedFormat::Gray1, out)) return false;
            out.minIsWhite = isGrey(0, 255);
            const size_t bytes = (size_t(width) + 7) / 8;
            std::vector<unsigned char> line(reducer.Reduced() ? bytes : 0);
            for (int y = 0; y < height; ++y) {
                const unsigned char* s = fileRow(y);
                unsigned char* d = reducer.Direct(y);
                if (!d) d = line.data();
                for (size_t i = 0; i < bytes; ++i) d[i] = s[i];
                // Bits past the width are padding and stay clear.
                if (width % 8) d[bytes - 1] &= static_cast<unsigned char>(0xFF << (8 - width % 8));
                if (reducer.Reduced()) reducer.Put(y, line.data());
            }
            reducer.Finish();
            return true;
        }
        if (h.RunLength()) {
            RowReducer reducer;
            if (!reducer.Begin(width, height, DecodedFormat::Rgb24, out)) return false;
            std::vector<unsigned char> line(std::max(out.stride, size_t(width) * 3));
            if (!ExpandRunLength(pixels, size - h.dataOffset, width, height, bpp == 4, h.paletteEntries, colour,
                                 reducer, line))
                return false;
            reducer.Finish();
            return true;
        }
        RowReducer reducer;
        if (!reducer.Begin(width, height, DecodedFormat::Rgb24, out)) return false;
        std::vector<unsigned char> line(reducer.Reduced() ? size_t(width) * 3 : 0);
        for (int y = 0; y < height; ++y) {
            const unsigned char* s = fileRow(y);
            unsigned char* d = reducer.Direct(y);
            if (!d) d = line.data();
            for (int x = 0; x < width; ++x, d += 3) {
                const uint32_t i = Pixel(s, x, bpp);
                if (i >= h.paletteEntries) return false;
                colour(i, d);
            }
            if (reducer.Reduced()) reducer.Put(y, line.data());
        }
        reducer.Finish();
        return true;
    }

    const bool alpha = masks[3] != 0;
    RowReducer reducer;
    if (!reducer.Begin(width, height, alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24, out)) return false;
    std::vector<unsigned char> line(reducer.Reduced() ? size_t(width) * (alpha ? 4 : 3) : 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = fileRow(y);
        unsigned char* d = reducer.Direct(y);
        if (!d) d = line.data();
        for (int x = 0; x < width; ++x) {
            const uint32_t v = Pixel(s, x, bpp);
            for (int c = 0; c < 3; ++c) {
                const int level = Channel(v, masks[c]);
                *d++ = static_cast<unsigned char>(level < 0 ? 0 : level);
            }
            if (alpha) *d++ = static_cast<unsigned char>(Channel(v, masks[3]));
        }
        if (reducer.Reduced()) reducer.Put(y, line.data());
    }
    reducer.Finish();
    return true;
}

}  // namespace ngxcore
