// The painters a glyph is handed to once the canvas stands at its origin
// in a one-to-one device mapping: outline painters of the font effects,
// the FreeType rasteriser and the colour-bitmap painter.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/MulDiv.h"
#include "canvas/MaskRowRuns.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "objects/INxObj.h"
#include "text/NxString.h"
#include "text/TextDrawSupport.h"

namespace ngxcore {

using textdraw::SavedCanvas;
using textdraw::ScopedBrush;
using textdraw::ScopedPen;

namespace {

// Odd values go up by one, even ones stay: 5 gives 6, 4 gives 4.
int RoundUpEven(int v) { return v + (v & 1); }

// Two thirds of the effect width, rounded.
int TwoThirds(int w) { return MulDiv(w, 2, 3); }

// Owns the copied glyph, so each early return in RenderGlyph frees it.
struct GlyphImage {
    FT_Glyph glyph = nullptr;
    ~GlyphImage() {
        if (glyph) FT_Done_Glyph(glyph);
    }
};

}  // namespace

// Fills the contours with one colour and strokes them with a pen of the given width. The effect
// painters call it several times in a row with the same canvas, so the offset and the flip below
// must not outlast one call.
void CNxString::DrawPolygon(NxCanvas* canvas, float dx, float dy, tagPOINTF* points, int* counts, int contours,
                            int penWidth, uint32_t colour) {
    if (!canvas || !points || !counts || contours < 1) return;
    SavedCanvas saved(canvas);
    canvas->OffsetWindowOrg(dx, dy);
    // Outlines are y-up.
    const CSize vp = canvas->GetViewportExt();
    canvas->SetViewportExt(static_cast<int>(vp.cx), static_cast<int>(-vp.cy));
    const tagPOINTF org = canvas->GetWindowOrg();
    // The origin has to change sign together with the axis, or the glyph would shift. With an
    // origin of 10, y = 0 lay at 0 - 10 = -10; flipped about -10 it lies at -(0 + 10) = -10 again.
    canvas->SetWindowOrg(org.x, -org.y);
    NxBrush brush(colour);
    NxPen pen(penWidth > 0 ? 0 : 5, penWidth, colour);
    ScopedBrush selectedBrush(canvas, &brush);
    ScopedPen selectedPen(canvas, &pen);
    canvas->PolyPolygon(points, counts, contours);
}

// Ink copies step diagonally away from the glyph and the paper fill goes on last at offset zero,
// so ink shows only where the fill leaves it uncovered. With w = 6 and m = 2, t, g and d are all
// 4: five copies, at 0 to -4, with a pen of 4.
void CNxString::DrawShadowByGlyph(NxCanvas* canvas, int n, int* counts, uint32_t ink, uint32_t paper, int w, int m) {
    const int t = TwoThirds(w);
    const int g = std::max(2, RoundUpEven(std::max(t, m)));
    const int d = w < 3 ? w : std::max(t, m);
    for (int k = 0; k >= -d; --k) DrawPolygon(canvas, float(k), float(k), PointBuff, counts, n, g, ink);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, 0, paper);
}

// Like DrawShadowByGlyph but without a stroke, so the depth alone makes the effect. It is at least
// one step more than the width or its two thirds: w = 2 gives 3, and w = 6 with m = 2 gives 5,
// which is six copies.
void CNxString::DrawShadowLightByGlyph(NxCanvas* canvas, int n, int* counts, uint32_t ink, uint32_t paper, int w,
                                       int m) {
    const int depth = w <= 2 ? w + 1 : std::max(TwoThirds(w) + 1, m);
    for (int k = 0; k >= -depth; --k) DrawPolygon(canvas, float(k), float(k), PointBuff, counts, n, 0, ink);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, 0, paper);
}

// The pen straddles the contour and the paper fill then covers its inner half. For w = 3 and m = 1
// the pen is 4, leaving about 2 units of ink outside the shape.
void CNxString::DrawOutLineByGlyph(NxCanvas* canvas, int n, int* counts, uint32_t ink, uint32_t paper, int w, int m) {
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, std::max(2, RoundUpEven(std::max(w, m))), ink);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, 0, paper);
}

// Three passes from widest to narrowest, each covering the middle of the one before: an ink band,
// a paper gap, then the glyph in ink. With w = 3, m = 2 and no enlargement f is 4, so the pens are
// 10 and 4 and the ring lies from about 2 to 5 units outside the contour.
void CNxString::DrawSurroundByGlyph(NxCanvas* canvas, int n, int* counts, uint32_t ink, uint32_t paper, int w,
                                    int m) {
    const float scale = canvas ? canvas->GetScale() : 1.0f;
    const int f = scale > 1.0f ? std::max(w, static_cast<int>(std::ceil(m / scale))) : std::max(RoundUpEven(w), m);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, 2 * f + 2, ink);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, f, paper);
    DrawPolygon(canvas, 0, 0, PointBuff, counts, n, 0, ink);
}

