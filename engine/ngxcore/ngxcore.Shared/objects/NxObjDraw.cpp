// What every object draws on screen around its content (frame, merge icon,
// link badge, lock icons), its selection handles, hit testing, and moving and
// turning its rectangle.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/CNxRect.h"
#include "base/StringU16.h"
#include "canvas/NxCanvas.h"
#include "image/BitmapFormat.h"
#include "objects/NxObj.h"
#include "objects/NxObjRoot.h"

namespace ngxcore {

namespace {

// The lock strip's background colour, keyed out by DrawIconBmp. Red and blue are equal, so the
// value reads the same in either byte order.
constexpr uint32_t kMagenta = 0xFF00FF;

// Gives null for a null pointer or for a canvas of another class, so every caller tests the result
// before drawing.
NxCanvas* AsCanvas(INxCanvas* canvas) {
    return dynamic_cast<NxCanvas*>(canvas);
}

// Switches a canvas to device pixels with both origins at 0.
void UseDevicePixels(NxCanvas* c) {
    // Nothing here puts the old mapping back. Callers convert their coordinates with LPtoDP first,
    // then save the canvas, call this, and restore the canvas after drawing.
    c->SetMapMode(1);
    c->SetWindowOrg(0, 0);
    c->SetViewportOrg(0, 0);
}

bool IsCorner(int32_t handle) {
    return handle == 1 || handle == 3 || handle == 6 || handle == 8;
}

}  // namespace

// ---- positions ----

CPoint CNxObj::GetPosition(const tagRECT& r, int32_t position) {
    // The rectangle is used as it stands, not normalised: on a mirrored one, position 1 is still
    // (left, top), even if that is the right side on screen. The division truncates toward zero,
    // so edges -3 and 0 give a centre of -1.
    const int32_t cx = Low32((r.left + r.right) / 2), cy = Low32((r.top + r.bottom) / 2);
    const int32_t l = Low32(r.left), t = Low32(r.top), rr = Low32(r.right), b = Low32(r.bottom);
    switch (position) {
        case 1:
            return CPoint(l, t);
        case 2:
            return CPoint(cx, t);
        case 3:
            return CPoint(rr, t);
        case 4:
            return CPoint(l, cy);
        case 5:
            return CPoint(rr, cy);
        case 6:
            return CPoint(l, b);
        case 7:
            return CPoint(cx, b);
        case 8:
            return CPoint(rr, b);
        case 9:
            return CPoint(cx, cy);
        default:
            // GetPositionRect looks up an unknown position twice, and the two (-1, -1) results
            // cancel out, which puts its rectangle at (0, 0).
            return CPoint(-1, -1);
    }
}

int32_t CNxObj::GetHorizontalIndex(int32_t position) {
    // Positions 1 to 8 run row by row around the edge and skip the centre, which is 9; hence the
    // last entry is column 1. GetPosIndex is the inverse: position 5 is column 2, row 1, and leads
    // back to 5.
    static const int32_t columns[9] = {0, 1, 2, 0, 2, 0, 1, 2, 1};
    return position >= 1 && position <= 9 ? columns[position - 1] : -1;
}

int32_t CNxObj::GetVerticalIndex(int32_t position) {
    static const int32_t rows[9] = {0, 0, 0, 1, 1, 2, 2, 2, 1};
    return position >= 1 && position <= 9 ? rows[position - 1] : -1;
}

int32_t CNxObj::GetPosIndex(int32_t column, int32_t row) {
    static const int32_t nPosition[3][3] = {{1, 2, 3}, {4, 9, 5}, {6, 7, 8}};
    // The index functions answer -1 for an unknown position, and that comes back from here as 0,
    // which is no position.
    if (column < 0 || column > 2 || row < 0 || row > 2) return 0;
    return nPosition[row][column];
}

CRect CNxObj::GetPositionRect(const tagRECT& rect, const CRect& size, int32_t position) {
    const int cx = size.Width(), cy = size.Height();
    CRect n = rect;
    n.NormalizeRect();
    const CPoint anchor = GetPosition(n, position);
    const CPoint offset = GetPosition(CRect(0, 0, cx, cy), position);
    // The size's own point at this position is laid on the same point of the rectangle. For a 20 x
    // 10 size at position 3 of (0, 0, 100, 50), the anchor is (100, 0) and the offset (20, 0),
    // giving (80, 0, 100, 10).
    CRect r(Low32(anchor.x), Low32(anchor.y), Low32(anchor.x) + cx, Low32(anchor.y) + cy);
    r.OffsetRect(-Low32(offset.x), -Low32(offset.y));
    return r;
}

int32_t CNxObj::IconScale(NxCanvas* canvas) {
    // Index 88 is the horizontal pixels per inch. 96 gives 1, so icons are drawn at half size; 160
    // gives 2, full size. The lower bound keeps icons from vanishing on coarse devices.
    return std::max(1, canvas->GetDeviceCaps(88) / 80);
}

// ---- decorations ----

void CNxObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    NxCanvas* c = AsCanvas(canvasInterface);
    if (!c) return;
    // The frame comes before the Print test, so it can also appear on paper; the icons below it
    // cannot.
    if (flags & Frame) {
        // Stock object 5 is the hollow brush, so the rectangle is only outlined and the content
        // under it stays visible.
        NxBrush* oldBrush = c->SelectStockObjectBrush(5);
        const tagLOGPEN style = NxObjRoot::ObjectFrameStyle(m_pRoot);
        const int oldMode = c->SetBkMode(1);
        const bool oldAntialias = c->SetAllowsAntialiasing(false);
        // A style of all ones stands for "no style set" and gives a dotted pen in the canvas's
        // text colour.
        NxPen pen = style.lopnStyle == 0xFFFFFFFFu
                        ? NxPen(2, 0, c->GetTextColor())
                        : NxPen(int(style.lopnStyle), Low32(style.lopnWidth.x), style.lopnColor);
        NxPen* oldPen = c->SelectObject(&pen);
        c->Rectangle(m_rect);
        c->SelectObject(oldPen);
        c->SetAllowsAntialiasing(oldAntialias);
        c->SetBkMode(oldMode);
        c->SelectObject(oldBrush);
    }
    if (flags & Print) return;

