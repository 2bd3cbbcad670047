#include "image/ReadImageDataIOS.h"

#include <new>
#include <vector>

namespace ngxcore {

namespace {

// Blue, green, red, alpha pixels with premultiplied colour, bottom row
// first: the form the image is composed in before it becomes a BMP.
bool ComposeBgra(const DecodedImage& image, std::vector<unsigned char>& out) {
    const int w = image.width, h = image.height;
    try {
        out.assign(size_t(w) * size_t(h) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const unsigned char white = image.minIsWhite ? 0 : 255;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = image.Row(y);
        unsigned char* d = out.data() + size_t(h - 1 - y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            unsigned r, g, b, a = 255;
            switch (image.format) {
                case DecodedFormat::Gray1:
                    r = g = b = (s[x >> 3] & (0x80 >> (x & 7))) ? white : 255 - white;
                    break;
                case DecodedFormat::Gray8:
                    r = g = b = image.minIsWhite ? 255 - s[x] : s[x];
                    break;
                case DecodedFormat::Rgb24:
                    r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
                    break;
                default:
                    r = s[4 * x], g = s[4 * x + 1], b = s[4 * x + 2], a = s[4 * x + 3];
                    break;
            }
            d[0] = static_cast<unsigned char>((b * a + 127) / 255);
            d[1] = static_cast<unsigned char>((g * a + 127) / 255);
            d[2] = static_cast<unsigned char>((r * a + 127) / 255);
            d[3] = static_cast<unsigned char>(a);
        }
    }
    return true;
}

}  // namespace

ByteArray DecodedImageToBMP(const DecodedImage& image) {
    std::vector<unsigned char> bgra;
    if (image.width <= 0 || image.height <= 0 || !ComposeBgra(image, bgra)) return nullptr;
    if (!image.HasAlpha()) {
        ByteArray rows = BitmapData32To24(bgra.data(), image.width, image.height);
        return rows ? BitmapDataToBMPFileFormat24(rows.get(), image.width, image.height, 0) : nullptr;
    }
    for (size_t i = 0; i < bgra.size(); i += 4) {
        const unsigned a = bgra[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = bgra[i + c] * 255u / a;
            bgra[i + c] = static_cast<unsigned char>(v > 255 ? 255 : v);
        }
    }
    return BitmapDataToBMPFileFormat32(bgra.data(), image.width, image.height, 0);
}

ByteArray ReadImageDataIOS(const std::string& path) {
    DecodedImage image;
    if (!DecodeImageFile(path, image)) return nullptr;
    return DecodedImageToBMP(image);
}

ByteArray ReadImageDataIOS(const unsigned char* data, unsigned size) {
    DecodedImage image;
    if (!DecodeImageData(data, size, image)) return nullptr;
    return DecodedImageToBMP(image);
}

}  // namespace ngxcore
