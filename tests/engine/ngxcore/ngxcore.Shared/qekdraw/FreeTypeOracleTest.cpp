// The 500 Symbola pictures drawn through CQEKdata against FreeType's unhinted
// rendering of the same outlines in their OpenType twin.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DrawSurface.h"
#include "qek/QEKdata.h"
#include "qekdraw/CQEKdata.h"

using namespace ngxcore;

namespace {

constexpr int kBox = 256;
// Pictures reach beyond the em box; the canvas leaves them room all round.
constexpr int kMargin = 96;
constexpr int kCanvas = kBox + 2 * kMargin;
constexpr int kSymbola = 9301;

struct Mask {
    int width = 0, height = 0;
    std::vector<unsigned char> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x]; }
    int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
    void Bounds(int& x0, int& y0, int& x1, int& y1) const {
        x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (on[y * width + x]) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// FreeType's outline turned as the renderer turns a picture (on the page, y
// down, 90 degrees sends (x, y) to (-y, x)) and moved by half a pixel up and
// left: the renderer places every point on the whole pixel at or below it.
void Turn(FT_Outline* outline, int angle) {
    FT_Matrix m{0x10000, 0, 0, 0x10000};
    if (angle == 90) m = FT_Matrix{0, 0x10000, -0x10000, 0};
    if (angle == 180) m = FT_Matrix{-0x10000, 0, 0, -0x10000};
    if (angle == 270) m = FT_Matrix{0, -0x10000, 0x10000, 0};
    FT_Outline_Transform(outline, &m);
    FT_Outline_Translate(outline, -32, 32);
}

// Intersection of the two masks with their boxes centred on each other, at the
// best of the offsets within one pixel (the two place sub-pixel positions
// differently).
int Overlap(const Mask& a, const Mask& b) {
    int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.Bounds(ax0, ay0, ax1, ay1);
    b.Bounds(bx0, by0, bx1, by1);
    if (ax1 < 0 || bx1 < 0) return 0;
    const int cx = ((ax0 + ax1) - (bx0 + bx1)) / 2, cy = ((ay0 + ay1) - (by0 + by1)) / 2;
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int n = 0;
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x) n += b.on[y * b.width + x] && a.At(x + cx + dx, y + cy + dy);
            best = std::max(best, n);
        }
    return best;
}

struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};

}  // namespace

TEST(FreeTypeOracle, SymbolaPicturesMatchAtEveryQuarterTurn) {
    qektest::EngineStarted started;
    const std::string dir = std::string(NUVEX_FIXTURES_DIR) + "/qek/";
    AddExtRes(kSymbola, dir + "symbola.rom");
    FT_Library raw = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&raw), 0);
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw);
    FT_Face rawFace = nullptr;
    ASSERT_EQ(FT_New_Face(raw, (dir + "symbola.otf").c_str(), 0, &rawFace), 0);
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    ASSERT_EQ(FT_Set_Pixel_Sizes(rawFace, kBox, kBox), 0);

    qektest::DrawSurface surface(kCanvas, kCanvas, true);
    ASSERT_TRUE(surface.ok());
    for (int angle : {0, 90, 180, 270}) {
        long long intersection = 0, unionArea = 0;
        double worst = 1;
        int worstCode = 0, drawn = 0;
        for (int code = 1; code <= 500; ++code) {
            ASSERT_EQ(FT_Load_Char(rawFace, 0xE000 + code, FT_LOAD_NO_HINTING), 0);
            Turn(&rawFace->glyph->outline, angle);
            ASSERT_EQ(FT_Render_Glyph(rawFace->glyph, FT_RENDER_MODE_NORMAL), 0);
            const FT_Bitmap& bm = rawFace->glyph->bitmap;
            Mask theirs;
            theirs.width = static_cast<int>(bm.width);
            theirs.height = static_cast<int>(bm.rows);
            theirs.on.resize(static_cast<std::size_t>(theirs.width) * theirs.height);
            for (int y = 0; y < theirs.height; ++y)
                for (int x = 0; x < theirs.width; ++x)
                    theirs.on[y * theirs.width + x] = bm.buffer[y * bm.pitch + x] >= 128;

            surface.Clear();
            surface.canvas.SelectStockObjectPen(8);
            surface.canvas.SelectStockObjectBrush(4);
            surface.canvas.SetPolyFillMode(2);
            CQEKdata picture(kSymbola);
            if (!picture.DrawPolygon(&surface.canvas, code, CRect(kMargin, kMargin, kMargin + kBox, kMargin + kBox), angle)) continue;
            ++drawn;
            const std::vector<std::uint32_t> grey = surface.Pixels();
            Mask ours;
            ours.width = ours.height = kCanvas;
            ours.on.resize(grey.size());
            for (std::size_t i = 0; i < grey.size(); ++i) ours.on[i] = grey[i] < 128;

            const int both = Overlap(ours, theirs);
            const int either = ours.Count() + theirs.Count() - both;
            intersection += both;
            unionArea += either;
            const double iou = either ? static_cast<double>(both) / either : 1.0;
            if (iou < worst) worst = iou, worstCode = code;
        }
        const double iou = unionArea ? static_cast<double>(intersection) / unionArea : 0;
        std::printf("angle %d: IoU %.4f over %d pictures, worst %.4f (code %d)\n", angle, iou, drawn, worst,
                    worstCode);
        EXPECT_EQ(drawn, 500);
        // Over all 500 pictures: the renderer places every point on a whole pixel, which
        // costs the thinnest pictures most.
        EXPECT_GE(iou, 0.98) << "angle " << angle;
        EXPECT_GE(worst, 0.8) << "code " << worstCode;
    }
}
