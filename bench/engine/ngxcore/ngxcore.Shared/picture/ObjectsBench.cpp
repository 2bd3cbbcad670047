// A 3000 x 2000 JPEG picture trimmed to the star, with one transparent colour
// and sepia, drawn through Draw into a 300-dpi print image.
// Cold: a new picture object made from the JPEG bytes, as opening a document
// or printing a label per record makes it, and drawn once; the process has
// met these bytes before, so its picture cache may serve them. First: the
// same with the picture cache emptied before each picture, so the JPEG is
// decoded and every effect applied again. Both against libjpeg-turbo
// decoding the same bytes into a Cairo surface and Cairo scaling it to the
// same device size.
// Warm: the same picture drawn again, against plain Cairo painting the
// decoded image, scaled the same way, through a star clip path on a surface
// of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "files/NxFolders.h"
#include "image/bitmap/BmpBytes.h"
#include "picture/CBitmapObj.h"
#include "picture/PictureCache.h"
#include "qek/QEKdata.h"

namespace {

constexpr int kPixelsX = 3000, kPixelsY = 2000;
constexpr int kWidth = kPixelsX * 2, kHeight = kPixelsY * 2;  // document units at 360 pixels per inch
constexpr int kDpi = 300;

// A photograph-like JPEG written once by Pillow.
const std::vector<unsigned char>& Jpeg() {
    static const std::vector<unsigned char> bytes = [] {
        const std::string path = "/tmp/nuvex-bench-picture-" + std::to_string(::getpid()) + ".jpg";
        const std::string script =
            "import sys, numpy as n\nfrom PIL import Image\n"
            "y, x = n.mgrid[0:2000, 0:3000]\n"
            "a = n.stack([(x * 255 // 2999), (y * 255 // 1999), ((x ^ y) & 255)], -1).astype('uint8')\n"
            "a[(x // 100 + y // 100) % 7 == 0] = 255\n"
            "Image.fromarray(a).save(sys.argv[1], quality=90)\n";
        const std::string command = "/usr/bin/python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" " + path;
        if (std::system(command.c_str()) != 0) return std::vector<unsigned char>{};
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
        std::remove(path.c_str());
        return b;
    }();
    return bytes;
}

void StartEngine() {
    ngxcore::g_bInitNgx = true;
    std::string fonts, data, nxd, icu;
    ngxcore::GetResourceDir(fonts, data, nxd, icu);
    ngxcore::InitQEKdata(data);
}

bool MakeCanvas(ngxcore::NxCanvas& canvas) {
    ngxcore::tagCanvasPrintSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.resolutionX = s.resolutionY = kDpi;
    return canvas.CreateCanvas(u"", u"printer", s);
}

bool MakePicture(ngxcore::CBitmapObj& o) {
    auto bytes = Jpeg();
    if (bytes.empty() || !o.SetImageBytes(bytes.data(), uint32_t(bytes.size()), false, false)) return false;
    o.MoveTo(ngxcore::tagRECT{0, 0, kWidth, kHeight});
    o.m_bTrimming = true;
    o.m_trimmingShape = 6;
    o.m_rcTrimming = ngxcore::CRect(0, 0, kPixelsX, kPixelsY);
    o.m_bTransparent = true;
    o.m_transparentColor = 0xFFFFFF;
    o.m_effect = ngxcore::CBitmapObj::kEffectBase + 3;
    return true;
}

// The print image must show the picture: its middle, inside the star, is
// neither the blank page nor ink only.
bool PrintedPicture(ngxcore::NxCanvas& canvas) {
    cairo_surface_t* image = canvas.GetPrintingImage();
    if (!image) return false;
    const int x = cairo_image_surface_get_width(image) / 2, y = cairo_image_surface_get_height(image) / 2;
    const unsigned grey =
        cairo_image_surface_get_data(image)[size_t(y) * cairo_image_surface_get_stride(image) + x];
    cairo_surface_destroy(image);
    return grey != 255 && grey != 0;
}

void DrawNewPicture(benchmark::State& state, bool first) {
    StartEngine();
    ngxcore::NxCanvas canvas;
    if (!MakeCanvas(canvas) || Jpeg().empty()) {
        state.SkipWithError("no print canvas or picture");
        return;
    }
    for (auto _ : state) {
        if (first) ngxcore::PictureCache::Clear();
        ngxcore::CBitmapObj o(ngxcore::CRect(0, 0, kWidth, kHeight));
        if (!MakePicture(o)) {
            state.SkipWithError("picture not decoded");
            return;
        }
        o.Draw(&canvas, ngxcore::INxObj::Print);
    }
    if (!PrintedPicture(canvas)) state.SkipWithError("the print image does not show the picture");
}

void BM_PictureCold(benchmark::State& state) {
    DrawNewPicture(state, false);
}

void BM_PictureFirst(benchmark::State& state) {
    DrawNewPicture(state, true);
}

void BM_PictureWarm(benchmark::State& state) {
    StartEngine();
    ngxcore::NxCanvas canvas;
    ngxcore::CBitmapObj o(ngxcore::CRect(0, 0, kWidth, kHeight));
    if (!MakeCanvas(canvas) || !MakePicture(o)) {
        state.SkipWithError("no print canvas or picture");
        return;
    }
    o.Draw(&canvas, ngxcore::INxObj::Print);
    for (auto _ : state) o.Draw(&canvas, ngxcore::INxObj::Print);
    if (!PrintedPicture(canvas)) state.SkipWithError("the print image does not show the picture");
}

struct BenchJpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void BenchJpegExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<BenchJpegErrors*>(cinfo->err)->jump, 1);
}

