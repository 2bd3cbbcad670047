/*
 * Draws, hit-tests, edits and stores a rectangle, round rectangle or ellipse, all described by
 * m_rect and a shape number. m_ptRoundness holds the full width and height of the corner ellipse,
 * not its radii, so the corner handle and the hit test halve it. Resizing scales it with the
 * shorter side, and RecalcRoundness then keeps it within the sides. Draw lays any texture down
 * first and the outline over it.
 */
#include "shapes/RectObj.h"

#include <algorithm>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "gdi/RoundedBox.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "outline/CDrawDashLine.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// The order follows the Shape numbers that SerializeXML passes with this table, so both have to
// change together.
const char* const CRectObj::m_shapeTable = "RECTANGLE,ROUNDRECTANGLE,ELLIPSE";
CNxPanel* CRectObj::m_pRectPanel = nullptr;

namespace {

CNxObj* NewRectObj(const CRect& rect) {
    return new CRectObj(rect);
}

const NxObjKindRegistration<CRectObj> kRectKind("CRectObj", &CRectObj::m_pRectPanel, &NewRectObj);

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

// Works on a normalised copy, so swapped sides do not yield a negative length.
int ShorterSide(const CRect& r) {
    const CRect n = Normalised(r);
    return std::min(n.Width(), n.Height());
}

// Whether the probe [l, r) x [t, b) meets the round rectangle of a w x h box
// at the origin with corners ew x eh (its ellipse when they are the box's
// size), pixel for pixel as a region of that shape sets its mask. Along a
// row and along a column the shape is set nearest the middle first, so the
// probe's pixel nearest the middle tells, and no mask of the whole shape is
// made: a metre-wide ellipse's took most of a gigabyte at every hit test,
// and one larger than a mask may be met nothing at all.
bool RoundedBoxMeets(int64_t w, int64_t h, int64_t ew, int64_t eh, int64_t l, int64_t t, int64_t r, int64_t b) {
    // Cuts the probe down to the box. An empty rest is a miss, and past this check l <= r - 1
    // holds, which std::clamp needs below.
    l = std::max<int64_t>(l, 0), t = std::max<int64_t>(t, 0);
    r = std::min(r, w), b = std::min(b, h);
    if (l >= r || t >= b) return false;
    // Corners larger than the box are cut to it, so a radius is never more than half a side; at
    // exactly half on both axes the shape is the ellipse.
    const double rx = double(std::clamp<int64_t>(ew, 0, w)) / 2.0, ry = double(std::clamp<int64_t>(eh, 0, h)) / 2.0;
    // Clamping the middle into the probe gives its pixel nearest the middle. In a box 100 wide, a
    // probe over [70, 80) is tested at 70, one over [10, 20) at 19 and one over [40, 60) at 50.
    return RoundedBoxHolds(double(w), double(h), rx, ry, std::clamp<int64_t>(w / 2, l, r - 1),
                           std::clamp<int64_t>(h / 2, t, b - 1));
}

}  // namespace

CRectObj::CRectObj(const CRect& rect) : CNxObj(rect) {
    // New corners take a quarter of the shorter side: a box of 200 x 100 gets 25 x 25.
    const int quarter = ShorterSide(rect) / 4;
    m_ptRoundness = CPoint(quarter, quarter);
}

// Without reset the present corners are only limited, each axis by its own side: on a box 50 wide,
// 80 becomes 50 and 0 becomes 1.
void CRectObj::RecalcRoundness(bool reset) {
    const CRect n = Normalised(m_rect);
    if (reset) {
        const int quarter = std::min(n.Width(), n.Height()) / 4;
        m_ptRoundness = CPoint(quarter, quarter);
        return;
    }
    // The lower bound comes first, so a zero side clamps to 0.
    m_ptRoundness.x = std::min<int64_t>(std::max<int64_t>(m_ptRoundness.x, 1), n.Width());
    m_ptRoundness.y = std::min<int64_t>(std::max<int64_t>(m_ptRoundness.y, 1), n.Height());
}

// Handle 9 exists only for the round rectangle and sits at the centre of the top left corner
// ellipse: with the left side at 100 and a roundness of 40 it is at x = 120.
tagPOINT CRectObj::GetHandle(int32_t handle, SelectMode mode) {
    if (handle == 9 && m_nShape == ROUNDRECTANGLE) {
        const CRect n = Normalised(m_rect);
        return tagPOINT{n.left + m_ptRoundness.x / 2, n.top + m_ptRoundness.y / 2};
    }
    return CNxObj::GetHandle(handle, mode);
}

