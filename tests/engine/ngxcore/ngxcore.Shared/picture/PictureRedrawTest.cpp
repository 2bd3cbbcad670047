// A picture drawn again in the same place onto a print image: the canvas
// keeps the device pixels of the second draw and paints those from then on,
// and every draw must leave exactly the pixels of the first.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "files/NxFolders.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "picture/CBitmapObj.h"
#include "picture/PictureCache.h"
#include "qek/QEKdata.h"

namespace ngxcore {
namespace {

// A 24-bit BMP of w x h whose neighbouring pixels all differ, so that any
// other sampling or rounding of the scaled image shows; the blocks of white
// are what the transparent colour removes.
std::vector<unsigned char> Busy(int w, int h) {
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u, size = 54 + stride * uint32_t(h);
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), uint32_t(w), uint32_t(h), size, stride * uint32_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = b.data() + 54 + size_t(y) * stride + 3 * size_t(x);
            const bool white = (x / 5 + y / 5) % 4 == 0;
            p[0] = white ? 255 : uint8_t(x * 37 ^ y * 11);
            p[1] = white ? 255 : uint8_t(x * 5 + y * 91);
            p[2] = white ? 255 : uint8_t((x * y) ^ 0x5A);
        }
    return b;
}

struct Placement {
    const char* what;
    int dpi;
    bool grey;
    int imageW, imageH;
    CRect position;  // document units, on a page of 1000 x 700
    int flip;
    bool trimming;
    int shape;
    CRect part;  // image pixels shown when trimming
    bool transparent;
    uint32_t page;  // what lies under the picture, kept pixels being composed onto it
};

// The print image's bytes.
std::vector<unsigned char> Page(NxCanvas& canvas) {
    cairo_surface_t* image = canvas.GetPrintingImage();
    EXPECT_NE(image, nullptr);
    if (!image) return {};
    const unsigned char* d = cairo_image_surface_get_data(image);
    std::vector<unsigned char> bytes(
        d, d + size_t(cairo_image_surface_get_stride(image)) * size_t(cairo_image_surface_get_height(image)));
    cairo_surface_destroy(image);
    return bytes;
}

std::vector<unsigned char> Print(NxCanvas& canvas, CBitmapObj& o, uint32_t page) {
    canvas.FillSolidRect(CRect(0, 0, 1000, 700), page);
    o.Draw(&canvas, INxObj::Print);
    return Page(canvas);
}

std::unique_ptr<CBitmapObj> Placed(const Placement& c, const std::vector<unsigned char>& bmp) {
    auto o = std::make_unique<CBitmapObj>(c.position, 0);
    EXPECT_TRUE(o->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    o->MoveTo(c.position);
    o->m_nFlip = c.flip;
    o->m_bTrimming = c.trimming;
    o->m_trimmingShape = c.shape;
    if (c.trimming) o->m_rcTrimming = c.part;
    o->m_bTransparent = c.transparent;
    o->m_transparentColor = 0xFFFFFF;
    return o;
}

// How many bytes of two print images differ; a whole vector in a failure
// message says nothing.
size_t Differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST(PictureRedraw, EveryDrawInOnePlaceLeavesThePixelsOfTheFirst) {
    g_bInitNgx = true;
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    InitQEKdata(data);
    const Placement cases[] = {
        {"enlarged onto a grey page, star and transparency", 300, true, 60, 40, CRect(0, 0, 600, 400), 0,
         true, 6, CRect(0, 0, 60, 40), true, 0xFFFFFF},
        {"reduced at an odd resolution and offset", 203, true, 240, 160, CRect(37, 53, 488, 352), 0, false, 0,
         CRect(), false, 0xFFFFFF},
        {"mirrored left to right", 203, true, 90, 50, CRect(11, 7, 611, 407), 1, false, 0, CRect(), true,
         0x4080C0},
        {"mirrored top to bottom in colour", 300, false, 90, 50, CRect(11, 7, 611, 407), 2, false, 0, CRect(),
         false, 0xFFFFFF},
        {"turned half round, a part in an ellipse", 600, false, 80, 60, CRect(101, 99, 433, 350), 3, true, 1,
         CRect(7, 5, 61, 47), true, 0x2D9B57},
        {"a part in a heart on a grey page", 360, true, 80, 60, CRect(5, 3, 700, 651), 0, true, 7,
         CRect(13, 2, 80, 55), false, 0x7F7F7F},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        PictureCache::Clear();
        NxCanvas canvas;
        tagCanvasPrintSettings s;
        s.width = 1000;
        s.height = 700;
        s.resolutionX = s.resolutionY = c.dpi;
        s.monochrome = c.grey;
        ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", s));
        const auto bmp = Busy(c.imageW, c.imageH);
        auto o = Placed(c, bmp);
        const auto first = Print(canvas, *o, c.page);
        ASSERT_FALSE(first.empty());
        canvas.FillSolidRect(CRect(0, 0, 1000, 700), c.page);
        EXPECT_NE(first, Page(canvas)) << "the picture shows";
        for (int again = 0; again < 3; ++again)
            EXPECT_EQ(Differences(Print(canvas, *o, c.page), first), 0u) << "draw " << again + 2;
        // Another object of the same pixels shares the kept image, and with
        // it the kept placement.
        EXPECT_EQ(Differences(Print(canvas, *Placed(c, bmp), c.page), first), 0u) << "another object";
    }
    PictureCache::Clear();
    g_bInitNgx = false;
}

// A colour effect is applied as the draw pixels are made, unless the effect
// copy is there already: either way the page is that of a picture whose
// bytes are the effect copy.
TEST(PictureRedraw, AnEffectDrawsAsItsEffectCopy) {
    g_bInitNgx = true;
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    InitQEKdata(data);
    const Placement place{"", 300, false, 60, 40, CRect(0, 0, 600, 400), 0, true, 6, CRect(0, 0, 60, 40),
                          true, 0xFFFFFF};
    const struct {
        int effect, brightness, contrast;
    } cases[] = {{4, 50, 50}, {3, 50, 50}, {2, 70, 35}, {5, 50, 50}, {0, 20, 80}, {4, 65, 60}};
    const auto bmp = Busy(place.imageW, place.imageH);
    for (const auto& c : cases)
        for (bool copyFirst : {false, true}) {
            SCOPED_TRACE("effect " + std::to_string(c.effect) + ", brightness " + std::to_string(c.brightness) +
                         ", contrast " + std::to_string(c.contrast) + (copyFirst ? ", copy made first" : ""));
            NxCanvas canvas;
            tagCanvasPrintSettings s;
            s.width = 1000;
            s.height = 700;
            s.resolutionX = s.resolutionY = place.dpi;
            ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", s));
            PictureCache::Clear();
            auto o = Placed(place, bmp);
            o->m_effect = CBitmapObj::kEffectBase + c.effect;
            o->m_nBrightness = c.brightness;
            o->m_nContrast = c.contrast;
            // The print colour image reads the effect copy, so it is made.
            if (copyFirst) o->GetPrintColorBmp();
            const auto drawn = Print(canvas, *o, 0xFFFFFF);

            PictureCache::Clear();
            std::vector<unsigned char> effected = bmp;
            CBit_map::AddImageEffect(effected.data(), unsigned(o->m_effect),
                                     CBitmapObj::ChgBrightnessRate(c.brightness),
                                     CBitmapObj::ChgContrastRate(c.contrast));
            EXPECT_EQ(Differences(Print(canvas, *Placed(place, effected), 0xFFFFFF), drawn), 0u);
        }
    PictureCache::Clear();
    g_bInitNgx = false;
}

}  // namespace
}  // namespace ngxcore
