// Glyph outlines flattened into polygons for the canvas, and the bold and
// italic looks a face lacks, made on the loaded glyph.
#include <cstdlib>
#include <vector>

#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

constexpr int64_t kQuarterPixel = 64;  // in 24.8
// Bounds the cubic's stack: each split moves three points up, so 32 levels fit in 3 * 32 + 4
// points.
constexpr int kCubicLevels = 32;

struct Point24 {
    int64_t x, y;
};

// The flattener's state for one call; the output grows with the outline.
struct Worker {
    std::vector<tagPOINTF>* points = nullptr;
    std::vector<int>* counts = nullptr;
    // Index of the polygon being built, whose point count is the last entry of counts.
    int polygon = 0;
    int64_t x = 0, y = 0;  // 24.8
    // Set once the current polygon has more than its opening move; only then does the next move
    // open another.
    bool drawn = false;
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;  // whole pixels
};

// Points and counts grow together here, so the counts always add up to the number of points.
void Append(Worker* w, float px, float py) {
    w->points->push_back(tagPOINTF{px, py});
    ++(*w->counts)[w->polygon];
}

void AddPoint(Worker* w, int64_t x, int64_t y) {
    w->drawn = true;
    w->x = x;
    w->y = y;
    // Back to 26.6, then divided by 64: x = 640 becomes 160 and gives 2.5 pixels.
    Append(w, static_cast<float>((x >> 2) * 0.015625), static_cast<float>((y >> 2) * 0.015625));
}

// Two moves in a row share one polygon. Once the limit is reached, later contours run on into the
// last polygon, so counts never grows past kMaxPolygons entries. The callbacks return 0 because
// any other value stops FT_Outline_Decompose.
int gray_move_to(const FT_Vector* to, void* user) {
    auto* w = static_cast<Worker*>(user);
    if (w->drawn && w->polygon <= NxFreeType::kMaxPolygons - 2) {
        ++w->polygon;
        w->counts->push_back(0);
        w->drawn = false;
    }
    w->x = static_cast<int64_t>(to->x) * 4;
    w->y = static_cast<int64_t>(to->y) * 4;
    Append(w, static_cast<float>(to->x * 0.015625), static_cast<float>(to->y * 0.015625));
    return 0;
}

int gray_line_to(const FT_Vector* to, void* user) {
    auto* w = static_cast<Worker*>(user);
    w->drawn = true;
    w->x = static_cast<int64_t>(to->x) * 4;
    w->y = static_cast<int64_t>(to->y) * 4;
    Append(w, static_cast<float>(to->x * 0.015625), static_cast<float>(to->y * 0.015625));
    return 0;
}

// Only a curve wholly outside the box is skipped. A point on the box's top
// edge lies in row maxY, so that edge is inclusive just as the bottom one is:
// a flat curve along either keeps its end point and the outline its corner.
bool OutsideBand(const Worker* w, const Point24* p, int n) {
    // A curve stays within the hull of its control points, so testing those is enough.
    bool above = true, below = true;
    for (int i = 0; i < n; ++i) {
        above = above && p[i].y > (w->maxY << 8);
        below = below && p[i].y < (w->minY << 8);
    }
    return above || below;
}