    const int32_t s = IconScale(c);
    // Device pixels already taken at the right edge. Each decoration adds its width so that the
    // next one lands to its left; one that is not drawn adds nothing.
    int32_t shift = 0;
    if ((flags & MergeIcon) && !m_strMergeField.empty() && m_pRoot &&
        NxObjRoot::HasMergeField(m_pRoot, m_strMergeField)) {
        NxBitmap icon;
        if (icon.LoadBitmap(11001u)) {
            DrawIconBmp(c, m_rect, 3, &icon);
            shift = s * icon.GetWidth() / 2;
        }
    }

    int32_t badge = 0;
    if ((flags & LinkIcon) && m_nLinkState != 0) {
        // Text colour, alignment and background mode are changed below without being put back one
        // by one; the restore at the end of the block does that.
        const int level = c->SaveCanvas();
        // Device pixels. At scale 2 the badge is 16 x 16, or 24 x 16 once the number needs three
        // digits.
        const int32_t w = (m_nLinkID > 99 ? 24 : 16) * s / 2, h = 8 * s;
        tagSIZE size{w, h};
        c->DPtoLP(&size);
        tagSIZE moved{-shift, 0};
        c->DPtoLP(&moved);
        const int32_t cx = Low32(size.cx), cy = Low32(size.cy), dx = Low32(moved.cx);
        CRect r;
        r.left = Low32(m_rect.right) - cx;
        // The shadow starts a quarter of the height down because the face is the same rectangle
        // moved up and left by that quarter. With a height of 16 the shadow begins 4 below the
        // object's top and the face exactly at it.
        r.top = Low32(m_rect.top) + cy / 4;
        r.right = Low32(m_rect.right);
        r.bottom = r.top + cy;
        r.OffsetRect(dx, 0);

        // Pen style 5 draws nothing, so both rectangles are plain fills without an outline.
        NxPen nullPen(5, 1, 0xFFu);
        NxPen* oldPen = c->SelectObject(&nullPen);
        NxBrush shadow(NxObjRoot::LinkShadowColor());
        NxBrush* oldBrush = c->SelectObject(&shadow);
        c->Rectangle(r);
        r.OffsetRect(-cy / 4, -cy / 4);
        NxBrush face((m_nLinkState & 2) ? NxObjRoot::LinkParentColor() : NxObjRoot::LinkChildColor());
        c->SelectObject(&face);
        c->Rectangle(r);
        c->SelectObject(oldBrush);
        c->SelectObject(oldPen);

        tagLOGFONT lf{};
        lf.lfHeight = cy;
        lf.lfWeight = 700;
        lf.lfCharSet = 0;
        lf.lfOutPrecision = 7;
        std::memcpy(lf.lfFaceName, u"Helsinki", sizeof(u"Helsinki"));
        NxFont font;
        font.CreateFontIndirect(&lf);
        NxFont* oldFont = c->SelectObject(&font);
        c->SetTextColor(NxObjRoot::LinkTextColor());
        c->SetBkMode(1);
        // Alignment 6 centres the text horizontally on the given x, which is why TextOut gets the
        // middle of the face.
        c->SetTextAlign(6);
        char16_t digits[8];
        itoa_u16(int(m_nLinkID), digits, 8);
        c->TextOut(Low32(r.left) + r.Width() / 2, Low32(r.top), std::u16string(digits));
        c->SelectObject(oldFont);
        c->RestoreCanvas(level);
        // The face's left edge lies its width plus the shadow offset from the right: 16 + 4 = 20
        // pixels at scale 2.
        badge = h / 4 + w;
    }

