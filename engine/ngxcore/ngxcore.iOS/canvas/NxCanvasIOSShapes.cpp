// Lines, curves, shapes and fills of the Cairo canvas. The pen's dashes,
// caps, joins, width and colour and the brush's colour are set when they are
// selected; these operations decide whether to fill and to stroke, align
// the coordinates to device pixels, build the path and lay pattern fills.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/CanvasImage.h"
#include "canvas/DirectPixels.h"
#include "canvas/DrawnRows.h"
#include "canvas/NxCanvasIOS.h"
#include "canvas/RasteriserReach.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxBrushBase.h"
#include "gdi/NxPenBase.h"

namespace ngxcore {

namespace {

constexpr int kInsideFramePen = 6;
constexpr int kHatchedBrush = 2;
constexpr int kHatchCell = 16;

bool IsPatternStyle(unsigned style) {
    return style == 3 || style == 5 || style == 7 || style == 8;
}

void SetRgb(cairo_t* cr, unsigned colour, double alpha) {
    cairo_set_source_rgba(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          ((colour >> 16) & 0xFF) / 255.0, alpha);
}

// One tile of a pattern brush: background, and the foreground where the
// brush bitmap is black. Null when the bitmap makes no mask.
CairoPatternRef MakeBitmapTile(const tagBITMAP& bm, unsigned foreground, unsigned background) {
    CanvasImage mask;
    const auto* rows = static_cast<const unsigned char*>(bm.bmBits);
    const bool made = bm.bmBitsPixel == 1   ? mask.SetBitMask(rows, bm.bmWidth, bm.bmHeight, bm.bmWidthBytes)
                      : bm.bmBitsPixel == 8 ? mask.SetGreyMask(rows, bm.bmWidth, bm.bmHeight, bm.bmWidthBytes)
                                            : false;
    if (!made) return {};
    CairoSurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm.bmWidth, bm.bmHeight));
    CairoContextPtr cr(cairo_create(tile.get()));
    SetRgb(cr.get(), background, 1.0);
    cairo_paint(cr.get());
    // Tiles are drawn y-up, so the mask's first row comes out on top.
    cairo_translate(cr.get(), 0, bm.bmHeight);
    cairo_scale(cr.get(), 1, -1);
    SetRgb(cr.get(), foreground, 1.0);
    mask.Mask(cr.get(), 0, 0, bm.bmWidth, bm.bmHeight, false);
    cr.reset();
    CairoPatternRef pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    return pattern;
}

// One 16-unit tile of a hatch: a diagonal (hatch 2) or a cross (hatch 4) in
// the foreground over transparency. Other hatches draw nothing.
CairoPatternRef MakeHatchTile(int hatch, unsigned foreground, float scale) {
    const double s = scale > 0 ? scale : 1.0;
    const int size = std::max(1, int(std::ceil(kHatchCell * s)));
    CairoSurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    CairoContextPtr cr(cairo_create(tile.get()));
    cairo_scale(cr.get(), s, s);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    SetRgb(cr.get(), foreground, 1.0);
    cairo_set_line_width(cr.get(), scale > 1 ? 1.0 / scale : 1.0);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_SQUARE);
    if (hatch == 2) {
        cairo_move_to(cr.get(), 0, 0);
        cairo_line_to(cr.get(), kHatchCell, kHatchCell);
    } else if (hatch == 4) {
        cairo_move_to(cr.get(), 0, kHatchCell / 2);
        cairo_line_to(cr.get(), kHatchCell, kHatchCell / 2);
        cairo_move_to(cr.get(), kHatchCell / 2, 0);
        cairo_line_to(cr.get(), kHatchCell / 2, kHatchCell);
    }
    cairo_stroke(cr.get());
    cr.reset();
    CairoPatternRef pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    return pattern;
}

}  // namespace

bool NxCanvasIOS::SetupPatternFill(NxBrushBase* brush, bool forStroke, unsigned foreground,
                                   unsigned background) {
    NxBitmap* bitmap = brush ? brush->GetBitmapObj() : nullptr;
    tagBITMAP bm{};
    if (!bitmap || !bitmap->GetBitmap(&bm)) return false;
    CairoPatternRef tile = MakeBitmapTile(bm, foreground, background);
    if (!tile) return false;
    (forStroke ? paint_.stroke : paint_.fill).SetPattern(tile, true);
    return true;
}

