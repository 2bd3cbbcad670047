#pragma once
// An image owned by its holder: premultiplied ARGB32 pixels, one native-endian
// 32-bit word a pixel, rows top first and `stride` bytes apart.
#include <cstdint>
#include <memory>
#include <vector>

struct NCWRasterImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> data;

    uint32_t pixel(int x, int y) const {
        uint32_t v = 0;
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data[at + i]) << (8 * i);
        return v;
    }
};