    // Only the edit lock (1) and the move lock (4) show an icon. Bit 2, set by default, is masked
    // out.
    if ((flags & LockIcon) && (m_nLock & 5)) {
        NxBitmap strip;
        if (!strip.LoadBitmap(11010u)) return;
        tagSIZE moved{-(shift + badge), 0};
        c->DPtoLP(&moved);
        const CRect destination(Low32(m_rect.left), Low32(m_rect.top), Low32(m_rect.right) + Low32(moved.cx),
                                Low32(m_rect.bottom));
        const bool both = (m_nLock & 5) == 5;
        // The strip holds three cells 19 pixels wide: move lock, edit lock, then both together.
        const CRect source = both            ? CRect(38, 0, 57, 19)
                             : (m_nLock & 4) ? CRect(0, 0, 19, 19)
                                             : CRect(19, 0, 38, 19);
        DrawIconBmp(c, &strip, destination, source, kMagenta);
    }
}

void CNxObj::DrawIconBmp(NxCanvas* c, tagRECT rect, int32_t position, NxBitmap* bitmap) {
    if (!c || !bitmap) return;
    CRect device = rect;
    device.NormalizeRect();
    c->LPtoDP(device);
    const int32_t s = IconScale(c);
    // Each axis is limited to the object's size on its own, so a small object gets a squeezed icon
    // rather than one that overhangs it. An object with no width or height gets none.
    const int cx = std::min(s * bitmap->GetWidth() / 2, device.Width());
    const int cy = std::min(s * bitmap->GetHeight() / 2, device.Height());
    if (cx <= 0 || cy <= 0) return;
    const CRect placed = GetPositionRect(device, CRect(0, 0, cx, cy), position);
    const int level = c->SaveCanvas();
    UseDevicePixels(c);
    c->DrawBmp(Low32(placed.left), Low32(placed.top), placed.Width(), placed.Height(), bitmap, 0, 0,
               bitmap->GetWidth(), bitmap->GetHeight(), false);
    c->RestoreCanvas(level);
}

