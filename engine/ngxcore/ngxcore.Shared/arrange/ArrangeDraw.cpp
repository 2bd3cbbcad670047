// Painting arranged text: its guide and sub line, the frame-out frame and
// every glyph as an outline turned to the slope of the guide where it stands,
// plus the rubber band and the guide-edit handles.
#include <algorithm>
#include <cmath>

#include "arrange/ArrangeObj.h"
#include "canvas/NxCanvas.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "objects/NxObjRoot.h"
#include "text/NxString.h"

namespace ngxcore {

namespace {


// Degrees that an orientation adds to the object's angle when glyph offsets are turned.
// Orientation 3 adds 90, so an object at 270 comes to 360, which the caller reduces to 0. Values
// outside the table add nothing.
int OrientTurn(int orient) {
    static const int kTurn[6] = {0, 180, 0, 90, 180, 270};
    return orient >= 0 && orient < 6 ? kTurn[orient] : 0;
}

}  // namespace

// Paints from back to front: sub line, guide line, frame, glyphs, then whatever the base class
// draws, all clipped to the object's rectangle. A canvas that is not an NxCanvas gets the base
// class drawing alone.
void CArrangeObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) {
        CFontObj::Draw(canvasInterface, flags);
        return;
    }
    m_rect.NormalizeRect();
    // Done before any painting, since the frame and the glyphs below both read m_fontCur.
    if (!m_fontCur.IsMBFont() && IsMBCodeIncluded()) ChangeFontToMBFont();
    m_nArrowBgn = m_nArrowEnd = 0;
    const int saved = canvas->SaveCanvas();
    canvas->IntersectClipRect(&m_rect);
    const DrawFlag guideFlags = DrawFlag(uint32_t(flags) & ~uint32_t(Frame));
    if (m_pGuideLine) m_pGuideLine->CopyAttributes(this, 0xFFFFFFFFu);
    if (m_pSubLine) {
        m_pSubLine->CopyAttributes(this, 0xFFFFFFFFu);
        m_pSubLine->Draw(canvas, guideFlags);
    }
    if (m_pGuideLine) {
        // The guide shows the object's pen without a fill.
        const uint32_t style = m_brush.m_nStyle;
        const int32_t fill = m_nFillMethod;
        // CopyAttributes reads from this object, so its own brush style and fill are changed for
        // the moment. They are put back after the guide is drawn; a return in between would leave
        // the object without its fill.
        m_brush.m_nStyle = 1;
        m_nFillMethod = 0;
        m_pGuideLine->CopyAttributes(this, 1);
        m_pGuideLine->Draw(canvas, guideFlags);
        m_brush.m_nStyle = style;
        m_nFillMethod = fill;
    }
    if (m_fontCur.m_nEffect == 6) {
        const uint32_t colour = (flags & Mono) ? canvas->GetTextColor() : uint32_t(m_fontCur.m_color);
        NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
        NxPen pen(0, 6, colour);
        NxPen* oldPen = canvas->SelectObject(&pen);
        canvas->Rectangle(m_rect);
        // The old pen goes back before the local one is destroyed, so the canvas is not left
        // holding a dead pen.
        canvas->SelectObject(oldPen);
        canvas->SelectObject(oldBrush);
    }
    // A circle gets its text even when the range begins and ends at the same value; in the other
    // categories such a range draws no text.
    if (!m_Glyphs.empty() && (m_nCategory == CAT_CIRCLE || m_nBeginOfRange != m_nEndOfRange))
        DrawArrangeText(canvas, flags, false);
    CFontObj::Draw(canvasInterface, flags);
    canvas->RestoreCanvas(saved);
}

