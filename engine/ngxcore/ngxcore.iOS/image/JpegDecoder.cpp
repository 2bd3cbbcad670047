#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "image/ImageCodecs.h"
#include "image/bitmap/BmpBytes.h"

namespace ngxcore {

namespace {

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// libjpeg pads a truncated or damaged stream with grey and only warns; a
// picture of the engine must not come out half made up, so any warning fails.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++reinterpret_cast<JpegErrors*>(cinfo->err)->warnings;
}

void OnJpegOutput(j_common_ptr) {}

// Holds no object with a destructor (the reducer lives with the caller): a
// longjmp from libjpeg lands in the setjmp below and must not skip one.
bool DecodeJpegFrame(const unsigned char* data, size_t size, DecodedImage& out, jpeg_decompress_struct& cinfo,
                     JpegErrors& err, RowReducer& reducer) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    // A photo larger than a label can use is scaled down by the decoder
    // itself (a half, a quarter or an eighth, no smaller than the bound),
    // then to the bound as its rows come.
    if (cinfo.image_width > 0x7FFFFFFFu || cinfo.image_height > 0x7FFFFFFFu) return false;
    if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
    int boundW = 0, boundH = 0;
    BoundedImageSize(int(cinfo.image_width), int(cinfo.image_height), kLabelPrintBound, boundW, boundH);
    unsigned denom = 1;
    while (denom < 8 && (cinfo.image_width + 2 * denom - 1) / (2 * denom) >= unsigned(boundW) &&
           (cinfo.image_height + 2 * denom - 1) / (2 * denom) >= unsigned(boundH))
        denom *= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = denom;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width > 0x7FFFFFFFu || cinfo.output_height > 0x7FFFFFFFu) return false;
    if (!reducer.Begin(int(cinfo.output_width), int(cinfo.output_height),
                       grey ? DecodedFormat::Gray8 : DecodedFormat::Rgb24, out))
        return false;
    if (denom > 1) out.reduced = true;
    const int components = cinfo.output_components;
    if (components != (cmyk ? 4 : grey ? 1 : 3)) return false;
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * components, 1);
    JSAMPARRAY reduced = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.output_width * (grey ? 1 : 3), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1) return false;
        unsigned char* d = reducer.Direct(y);
        if (!d) d = reduced[0];
        unsigned char* const row = d;
        const unsigned char* s = line[0];
        if (!cmyk) {
            for (size_t i = 0; i < size_t(cinfo.output_width) * components; ++i) d[i] = s[i];
        } else {
            // Adobe writes CMYK JPEGs inverted, so each sample is already the
            // amount of white left: the colour is the product with K.
            for (unsigned x = 0; x < cinfo.output_width; ++x, s += 4, d += 3) {
                const unsigned k = s[3];
                d[0] = static_cast<unsigned char>((s[0] * k + 127) / 255);
                d[1] = static_cast<unsigned char>((s[1] * k + 127) / 255);
                d[2] = static_cast<unsigned char>((s[2] * k + 127) / 255);
            }
        }
        if (reducer.Reduced()) reducer.Put(y, row);
    }
    reducer.Finish();
    jpeg_finish_decompress(&cinfo);
    return err.warnings == 0;
}

// Colour pictures the decoder gives at their own size go straight into the
// rows of a 24-bit BMP, bottom row first, in the blue, green, red order BMP
// keeps: the same samples as the RGB rows, with no decoded copy between.
// Anything else (grey, CMYK, a picture to scale down) is left to the
// general path, with handled false. Like the frame above, it holds no
// object with a destructor across the setjmp.
bool DecodeJpegBmpFrame(const unsigned char* data, size_t size, ByteArray& bmp, bool& handled,
                        jpeg_decompress_struct& cinfo, JpegErrors& err) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (cinfo.jpeg_color_space != JCS_YCbCr && cinfo.jpeg_color_space != JCS_RGB) return false;
    if (cinfo.image_width > 0x7FFFFFFFu || cinfo.image_height > 0x7FFFFFFFu) return false;
    const int w = int(cinfo.image_width), h = int(cinfo.image_height);
    // Tiny pictures pass through the general path's scaling choice too.
    if (!ImageSizeAllowed(w, h) || w < 2 || h < 2) return false;
    int boundW = 0, boundH = 0;
    BoundedImageSize(w, h, kLabelPrintBound, boundW, boundH);
    if (boundW != w || boundH != h) return false;
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    const uint64_t image = uint64_t(row) * uint64_t(h);
    if (uint64_t(BitmapRowBytes(w, 32)) * uint64_t(h) > 0x7FFFFFFFu - 2048) return false;
    const uint32_t total = 54 + uint32_t(image);
    handled = true;
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != unsigned(w) || cinfo.output_height != unsigned(h) || cinfo.output_components != 3)
        return false;
    // Every row is written whole, its padding included, so the pixels
    // need no clearing first.
    bmp.reset(new (std::nothrow) unsigned char[total]);
    if (!bmp) return false;
    unsigned char* p = bmp.get();
    std::memset(p, 0, 54);
    bmpbytes::PutBmp24Headers(p, uint32_t(w), uint32_t(h), total, uint32_t(image));
    bmpbytes::PutU32(p + 38, 3780);  // 96 dpi, as every decoded picture
    bmpbytes::PutU32(p + 42, 3780);
    unsigned char* rows = p + 54;
    const size_t pad = row - size_t(w) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* d = rows + size_t(h - 1 - int(cinfo.output_scanline)) * row;
        JSAMPROW line = d;
        if (jpeg_read_scanlines(&cinfo, &line, 1) != 1) return false;
        if (pad) std::memset(d + size_t(w) * 3, 0, pad);
    }
    jpeg_finish_decompress(&cinfo);
    return err.warnings == 0;
}

// The decoder's errors and warnings go to err, never to the process's output.
void TakeJpegErrors(jpeg_decompress_struct& cinfo, JpegErrors& err) {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
    err.pub.output_message = OnJpegOutput;
}

}  // namespace

bool DecodeJpeg(const unsigned char* data, size_t size, DecodedImage& out) {
    jpeg_decompress_struct cinfo{};
    JpegErrors err{};
    TakeJpegErrors(cinfo, err);
    RowReducer reducer;
    const bool ok = DecodeJpegFrame(data, size, out, cinfo, err, reducer);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

ByteArray DecodeJpegToBmp(const unsigned char* data, size_t size, bool& handled) {
    handled = false;
    jpeg_decompress_struct cinfo{};
    JpegErrors err{};
    TakeJpegErrors(cinfo, err);
    ByteArray bmp;
    const bool ok = DecodeJpegBmpFrame(data, size, bmp, handled, cinfo, err);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) bmp.reset();
    return bmp;
}

}  // namespace ngxcore