void CNxObj::DrawIconBmp(NxCanvas* c, NxBitmap* bitmap, tagRECT destination, tagRECT source,
                         uint32_t transparent) {
    if (!c || !bitmap) return;
    tagBITMAP bm{};
    if (!bitmap->GetBitmap(&bm) || !bm.bmBits || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
    const int width = bm.bmWidth, height = bm.bmHeight;
    ByteArray pixels;
    const auto* bits = static_cast<const unsigned char*>(bm.bmBits);
    switch (bm.bmBitsPixel) {
        case 32: {
            const size_t bytes = size_t(width) * size_t(height) * 4;
            // A copy, because the keying below writes alpha values and must not change the
            // caller's bitmap.
            pixels.reset(new unsigned char[bytes]);
            std::memcpy(pixels.get(), bits, bytes);
            break;
        }
        case 24:
            pixels = BitmapData24To32(bits, width, height);
            break;
        case 1:
            pixels = BitmapData1To32(bits, width, height);
            break;
        default:
            return;
    }
    if (!pixels) return;
    // The colour has red in its low byte, while the pixels are stored blue, green, red, alpha; so
    // red is compared with p[2]. Only exact matches become transparent.
    const uint8_t tr = transparent & 0xFF, tg = (transparent >> 8) & 0xFF, tb = (transparent >> 16) & 0xFF;
    unsigned char* p = pixels.get();
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, p += 4)
        if (p[2] == tr && p[1] == tg && p[0] == tb) p[3] = 0;

    CRect device = destination;
    device.NormalizeRect();
    c->LPtoDP(device);
    const int sw = Sub32(source.right, source.left), sh = Sub32(source.bottom, source.top);
    const int32_t s = IconScale(c);
    tagPOINT icon[2] = {{0, 0},
                        {std::min(s * sw / 2, device.Width()), std::min(s * sh / 2, device.Height())}};
    c->DPtoLP(icon, 2);
    // Taking the difference of two converted points cancels the origin and keeps the axis
    // direction. Where y grows upward, the height comes out negative and the bottom still lands on
    // the right side of the top.
    const int64_t iw = icon[1].x - icon[0].x, ih = icon[1].y - icon[0].y;
    // The icon hangs from the destination's top right corner, so callers move it left by reducing
    // destination.right.
    const CRect target(Low32(destination.right - iw), Low32(destination.top), Low32(destination.right),
                       Low32(destination.top + ih));
    ByteArray image = BitmapDataToBMPFileFormat32(pixels.get(), width, height, 0);
    pixels.reset();
    if (!image) return;
    c->DrawImage(image.get(), target, Low32(source.left), Low32(source.top), sw, sh, 6, false);
}

void CNxObj::DrawTemplateObject(NxCanvas* c, int32_t) {
    // The placeholder is for the screen only: a background fill with a halftone border two pixels
    // wide.
    if (!c || c->IsPrinting()) return;
    CRect r = m_rect;
    r.NormalizeRect();
    c->FillSolidRect(r, c->GetBkColor());
    DrawBorder(c, r, false, 2);
}

void CNxObj::DrawBorder(NxCanvas* c, tagRECT rect, bool inflate, int32_t n) {
    if (!c) return;
    // The border is measured in device pixels, so its width does not change with zoom. With n = 2,
    // a left edge at 10 gives frames at 10 and 11, or at 8 and 9 when inflated, which leaves the
    // rectangle itself uncovered.
    CRect device = rect;
    c->LPtoDP(device);
    if (inflate) device.InflateRect(n, n);
    const int level = c->SaveCanvas();
    UseDevicePixels(c);
    NxBrush* halftone = c->GetHalftoneBrush();
    if (halftone) {
        // A new brush origin only takes effect on a brush that is realised again. The origin
        // follows the border's corner modulo 8, the size of the pattern, so the halftone moves
        // with the object instead of staying fixed to the window.
        halftone->UnrealizeObject();
        c->SetBrushOrg(Low32(device.left) & 7, Low32(device.top) & 7);
        for (int32_t i = 0; i < n; ++i) {
            c->FrameRect(device, halftone);
            device.DeflateRect(1, 1);
        }
    }
    c->RestoreCanvas(level);
}