bool NxCanvasIOS::SetupHatchFill(const tagLOGBRUSH& brush) {
    paint_.fill.SetPattern(MakeHatchTile(brush.lbHatch, brush.lbColor, scale_), true);
    return true;
}

void NxCanvasIOS::AddAlignedRect(const CRect& rect) {
    const cairo_rectangle_t r = CRect2CGRectAdjustBound(&rect);
    cairo_rectangle(context_, r.x, r.y, r.width, r.height);
}

// ---- path mode -------------------------------------------------------------

bool NxCanvasIOS::BeginPath() {
    if (context_) cairo_new_path(context_);
    pathMode_ = true;
    return true;
}

bool NxCanvasIOS::EndPath() {
    pathMode_ = false;
    return true;
}

bool NxCanvasIOS::StrokePath() {
    if (!context_) return false;
    StrokeCurrent();
    return true;
}

// ---- lines and curves ------------------------------------------------------

CPoint NxCanvasIOS::MoveTo(tagPOINT p) {
    const CPoint previous(tagPOINT{currentX_, currentY_});
    if (!context_) return previous;
    currentX_ = p.x;
    currentY_ = p.y;
    tagPOINTF a;
    PointsAdjustBound(&p, 1, &a);
    cairo_move_to(context_, a.x, a.y);
    return previous;
}

bool NxCanvasIOS::LineTo(tagPOINT p) {
    if (!context_) return false;
    if (p.x == currentX_ && p.y == currentY_) return false;
    if (pathMode_ || PenVisible()) {
        tagPOINTF a;
        PointsAdjustBound(&p, 1, &a);
        cairo_line_to(context_, a.x, a.y);
        if (!pathMode_) StrokeCurrent();
    }
    currentX_ = p.x;
    currentY_ = p.y;
    return true;
}

bool NxCanvasIOS::PolyBezierTo(const tagPOINT* points, int count) {
    if (!context_ || !points || count < 1) return false;
    if (!pathMode_ && !PenVisible()) {
        currentX_ = points[count - 1].x;
        currentY_ = points[count - 1].y;
        return true;
    }
    std::vector<tagPOINTF> a(static_cast<size_t>(count));
    PointsAdjustBound(points, count, a.data());
    for (int i = 0; i < count - 2; i += 3) {
        cairo_curve_to(context_, a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, a[i + 2].x, a[i + 2].y);
        currentX_ = points[i + 2].x;
        currentY_ = points[i + 2].y;
    }
    if (!pathMode_) StrokeCurrent();
    return true;
}