void CArrangeObj::DrawArrangeText(NxCanvas* canvas, DrawFlag flags, bool) {
    int saved = 0, aspect = 100;
    CSize viewport;
    SetInitDrawArrangeText(canvas, saved, viewport, aspect);
    canvas->SetBkMode(1);
    if (!(flags & Mono)) {
        canvas->SetTextColor(uint32_t(m_fontCur.m_color));
        canvas->SetBkColor(uint32_t(m_bkColor));
    }
    const int count = int(m_Glyphs.size());
    std::vector<int32_t> positions(size_t(count), 0);
    DivBaseline(canvas, positions.data());
    // Drawing sets the character width from the face; glyphs shaped at
    // another (a new text's natural width) would place their marks for a
    // width they are not drawn at, and the label opened again, shaped at
    // the width it was saved with, would print otherwise.
    if (m_line.shapedWidth != long(m_fontCur.elfLogFont.lfWidth)) GetUniscribeText(nullptr);
    m_nDrawFontSize = m_fontCur.m_nPoint;
    m_nMaxLineHeight = GetMaxFontHeight(positions.data(), count);
    // The size is capped by the greatest line height: a font of 400 with room for 300 is drawn at
    // 300.
    m_nDrawFontSize = std::min(m_nDrawFontSize, m_nMaxLineHeight);
    DrawTextOnEachLine(canvas, flags, viewport, aspect, count, positions.data(), 0);
    canvas->RestoreCanvas(saved);
}

// The aspect is the viewport's width as a percentage of its height: 200 by 100 gives 200. A height
// of zero falls back to 100, which avoids the division.
void CArrangeObj::SetInitDrawArrangeText(NxCanvas* canvas, int& saved, CSize& viewport, int& aspect) {
    saved = canvas->SaveCanvas();
    viewport = canvas->GetViewportExt();
    aspect = viewport.cy != 0 ? int(viewport.cx * 100 / viewport.cy) : 100;
}

// Places each glyph on the guide: picks its baseline position, asks GetEachLineInfo for point,
// slope and height there, shifts the point for offset, alignment and mark placement, then hands it
// to DrawTextByGlyph. A glyph without an advance is a mark and shares the position of the glyph
// before it.
void CArrangeObj::DrawTextOnEachLine(NxCanvas* canvas, DrawFlag flags, CSize viewport, int aspect, int count,
                                     const int32_t* positions, int first) {
    if (count <= 0 || m_Glyphs.empty()) return;
    // The caller counted the glyphs before it may have shaped the text again, so the smaller
    // number keeps the glyph indexes valid.
    count = std::min<int>(count, int(m_Glyphs.size()));
    int b = first, pending = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (m_Advances[size_t(i)] != 0)
                ++b;
            else
                ++pending;
        }
        // Reversed text takes positions from the far end: of 5, b = 0 uses 4 and b = 4 uses 0. The
        // clamp keeps the index inside the array.
        const int at = std::clamp(m_bReverse ? count - b - 1 : b, 0, count - 1);
        tagLOGFONT lf = m_fontCur.elfLogFont;
        long slope = long(lf.lfEscapement);
        int h = 0;
        CPoint pt = GetEachLineInfo(positions[at], &slope, &h);
        lf.lfEscapement = slope;
        if (h != 0) {
            const double s = m_nMaxLineHeight != 0 ? double(h) / m_nMaxLineHeight : 1.0;
            // Scales the font to the line height at this point: draw size 90 at half the greatest
            // height gives 50. When h is 0 the font keeps its own height.
            lf.lfHeight = long(1.1111111111111112 * m_nDrawFontSize * s);
        }
        // The slope is in tenths of a degree: 900 becomes a quarter turn, pi / 2.
        const double a = double(lf.lfEscapement) / 1800 * M_PI;
        const double d = double(m_nDrawFontSize) * m_nOffsetFromBaseline;
        // Moves the glyph at right angles to the slope by a percentage of the draw size. Size 200
        // with offset 50 moves it 100 units: up on a level line, to the left at slope 900.
        pt.x -= int64_t(d * std::sin(a) / 100);
        pt.y -= int64_t(d * std::cos(a) / 100);
        // Offsets a viewport with unequal extents: at aspect 200 a width of 28 becomes 14. A width
        // of 0 is counted as 28, since scaling 0 would have no effect.
        if (!(flags & DirectPrint) && viewport.cx != viewport.cy)
            lf.lfWidth = aspect != 0 ? (lf.lfWidth ? lf.lfWidth : 28) * 100 / aspect : 100;
        const double r = 0.7777777777777778 * double(lf.lfHeight);
        // Reverse orientation moves the glyph by 7/9 of the font height across the line, one way
        // for top alignment and the opposite way for bottom; other alignments stay put.
        if (m_nOrient == ORIENT_REVERSE && m_nVAlign == ARRANGE_TOP) {
            pt.x -= int64_t(r * std::sin(a));
            pt.y -= int64_t(r * std::cos(a));
        } else if (m_nOrient == ORIENT_REVERSE && m_nVAlign == ARRANGE_BOTTOM) {
            pt.x += int64_t(r * std::sin(a));
            pt.y += int64_t(r * std::cos(a));
        }
        const tagGOFFSET& o = m_GlyphOffsets[size_t(i)];
        // The shaped offset is relative to upright text, so it is turned with the object: du = 10
        // moves right at 0, down at 90, left at 180 and up at 270.
        switch ((m_nAngle + OrientTurn(m_nOrient)) % 360) {
        case 90: pt.x += o.dv, pt.y += o.du; break;
        case 180: pt.x -= o.du, pt.y += o.dv; break;
        case 270: pt.x -= o.dv, pt.y -= o.du; break;
        default: pt.x += o.du, pt.y -= o.dv; break;
        }
        DrawTextByGlyph(canvas, lf, int(pt.x), int(pt.y), i, flags);
        // Skips the positions that belong to the marks just drawn. Advances of 5, 0, 5 use
        // positions 0, 0 and 2: b rises by 1 here and by 1 again at the top of the next round.
        if (pending > 0 && i + 1 < count && m_Advances[size_t(i) + 1] != 0) {
            b += pending;
            pending = 0;
        }
    }
}