// ---- handles ----

tagPOINT CNxObj::GetHandle(int32_t handle, SelectMode) {
    // Handles share the numbering of GetPosition and follow the raw edges, so on a mirrored object
    // handle 1 is not at the visible top left.
    return GetPosition(m_rect, handle);
}

CRect CNxObj::GetHandleRect(int32_t handle, tagSIZE halfExtent, SelectMode mode) {
    const tagPOINT p = GetHandle(handle, mode);
    // Starts as an empty rectangle at the handle and grows both ways, so a half extent of 3 gives
    // 6 x 6.
    CRect r(p, p);
    r.InflateRect(Low32(halfExtent.cx), Low32(halfExtent.cy));
    return r;
}

int32_t CNxObj::GetHandleCursor(int32_t handle, SelectMode) {
    // Mirrored in exactly one axis, the diagonals swap.
    const bool swapped = (m_rect.right < m_rect.left) != (m_rect.bottom < m_rect.top);
    switch (handle) {
        case 1:
        case 8:
            // 32642 is the arrow from top left to bottom right, 32643 the other diagonal. If only
            // left and right are exchanged, handle 1 appears at the top right and needs 32643.
            return swapped ? 32643 : 32642;
        case 3:
        case 6:
            return swapped ? 32642 : 32643;
        case 2:
        case 7:
            return 32645;
        case 4:
        case 5:
            return 32644;
        default:
            return 51;
    }
}

void CNxObj::DrawHandle(INxCanvas* canvasInterface, SelectMode mode, int32_t) {
    NxCanvas* c = AsCanvas(canvasInterface);
    if (!c || (mode != SelectObject && mode != SelectPoint)) return;
    const int32_t n = GetHandleCount(mode);
    // In SelectObject mode, handles past the eighth belong to the kind and take the second style;
    // in SelectPoint mode all take the first.
    const int32_t k = mode == SelectPoint ? n : std::min(n, 8);
    for (int32_t i = 1; i <= n; ++i) {
        const _HandleStyle style = NxObjRoot::HandleStyle(m_pRoot);
        tagPOINT p = GetHandle(i, mode);
        DrawPhysicalHandle(c, style, p, i <= k ? 4 : 5);
    }
}

void CNxObj::DrawPhysicalHandle(NxCanvas* c, const _HandleStyle& style, tagPOINT& point, int32_t kind) {
    if (!c) return;
    const bool first = kind == 4;
    if (first ? style.bHide : style.bHide2) return;
    NxBrush brush(first ? style.brushColor : style.brushColor2);
    NxPen pen(0, style.width, first ? style.frameColor : style.frameColor2);
    // The caller's point is overwritten with device pixels. This and the size must be converted
    // before UseDevicePixels replaces the mapping. A hidden handle returns earlier and leaves the
    // point alone.
    c->LPtoDP(&point, 1);
    tagSIZE half = style.size;
    c->LPtoDP(&half);
    const int level = c->SaveCanvas();
    UseDevicePixels(c);
    // Thin square handles are drawn without antialiasing to keep their edges sharp; round or thick
    // ones keep the canvas's setting.
    const bool crisp = style.width <= 1 && !style.bRound;
    bool antialias = false;
    if (crisp) antialias = c->SetAllowsAntialiasing(false);
    NxBrush* oldBrush = c->SelectObject(&brush);
    NxPen* oldPen = c->SelectObject(&pen);
    const int x = Low32(point.x), y = Low32(point.y), hx = Low32(half.cx), hy = Low32(half.cy);
    CRect r(x - hx, y - hy, x + hx, y + hy);
    if (style.bRound)
        c->Ellipse(r);
    else
        c->Rectangle(r);
    c->SelectObject(oldPen);
    c->SelectObject(oldBrush);
    if (crisp) c->SetAllowsAntialiasing(antialias);
    c->RestoreCanvas(level);
}