bool NxCanvasIOS::Polyline(const tagPOINT* points, int count) {
    if (!context_ || !points || count < 1) return false;
    if (!pathMode_ && !PenVisible()) return false;
    std::vector<tagPOINTF> a(static_cast<size_t>(count));
    PointsAdjustBound(points, count, a.data());
    cairo_move_to(context_, a[0].x, a[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(context_, a[i].x, a[i].y);
    if (!pathMode_) StrokeCurrent();
    return true;
}

// ---- closed shapes ---------------------------------------------------------

bool NxCanvasIOS::Rectangle(int left, int top, int right, int bottom) {
    return Rectangle(CRect(left, top, right, bottom));
}

bool NxCanvasIOS::Rectangle(CRect rect) {
    if (!context_) return false;
    const bool pen = PenVisible(), brush = BrushVisible();
    if (!pen && !brush) return false;
    PushState();
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
    if (pen_ && PenStyle() == kInsideFramePen) {
        const int d = PenWidth() / 2;
        rect.DeflateRect(d, d);
    }
    if (pathMode_) {
        AddAlignedRect(rect);
        PopState();
        return true;
    }
    if (brush) {
        PushState();
        if (BrushStyle() >= 3) SetupPatternFill(brush_, false, textColour_, bkColour_);
        AddAlignedRect(rect);
        FillCurrent();
        PopState();
    }
    if (pen) {
        AddAlignedRect(rect);
        StrokeCurrent();
    }
    PopState();
    return true;
}

namespace {

// A curve reaching past what Cairo's fixed point holds would wrap into stray
// edges; an ellipse lies inside the image of its box, so the box's corners
// tell, and such a shape is left out.
bool ConicFits(cairo_t* cr, double x, double y, double width, double height) {
    return BoxWithinRasteriserReach(cr, x, y, x + width, y + height);
}

void AddEllipse(cairo_t* cr, const cairo_rectangle_t& r) {
    if (r.width == 0 || r.height == 0 || !ConicFits(cr, r.x, r.y, r.width, r.height)) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_new_sub_path(cr);
    cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr, r.width / 2, r.height / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_set_matrix(cr, &m);
}

}  // namespace

bool NxCanvasIOS::Ellipse(tagRECT* rectIn) {
    if (!context_ || !rectIn) return false;
    const bool pen = PenVisible(), brush = BrushVisible();
    if (!pen && !brush) return false;
    CRect rect(rectIn);
    if (pen_ && PenStyle() == kInsideFramePen) {
        const int d = PenWidth() / 2;
        rect.DeflateRect(d, d);
    }
    const cairo_rectangle_t r = CRect2CGRectAdjustBound(&rect);
    if (pathMode_) {
        AddEllipse(context_, r);
        return true;
    }
    if (brush) {
        PushState();
        if (BrushStyle() >= 3) SetupPatternFill(brush_, false, textColour_, bkColour_);
        AddEllipse(context_, r);
        FillCurrent();
        PopState();
    }
    if (pen) {
        AddEllipse(context_, r);
        StrokeCurrent();
    }
    return true;
}

void NxCanvasIOS::CGPathAddRoundRect(cairo_t* cr, const cairo_rectangle_t& r, tagPOINTF corner) {
    const double x = r.x, y = r.y, right = x + r.width, bottom = y + r.height;
    // A corner is as wide and tall as its size, at most the box's: corners
    // as large as the box meet in its ellipse, and the outline never leaves
    // the box. Unbounded, the corner of a metafile record (any 32-bit size,
    // either sign) runs the arcs far out of the box, and out of the range
    // that Cairo's rasteriser holds: filling them crashed it.
    const auto bounded = [](float size, double box) {
        return std::min(double(std::fabs(size)), std::fabs(box));
    };
    corner = tagPOINTF{float(bounded(corner.x, r.width)), float(bounded(corner.y, r.height))};
    if (corner.x == 0 || corner.y == 0) {
        // No rounding: the corner ellipse would be flat, so a plain outline.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, bottom);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, right, y);
        cairo_line_to(cr, x, y);
        return;
    }
    if (!ConicFits(cr, x, y, r.width, r.height)) return;
    // The corners are laid inwards from the box's least and greatest edges:
    // taken from a reversed box (a metafile's record may give one) they
    // would bulge out of it.
    const double l = std::min(x, right), t = std::min(y, bottom);
    const double rr = std::max(x, right), b = std::max(y, bottom);
    const double rx = corner.x / 2.0, ry = corner.y / 2.0;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Each corner is a quarter circle of radius rx squeezed to height ry.
    auto corner_arc = [&](double cx, double cy, double from, double to) {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, ry / rx);
        cairo_arc_negative(cr, 0, 0, rx, from, to);
        cairo_set_matrix(cr, &m);
    };
    cairo_move_to(cr, l, t + ry);
    cairo_line_to(cr, l, b - ry);
    corner_arc(l + rx, b - ry, M_PI, M_PI / 2);
    cairo_line_to(cr, rr - rx, b);
    corner_arc(rr - rx, b - ry, M_PI / 2, 0);
    cairo_line_to(cr, rr, t + ry);
    corner_arc(rr - rx, t + ry, 0, -M_PI / 2);
    cairo_line_to(cr, l + rx, t);
    corner_arc(l + rx, t + ry, -M_PI / 2, M_PI);
}

bool NxCanvasIOS::RoundRect(tagRECT* rectIn, tagPOINT corner) {
    if (!context_ || !rectIn) return false;
    const bool pen = PenVisible(), brush = BrushVisible();
    if (!pathMode_ && !pen && !brush) return false;
    CRect rect(rectIn);
    if (!pathMode_ && pen && PenStyle() == kInsideFramePen) {
        const int d = PenWidth() / 2;
        rect.DeflateRect(d, d);
    }
    const cairo_rectangle_t r = CRect2CGRectAdjustBound(&rect);
    const tagPOINTF c{float(corner.x), float(corner.y)};
    if (pathMode_) {
        CGPathAddRoundRect(context_, r, c);
        return true;
    }
    if (brush) {
        PushState();
        if (BrushStyle() >= 3) SetupPatternFill(brush_, false, textColour_, bkColour_);
        cairo_new_path(context_);
        CGPathAddRoundRect(context_, r, c);
        cairo_close_path(context_);
        FillCurrent();
        PopState();
    }
    if (pen) {
        cairo_new_path(context_);
        CGPathAddRoundRect(context_, r, c);
        cairo_close_path(context_);
        StrokeCurrent();
    }
    return true;
}

bool NxCanvasIOS::Polygon(const tagPOINT* points, int count) {
    if (!context_ || !points || count < 1) return false;
    std::vector<tagPOINTF> a(static_cast<size_t>(count));
    PointsAdjustBound(points, count, a.data());
    auto addPath = [&] {
        cairo_new_path(context_);
        cairo_move_to(context_, a[0].x, a[0].y);
        // Only the first point keeps its fraction of a unit.
        for (int i = 1; i < count; ++i) cairo_line_to(context_, std::trunc(a[i].x), std::trunc(a[i].y));
        cairo_close_path(context_);
    };
    if (BrushVisible()) {
        PushState();
        if (BrushStyle() >= 3) SetupPatternFill(brush_, false, textColour_, bkColour_);
        addPath();
        FillCurrent(polyFillMode_ == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        PopState();
    }
    if (PenVisible()) {
        addPath();
        StrokeCurrent();
    }
    return true;
}

namespace {

// The total number of points of a set of polygons, or -1 when a count is
// not positive.
int64_t TotalPoints(const int* counts, int polygonCount) {
    int64_t total = 0;
    for (int k = 0; k < polygonCount; ++k) {
        if (counts[k] < 1) return -1;
        total += counts[k];
    }
    return total;
}

// A device coordinate in Cairo's 24.8 fixed point, rounded as its own
// conversion does (adding 1.5 * 2^52 leaves the nearest integer, ties to
// even, in the low bits); false where that would not stay exact.
bool ToFixed(double device, int32_t& fixed) {
    const double f = device * 256.0;
    if (!(std::fabs(f) < double(1 << 30))) return false;
    fixed = int32_t(uint32_t(std::bit_cast<uint64_t>(f + 6755399441055744.0)));
    return true;
}

// The pixel edge Cairo fills a box edge to: without antialiasing the
// nearest edge with halves going down, with it only an edge it already lies
// on (anything else would be partly covered).
bool PixelEdge(int32_t fixed, bool antialias, int& edge) {
    if (antialias && (fixed & 0xFF) != 0) return false;
    edge = (fixed + (antialias ? 0 : 0x7F)) >> 8;
    return true;
}

// The box a polygon of four points (or five, closing on the first) outlines
// when its edges run along the axes in fixed device coordinates, and its
// winding: the sign of its area and the sign Cairo gives a box from its
// first and third corners. False for anything else, an empty box included.
bool FixedBoxOf(const cairo_matrix_t& m, const tagPOINTF* p, int count, bool antialias, PixelBox& box,
                int& winding) {
    if (count != 4 && count != 5) return false;
    int32_t x[5], y[5];
    for (int j = 0; j < count; ++j)
        if (!ToFixed(m.xx * p[j].x + m.xy * p[j].y + m.x0, x[j]) ||
            !ToFixed(m.yx * p[j].x + m.yy * p[j].y + m.y0, y[j]))
            return false;
    if (count == 5 && (x[4] != x[0] || y[4] != y[0])) return false;
    const bool across = y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0];
    const bool down = x[0] == x[1] && y[1] == y[2] && x[2] == x[3] && y[3] == y[0];
    if (!across && !down) return false;
    const int64_t w = int64_t(x[2]) - x[0], h = int64_t(y[2]) - y[0];
    if (w == 0 || h == 0) return false;
    const int area = (across ? 1 : -1) * (w * h > 0 ? 1 : -1);
    winding = area * 2 + (w * h > 0 ? 1 : -1);
    int ex1, ex2, ey1, ey2;
    if (!PixelEdge(std::min(x[0], x[2]), antialias, ex1) ||
        !PixelEdge(std::max(x[0], x[2]), antialias, ex2) ||
        !PixelEdge(std::min(y[0], y[2]), antialias, ey1) || !PixelEdge(std::max(y[0], y[2]), antialias, ey2))
        return false;
    box = {ex1, ey1, ex2, ey2};
    return true;
}

// Writes n copies of a pixel four a store; where n is no multiple of four
// the last store overlaps the one before it. Rows are only word aligned, so
// the sixteen bytes go through memcpy: a vector store through a cast pointer
// lets the compiler assume sixteen-byte alignment whatever the type says.
void FillPixels(uint32_t* p, int n, uint32_t pixel) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) p[i] = pixel;
        return;
    }
    const uint32_t quad[4] = {pixel, pixel, pixel, pixel};
    for (int i = 0; i + 4 < n; i += 4) std::memcpy(p + i, quad, sizeof quad);
    std::memcpy(p + n - 4, quad, sizeof quad);
}

}  // namespace