Point24 Mid(Point24 a, Point24 b) {
    return Point24{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// base[0] is the end, base[2] the start; afterwards base[0..2] is the second
// half and base[2..4] the first.
void SplitConic(Point24* base) {
    const Point24 a = Mid(base[0], base[1]);
    const Point24 b = Mid(base[1], base[2]);
    // The start moves to base[4] before base[2] is overwritten. With 0, 10, 40 as end, control and
    // start, a is 5, b is 25 and the five points become 0, 5, 15, 25, 40.
    base[4] = base[2];
    base[3] = b;
    base[2] = Mid(a, b);
    base[1] = a;
}

// The same halving for four points: afterwards base[0..3] is the second half and base[3..6] the
// first, sharing base[3]. The values 0, 8, 16, 32 become 0, 4, 8, 13, 18, 24, 32.
void SplitCubic(Point24* base) {
    const Point24 p01 = Mid(base[0], base[1]);
    const Point24 p12 = Mid(base[1], base[2]);
    const Point24 p23 = Mid(base[2], base[3]);
    const Point24 a = Mid(p01, p12);
    const Point24 b = Mid(p12, p23);
    base[6] = base[3];
    base[5] = p23;
    base[4] = b;
    base[3] = Mid(a, b);
    base[2] = a;
    base[1] = p01;
}

// From FreeType's 26.6 to 24.8: one pixel is 64 there and 256 here. The two extra bits keep
// halving precise.
Point24 Up(const FT_Vector* v) {
    return Point24{static_cast<int64_t>(v->x) * 4, static_cast<int64_t>(v->y) * 4};
}

int gray_conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Worker*>(user);
    Point24 arc[2 * 16 + 3];
    arc[0] = Up(to);
    arc[1] = Up(control);
    arc[2] = Point24{w->x, w->y};
    // A skipped curve adds no point but still moves the pen, or the next curve would start from
    // the wrong place.
    if (OutsideBand(w, arc, 3)) {
        w->x = arc[0].x;
        w->y = arc[0].y;
        return 0;
    }
    // The second difference measures how far the curve bends, and each halving divides it by four.
    // With d = 1000 it falls to 250 and then 62, so shift is 2 and the curve becomes four lines.
    int64_t d = std::max(std::llabs(arc[2].x + arc[0].x - 2 * arc[1].x),
                         std::llabs(arc[2].y + arc[0].y - 2 * arc[1].y));
    int shift = 0;
    while (d > kQuarterPixel && shift < 16) {
        d >>= 2;
        ++shift;
    }
    Point24* top = arc;
    for (unsigned draw = 1u << shift; draw > 0; --draw) {
        // The lowest set bit of draw tells how many splits the next piece needs. For shift 2, draw
        // runs 4, 3, 2, 1 and the splits are 2, 0, 1, 0, which yields the four pieces in order
        // from the start.
        unsigned split = draw & (~draw + 1);
        while ((split >>= 1) != 0) {
            SplitConic(top);
            top += 2;
        }
        AddPoint(w, top[0].x, top[0].y);
        top -= 2;
    }
    return 0;
}

// Splits on an explicit stack instead of recursing. The piece on top is the one nearest the start,
// so the points come out in drawing order.
int gray_cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Worker*>(user);
    Point24 stack[3 * kCubicLevels + 4];
    Point24* arc = stack;
    arc[0] = Up(to);
    arc[1] = Up(control2);
    arc[2] = Up(control1);
    arc[3] = Point24{w->x, w->y};
    if (OutsideBand(w, arc, 4)) {
        w->x = arc[0].x;
        w->y = arc[0].y;
        return 0;
    }
    for (;;) {
        const int64_t dx = arc[3].x - arc[0].x, dy = arc[3].y - arc[0].y;
        const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
        // Approximates the chord's length without a root: 300 by 400 gives 400 + 112 = 512 against
        // a true 500.
        const int64_t L = std::max(ax, ay) + 3 * std::min(ax, ay) / 8;
        const int64_t dx1 = arc[1].x - arc[0].x, dy1 = arc[1].y - arc[0].y;
        const int64_t dx2 = arc[2].x - arc[0].x, dy2 = arc[2].y - arc[0].y;
        // Split when the chord reaches 128 pixels, when a control point lies more than 42/256 of a
        // pixel off it, or when one lies outside the circle that has the chord as diameter. The
        // last test also catches a loop whose start and end coincide, where L and the cross
        // products are 0.
        const bool split = L >= 32768 || std::llabs(dy * dx1 - dx * dy1) > 42 * L ||
                           std::llabs(dy * dx2 - dx * dy2) > 42 * L ||
                           dx1 * (dx1 - dx) + dy1 * (dy1 - dy) > 0 || dx2 * (dx2 - dx) + dy2 * (dy2 - dy) > 0;
        // The stack bounds the depth; a piece that deep is far below a pixel.
        if (split && arc < stack + 3 * (kCubicLevels - 1)) {
            SplitCubic(arc);
            arc += 3;
            continue;
        }
        AddPoint(w, arc[0].x, arc[0].y);
        // The bottom piece ends where the whole curve ends, so nothing is left to draw.
        if (arc == stack) return 0;
        arc -= 3;
    }
}

// The two zeros are shift and delta: the callbacks get the plain 26.6 coordinates.
const FT_Outline_Funcs func_interface = {
    gray_move_to, gray_line_to, gray_conic_to, gray_cubic_to, 0, 0,
};

