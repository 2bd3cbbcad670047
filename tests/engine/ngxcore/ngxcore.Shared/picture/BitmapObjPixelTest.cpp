// Pictures of every decoded format drawn one image pixel to one canvas pixel,
// compared by Pillow and numpy with the file decoded on their side: plain,
// inverted and with one colour made transparent.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "PictureTestSupport.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

using picture_test::Shell;

namespace fs = std::filesystem;
const std::string kFixtures = std::string(NUVEX_FIXTURES_DIR) + "/image/";

// Draws the file's picture onto white and writes the canvas as a PNG.
bool DrawToPng(const std::string& source, int effect, bool transparent, uint32_t colour,
               const std::string& png) {
    std::ifstream in(source, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    CBitmapObj o;
    if (!o.SetImageBytes(bytes.data(), uint32_t(bytes.size()), false, false)) return false;
    const tagSIZE s = o.GetDataSize();
    o.MoveTo(tagRECT{0, 0, s.cx, s.cy});
    o.m_effect = CBitmapObj::kEffectBase + effect;
    o.m_bTransparent = transparent;
    o.m_transparentColor = colour;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(s.cx), int(s.cy));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
        o.Draw(&canvas, INxObj::Print);
        canvas.Detach();
    }
    cairo_surface_flush(surface);
    const bool ok = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

TEST(PicturePixels, EveryFormatDrawsItsDecodedPixels) {
    const fs::path dir = fs::temp_directory_path() / ("picture-pixels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // expected(file, effect, transparent colour or None) as Pillow sees it, on white.
    std::ofstream(dir / "check.py") << R"(import sys, numpy as n
from PIL import Image
def check(src, drawn, effect, key, tol):
  effect, tol = int(effect), int(tol)
  im = Image.open(src).convert('RGBA')
  a = n.asarray(im).astype(int)
  rgb, alpha = a[..., :3], a[..., 3:] / 255.0
  if key != '-':
    k = n.array([int(key[i:i + 2], 16) for i in (0, 2, 4)])
    alpha = n.where((rgb == k).all(-1, keepdims=True), 0.0, alpha)
  if effect == 4:
    rgb = 255 - rgb
  want = n.rint(rgb * alpha + 255 * (1 - alpha))
  got = n.asarray(Image.open(drawn).convert('RGB')).astype(int)
  d = n.abs(got - want).max() if got.shape == want.shape else 999
  if d > tol:
    print('%s effect %d key %s: off by %s' % (src.split('/')[-1], effect, key, d))
args = sys.argv[1:]
for i in range(0, len(args), 5):
  check(*args[i:i + 5])
)";
    struct Case {
        const char* file;
        int effect;
        const char* key;  // RRGGBB made transparent, or "-"
        int tolerance;
    } cases[] = {
        // photo.png carries gAMA and cHRM chunks, which the platform reader
        // applies and Pillow does not: a level's rounding apart.
        {"photo.png", 0, "-", 1},       {"photo.png", 4, "-", 1},   {"halves.jpg", 0, "-", 1},
        {"halves.jpg", 4, "-", 1},      {"rgb_le.tif", 0, "-", 0},  {"rgb_be.tif", 0, "-", 0},
        {"rgb_be.tif", 0, "0000ff", 0}, {"palette.gif", 0, "-", 0}, {"interlaced.gif", 4, "-", 0},
        {"grey.png", 0, "-", 0},        {"alpha.png", 0, "-", 1},
    };
    std::string command = "/usr/bin/python3 '" + (dir / "check.py").string() + "'";
    int i = 0;
    for (const Case& c : cases) {
        const std::string png = (dir / ("drawn" + std::to_string(i++) + ".png")).string();
        uint32_t colour = 0;
        if (c.key[0] != '-') {
            const uint32_t rgb = uint32_t(std::stoul(c.key, nullptr, 16));
            colour = (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        }
        ASSERT_TRUE(DrawToPng(kFixtures + c.file, c.effect, c.key[0] != '-', colour, png)) << c.file;
        command += " '" + kFixtures + c.file + "' '" + png + "' " + std::to_string(c.effect) + " " + c.key +
                   " " + std::to_string(c.tolerance);
    }
    EXPECT_EQ(Shell(command), "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ngxcore