namespace textdraw {

// Expects the glyph to be loaded in the face's slot already. Failures and unsupported formats
// yield empty coverage, which the painters test for. The pixels are copied out because the source
// bitmap belongs either to the local copy or to the slot, which the next load overwrites.
GlyphRaster RenderGlyph(FT_FaceRec_* face, int renderMode, float scale) {
    GlyphRaster out;
    if (!face || !face->glyph) return out;
    GlyphImage copy;
    const FT_Bitmap* bitmap = nullptr;
    // Enlarging works on a copy, so the outline in the slot keeps its size. The other branch
    // renders in the slot itself and ignores the scale.
    if (renderMode == 0 && scale > 1.0f) {
        if (FT_Get_Glyph(face->glyph, &copy.glyph) != 0) return out;
        // FreeType matrices are 16.16 fixed point: a scale of 1.5 becomes 98304.
        FT_Matrix m{static_cast<FT_Fixed>(scale * 65536), 0, 0, static_cast<FT_Fixed>(scale * 65536)};
        FT_Glyph_Transform(copy.glyph, &m, nullptr);
        // The last argument makes FreeType free the outline copy and put the bitmap glyph in its
        // handle. On failure the handle still holds the outline, so the destructor is right in
        // both cases.
        if (FT_Glyph_To_Bitmap(&copy.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return out;
        auto* b = reinterpret_cast<FT_BitmapGlyph>(copy.glyph);
        bitmap = &b->bitmap, out.left = b->left, out.top = b->top;
    } else {
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, static_cast<FT_Render_Mode>(renderMode)) != 0)
            return out;
        bitmap = &face->glyph->bitmap, out.left = face->glyph->bitmap_left, out.top = face->glyph->bitmap_top;
    }
    const int width = static_cast<int>(bitmap->width), rows = static_cast<int>(bitmap->rows);
    const bool mono = bitmap->pixel_mode == FT_PIXEL_MODE_MONO, grey = bitmap->pixel_mode == FT_PIXEL_MODE_GRAY;
    // Only one-bit and eight-bit bitmaps fit a single coverage byte per pixel. Colour glyphs end
    // here empty; DrawTextByBitmap handles those.
    if (width <= 0 || rows <= 0 || !bitmap->buffer || (!mono && !grey)) return out;
    out.width = width, out.rows = rows;
    out.coverage.assign(static_cast<size_t>(width) * rows, 0);
    // Run bounds are stored in 16 bits, so a wider bitmap goes without runs and is painted from
    // coverage alone.
    const bool withRuns = mono && width <= 0xFFFF;
    if (withRuns) out.runRows.reserve(static_cast<size_t>(rows) + 1);
    for (int r = 0; r < rows; ++r) {
        // Source rows are stepped by pitch, which may include padding, while the coverage rows are
        // packed to the width.
        const unsigned char* row = bitmap->buffer + static_cast<ptrdiff_t>(r) * bitmap->pitch;
        unsigned char* to = out.coverage.data() + static_cast<size_t>(r) * width;
        if (grey) {
            std::memcpy(to, row, static_cast<size_t>(width));
        } else {
            // Set bits become full coverage: the same pixels setting them one
            // by one would give, in one paint.
            for (int c = 0; c < width; ++c)
                if (row[c >> 3] & (0x80 >> (c & 7))) to[c] = 255;
        }
        if (!withRuns) continue;
        // Holds the index of the row's first run, counted in begin and end pairs. Rows with two,
        // no and one runs give 0, 2, 2, and the closing entry 3 after the loop lets each row end
        // where the next begins.
        out.runRows.push_back(static_cast<uint32_t>(out.runs.size() / 2));
        ForEachSetRun(to, width, [&out](int begin, int end) {
            out.runs.push_back(static_cast<uint16_t>(begin));
            out.runs.push_back(static_cast<uint16_t>(end));
        });
    }
    if (withRuns) out.runRows.push_back(static_cast<uint32_t>(out.runs.size() / 2));
    return out;
}

namespace {

// The result points into the raster's own vectors and must not outlive it. Grey or very wide
// rasters have no row table, so they get a null rowFirst and the painters pass no runs.
CoverageRuns RunsOf(const GlyphRaster& r) {
    if (r.runRows.size() == static_cast<size_t>(r.rows) + 1)
        return CoverageRuns{r.runRows.data(), r.runs.data()};
    return {};
}

}  // namespace

// FreeType measures top upwards from the baseline, hence the subtraction: y = 100 with a top of 12
// puts the first row at 88.
void PaintRaster(NxCanvas* canvas, const GlyphRaster& r, int x, int y, uint32_t colour) {
    if (!canvas || r.coverage.empty()) return;
    const CoverageRuns runs = RunsOf(r);
    canvas->DrawMaskImage(const_cast<unsigned char*>(r.coverage.data()), x + r.left, y - r.top, r.width, r.rows,
                          r.width, colour, runs.rowFirst ? &runs : nullptr);
}

void PaintRasterAt(NxCanvas* canvas, const GlyphRaster& r, float originX, float originY, uint32_t colour) {
    if (!canvas) return;
    // Even with nothing to paint the window origin moves to the glyph's position, whereas
    // PaintRaster leaves the canvas untouched.
    if (r.coverage.empty()) {
        canvas->SetWindowOrg(originX, originY);
        return;
    }
    const CoverageRuns runs = RunsOf(r);
    canvas->DrawMaskImageAt(originX, originY, const_cast<unsigned char*>(r.coverage.data()), r.left, -r.top,
                            r.width, r.rows, r.width, colour, runs.rowFirst ? &runs : nullptr);
}

}  // namespace textdraw

