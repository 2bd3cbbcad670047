#include <png.h>

#include <memory>

#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

struct PngImageFree {
    void operator()(png_image* image) const { png_image_free(image); }
};

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The reader stops after the pixel data, so a file cut inside its closing
// chunks would pass; the chunk chain is walked to its end first. Also
// totals the compressed pixel data.
bool ChunksComplete(const unsigned char* data, size_t size, uint64_t& compressed) {
    compressed = 0;
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint32_t length = U32(data + pos);
        if (length > size - pos - 12) return false;
        if (data[pos + 4] == 'I' && data[pos + 5] == 'D' && data[pos + 6] == 'A' && data[pos + 7] == 'T')
            compressed += length;
        const bool end =
            data[pos + 4] == 'I' && data[pos + 5] == 'E' && data[pos + 6] == 'N' && data[pos + 7] == 'D';
        pos += 12 + size_t(length);
        if (end) return true;
    }
    return false;
}

// Deflate packs at most 1032 bytes into one. Filtered rows of w x h pixels
// at the header's bit depth take at least h * (1 + (w * depth + 7) / 8)
// bytes, so a header that needs more than its data could give is a lie.
bool DataCanHoldPicture(const unsigned char* data, uint64_t compressed) {
    const uint64_t width = U32(data + 16), height = U32(data + 20), depth = data[24];
    const uint64_t raw = height * (1 + (width * depth + 7) / 8);
    return raw <= compressed * 1032 + 1024;
}

}  // namespace

// The simplified reader of libpng keeps its own error recovery, so no jump
// buffer crosses this code; it also applies gamma and expands palettes.
bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out) {
    uint64_t compressed = 0;
    if (size < 33 || !ChunksComplete(data, size, compressed)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    std::unique_ptr<png_image, PngImageFree> guard(&image);

    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    DecodedFormat format;
    if (alpha) {
        format = DecodedFormat::Rgba32;
        image.format = PNG_FORMAT_RGBA;
    } else if (colour) {
        format = DecodedFormat::Rgb24;
        image.format = PNG_FORMAT_RGB;
    } else {
        format = DecodedFormat::Gray8;
        image.format = PNG_FORMAT_GRAY;
    }
    if (!ImageSizeAllowed(image.width, image.height) || !DataCanHoldPicture(data, compressed)) return false;
    if (!out.Allocate(int(image.width), int(image.height), format)) return false;
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), png_int_32(out.stride), nullptr))
        return false;
    return true;
}

}  // namespace ngxcore