void CArrangeObj::DrawTextByGlyph(NxCanvas* canvas, tagLOGFONT& lf, int x, int y, int i, DrawFlag flags) {
    if (i < 0 || size_t(i) >= m_Glyphs.size()) return;
    GlyphDraw g;
    g.canvas = canvas;
    g.line = &m_line;
    g.glyph = size_t(i);
    g.lf = lf;
    g.x = x;
    g.y = y;
    g.flags = flags;
    g.pointSize = m_fontCur.m_nPoint;
    g.byIndex = m_bShaped;
    g.mbFont = m_fontCur.IsMBFont() != 0;
    g.mark = m_Advances[size_t(i)] == 0;
    // Walks back over neighbouring marks to the glyph they sit on: with advances 5, 0, 0 the third
    // glyph finds the first. A mark at index 0 has nothing before it and gets no base.
    if (g.mark && i > 0) {
        int j = i - 1;
        while (j > 0 && m_Advances[size_t(j)] == 0) --j;
        g.baseGlyph = m_Glyphs[size_t(j)];
    }
    g.lift = m_nVAlign == ARRANGE_TOP ? 1.0 : m_nVAlign == ARRANGE_VCENTER ? 0.5 : 0.0;
    g.colour = (flags & Mono) ? canvas->GetTextColor() : uint32_t(m_fontCur.m_color);
    g.back = canvas->GetBkColor();
    g.effect = m_fontCur.m_nEffect;
    // Effect 7 is drawn as plain text in the inverted colour: 0x0000FF becomes 0xFFFF00. The mask
    // clears the top byte that the inversion sets.
    if (g.effect == 7) {
        g.effect = 0;
        g.colour = ~g.colour & 0xFFFFFF;
    }
    DrawLineGlyph(g);
}

// The tracked rectangle stands in for m_rect while the guide and sub line rectangles are worked
// out. All three members are restored afterwards, so dragging leaves the object's geometry as it
// was.
void CArrangeObj::DrawTracker(INxCanvas* canvas, const tagRECT& rect) {
    const CRect savedRect = m_rect, base = m_rcBaseParam, sub = m_rcSubParam;
    m_rect = rect;
    if (m_pGuideLine) m_pGuideLine->DrawTracker(canvas, tagRECT(GetDrawObjRect(m_rcBaseParam, false)));
    if (m_pSubLine) m_pSubLine->DrawTracker(canvas, tagRECT(GetDrawObjRect(m_rcSubParam, false)));
    m_rect = savedRect;
    m_rcBaseParam = base;
    m_rcSubParam = sub;
}