bool CRectObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool) {
    if (handle == 9 && m_nShape == ROUNDRECTANGLE) {
        const CRect n = Normalised(m_rect);
        // Undoes the halving in GetHandle, so the handle ends up where it was dropped. Dropping it
        // beyond the left or top side gives a negative size, which RecalcRoundness raises to 1.
        m_ptRoundness.x = (point.x - n.left) * 2;
        m_ptRoundness.y = (point.y - n.top) * 2;
        RecalcRoundness(false);
        return true;
    }
    return CNxObj::MoveHandleTo(canvas, handle, point, mode, false);
}

// Corners keep their proportion to the shorter side: when that goes from 100 to 50, a roundness of
// 20 becomes 10. A plain move leaves the shorter side, and so the proportion, as it was.
bool CRectObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    // The old rectangle has to be kept before it is overwritten, since its shorter side is the
    // divisor below.
    const CRect old = m_rect;
    m_rect = rect;
    const int newMin = ShorterSide(m_rect), oldMin = ShorterSide(old);
    m_ptRoundness.x = MulDiv(int(m_ptRoundness.x), newMin, oldMin);
    m_ptRoundness.y = MulDiv(int(m_ptRoundness.y), newMin, oldMin);
    RecalcRoundness(false);
    return true;
}

bool CRectObj::Rotate(int32_t angle) {
    // Taken before the base call so that the size of the turn can be told afterwards.
    const int32_t old = m_nAngle;
    const bool rotated = CNxObj::Rotate(angle);
    // A quarter turn takes each corner ellipse round with its side.
    if (rotated && (angle - old) % 180 != 0 && m_nShape == ROUNDRECTANGLE)
        std::swap(m_ptRoundness.x, m_ptRoundness.y);
    return rotated;
}

bool CRectObj::Intersects(const tagRECT& rect) {
    // The base test comes first; for a plain rectangle it also decides, and only shapes with cut
    // corners need the finer check.
    if (!CNxObj::Intersects(rect)) return false;
    if (m_nShape != ROUNDRECTANGLE && m_nShape != ELLIPSE) return true;
    const CRect shape = Normalised(m_rect);
    const int64_t w = shape.Width(), h = shape.Height();
    // Puts the probe's sides in order and moves it so that the box starts at (0, 0), as
    // RoundedBoxMeets expects.
    const int64_t l = std::min(rect.left, rect.right) - shape.left, r = std::max(rect.left, rect.right) - shape.left;
    const int64_t t = std::min(rect.top, rect.bottom) - shape.top, b = std::max(rect.top, rect.bottom) - shape.top;
    // An ellipse is a round rectangle whose corners are as large as the box itself.
    if (m_nShape == ELLIPSE) return RoundedBoxMeets(w, h, w, h, l, t, r, b);
    return RoundedBoxMeets(w, h, int(m_ptRoundness.x), int(m_ptRoundness.y), l, t, r, b);
}

// Null or the object itself as source changes nothing, and this is returned either way.
CRectObj* CRectObj::Copy(CRectObj* source) {
    if (!source || source == this) return this;
    CNxObj::Copy(source);
    m_nShape = source->m_nShape;
    m_ptRoundness = source->m_ptRoundness;
    return this;
}

// The caller owns the new object.
CRectObj* CRectObj::Clone() {
    return (new CRectObj())->Copy(this);
}

void CRectObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (canvas) {
        CNxGdi gdi;
        gdi.SelectObject(canvas, this, flags, true);
        // Filling comes before the outline, so that the texture cannot cover the line.
        if (IsTextureUsed() || IsPatternUsed2()) DrawTexture(canvas, m_rect, flags);
        if (!gdi.DrawMask(canvas, this, flags)) DrawPaint(canvas, m_rect, flags);
        gdi.UnSelectObject(canvas);
    }
    CNxObj::Draw(canvasInterface, flags);
}