void CNxString::DrawFreeType(NxCanvas* canvas, int x, int y, FT_FaceRec_* face, uint32_t colour, int renderMode) {
    if (!canvas) return;
    textdraw::PaintRaster(canvas, textdraw::RenderGlyph(face, renderMode, canvas->GetScale()), x, y, colour);
}

// Paints glyphs that carry their own colours, so the colour argument is unused. Upright glyphs go
// straight into a bitmap; turned ones pass through a BMP image in memory because RotateBMP works
// on that form.
void CNxString::DrawTextByBitmap(NxCanvas* canvas, int x, int y, int width, int height, int, int scaleY,
                                 FT_FaceRec_* face, uint32_t, int renderMode, int rotation) {
    if (!canvas || !face || !face->glyph) return;
    const FT_Bitmap& b = face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || !b.buffer || b.width == 0 || b.rows == 0) return;
    const int w = static_cast<int>(b.width), rows = static_cast<int>(b.rows);
    const int pitch = std::abs(b.pitch);
    if (pitch < w * 4) return;
    const bool printing = renderMode == 2;
    // Brings the angle, in tenths of a degree, into 0 to 3599: -900 becomes 2700.
    rotation = ((rotation % 3600) + 3600) % 3600;
    if (rotation == 0) {
        const long lineHeight = face->size ? face->size->metrics.height : 0;
        // The line height is in 64ths of a pixel, hence the factor 64. With scaleY 720, height 40
        // and a line height of 1280, k is 64 * 40 / 1280 = 2, so the left bearing is doubled.
        // Integer division keeps k whole.
        const long k = lineHeight > 0 ? 64L * static_cast<long>(std::abs(double(scaleY) * height / 720.0)) / lineHeight
                                      : 0;
        NxBitmap bitmap;
        std::vector<unsigned char> packed(static_cast<size_t>(w) * 4 * rows);
        for (int r = 0; r < rows; ++r)
            std::memcpy(packed.data() + static_cast<size_t>(r) * w * 4, b.buffer + static_cast<ptrdiff_t>(r) * b.pitch,
                        static_cast<size_t>(w) * 4);
        if (!bitmap.CreateBitmap(w, rows, 1, 32, packed.data())) return;
        canvas->DrawBmp(x + face->glyph->bitmap_left * static_cast<int>(k), -y, width, height, &bitmap, 0, 0, w, rows,
                        printing);
        return;
    }
    // The glyph as a BMP file image, rows in FreeType's order, turned whole.
    const size_t bytes = static_cast<size_t>(pitch) * rows;
    // The trailing parentheses zero the buffer, so header fields not written below, such as the
    // compression, read as 0. The pixels start at 54, after headers of 14 and 40 bytes.
    ByteArray file(new unsigned char[54 + bytes]());
    unsigned char* f = file.get();
    auto put32 = [&](int at, uint32_t v) { std::memcpy(f + at, &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(f + at, &v, 2); };
    f[0] = 'B', f[1] = 'M';
    put32(2, static_cast<uint32_t>(54 + bytes));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(rows));
    put16(26, 1);
    put16(28, 32);
    put32(34, static_cast<uint32_t>(bytes));
    for (int r = 0; r < rows; ++r)
        std::memcpy(f + 54 + static_cast<size_t>(r) * pitch, b.buffer + static_cast<ptrdiff_t>(r) * b.pitch,
                    static_cast<size_t>(pitch));
    // Tenths become whole degrees, so 1800 gives 180, but the quarter turns are exchanged: 900
    // asks for 270 and 2700 for 90.
    const int turn = rotation == 900 ? 270 : rotation == 2700 ? 90 : rotation / 10;
    ByteArray turned = CRotatableBitmap::RotateBMP(file, turn, 0);
    if (!turned) return;
    int32_t tw = 0, th = 0;
    // Turning can change the size, so width, height and pixel offset are read back from the new
    // header. A BMP height may be negative to mark row order, hence the absolute value below.
    std::memcpy(&tw, turned.get() + 18, 4);
    std::memcpy(&th, turned.get() + 22, 4);
    uint32_t offset = 54;
    std::memcpy(&offset, turned.get() + 10, 4);
    NxBitmap bitmap;
    if (tw <= 0 || th == 0 || !bitmap.CreateBitmap(tw, std::abs(th), 1, 32, turned.get() + offset)) return;
    canvas->DrawBmp(x, -y, width, height, &bitmap, 0, 0, tw, std::abs(th), printing);
}