// Point handles depend on the category and double when there is a sub line: category 1 has 3, or 6
// with one. An unknown category counts as 3.
int32_t CArrangeObj::GetHandleCount(SelectMode mode) {
    if (mode != SelectPoint) return CFontObj::GetHandleCount(mode);
    static const int kCounts[6] = {2, 3, 1, 1, 2, 2};
    const int n = m_nCategory >= 0 && m_nCategory < 6 ? kCounts[m_nCategory] : 3;
    return m_pSubLine ? 2 * n : n;
}

// Handles count from 1, the guide's first. In the corner categories handle 1 is the guide and any
// other number the sub line, or the centre line without one. Otherwise numbers past the guide's
// own count carry over: with 3 on the guide, handle 4 is the other line's first.
tagPOINT CArrangeObj::GetHandle(int32_t handle, SelectMode mode) {
    if (mode != SelectPoint) return CFontObj::GetHandle(handle, mode);
    const bool corner =
        m_nCategory == CAT_CIRCLE || m_nCategory == CAT_RECTANGLE || (m_nCategory == CAT_POLYLINE && !m_pSubLine);
    CNxObj* other = m_pSubLine ? m_pSubLine : m_pCenterLine;
    if (corner) {
        CNxObj* g = handle == 1 ? m_pGuideLine : other;
        if (!g) return tagPOINT{m_rect.left, m_rect.top};
        const CRect r = g->m_rect;
        // The handle follows the same corner as the object turns: top left at 0, top right at 90,
        // bottom right at 180, bottom left at 270.
        switch (m_nAngle) {
        case 270: return tagPOINT{r.left, r.bottom};
        case 180: return tagPOINT{r.right, r.bottom};
        case 90: return tagPOINT{r.right, r.top};
        default: return tagPOINT{r.left, r.top};
        }
    }
    if (m_pGuideLine) {
        const int n = m_pGuideLine->GetHandleCount(SelectPoint);
        if (handle <= n) return m_pGuideLine->GetHandle(handle, SelectPoint);
        if (other) return other->GetHandle(handle - n, SelectPoint);
    }
    return tagPOINT{m_rect.left, m_rect.top};
}

int32_t CArrangeObj::GetHandleCursor(int32_t handle, SelectMode mode) {
    if (mode != SelectPoint) return CFontObj::GetHandleCursor(handle, mode);
    // Must use the same condition as the corner test in GetHandle. Turns of 0 and 180 put the
    // handle on one diagonal, 90 and 270 on the other, hence two cursors.
    if (m_nCategory == CAT_CIRCLE || m_nCategory == CAT_RECTANGLE || (m_nCategory == CAT_POLYLINE && !m_pSubLine))
        return m_nAngle % 180 == 0 ? 32642 : 32643;
    if (!m_pSubLine || !m_pGuideLine) return 0;
    const int n = m_pGuideLine->GetHandleCount(SelectPoint);
    return handle <= n ? m_pGuideLine->GetHandleCursor(handle, SelectPoint)
                       : m_pSubLine->GetHandleCursor(handle - n, SelectPoint);
}

void CArrangeObj::DrawHandle(INxCanvas* canvasInterface, SelectMode mode, int32_t active) {
    if (mode != SelectPoint) {
        CFontObj::DrawHandle(canvasInterface, mode, active);
        return;
    }
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    const _HandleStyle style = NxObjRoot::HandleStyle(m_pRoot);
    for (int i = 1; i <= GetHandleCount(mode); ++i) {
        tagPOINT p = GetHandle(i, mode);
        DrawPhysicalHandle(canvas, style, p, 5);
    }
}

}  // namespace ngxcore