// libjpeg-turbo writes its rows straight into the Cairo surface, as blue,
// green, red and a padding byte.
cairo_surface_t* BenchDecodeIntoSurface(const std::vector<unsigned char>& bytes) {
    jpeg_decompress_struct cinfo{};
    BenchJpegErrors err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = BenchJpegExit;
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cinfo.output_width), int(cinfo.output_height));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = data + size_t(cinfo.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    cairo_surface_mark_dirty(surface);
    return surface;
}

void BM_JpegTurboCairo(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = Jpeg();
    const double k = double(kDpi) / 720.0;
    const int outW = int(kWidth * k), outH = int(kHeight * k);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(surface);
    bool drawn = !bytes.empty();
    for (auto _ : state) {
        cairo_surface_t* image = BenchDecodeIntoSurface(bytes);
        if (!image) {
            drawn = false;
            break;
        }
        cairo_save(cr);
        cairo_scale(cr, double(outW) / cairo_image_surface_get_width(image),
                    double(outH) / cairo_image_surface_get_height(image));
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(image);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (!drawn) state.SkipWithError("libjpeg-turbo did not decode the picture");
}

// The decoded pixels as a Cairo surface, and the star of the trimming shape.
void BM_Cairo(benchmark::State& state) {
    StartEngine();
    ngxcore::CBitmapObj o(ngxcore::CRect(0, 0, kWidth, kHeight));
    if (!MakePicture(o)) {
        state.SkipWithError("no picture");
        return;
    }
    const unsigned char* bmp = o.m_pBmp.get();
    const int w = ngxcore::bmpbytes::S32(bmp + 18), h = ngxcore::bmpbytes::S32(bmp + 22);
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* dst = cairo_image_surface_get_data(image);
    const int dstStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = bmp + ngxcore::bmpbytes::U32(bmp + 10) + size_t(h - 1 - y) * stride;
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
        for (int x = 0; x < w; ++x) d[x] = 0xFF000000u | s[3 * x + 2] << 16 | s[3 * x + 1] << 8 | s[3 * x];
    }
    cairo_surface_mark_dirty(image);
    const double k = double(kDpi) / 720.0;
    const int outW = int(kWidth * k), outH = int(kHeight * k);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double pi = std::acos(-1.0), inner = std::sin(pi / 10) / std::sin(3 * pi / 10);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 10; ++i) {
            const double a = pi / 2 + 2 * pi * i / 10, r = i % 2 ? inner : 1.0;
            const double px = (std::cos(a) * r + 0.951) / 1.902 * outW,
                         py = (1 - std::sin(a) * r) / 1.809 * outH;
            i ? cairo_line_to(cr, px, py) : cairo_move_to(cr, px, py);
        }
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_scale(cr, double(outW) / w, double(outH) / h);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(image);
}

BENCHMARK(BM_PictureCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegTurboCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_PictureCold", "BM_JpegTurboCairo", "picture, cold / libjpeg-turbo decode + Cairo scale"},
         {"BM_PictureFirst", "BM_JpegTurboCairo",
          "picture, first sight / libjpeg-turbo decode + Cairo scale"},
         {"BM_PictureWarm", "BM_Cairo", "picture, warm / plain Cairo"}});
}