bool NxCanvasIOS::PolyPolygon(tagPOINT* points, int* counts, int polygonCount) {
    if (!context_ || !points || !counts || polygonCount < 1) return false;
    const int64_t total = TotalPoints(counts, polygonCount);
    if (total < 1) return false;
    std::vector<tagPOINTF> a(static_cast<size_t>(total));
    size_t start = 0;
    for (int k = 0; k < polygonCount; ++k) {
        PointsAdjustBound(points + start, counts[k], a.data() + start);
        start += size_t(counts[k]);
    }
    return PolyPolygon(a.data(), counts, polygonCount);
}

bool NxCanvasIOS::PolyPolygon(tagPOINTF* points, int* counts, int polygonCount) {
    if (!context_ || !points || !counts || polygonCount < 1 || TotalPoints(counts, polygonCount) < 1)
        return false;
    const cairo_fill_rule_t rule = polyFillMode_ == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    const bool pen = PenVisible(), brush = BrushVisible();
    if (brush && !pen && FillBoxesDirect(points, counts, polygonCount, rule)) return true;
    FillPolygonsPath(points, counts, polygonCount, rule, pen, brush);
    return true;
}

void NxCanvasIOS::FillPolygonsPath(const tagPOINTF* points, const int* counts, int polygonCount,
                                   cairo_fill_rule_t rule, bool pen, bool brush) {
    cairo_new_path(context_);
    size_t i = 0;
    for (int k = 0; k < polygonCount; ++k) {
        cairo_move_to(context_, points[i].x, points[i].y);
        for (int j = 1; j < counts[k]; ++j) cairo_line_to(context_, points[i + j].x, points[i + j].y);
        cairo_close_path(context_);
        i += size_t(counts[k]);
    }
    if (brush) FillCurrent(rule, pen);
    if (pen) StrokeCurrent();
    if (!pen && !brush) cairo_new_path(context_);
}