// Copies bands from the source and skips the gaps between them, where the canvas keeps what it
// had. At equal extents t is 6 and the period 18: 12 rows copied, 6 skipped. At half scale it is 6
// and 3.
void CNxString::DrawStripe(NxCanvas* canvas, CSize windowExt, CSize viewportExt, int x, int y, int w, int h,
                           NxCanvas* source) {
    if (!canvas || !source || windowExt.cy == 0) return;
    const int c = static_cast<int>(viewportExt.cy), e = static_cast<int>(windowExt.cy);
    const int t = std::max(1, c * 6 / e);
    // Staying above t leaves at least one row per band and keeps the loop advancing at tiny
    // scales.
    const int period = std::max(t + 1, c * 18 / e);
    for (int top = y; top < y + h; top += period) {
        const int band = std::min(period - t, y + h - top);
        if (band > 0) canvas->BitBlt(x, top, w, band, source, x, top, 0xCC0020, false);
    }
}

int CNxString::RoundValue(NxCanvas* canvas, int value, int minimum, uint32_t flags) {
    int v = std::max(value, minimum);
    // For these flags the width is made even in device pixels and then converted back, taking the
    // larger axis. Otherwise it is made even in logical units and is at least 2.
    if (canvas && (flags & (INxObj::HighResolution | INxObj::LowResolution))) {
        tagSIZE s{v, v};
        canvas->LPtoDP(&s);
        s.cx = RoundUpEven(static_cast<int>(s.cx));
        s.cy = RoundUpEven(static_cast<int>(s.cy));
        canvas->DPtoLP(&s);
        return static_cast<int>(std::max(s.cx, s.cy));
    }
    return std::max(2, RoundUpEven(v));
}

// Reduces 32-bit pixels to black and white in place by error diffusion. The second byte serves as
// the grey level and the fourth is left alone.
void GosaAux(unsigned char* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return;
    std::vector<int> rows[3];
    // Four spare cells let the five-wide window run past both edges without bounds checks; pixel j
    // sits at index j + 2.
    for (auto& r : rows) r.assign(static_cast<size_t>(width) + 4, 0);
    std::vector<int>* twoBack = &rows[0];
    std::vector<int>* oneBack = &rows[1];
    std::vector<int>* current = &rows[2];
    for (int y = 0; y < height; ++y) {
        // The buffer is a reused one, and both the first reads and the += below rely on zeros.
        std::fill(current->begin(), current->end(), 0);
        unsigned char* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int j = 0; j < width; ++j) {
            const std::vector<int>& a = *twoBack;
            const std::vector<int>& b = *oneBack;
            std::vector<int>& c = *current;
            // The weights add up to 13 + 23 + 12 = 48, the divisor below. For a first row of grey
            // 100, the first pixel turns black with a halved error of 50; the second gets 7 * 50 /
            // 48 = 7 and is judged as 107.
            const int spread = (a[j] + 3 * a[j + 1] + 5 * a[j + 2] + 3 * a[j + 3] + a[j + 4]) +
                               (3 * b[j] + 5 * b[j + 1] + 7 * b[j + 2] + 5 * b[j + 3] + 3 * b[j + 4]) +
                               (5 * c[j] + 7 * c[j + 1]);
            unsigned char* p = row + static_cast<ptrdiff_t>(j) * 4;
            const int value = p[1] + spread / 48;
            const bool white = value >= 128;
            p[0] = p[1] = p[2] = white ? 255 : 0;
            // The error is halved because it is stored twice, in the pixel's own cell and in the
            // one to its right. The next pixel then adds its own half to that second cell.
            const int error = (white ? value - 255 : value) / 2;
            c[j + 2] += error;
            c[j + 3] = error;
        }
        std::vector<int>* spent = twoBack;
        twoBack = oneBack;
        oneBack = current;
        current = spent;
    }
}

}  // namespace ngxcore