int32_t CNxObj::HitTest(tagPOINT point, INxCanvas*, tagSIZE halfExtent, SelectMode mode) {
    if (mode == SelectObject || mode == SelectPoint) {
        // The higher handle wins where handles overlap.
        for (int32_t n = GetHandleCount(mode); n >= 1; --n)
            if (GetHandleRect(n, halfExtent, mode).PtInRect(point)) return n;
        return 0;
    }
    // In the other modes the result 1 means "inside the object", not handle 1. PtInRect needs
    // ordered edges, hence the normalised copy.
    CRect r = m_rect;
    r.NormalizeRect();
    return r.PtInRect(point) ? 1 : 0;
}

bool CNxObj::Intersects(const tagRECT& rect) {
    // Works on normalised copies, since either rectangle may be mirrored and would otherwise count
    // as empty.
    CRect a = m_rect, b = rect, out;
    a.NormalizeRect();
    b.NormalizeRect();
    return out.IntersectRect(a, b);
}

void CNxObj::GetMoveHandleRect(int32_t handle, tagPOINT p, tagRECT& r) {
    // Only the sides the handle touches move. Dragging past the opposite side leaves left greater
    // than right, which is how an object becomes mirrored. An unknown handle changes nothing.
    switch (handle) {
        case 1:
            r.left = p.x;
            r.top = p.y;
            break;
        case 2:
            r.top = p.y;
            break;
        case 3:
            r.right = p.x;
            r.top = p.y;
            break;
        case 4:
            r.left = p.x;
            break;
        case 5:
            r.right = p.x;
            break;
        case 6:
            r.left = p.x;
            r.bottom = p.y;
            break;
        case 7:
            r.bottom = p.y;
            break;
        case 8:
            r.right = p.x;
            r.bottom = p.y;
            break;
        default:
            break;
    }
}

bool CNxObj::MoveHandleTo(INxCanvas*, int32_t handle, tagPOINT point, SelectMode, bool) {
    tagRECT r = m_rect;
    GetMoveHandleRect(handle, point, r);
    // Goes through the virtual MoveTo, so a kind that overrides it also controls handle drags.
    // False means that the rectangle did not change.
    return MoveTo(r);
}

tagPOINT CNxObj::GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode, const tagRECT& reference) {
    if (mode != SelectObject || !IsCorner(handle)) return point;
    // The corner opposite the dragged one stays fixed: for handle 1 that is (right, bottom).
    const int64_t fx = (handle == 1 || handle == 6) ? m_rect.right : m_rect.left;
    const int64_t fy = (handle == 1 || handle == 3) ? m_rect.bottom : m_rect.top;
    const int64_t dx = point.x - fx, dy = point.y - fy;
    const int64_t cx = Sub32(reference.right, reference.left), cy = Sub32(reference.bottom, reference.top);
    tagPOINT result = point;
    // A reference without width or height has no ratio to keep and would divide by zero below, so
    // the drag is held to its one direction.
    if (cx == 0) {
        result.x = fx;
    } else if (cy == 0) {
        result.y = fy;
    } else {
        // Each component only grows, so the drag reaches the reference proportions.
        const int64_t g = std::llabs(int64_t(Low32(cx * dy / cy)));
        // With a 200 x 100 reference and a drag of (100, 80), g is 160, so x grows to 160. h is
        // 50, less than 80, so y stays and the result is 160 x 80.
        if (std::llabs(dx) < g) result.x = fx + (dx < 0 ? -g : g);
        const int64_t h = std::llabs(int64_t(Low32(cy * dx / cx)));
        if (std::llabs(dy) < h) result.y = fy + (dy < 0 ? -h : h);
    }
    return result;
}