bool NxCanvasIOS::PolyPolygonRepeated(const tagPOINTF* points, const int* counts, int polygonCount) {
    if (!context_ || !points || !counts || polygonCount < 1 || TotalPoints(counts, polygonCount) < 1)
        return false;
    const cairo_fill_rule_t rule = polyFillMode_ == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    const bool pen = PenVisible(), brush = BrushVisible();
    if (brush && !pen &&
        (FillBoxesDirect(points, counts, polygonCount, rule) || FillKept(points, counts, polygonCount, rule)))
        return true;
    FillPolygonsPath(points, counts, polygonCount, rule, pen, brush);
    return true;
}

bool NxCanvasIOS::FillKept(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule) {
    // Only where kept coverage gives the very pixels of a fill: an opaque
    // colour laid over a 32-bit image, unsmoothed, through whole-pixel clip
    // boxes.
    if (rop2_ == 6 || paint_.fill.pattern || paint_.fill.a != 1.0) return false;
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS ||
        cairo_get_antialias(context_) != CAIRO_ANTIALIAS_NONE || cairo_get_operator(context_) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_surface_t* target = PixelTarget(context_);
    if (!target) return false;
    cairo_matrix_t m;
    cairo_get_matrix(context_, &m);
    FillMaskCache::Placed placed;
    if (!fillMasks_.Find(points, counts, polygonCount, rule, m, placed)) return false;
    paint_.fill.Apply(context_);
    uint32_t pixel = 0;
    if (!OpaqueSourcePixel(context_, pixel)) return false;
    static thread_local std::vector<PixelBox> clip;
    if (!DeviceClipBoxes(context_, m, clip)) return false;

    // Cairo cuts a polygon at the edges of the image and of the clip boxes,
    // which moves the pixels along them: a fill that crosses one goes the
    // plain way, and one wholly outside draws nothing.
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const PixelBox box{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
    auto disjoint = [&box](const PixelBox& c) {
        return box.x2 <= c.x1 || c.x2 <= box.x1 || box.y2 <= c.y1 || c.y2 <= box.y1;
    };
    auto within = [&box](const PixelBox& c) {
        return c.x1 <= box.x1 && box.x2 <= c.x2 && c.y1 <= box.y1 && box.y2 <= c.y2;
    };
    const PixelBox image{0, 0, width, height};
    if (disjoint(image) || std::all_of(clip.begin(), clip.end(), disjoint)) {
        cairo_new_path(context_);
        return true;
    }
    if (!within(image) || std::none_of(clip.begin(), clip.end(), within)) return false;

    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    if (!data) return false;
    for (const FillMaskCache::Run& r : *placed.runs)
        FillPixels(reinterpret_cast<uint32_t*>(data + size_t(box.y1 + r.y) * size_t(stride)) + box.x1 + r.x1,
                   r.x2 - r.x1, pixel);
    NoteWrittenIn(target, box.x1, box.y1, placed.width, placed.height, pixel);
    cairo_new_path(context_);
    return true;
}

// Barcodes and other module drawings fill thousands of small boxes at a
// time; Cairo would build a path, sort its edges and fill box by box. When
// the fill is an opaque colour on an image surface with no rotation and a
// clip of whole pixels, the same pixels are written here directly. False,
// with nothing drawn, whenever Cairo's own fill might give other dots.
bool NxCanvasIOS::FillBoxesDirect(const tagPOINTF* points, const int* counts, int polygonCount,
                                  cairo_fill_rule_t rule) {
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_t* target = PixelTarget(context_);
    if (!target) return false;
    const cairo_operator_t op = cairo_get_operator(context_);
    if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE) return false;
    cairo_matrix_t m;
    cairo_get_matrix(context_, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    // Overlapping boxes of opposite windings, or any overlap under the
    // even-odd rule, leave holes; boxes of one winding fill their union.
    if (polygonCount > 1 && rule != CAIRO_FILL_RULE_WINDING) return false;

    const bool antialias = cairo_get_antialias(context_) != CAIRO_ANTIALIAS_NONE;
    std::vector<PixelBox> boxes(static_cast<size_t>(polygonCount));
    int winding = 0;
    size_t start = 0;
    for (int k = 0; k < polygonCount; ++k) {
        int w = 0;
        if (!FixedBoxOf(m, points + start, counts[k], antialias, boxes[size_t(k)], w)) return false;
        if (k > 0 && w != winding) return false;
        winding = w;
        start += size_t(counts[k]);
    }

    paint_.fill.Apply(context_);
    uint32_t pixel = 0;
    if (!OpaqueSourcePixel(context_, pixel)) return false;
    std::vector<PixelBox> clip;
    if (!DeviceClipBoxes(context_, m, clip)) return false;

    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    if (!data) return false;
    PixelBox dirty{width, height, 0, 0};
    for (const PixelBox& box : boxes)
        for (const PixelBox& c : clip) {
            const int x1 = std::max(std::max(box.x1, c.x1), 0), x2 = std::min(std::min(box.x2, c.x2), width);
            const int y1 = std::max(std::max(box.y1, c.y1), 0), y2 = std::min(std::min(box.y2, c.y2), height);
            if (x1 >= x2 || y1 >= y2) continue;
            for (int y = y1; y < y2; ++y)
                FillPixels(reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)) + x1, x2 - x1,
                           pixel);
            dirty = {std::min(dirty.x1, x1), std::min(dirty.y1, y1), std::max(dirty.x2, x2),
                     std::max(dirty.y2, y2)};
        }
    if (dirty.x1 < dirty.x2)
        NoteWrittenIn(target, dirty.x1, dirty.y1, dirty.x2 - dirty.x1, dirty.y2 - dirty.y1, pixel);
    // As a fill would, leave no path behind.
    cairo_new_path(context_);
    return true;
}

