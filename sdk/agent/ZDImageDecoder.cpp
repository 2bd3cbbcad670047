#include "agent/ZDImageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace zd {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool sizeFits(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w * h <= kMaxImagePixels && w < (1u << 30) && h < (1u << 30);
}

std::uint8_t overWhite(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// RGBA rows, top first, to RGB over white.
DecodedRGB fromRGBA(std::int32_t w, std::int32_t h, const std::uint8_t* rgba) {
    DecodedRGB r{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        for (int k = 0; k < 3; ++k) r.rgb[i * 3 + k] = overWhite(p[k], p[3]);
    }
    return r;
}

std::optional<DecodedRGB> decodePng(const std::string& path) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return std::nullopt;
    if (!sizeFits(img.width, img.height)) {
        png_image_free(&img);
        return std::nullopt;
    }
    // Without an alpha channel there is nothing to put over white: libpng
    // gives the RGB rows directly.
    if (!(img.format & PNG_FORMAT_FLAG_ALPHA)) {
        img.format = PNG_FORMAT_RGB;
        DecodedRGB rgb{static_cast<std::int32_t>(img.width), static_cast<std::int32_t>(img.height),
                       std::vector<std::uint8_t>(PNG_IMAGE_SIZE(img))};
        if (!png_image_finish_read(&img, nullptr, rgb.rgb.data(), 0, nullptr)) {
            png_image_free(&img);
            return std::nullopt;
        }
        return rgb;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return fromRGBA(static_cast<std::int32_t>(img.width), static_cast<std::int32_t>(img.height), buf.data());
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

std::optional<DecodedRGB> decodeJpeg(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    err.mgr.output_message = [](j_common_ptr) {};
    // Only plain data lives across the jump: the rows are written into a
    // buffer allocated before it.
    DecodedRGB* out = new DecodedRGB;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f.get());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (!sizeFits(cinfo.output_width, cinfo.output_height) || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        return std::nullopt;
    }
    out->width = static_cast<std::int32_t>(cinfo.output_width);
    out->height = static_cast<std::int32_t>(cinfo.output_height);
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    DecodedRGB r = std::move(*out);
    delete out;
    return r;
}

std::optional<DecodedRGB> decodeTiff(const std::string& path) {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path.c_str(), "r"), TIFFClose);
    if (!tif) return std::nullopt;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    if (!sizeFits(w, h)) return std::nullopt;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, px.data(), ORIENTATION_TOPLEFT, 0)) return std::nullopt;
    // libtiff hands out premultiplied colours, so white shows through as 255 - alpha.
    DecodedRGB r{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                 std::vector<std::uint8_t>(px.size() * 3)};
    for (std::size_t i = 0; i < px.size(); ++i) {
        const unsigned clear = 255u - TIFFGetA(px[i]);
        const unsigned c[3] = {TIFFGetR(px[i]), TIFFGetG(px[i]), TIFFGetB(px[i])};
        for (int k = 0; k < 3; ++k)
            r.rgb[i * 3 + k] = static_cast<std::uint8_t>(std::min(255u, c[k] + clear));
    }
    return r;
}

std::optional<DecodedRGB> decodeGif(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
        DGifOpenFileName(path.c_str(), &error), [](GifFileType* g) { DGifCloseFile(g, nullptr); });
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return std::nullopt;
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || !sizeFits(w, h)) return std::nullopt;
    const SavedImage& im = gif->SavedImages[0];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    if (!map || !im.RasterBits) return std::nullopt;
    int transparent = -1;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif.get(), 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);  // uncovered: transparent
    const int left = im.ImageDesc.Left, top = im.ImageDesc.Top, iw = im.ImageDesc.Width,
              ih = im.ImageDesc.Height;
    for (int y = 0; y < ih; ++y) {
        for (int x = 0; x < iw; ++x) {
            const int cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
            const int idx = im.RasterBits[static_cast<std::size_t>(y) * iw + x];
            if (idx == transparent || idx >= map->ColorCount) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(cy) * w + cx) * 4];
            p[0] = map->Colors[idx].Red;
            p[1] = map->Colors[idx].Green;
            p[2] = map->Colors[idx].Blue;
            p[3] = 255;
        }
    }
    return fromRGBA(w, h, rgba.data());
}

}  // namespace

std::optional<DecodedRGB> decodeImageFileToRGB(const std::string& path) {
    unsigned char magic[8] = {};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        in.read(reinterpret_cast<char*>(magic), sizeof magic);
        if (in.gcount() < 4) return std::nullopt;
    }
    if (std::memcmp(magic, "\x89PNG", 4) == 0) return decodePng(path);
    if (magic[0] == 0xFF && magic[1] == 0xD8) return decodeJpeg(path);
    if (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0) return decodeTiff(path);
    if (std::memcmp(magic, "GIF8", 4) == 0) return decodeGif(path);
    return std::nullopt;
}

}  // namespace zd
