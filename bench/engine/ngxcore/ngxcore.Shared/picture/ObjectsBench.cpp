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
// picture's pixels, already decoded, with the effect and the transparent
// colour applied and scaled to the device size, through the same star on a
// surface of the same size and format; the peer's print is checked against
// ours.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>

#include <algorithm>
#include <cmath>
#include <cstring>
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
#include "qekdraw/CQEKdata.h"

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

// The print image must show the picture trimmed to the star: its middle is
// neither the blank page nor ink only, and a corner outside the star, where
// the picture has colour, stays blank.
bool PrintedPicture(ngxcore::NxCanvas& canvas) {
    cairo_surface_t* image = canvas.GetPrintingImage();
    if (!image) return false;
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    auto grey = [&](int x, int y) {
        return cairo_image_surface_get_data(image)[size_t(y) * cairo_image_surface_get_stride(image) + x];
    };
    const unsigned middle = grey(w / 2, h / 2), corner = grey(w / 20, h * 37 / 40);
    cairo_surface_destroy(image);
    return middle != 255 && middle != 0 && corner == 255;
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

// The picture's pixels as the engine draws them (decoded, with the effect
// and the transparent colour) scaled once by Cairo to the device size, and
// the trimming star in device pixels.
struct PeerPicture {
    cairo_surface_t* scaled = nullptr;
    std::vector<ngxcore::tagPOINT> star;
    ~PeerPicture() {
        if (scaled) cairo_surface_destroy(scaled);
    }
};

bool MakePeerPicture(PeerPicture& peer, int outW, int outH) {
    StartEngine();
    ngxcore::CBitmapObj o(ngxcore::CRect(0, 0, kWidth, kHeight));
    if (!MakePicture(o)) return false;
    const unsigned char* bmp = o.GetDrawBmp(nullptr, ngxcore::INxObj::Print);
    if (!bmp || ngxcore::bmpbytes::U16(bmp + 28) != 24) return false;
    const int w = ngxcore::bmpbytes::S32(bmp + 18), h = ngxcore::bmpbytes::S32(bmp + 22);
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* dst = cairo_image_surface_get_data(image);
    const int dstStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = bmp + ngxcore::bmpbytes::U32(bmp + 10) + size_t(h - 1 - y) * stride;
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = uint32_t(s[3 * x + 2]) << 16 | s[3 * x + 1] << 8 | s[3 * x];
            d[x] = c == 0xFFFFFF ? 0 : 0xFF000000u | c;
        }
    }
    cairo_surface_mark_dirty(image);
    peer.scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
    cairo_t* cr = cairo_create(peer.scaled);
    cairo_scale(cr, double(outW) / w, double(outH) / h);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_flush(peer.scaled);
    ngxcore::CQEKdata shapes(ngxcore::CBitmapObj::kTrimShapeData);
    if (!shapes.GetPolygon(unsigned(o.m_trimmingShape - 1), ngxcore::CRect(0, 0, outW + 1, outH + 1), 0) ||
        !shapes.StretchSize())
        return false;
    const ngxcore::CPolyPolygon* outline = shapes.GetPolyPolygon(0);
    if (!outline || outline->m_nCount < 1) return false;
    peer.star.assign(outline->m_lpPoint, outline->m_lpPoint + outline->m_lpCount[0]);
    return peer.star.size() >= 3;
}

// Grey levels of an RGB24 surface, weighted as print images are.
std::vector<unsigned char> Greys(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<unsigned char> g(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            size_t(y) * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) {
            const uint32_t r = row[x] >> 16 & 0xFF, gr = row[x] >> 8 & 0xFF, b = row[x] & 0xFF;
            g[size_t(y) * size_t(w) + size_t(x)] = uint8_t((r * 299 + gr * 587 + b * 114 + 500) / 1000);
        }
    }
    return g;
}

// Ours drawn once into a print image, as grey levels.
std::vector<unsigned char> OursPrinted(int& width, int& height) {
    StartEngine();
    ngxcore::NxCanvas canvas;
    ngxcore::CBitmapObj o(ngxcore::CRect(0, 0, kWidth, kHeight));
    if (!MakeCanvas(canvas) || !MakePicture(o)) return {};
    o.Draw(&canvas, ngxcore::INxObj::Print);
    cairo_surface_t* image = canvas.GetPrintingImage();
    if (!image) return {};
    width = cairo_image_surface_get_width(image);
    height = cairo_image_surface_get_height(image);
    std::vector<unsigned char> g(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(g.data() + size_t(y) * size_t(width),
                    cairo_image_surface_get_data(image) + size_t(y) * cairo_image_surface_get_stride(image),
                    size_t(width));
    cairo_surface_destroy(image);
    return g;
}

// The peer draws what ours draws: all but a sliver along the star's edges
// and the image's last row agrees within a few grey levels.
bool SamePicture(cairo_surface_t* peer) {
    int w = 0, h = 0;
    const std::vector<unsigned char> ours = OursPrinted(w, h);
    const std::vector<unsigned char> theirs = Greys(peer);
    const int pw = cairo_image_surface_get_width(peer), ph = cairo_image_surface_get_height(peer);
    if (ours.empty() || w != pw || std::abs(h - ph) > 1) return false;
    size_t differing = 0, inked = 0;
    for (int y = 0; y < std::min(h, ph); ++y)
        for (int x = 0; x < w; ++x) {
            const int a = ours[size_t(y) * size_t(w) + size_t(x)],
                      b = theirs[size_t(y) * size_t(w) + size_t(x)];
            differing += std::abs(a - b) > 12;
            inked += a != 255;
        }
    return inked > size_t(w) * size_t(h) / 4 && differing < size_t(w) * size_t(h) / 100;
}

// One draw of the peer; a function of its own, so that an instruction
// count can be taken of it alone (valgrind's --toggle-collect).
[[gnu::noinline]] void PaintPeerPicture(cairo_t* cr, const PeerPicture& picture) {
    cairo_save(cr);
    cairo_new_path(cr);
    for (size_t i = 0; i < picture.star.size(); ++i) {
        const double px = double(picture.star[i].x), py = double(picture.star[i].y);
        i ? cairo_line_to(cr, px, py) : cairo_move_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture.scaled, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

// The already decoded, already scaled picture painted through the star on
// a white page of the print image's size and format.
void BM_Cairo(benchmark::State& state) {
    const double k = double(kDpi) / 720.0;
    const int outW = int(kWidth * k), outH = int(kHeight * k);
    PeerPicture picture;
    if (!MakePeerPicture(picture, outW, outH)) {
        state.SkipWithError("no picture");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) PaintPeerPicture(cr, picture);
    const bool same = SamePicture(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (!same) state.SkipWithError("plain Cairo did not draw the picture ours draws");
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