bool NxCanvasIOS::Arc(const tagRECT* rect, tagPOINT start, tagPOINT end) {
    if (!rect) return false;
    return Arc(Low32(rect->left), Low32(rect->top), Low32(rect->right), Low32(rect->bottom), Low32(start.x),
               Low32(start.y), Low32(end.x), Low32(end.y));
}

namespace {

// The angle of the ray from the centre through a point; a point on the
// centre gives 0 rather than an undefined angle.
double RayAngle(double dx, double dy) {
    if (dx != 0) return std::atan(dy / dx) + (dx < 0 ? M_PI : 0);
    return dy > 0 ? M_PI / 2 : dy < 0 ? -M_PI / 2 : 0;
}

}  // namespace

bool NxCanvasIOS::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (!context_ || !PenVisible()) return false;
    const double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    const double w = double(right) - left, h = double(bottom) - top;
    const double a1 = RayAngle(x1 - cx, y1 - cy);
    double a2 = RayAngle(x2 - cx, y2 - cy);
    const bool full = a2 == a1;
    if (full) a2 = a1 - 2 * M_PI;
    if (w != 0 && h != 0 && ConicFits(context_, cx - w / 2, cy - h / 2, w, h)) {
        cairo_matrix_t m;
        cairo_get_matrix(context_, &m);
        cairo_new_sub_path(context_);
        cairo_translate(context_, cx, cy);
        cairo_scale(context_, 1, h / w);
        cairo_arc_negative(context_, 0, 0, w / 2, a1, a2);
        cairo_set_matrix(context_, &m);
    }
    if (!pathMode_) StrokeCurrent();
    return true;
}

