#include <png.h>

#include <memory>

#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

struct PngImageFree {
    void operator()(png_image* image) const { png_image_free(image); }
};

// The reader stops after the pixel data, so a file cut inside its closing
// chunks would pass; the chunk chain is walked to its end first.
bool ChunksComplete(const unsigned char* data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint32_t length = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                                uint32_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length > size - pos - 12) return false;
        const bool end =
            data[pos + 4] == 'I' && data[pos + 5] == 'E' && data[pos + 6] == 'N' && data[pos + 7] == 'D';
        pos += 12 + size_t(length);
        if (end) return true;
    }
    return false;
}

}  // namespace

// The simplified reader of libpng keeps its own error recovery, so no jump
// buffer crosses this code; it also applies gamma and expands palettes.
bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out) {
    if (size < 8 || !ChunksComplete(data, size)) return false;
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
    if (image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu) return false;
    if (!out.Allocate(int(image.width), int(image.height), format)) return false;
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), png_int_32(out.stride), nullptr))
        return false;
    return true;
}

}  // namespace ngxcore