// ---- trackers ----

void CNxObj::DrawTracker(INxCanvas* canvasInterface, const tagRECT& rect) {
    NxCanvas* c = AsCanvas(canvasInterface);
    if (!c) return;
    const int oldMode = c->SetBkMode(1);
    NxBrush* oldBrush = c->SelectStockObjectBrush(5);
    NxPen dotted(2, 0, 0u);
    NxPen* oldPen = c->SelectObject(&dotted);
    const bool antialias = c->SetAllowsAntialiasing(false);
    c->Rectangle(CRect(rect));
    c->SetAllowsAntialiasing(antialias);
    c->SelectObject(oldPen);
    c->SelectObject(oldBrush);
    c->SetBkMode(oldMode);
}

void CNxObj::DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                               tagRECT* out, bool) {
    // Read before the move, because it is the only record of where to put the handle back. The
    // object really moves and returns, so the outline shows what the kind's own MoveHandleTo would
    // produce.
    const tagPOINT back = GetHandle(handle, mode);
    MoveHandleTo(canvas, handle, point, mode, false);
    DrawTracker(canvas, m_rect);
    if (out) *out = m_rect;
    MoveHandleTo(canvas, handle, back, mode, false);
}

void CNxObj::DrawTrackerHandleBase(NxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode,
                                   tagRECT* out) {
    // Works on a copy and never touches the object, but therefore skips whatever a kind does in
    // its own MoveHandleTo.
    tagRECT r = m_rect;
    GetMoveHandleRect(handle, point, r);
    DrawTracker(canvas, r);
    if (out) *out = r;
}

// ---- moving ----

bool CNxObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    m_rect = rect;
    return true;
}

bool CNxObj::MoveTo(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return false;
    m_rect.OffsetRect(dx, dy);
    return true;
}

bool CNxObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT&) {
    tagRECT r = rect;
    // Kind 1 lets ProperRect work out the rectangle from the target and the current one; a nonzero
    // anchor then places that size within the target. With anchor 9, a 100 x 50 result in (0, 0,
    // 100, 100) becomes (0, 25, 100, 75). Other kinds take the target unchanged.
    if (kind == 1) {
        CNxRect::ProperRect(&rect, &m_rect, &r, false, false);
        if (anchor != 0) r = GetPositionRect(rect, CRect(r), anchor);
    }
    return MoveTo(r);
}

bool CNxObj::Rotate(int32_t angle) {
    if (!IsAtrEnable(0x20) || angle == m_nAngle) return false;
    tagPOINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    const tagRECT around = m_rect;
    // The stored angle is absolute, so the corners turn only by the difference: from 90 to 180
    // they turn by 90. m_nAngle must therefore be updated after this call.
    CNxRect::RotatePoint(&around, corners, 2, angle - m_nAngle);
    m_rect = CRect(corners[0], corners[1]);
    // Turned corners can change sides, so the edges are put in order again; this also drops any
    // earlier mirroring.
    m_rect.NormalizeRect();
    m_nAngle = angle;
    return true;
}

void CNxObj::Invalidate(INxCanvas* canvasInterface) {
    NxCanvas* c = AsCanvas(canvasInterface);
    if (!c) return;
    CRect r = m_rect;
    c->LPtoDP(r);
    // Normalised after the conversion, because the mapping itself can flip an axis and inflating a
    // reversed rectangle would shrink it.
    r.NormalizeRect();
    tagSIZE half = NxObjRoot::HandleSize(m_pRoot);
    c->LPtoDP(&half);
    // Handles are centred on the edges and reach half their size outside. The extra pixel leaves
    // room for outlines and rounding, so no traces remain on screen.
    r.InflateRect(Low32(half.cx) + 1, Low32(half.cy) + 1);
    c->InvalidateRect(r);
}

}  // namespace ngxcore