// ---- fills -------------------------------------------------------------------

bool NxCanvasIOS::FillRect(const tagRECT* rect, NxBrush* brush) {
    if (!context_ || !brush || !rect) return false;
    PushState();
    tagLOGBRUSH lb{};
    brush->GetLogBrush(&lb);
    if (IsPatternStyle(lb.lbStyle)) {
        SetupPatternFill(static_cast<NxBrushBase*>(*brush), false, textColour_, bkColour_);
    } else if (lb.lbStyle == kHatchedBrush) {
        SetupHatchFill(lb);
    } else {
        SetFillColour(lb.lbColor, 1.0);
        SetStrokeColour(lb.lbColor, 1.0);
    }
    const bool aa = SetAllowsAntialiasing(false);
    const CRect r(rect);
    AddAlignedRect(r);
    FillCurrent();
    SetAllowsAntialiasing(aa);
    PopState();
    return true;
}

bool NxCanvasIOS::FillSolidRect(CRect rect, unsigned colour) {
    if (!context_ || IsPenNull()) return false;
    PushState();
    SetFillColour(colour, 1.0);
    AddAlignedRect(rect);
    FillCurrent();
    PopState();
    return true;
}

bool NxCanvasIOS::FrameRect(tagRECT* rect, NxBrush* brush) {
    if (!context_ || !brush || !rect) return false;
    PushState();
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
    const bool aa = SetAllowsAntialiasing(false);
    cairo_set_line_width(context_, printing_ ? 1.0 : 1.0 / scale_);
    tagLOGBRUSH lb{};
    brush->GetLogBrush(&lb);
    if (lb.lbStyle == 3) {
        const double dots[] = {1, 1};
        cairo_set_dash(context_, dots, 2, 0);
        paint_.stroke.SetColour(0.5, 0.5, 0.5, 1.0);
    } else {
        SetStrokeColour(lb.lbColor, 1.0);
    }
    AddAlignedRect(CRect(rect));
    StrokeCurrent();
    SetAllowsAntialiasing(aa);
    PopState();
    return true;
}