int Flatten(FT_Outline* outline, std::vector<tagPOINTF>& points, std::vector<int>& counts) {
    points.clear();
    counts.assign(1, 0);
    if (!outline) return 0;
    Worker w;
    w.points = &points;
    w.counts = &counts;
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    // The box is widened to whole pixels, the minimum rounded down and the maximum up: yMax = 130
    // gives 193 >> 6 = 3.
    w.minX = box.xMin >> 6;
    w.minY = box.yMin >> 6;
    w.maxX = (box.xMax + 63) >> 6;
    w.maxY = (box.yMax + 63) >> 6;
    if (FT_Outline_Decompose(outline, &func_interface, &w) != 0) return 0;
    // A last polygon that holds nothing but a move is not counted.
    return w.drawn ? w.polygon + 1 : w.polygon;
}

}  // namespace

int NxFreeType::GetTTFPolygon(FT_Outline* outline, std::vector<tagPOINTF>& points, std::vector<int>& counts) {
    return Flatten(outline, points, counts);
}

// Copies all or nothing: a result that does not fit gives 0 and leaves both arrays alone. capacity
// counts points only, so counts needs room for kMaxPolygons entries by itself.
int NxFreeType::GetTTFPolygon(FT_Outline* outline, tagPOINTF* points, int* counts, int capacity) {
    std::vector<tagPOINTF> p;
    std::vector<int> c;
    const int polygons = Flatten(outline, p, c);
    if (!points || !counts || p.size() > static_cast<size_t>(capacity < 0 ? 0 : capacity)) return 0;
    std::copy(p.begin(), p.end(), points);
    std::copy(c.begin(), c.end(), counts);
    return polygons;
}

void NxFreeType::FT_GlyphSlot_Embolden2(FT_GlyphSlot slot, long weight, long faceWeight) {
    if (!slot || weight <= faceWeight) return;
    const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (!outline && slot->format != FT_GLYPH_FORMAT_BITMAP) return;
    // A face weight of 0 means unknown and is taken as regular, 400.
    const double base = faceWeight == 0 ? 400.0 : static_cast<double>(faceWeight);
    const FT_Pos em = slot->face && slot->face->size
                          ? FT_MulFix(slot->face->units_per_EM, slot->face->size->metrics.y_scale)
                          : 0;
    // The extra thickness in 26.6 grows with the weight ratio and the em. Weight 700 on a 400 face
    // at an em of 24 pixels (1536) gives 0.75 * 1536 / 24 = 48, three quarters of a pixel.
    const FT_Pos s =
        static_cast<FT_Pos>((static_cast<double>(weight) / base - 1.0) * static_cast<double>(em) / 24.0);
    if (outline) FT_Outline_Embolden(&slot->outline, s);
    // An axis without an advance stays at zero, or a horizontal line of text would climb.
    if (slot->advance.x) slot->advance.x += s;
    if (slot->advance.y) slot->advance.y += s;
    slot->metrics.horiAdvance += s;
    slot->metrics.vertAdvance += s;
    if (outline) {
        // The metrics follow the emboldened outline's box.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        slot->metrics.horiBearingY = box.yMax;
        slot->metrics.width = box.xMax - box.xMin;
        slot->metrics.height = box.yMax - box.yMin;
    } else {
        // bitmap_top counts whole pixels while s is in 26.6.
        slot->bitmap_top += static_cast<FT_Int>(s >> 6);
    }
}

void NxFreeType::FT_GlyphSlot_Oblique2(FT_GlyphSlot slot, long escapement, double factor, CSize size) {
    if (!slot || slot->format != FT_GLYPH_FORMAT_OUTLINE || size.cx == 0 || size.cy == 0) return;
    FT_Matrix m;
    m.xx = m.yy = 0x10000;
    m.xy = m.yx = 0;
    // The escapement is in tenths of a degree. At 90 and 270 degrees the text runs vertically, so
    // the shear goes into y instead of x. 0x5800 in 16.16 is 0.34375, about 19 degrees when cx
    // equals cy; a positive factor scales it, and zero or less means the plain slant.
    if (escapement == 900 || escapement == 2700) {
        m.yx = factor > 0 ? static_cast<FT_Fixed>(size.cy * (factor * -22528.0) / size.cx)
                          : static_cast<FT_Fixed>(size.cy * -0x5800 / size.cx);
    } else {
        m.xy = factor > 0 ? static_cast<FT_Fixed>(size.cx * (factor * 22528.0) / size.cy)
                          : static_cast<FT_Fixed>(size.cx * 0x5800 / size.cy);
    }
    FT_Outline_Transform(&slot->outline, &m);
}

}  // namespace ngxcore
