#include "outline/CDrawDashLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxPen.h"
#include "outline/CDashBezier.h"
#include "outline/CDashLine.h"
#include "outline/CaptureCanvasPen.h"

namespace ngxcore {

namespace {

// Geometric pens: round caps and joins; flat caps with mitred joins; flat
// caps with round joins.
constexpr unsigned kRoundPen = 0x10000;
constexpr unsigned kFlatMitrePen = 0x12200;
constexpr unsigned kFlatRoundJoinPen = 0x10200;
constexpr int kNullStyle = 5;

// The narrowest pen whose pattern the engine walks itself: 10 / 4 rounded,
// the width below which a canvas's own dashes look right.
int WidthThreshold() {
    return MulDiv(10, 1, 4);
}

// Steep enough that the print adjustment widens it, on the 32-bit values.
bool IsSteep(const CPoint& from, const CPoint& to) {
    const int64_t dx = Sub32(to.x, from.x), dy = Sub32(to.y, from.y);
    return std::llabs(dy) >= 2 * std::llabs(dx);
}

// A coordinate of an outline pulled in by a pen's half width is held at the
// edge of the 32-bit range, not wrapped round to its far end.
int Narrow(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The walker draws only what can show: a label's outline is read as it
// stands, and that of a box millions of units across (or near the ends of
// the 32-bit range) had its millions of dashes walked, drawn and stroked
// whenever it was drawn. A stroke reaches half its width from the path, and
// a mitred corner further, at most five widths at the canvas's limit of 10.
// The width is the stroke's, one wider than the pen's for some: measured
// whole, so that the widest pen's does not wrap to a narrow one's.
void LeaveOutUnseen(NxCanvas& canvas, CDashLine& walker, int64_t width) {
    tagRECT box;
    if (!canvas.GetDrawableBox(&box)) return;
    const int64_t reach = 6 * std::max<int64_t>(width, 1) + 2;
    walker.SetWindow({box.left - reach, box.top - reach, box.right + reach, box.bottom + reach});
}

}  // namespace

CDrawDashLine::CDrawDashLine(NxCanvas* canvas, int startEnd, int endEnd, unsigned drawFlag,
                             bool portraitDocument) {
    Capture(canvas, startEnd, endEnd);
    printAdjust_ = IsDrawNormalRectangle(canvas, drawFlag, portraitDocument);
    deviceDraw_ = IsDeviceDraw(canvas, drawFlag);
}

NxPen* CDrawDashLine::CreateDashLine(NxCanvas* canvas, int startEnd, int endEnd) {
    return Capture(canvas, startEnd, endEnd);
}

NxPen* CDrawDashLine::Capture(NxCanvas* canvas, int startEnd, int endEnd) {
    roundEnd_ = startEnd == 1 || endEnd == 1;
    return CaptureCanvasPen(canvas, pen_, penWidth_, brush_);
}

int CDrawDashLine::LineStyle() const {
    return static_cast<int>(pen_.lopnStyle & 0x0F);
}

unsigned CDrawDashLine::Pattern(unsigned* pattern, bool round) const {
    return CDashLine::GetPattern(pattern, round, static_cast<unsigned>(penWidth_),
                                 CDashLine::GetStyle(static_cast<unsigned>(LineStyle())));
}

bool CDrawDashLine::IsDrawDashOrDot() const {
    return LineStyle() >= 1 && LineStyle() <= 4;
}

bool CDrawDashLine::IsDraw(NxCanvas*) const {
    return penWidth_ >= WidthThreshold() && IsDrawDashOrDot();
}

bool CDrawDashLine::IsPenWidth(NxCanvas*, CSize size) const {
    return size.cx >= WidthThreshold();
}

bool CDrawDashLine::CanDrawEndCapFlat(NxCanvas*, unsigned) const {
    return true;
}

bool CDrawDashLine::IsDeviceDraw(NxCanvas* canvas, unsigned drawFlag) const {
    if (canvas == nullptr || (drawFlag & kDirectPrint) == 0 || !canvas->IsPrinting()) return false;
    const CSize viewport = canvas->GetViewportExt();
    if (viewport.cx != viewport.cy || viewport.cx < 200 || viewport.cx > 224) return false;
    tagPOINT square[2] = {{0, 0}, {penWidth_, penWidth_}};
    canvas->LPtoDP(square, 2);
    return std::min(std::llabs(square[1].x - square[0].x), std::llabs(square[1].y - square[0].y)) <= 1;
}

int CDrawDashLine::IsDrawNormalRectangle(NxCanvas* canvas, unsigned drawFlag, bool portraitDocument) const {
    if (canvas == nullptr || !portraitDocument || LineStyle() == kNullStyle) return 0;
    if ((drawFlag & kHighResolution) == 0 || !canvas->IsPrinting()) return 0;
    return penWidth_ == 5 ? 2 : 0;
}

void CDrawDashLine::StrokeWith(NxCanvas& canvas, unsigned style, int width) {
    NxPen pen(static_cast<int>(style), width, &brush_);
    NxPen* previous = canvas.SelectObject(&pen);
    canvas.StrokePath();
    canvas.SelectObject(previous);
}

void CDrawDashLine::DrawPathOutline(NxCanvas& canvas, bool wider) {
    StrokeWith(canvas, roundEnd_ ? kRoundPen : kFlatMitrePen, penWidth_ + (wider ? 1 : 0));
}

template <class Fill>
void CDrawDashLine::FillWithoutOutline(NxCanvas& canvas, Fill fill) {
    NxPen none(kNullStyle, penWidth_, &brush_);
    NxPen* previous = canvas.SelectObject(&none);
    fill();
    canvas.SelectObject(previous);
}

// The rectangle normalised and pulled in so that a stroke of the pen's
// width centred on its edges stays inside the original.
CRect CDrawDashLine::StrokeRect(const CRect& rect) const {
    CRect r = rect;
    r.NormalizeRect();
    const int half = penWidth_ / 2;
    r.DeflateRect(half, half, penWidth_ - half, penWidth_ - half);
    return r;
}

void CDrawDashLine::MoveToLine(NxCanvas* canvas, const CPoint& from, const CPoint& to) {
    if (canvas == nullptr) return;
    if (IsDraw(canvas))
        UseMoveToLine(*canvas, from, to, printAdjust_ == 2);
    else
        NormalLine(*canvas, from, to, printAdjust_ == 2);
}

void CDrawDashLine::NormalLine(NxCanvas& canvas, const CPoint& from, const CPoint& to, bool wider) {
    if (penWidth_ < WidthThreshold() || LineStyle() == kNullStyle) {
        canvas.MoveTo(Low32(from.x), Low32(from.y));
        canvas.LineTo(Low32(to.x), Low32(to.y));
        return;
    }
    canvas.BeginPath();
    canvas.MoveTo(Low32(from.x), Low32(from.y));
    canvas.LineTo(Low32(to.x), Low32(to.y));
    canvas.EndPath();
    DrawPathOutline(canvas, wider && IsSteep(from, to));
}

void CDrawDashLine::UseMoveToLine(NxCanvas& canvas, const CPoint& from, const CPoint& to, bool wider) {
    unsigned pattern[8];
    const unsigned count = Pattern(pattern, roundEnd_);
    canvas.BeginPath();
    CDashLine walker(canvas, pattern, count);
    LeaveOutUnseen(canvas, walker, int64_t(penWidth_) + 1);
    walker.MoveTo(Low32(from.x), Low32(from.y));
    walker.LineTo(Low32(to.x), Low32(to.y));
    canvas.EndPath();
    DrawPathOutline(canvas, wider && IsSteep(from, to));
}

void CDrawDashLine::Polyline(NxCanvas* canvas, tagPOINT* points, int count) {
    if (canvas == nullptr || points == nullptr || count < 1) return;
    if (IsDraw(canvas)) {
        UsePolyline(*canvas, points, count);
        return;
    }
    // Even solid and thin polylines get flat (or round) caps; thin dashed
    // ones keep the canvas's own dashes.
    const unsigned style = kRoundPen + static_cast<unsigned>(LineStyle()) + (roundEnd_ ? 0 : 0x200);
    NxPen pen(static_cast<int>(style), penWidth_, &brush_);
    NxPen* previous = canvas->SelectObject(&pen);
    canvas->Polyline(points, count);
    canvas->SelectObject(previous);
}

void CDrawDashLine::UsePolyline(NxCanvas& canvas, tagPOINT* points, int count) {
    unsigned pattern[8];
    const unsigned n = Pattern(pattern, roundEnd_);
    NxPen pen(static_cast<int>(roundEnd_ ? kRoundPen : kFlatRoundJoinPen), penWidth_, &brush_);
    NxPen* previous = canvas.SelectObject(&pen);
    canvas.BeginPath();
    CDashLine walker(canvas, pattern, n);
    LeaveOutUnseen(canvas, walker, penWidth_);
    walker.MoveTo(Low32(points[0].x), Low32(points[0].y));
    for (int i = 1; i < count; ++i) walker.LineTo(Low32(points[i].x), Low32(points[i].y));
    canvas.EndPath();
    canvas.StrokePath();
    canvas.SelectObject(previous);
}

void CDrawDashLine::Polygon(NxCanvas* canvas, tagPOINT* points, int count) {
    if (canvas == nullptr || points == nullptr || count < 1) return;
    if (IsDraw(canvas))
        UsePolygon(*canvas, points, count);
    else
        canvas->Polygon(points, count);
}

void CDrawDashLine::UsePolygon(NxCanvas& canvas, tagPOINT* points, int count) {
    FillWithoutOutline(canvas, [&] { canvas.Polygon(points, count); });
    unsigned pattern[8];
    const unsigned n = Pattern(pattern, false);
    NxPen pen(static_cast<int>(kFlatRoundJoinPen), penWidth_, &brush_);
    NxPen* previous = canvas.SelectObject(&pen);
    canvas.BeginPath();
    CDashLine walker(canvas, pattern, n);
    LeaveOutUnseen(canvas, walker, penWidth_);
    walker.MoveTo(Low32(points[0].x), Low32(points[0].y));
    for (int i = 1; i < count; ++i) walker.LineTo(Low32(points[i].x), Low32(points[i].y));
    if (count > 2) walker.LineTo(Low32(points[0].x), Low32(points[0].y));
    canvas.EndPath();
    canvas.StrokePath();
    canvas.SelectObject(previous);
}

void CDrawDashLine::Rectangle(NxCanvas* canvas, const CRect& rect) {
    if (canvas == nullptr) return;
    if (IsDraw(canvas))
        UseRectangle(*canvas, rect);
    else if (printAdjust_ == 2)
        NormalRectangle(*canvas, rect);
    else if (deviceDraw_)
        DeviceRectangle(*canvas, rect);
    else
        canvas->Rectangle(rect);
}

// A hairline at direct-print resolutions: drawn in device pixels, so that a
// one-pixel outline is not lost or doubled by the mapping.
void CDrawDashLine::DeviceRectangle(NxCanvas& canvas, const CRect& rect) {
    tagLOGPEN lp{};
    NxPen* current = canvas.GetCurrentPen();
    if (current == nullptr || !current->GetLogPen(&lp)) {
        canvas.Rectangle(rect);
        return;
    }
    tagPOINT square[2] = {{0, 0}, {penWidth_, penWidth_}};
    canvas.LPtoDP(square, 2);
    const int64_t side =
        std::min(std::llabs(square[1].x - square[0].x), std::llabs(square[1].y - square[0].y));
    lp.lopnWidth.x = std::max<int64_t>(side, 1);
    NxPen pen;
    pen.CreatePenIndirect(&lp);
    CRect device = rect;
    canvas.LPtoDP(device);
    canvas.SaveCanvas();
    canvas.SetMapMode(1);
    canvas.SetWindowOrg(0, 0);
    canvas.SetViewportOrg(0, 0);
    NxPen* previous = canvas.SelectObject(&pen);
    canvas.Rectangle(device);
    canvas.SelectObject(previous);
    canvas.RestoreCanvas(-1);
}

void CDrawDashLine::UseRectangle(NxCanvas& canvas, const CRect& rect) {
    roundEnd_ = false;
    CRect r = rect;
    r.NormalizeRect();
    const CRect d = StrokeRect(rect);
    FillWithoutOutline(canvas, [&] { canvas.Rectangle(r); });
    unsigned pattern[8];
    const unsigned n = Pattern(pattern, false);
    canvas.BeginPath();
    // One walk around the corners: the pattern runs on from edge to edge.
    CDashLine walker(canvas, pattern, n);
    LeaveOutUnseen(canvas, walker, penWidth_);
    walker.MoveTo(Narrow(r.left), Narrow(d.bottom));
    walker.LineTo(Narrow(d.right), Narrow(d.bottom));
    walker.LineTo(Narrow(d.right), Narrow(d.top));
    walker.LineTo(Narrow(d.left), Narrow(d.top));
    walker.LineTo(Narrow(d.left), Narrow(r.bottom));
    canvas.EndPath();
    DrawPathOutline(canvas, false);
}

void CDrawDashLine::NormalRectangle(NxCanvas& canvas, const CRect& rect) {
    roundEnd_ = false;
    CRect r = rect;
    r.NormalizeRect();
    const int half = penWidth_ / 2;
    CRect d = r;
    d.DeflateRect(half, half, penWidth_ - half + 1, penWidth_ - half);
    FillWithoutOutline(canvas, [&] { canvas.Rectangle(r); });

    canvas.BeginPath();
    canvas.MoveTo(Low32(r.left), Low32(d.top));
    canvas.LineTo(Low32(r.right), Low32(d.top));
    canvas.MoveTo(Low32(r.left), Low32(d.bottom));
    canvas.LineTo(Low32(r.right), Low32(d.bottom));
    canvas.EndPath();
    DrawPathOutline(canvas, false);

    canvas.BeginPath();
    canvas.MoveTo(Low32(d.left), Low32(r.top));
    canvas.LineTo(Low32(d.left), Low32(r.bottom));
    canvas.MoveTo(Low32(d.right), Low32(r.top));
    canvas.LineTo(Low32(d.right), Low32(r.bottom));
    canvas.EndPath();
    DrawPathOutline(canvas, true);
}

void CDrawDashLine::RoundRect(NxCanvas* canvas, const CRect& rect, const CPoint& corner) {
    if (canvas == nullptr) return;
    if (IsDraw(canvas)) {
        UseRoundRect(*canvas, rect, corner, printAdjust_ == 2);
        return;
    }
    CRect r = rect;
    canvas->RoundRect(r, corner);
}

void CDrawDashLine::UseRoundRect(NxCanvas& canvas, const CRect& rect, const CPoint& stored, bool wider) {
    roundEnd_ = false;
    const CRect d = StrokeRect(rect);
    const int64_t half = penWidth_ / 2;
    // A corner is at most as wide and tall as the box, as the canvas rounds
    // it. A larger one (a label's stored roundness is read as it stands) sent
    // the dashes along edges and arcs millions of units long: the label hung
    // whenever it was drawn. The box's sides are measured whole: wrapped to
    // 32 bits, those of a box wider than that range bounded the corner wrongly.
    const auto bounded = [](int64_t size, int64_t box) {
        return std::min<uint64_t>({Magnitude(size), Magnitude(box), uint64_t(INT32_MAX)});
    };
    const int64_t cornerX = bounded(stored.x, rect.right - rect.left);
    const int64_t cornerY = bounded(stored.y, rect.bottom - rect.top);
    const CPoint corner(static_cast<int>(cornerX), static_cast<int>(cornerY));
    const int64_t m = cornerX - std::min(2 * half, cornerX), t = cornerY - std::min(2 * half, cornerY);
    const int64_t left = d.left, top = d.top, right = d.right, bottom = d.bottom;
    CRect boxes[4] = {tagRECT{left, top, left + m, top + t}, tagRECT{right - m, top, right, top + t},
                      tagRECT{right - m, bottom - t, right, bottom},
                      tagRECT{left, bottom - t, left + m, bottom}};

    CRect passed = rect;
    FillWithoutOutline(canvas, [&] { canvas.RoundRect(passed, corner); });

    unsigned pattern[8];
    const unsigned n = Pattern(pattern, false);
    CDashLine walker(canvas, pattern, n);
    LeaveOutUnseen(canvas, walker, int64_t(penWidth_) + 1);

    // Each edge and each arc restarts the pattern with its own MoveTo.
    const int64_t a = cornerX / 2 - half;
    canvas.BeginPath();
    walker.MoveTo(Narrow(right - a), Narrow(top));
    walker.LineTo(Narrow(left + a), Narrow(top));
    walker.MoveTo(Narrow(left + a), Narrow(bottom));
    walker.LineTo(Narrow(right - a), Narrow(bottom));
    canvas.EndPath();
    DrawPathOutline(canvas, false);

    const int64_t b = cornerY / 2 - half;
    canvas.BeginPath();
    walker.MoveTo(Narrow(left), Narrow(top + b));
    walker.LineTo(Narrow(left), Narrow(bottom - b));
    walker.MoveTo(Narrow(right), Narrow(bottom - b));
    walker.LineTo(Narrow(right), Narrow(top + b));
    canvas.EndPath();
    DrawPathOutline(canvas, wider);

    canvas.BeginPath();
    for (int i = 0; i < 4; ++i) {
        RecreateEllipse(boxes[i]);
        const CPoint& start = ellipse_[3 * i];
        walker.MoveTo(Low32(start.x), Low32(start.y));
        walker.BezierTo(&ellipse_[3 * i + 1]);
    }
    canvas.EndPath();
    DrawPathOutline(canvas, false);
}

void CDrawDashLine::Ellipse(NxCanvas* canvas, const CRect& rect) {
    if (canvas == nullptr) return;
    if (IsDraw(canvas)) {
        UseEllipse(*canvas, rect);
        return;
    }
    CRect r = rect;
    canvas->Ellipse(r);
}

void CDrawDashLine::UseEllipse(NxCanvas& canvas, const CRect& rect) {
    roundEnd_ = false;
    CRect passed = rect;
    FillWithoutOutline(canvas, [&] { canvas.Ellipse(passed); });
    CRect d = StrokeRect(rect);
    RecreateEllipse(d);
    unsigned pattern[8];
    const unsigned n = Pattern(pattern, false);
    canvas.BeginPath();
    CDashLine walker(canvas, pattern, n);
    LeaveOutUnseen(canvas, walker, penWidth_);
    walker.MoveTo(Low32(ellipse_[0].x), Low32(ellipse_[0].y));
    for (int i = 0; i < 4; ++i) walker.BezierTo(&ellipse_[3 * i + 1]);
    canvas.EndPath();
    DrawPathOutline(canvas, false);
}

void CDrawDashLine::RecreateEllipse(CRect& rect) {
    EllipseToBezier(rect, ellipse_);
    ellipseBounds_ = CRect(ellipse_[0], ellipse_[0]);
    for (const CPoint& p : ellipse_) {
        ellipseBounds_.left = std::min(ellipseBounds_.left, p.x);
        ellipseBounds_.top = std::min(ellipseBounds_.top, p.y);
        ellipseBounds_.right = std::max(ellipseBounds_.right, p.x);
        ellipseBounds_.bottom = std::max(ellipseBounds_.bottom, p.y);
    }
}

}  // namespace ngxcore