bool NxCanvasIOS::PatBlt(int x, int y, int width, int height, unsigned rop) {
    if (!context_ || IsBrushNull()) return false;
    PushState();
    const tagPOINT p{x, y};
    tagPOINTF a;
    PointsAdjustBound(&p, 1, &a);
    auto fill = [&](const CairoPaint* paint) {
        if (paint) paint_.fill = *paint;
        cairo_rectangle(context_, a.x, a.y, width, height);
        FillCurrent();
    };
    if (rop == 0x42) {
        CairoPaint black;
        fill(&black);
    } else if (rop == 0xFF0062) {
        CairoPaint white;
        white.SetColour(1, 1, 1, 1);
        fill(&white);
    } else if (rop == 0xF00021) {
        if (BrushStyle() == 3) {
            // A pattern brush marks the spot with grey dots instead.
            cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
            cairo_set_line_width(context_, 1);
            const double dots[] = {1, 1};
            cairo_set_dash(context_, dots, 2, 0);
            paint_.stroke.SetColour(0.5, 0.5, 0.5, 1.0);
            const bool aa = SetAllowsAntialiasing(false);
            if (height <= 1) {
                cairo_move_to(context_, a.x, a.y);
                cairo_line_to(context_, a.x + width, a.y);
                StrokeCurrent();
            } else if (width <= 1) {
                cairo_move_to(context_, a.x, a.y);
                cairo_line_to(context_, a.x, a.y + height);
                StrokeCurrent();
            } else {
                fill(nullptr);
            }
            SetAllowsAntialiasing(aa);
        } else {
            fill(nullptr);
        }
    }
    PopState();
    return true;
}

unsigned NxCanvasIOS::SetPixel(int x, int y, unsigned colour) {
    if (!context_) return colour;
    PushState();
    SetFillColour(colour, 1.0);
    const tagPOINT p{x, y};
    tagPOINTF a;
    PointsAdjustBound(&p, 1, &a);
    cairo_rectangle(context_, a.x, a.y, 1, 1);
    FillCurrent();
    PopState();
    return colour;
}

bool NxCanvasIOS::DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT*, tagSIZE, NxBrush* brush,
                               NxBrush*, bool usePattern, unsigned colour) {
    if (!context_ || !rect) return false;
    PushState();
    ResetToBase();
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(context_, double(size.cx));
    tagLOGBRUSH lb{};
    if (brush) brush->GetLogBrush(&lb);
    if (!brush) {
        paint_.stroke.SetColour(0.5, 0.5, 0.5, 0.5);
    } else if (lb.lbStyle != 3) {
        SetStrokeColour(lb.lbColor, 1.0);
    } else if (usePattern) {
        if (!SetupPatternFill(static_cast<NxBrushBase*>(*brush), true, colour, bkColour_)) {
            PopState();
            return false;
        }
    } else {
        const double dots[] = {1, 1};
        cairo_set_dash(context_, dots, 2, 0);
        SetStrokeColour(colour, 1.0);
    }
    const bool aa = SetAllowsAntialiasing(false);
    CRect r(rect);
    const int inset = Low32(size.cx) / 2;
    r.DeflateRect(inset, inset);
    cairo_rectangle(context_, double(r.left), double(r.top), r.Width(), r.Height());
    StrokeCurrent();
    SetAllowsAntialiasing(aa);
    PopState();
    return true;
}

}  // namespace ngxcore