void CRectObj::DrawTexture(NxCanvas* canvas, const CRect& rect, DrawFlag flags) {
    if (!canvas) return;
    CRect r = rect;
    AdjustRect(canvas, r);
    CRect c = Normalised(r);
    canvas->LPtoDP(&c);
    // The textured area is drawn in from the edge by an amount that depends on the pen style:
    // nothing for 5, half the pen width for 6 but at least one device unit, and one unit for the
    // others.
    int inset = 1;
    if (m_pen.m_nStyle == 5) {
        inset = 0;
    } else if (m_pen.m_nStyle == 6) {
        tagSIZE half{m_pen.m_width.x / 2, 0};
        canvas->LPtoDP(&half);
        inset = std::max(1, int(half.cx));
    }
    c.DeflateRect(inset, inset);

    NxRgn region;
    bool built = false;
    if (m_nShape == ROUNDRECTANGLE) {
        CRect corner(0, 0, m_ptRoundness.x, m_ptRoundness.y);
        // The corner size is converted as a rectangle and read back as width and height, so a
        // shifted canvas origin cancels out.
        canvas->LPtoDP(&corner);
        built = region.CreateRoundRectRgn(int(c.left), int(c.top), int(c.right), int(c.bottom),
                                          corner.Width(), corner.Height());
    } else if (m_nShape == ELLIPSE) {
        built = region.CreateEllipticRgn(int(c.left), int(c.top), int(c.right), int(c.bottom));
    } else {
        built = region.CreateRectRgn(int(c.left), int(c.top), int(c.right), int(c.bottom));
    }
    // If no region could be made the texture is left out, and Draw still goes on to the outline.
    if (!built) return;
    const bool mono = (flags & (Mono | PrintColorShowMode)) != 0;
    if (IsTextureUsed())
        CNxGdi::DrawTexture(canvas, r, int32_t(m_brush.m_nHatch), &region, mono);
    else
        CNxGdi::DrawPattern(canvas, r, int32_t(m_brush.m_nHatch), &region, mono);
}

void CRectObj::DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags) {
    if (!canvas) return;
    CRect r = rect;
    AdjustRect(canvas, r);
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    CDrawDashLine line(canvas, m_nArrowBgn, m_nArrowEnd, unsigned(flags), sheet && sheet->IsPortrait());
    switch (m_nShape) {
        case ROUNDRECTANGLE:
            line.RoundRect(canvas, r, m_ptRoundness);
            break;
        case ELLIPSE:
            line.Ellipse(canvas, r);
            break;
        // RECTANGLE has no case of its own and is drawn here.
        default:
            line.Rectangle(canvas, r);
            break;
    }
}

void CRectObj::DrawTracker(INxCanvas* canvasInterface, const tagRECT& rect) {
    auto* c = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!c) return;
    const int oldMode = c->SetBkMode(1);
    NxBrush* oldBrush = c->SelectStockObjectBrush(5);
    NxPen dotted(2, 0, 0u);
    NxPen* oldPen = c->SelectObject(&dotted);
    const bool antialias = c->SetAllowsAntialiasing(false);
    CRect r = rect;
    AdjustRect(c, r);
    switch (m_nShape) {
        case ROUNDRECTANGLE: {
            tagRECT t = r;
            c->RoundRect(&t, m_ptRoundness);
            break;
        }
        case ELLIPSE: {
            tagRECT t = r;
            c->Ellipse(&t);
            break;
        }
        default:
            c->Rectangle(r);
            break;
    }
    // Mode, brush, pen and antialiasing are put back; the dotted pen is local and must be
    // deselected before it is destroyed.
    c->SetAllowsAntialiasing(antialias);
    c->SelectObject(oldPen);
    c->SelectObject(oldBrush);
    c->SetBkMode(oldMode);
}

void CRectObj::DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                                 tagRECT* out, bool) {
    // Moving the handle back would leave the corners rescaled and clamped.
    const CPoint saved = m_ptRoundness;
    CNxObj::DrawTrackerHandle(canvas, handle, point, mode, out, false);
    m_ptRoundness = saved;
}

void CRectObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:rectStyle", node);
        if (!style) return;
        ctx.SetAttributeEnum("shape", int32_t(m_nShape), style, m_shapeTable);
        ctx.SetAttributeString("roundnessX", CNgxCtrl::PtdpiToPt(m_ptRoundness.x), style);
        ctx.SetAttributeString("roundnessY", CNgxCtrl::PtdpiToPt(m_ptRoundness.y), style);
        return;
    }
    // An object without this node keeps its present shape and corners.
    xmlNodePtr style = node ? ctx.GetNode("draw:rectStyle", node, 0) : nullptr;
    if (!style) return;
    const int32_t shape = ctx.GetAttributeEnum("shape", style, m_shapeTable, 0);
    // A number outside the enum becomes RECTANGLE.
    m_nShape = shape >= RECTANGLE && shape <= ELLIPSE ? Shape(shape) : RECTANGLE;
    Changed();
    m_ptRoundness.x = ctx.GetAttributeLength("roundnessX", style, u"0.1pt");
    m_ptRoundness.y = ctx.GetAttributeLength("roundnessY", style, u"0.1pt");
}

// Adds its own fields only when storing; the shape goes out as 16 bits, followed by the corner
// size.
void CRectObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) ar << int16_t(0) << int16_t(m_nShape) << m_ptRoundness;
}

}  // namespace ngxcore
