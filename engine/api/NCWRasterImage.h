#pragma once
// An image owned by its holder, rows top first and `stride` bytes apart:
// premultiplied ARGB32 pixels, one native-endian 32-bit word a pixel, or
// (where a caller asks for the print image as it was drawn) grey levels,
// one byte a pixel, 0 black to 255 white, every pixel opaque.
#include <cstdint>
#include <memory>
#include <vector>

struct NCWRasterImage {
    enum class Format { argb32Premultiplied, grey8 };
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> data;
    Format format = Format::argb32Premultiplied;

    // The pixel as premultiplied ARGB32, a grey level widened.
    uint32_t pixel(int x, int y) const {
        if (format == Format::grey8) {
            const uint32_t level =
                data[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
            return 0xFF000000u | 0x010101u * level;
        }
        uint32_t v = 0;
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data[at + i]) << (8 * i);
        return v;
    }
};
