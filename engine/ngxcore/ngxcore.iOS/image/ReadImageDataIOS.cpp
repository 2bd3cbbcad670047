#include "image/ReadImageDataIOS.h"

#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

// Blue, green, red and alpha of pixel x of row s, with the colour as it
// comes out once composed premultiplied and taken back to straight colour
// (so a clear pixel loses its colour).
void PixelBgra(const DecodedImage& image, const unsigned char* s, int x, unsigned char* d) {
    const unsigned char white = image.minIsWhite ? 0 : 255;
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
    const unsigned colour[3] = {b, g, r};
    for (int c = 0; c < 3; ++c) {
        unsigned v = (colour[c] * a + 127) / 255;
        if (a != 0 && a != 255) v = v * 255 / a > 255 ? 255 : v * 255 / a;
        d[c] = static_cast<unsigned char>(v);
    }
    d[3] = static_cast<unsigned char>(a);
}

}  // namespace

// Written straight into the BMP file image, bottom row first, so that the
// conversion needs no second copy of the picture.
ByteArray DecodedImageToBMP(const DecodedImage& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.pixels.size() < image.stride * size_t(h)) return nullptr;
    const bool alpha = image.HasAlpha();
    const int bpp = alpha ? 32 : 24;
    ByteArray bmp = BitmapDataToBMPFileFormat(nullptr, w, h, bpp, 0, 3780);
    if (!bmp) return nullptr;
    const size_t row = size_t(BitmapRowBytes(w, bpp));
    unsigned char* data = bmp.get() + 54;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = image.Row(y);
        unsigned char* d = data + size_t(h - 1 - y) * row;
        // Opaque colour comes through the composing unchanged.
        if (image.format == DecodedFormat::Rgb24) {
            for (int x = 0; x < w; ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
            continue;
        }
        if (image.format == DecodedFormat::Gray8) {
            for (int x = 0; x < w; ++x, d += 3) d[0] = d[1] = d[2] = image.minIsWhite ? 255 - s[x] : s[x];
            continue;
        }
        unsigned char px[4];
        for (int x = 0; x < w; ++x) {
            PixelBgra(image, s, x, px);
            for (int c = 0; c < bpp / 8; ++c) *d++ = px[c];
        }
    }
    return bmp;
}

ByteArray ReadImageDataIOS(const std::string& path) {
    DecodedImage image;
    if (!DecodeImageFile(path, image)) return nullptr;
    return DecodedImageToBMP(image);
}

ByteArray ReadImageDataIOS(const unsigned char* data, unsigned size, bool* reduced) {
    if (data && size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        bool handled = false;
        ByteArray bmp = DecodeJpegToBmp(data, size, handled);
        if (handled) {
            if (reduced) *reduced = false;
            return bmp;
        }
    }
    DecodedImage image;
    if (!DecodeImageData(data, size, image, reduced)) return nullptr;
    return DecodedImageToBMP(image);
}

}  // namespace ngxcore
