#include <png.h>

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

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

struct PngMemory {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void ReadPngMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* m = static_cast<PngMemory*>(png_get_io_ptr(png));
    if (n > m->size - m->pos) png_error(png, "truncated");
    std::memcpy(out, m->data + m->pos, n);
    m->pos += n;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The header, and the transforms both row readers share: gamma as the
// simplified reader takes it (the file's own, or sRGB without one), so that
// a picture keeps its tones whichever reader reads it; palettes and low
// depths expanded, 16-bit samples scaled to 8, grey widened where colour is
// asked for. Runs inside the caller's jump buffer; gives the colour type.
png_byte ReadPngHeader(png_structp png, png_infop info, PngMemory& source, DecodedFormat format) {
    png_set_read_fn(png, &source, ReadPngMemory);
    png_read_info(png, info);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    const png_byte type = png_get_color_type(png, info);
    if (format != DecodedFormat::Gray8 && !(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    return type;
}

// A picture larger than a label can use, read a row at a time into the
// reducer so that it never exists whole. Holds no object with a destructor:
// a longjmp from libpng lands in the setjmp below.
bool ReadPngRows(png_structp png, png_infop info, PngMemory& source, DecodedFormat format,
                 RowReducer& reducer, std::vector<unsigned char>& line) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_byte type = ReadPngHeader(png, info, source, format);
    const bool alpha = format == DecodedFormat::Rgba32;
    if (format == DecodedFormat::Gray8 && (type & PNG_COLOR_MASK_ALPHA)) png_set_strip_alpha(png);
    if (format == DecodedFormat::Rgb24 && (type & PNG_COLOR_MASK_ALPHA)) png_set_strip_alpha(png);
    if (alpha && !(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const size_t channels = alpha ? 4 : format == DecodedFormat::Rgb24 ? 3 : 1;
    if (png_get_rowbytes(png, info) != size_t(width) * channels || line.size() < size_t(width) * channels)
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, line.data(), nullptr);
        reducer.Put(int(y), line.data());
    }
    png_read_end(png, nullptr);
    return true;
}

bool DecodePngReduced(const unsigned char* data, size_t size, DecodedFormat format, DecodedImage& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    const uint32_t width = U32(data + 16), height = U32(data + 20);
    RowReducer reducer;
    std::vector<unsigned char> line;
    bool ok = reducer.Begin(int(width), int(height), format, out);
    if (ok) {
        try {
            line.resize(size_t(width) * 4);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    PngMemory source{data, size, 0};
    ok = ok && ReadPngRows(png, info, source, format, reducer, line);
    if (ok) reducer.Finish();
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// libpng's simplified reader garbles the rows of a 16-bit interlaced file on
// their way to 8 bits, so such a file is read whole through the row reader,
// which scales each sample as it comes and lets it reorder the passes.
// Holds no object with a destructor: a longjmp from libpng lands here.
bool ReadInterlaced16BitPng(png_structp png, png_infop info, PngMemory& source, DecodedFormat format,
                            DecodedImage& out, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_byte type = ReadPngHeader(png, info, source, format);
    const bool alpha = format == DecodedFormat::Rgba32;
    if (alpha && !(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t channels = alpha ? 4 : format == DecodedFormat::Rgb24 ? 3 : 1;
    if (png_get_image_width(png, info) != png_uint_32(out.width) ||
        png_get_image_height(png, info) != png_uint_32(out.height) ||
        png_get_rowbytes(png, info) != size_t(out.width) * channels || rows.size() != size_t(out.height))
        return false;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool DecodeInterlaced16BitPng(const unsigned char* data, size_t size, DecodedFormat format,
                              DecodedImage& out) {
    const uint32_t width = U32(data + 16), height = U32(data + 20);
    if (!out.Allocate(int(width), int(height), format)) return false;
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = out.Row(int(y));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngMemory source{data, size, 0};
    const bool ok = info && ReadInterlaced16BitPng(png, info, source, format, out, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

}  // namespace

// The simplified reader of libpng keeps its own error recovery, so no jump
// buffer crosses this code; it also applies gamma and expands palettes. A
// picture beyond what a label can use is read row by row instead and scaled
// down as it comes.
bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out) {
    uint64_t compressed = 0;
    if (size < 33 || !ChunksComplete(data, size, compressed)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    std::unique_ptr<png_image, PngImageFree> guard(&image);
    // Without a gAMA or sRGB chunk libpng takes 16-bit samples for linear
    // light and brightens them on the way to 8 bits (a 25% grey came out at
    // 53%); image programs write them sRGB-encoded, as they do 8-bit ones.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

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
    int boundW = 0, boundH = 0;
    BoundedImageSize(int(image.width), int(image.height), kLabelPrintBound, boundW, boundH);
    if (boundW != int(image.width) || boundH != int(image.height)) {
        // Interlaced rows come in passes over the whole picture; such a file
        // this large is refused rather than held whole.
        if (data[28] != 0) return false;
        guard.reset();
        return DecodePngReduced(data, size, format, out);
    }
    if (data[24] == 16 && data[28] != 0) {
        guard.reset();
        return DecodeInterlaced16BitPng(data, size, format, out);
    }
    if (!out.Allocate(int(image.width), int(image.height), format)) return false;
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), png_int_32(out.stride), nullptr))
        return false;
    return true;
}

}  // namespace ngxcore
