// What a run draws or reports around its glyphs: underline and strikeout,
// the frame-out frame, the input method's underline, range highlights and
// selection rectangles, and the run's place in its line.
#include <algorithm>

#include "document/Ngx.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "objects/INxObj.h"
#include "objects/NxObj.h"
#include "outline/CDrawDashLine.h"
#include "printer/sheet/LaySheet.h"
#include "text/NxString.h"
#include "text/TextDrawSupport.h"

namespace ngxcore {

using textdraw::RunPoint;
using textdraw::ScopedBrush;
using textdraw::ScopedPen;

namespace {

// Paints the marks that go with one run of text and places the run on the page. The geometry is
// worked out along the run and across its baseline, with the ascent side negative, and DrawAngle,
// in tenths of a degree, decides how that turns into canvas coordinates. DrawLine hands offsets to
// DrawLineSub, DrawFrame reaches FrameRun through a method per angle, and the range methods get an
// advance and an extent from GetStringMetrics. SetStringPos and SetStringOrigin store m_nPosX and
// m_nPosY, which the drawing code reads, so a run has to be placed before it is drawn.
constexpr uint32_t kMono = INxObj::Mono;

// DrawLine uses this to leave a lone paragraph mark undecorated; a mark that follows other
// characters in the run does not stop the lines.
bool OnlyParagraphEnd(const CNxString& run) { return run.size() == 1 && run.front() == kParaEnd; }

// Takes the last entry of m_vecKintouSpace as extra length at the run's end. An empty vector gives
// the index -1, which goes to KintouAt as it stands.
long Kintou(const CNxString& run) { return run.KintouAt(static_cast<int>(run.m_vecKintouSpace.size()) - 1); }

}  // namespace

bool CNxString::IsVerticalCJK() const { return m_bVertical && !IsSidewaysVertical(); }

// For both m_nUnderline and m_nStrikeout, 1 means a single line, 2 a double one, and other values
// draw nothing. Offsets are worked out here across the baseline, and DrawLineSub turns them to the
// run's angle.
void CNxString::DrawLine(NxCanvas* canvas, uint32_t flags) {
    if (!canvas || OnlyParagraphEnd(*this)) return;
    const int under = m_FontInfo.m_nUnderline, strike = m_FontInfo.m_nStrikeout;
    if (under != 1 && under != 2 && strike != 1 && strike != 2) return;
    const int w = m_otm.m_nLineWidth;
    tagLOGBRUSH lb{0, (flags & kMono) ? canvas->GetTextColor() : static_cast<uint32_t>(m_FontInfo.m_color), 0};
    NxPen pen(0x10200, w, &lb);
    ScopedPen selected(canvas, &pen);
    if (strike == 1 || strike == 2) {
        // The height of the strikeout above the baseline. A vertical run uses the middle of its
        // cell: ascent 80 and height 100 give 30, halfway between -80 and +20.
        const int b = m_bVertical ? m_nAscent - m_nHeight / 2 : m_otm.m_nStrikeoutPos;
        if (strike == 1) {
            DrawLineSub(canvas, -b);
        } else {
            // The two lines lie one pen width either side of where the single line would be. With
            // b 30 and w 4 they fall at -34 and -26, leaving a gap as wide as the pen.
            DrawLineSub(canvas, -(b + w));
            DrawLineSub(canvas, w - b);
        }
    }
    if (under == 1 || under == 2) {
        // A horizontal run is underlined a quarter of the way into its descent, a vertical one
        // just inside its ascent edge. With height 100, ascent 80 and w 4 that is 5 or -68, and
        // the second line goes two pen widths further out, to 13 or -76.
        const int u = m_bVertical ? 3 * w - m_nAscent : (m_nHeight - m_nAscent) / 4;
        DrawLineSub(canvas, u);
        if (under == 2) DrawLineSub(canvas, m_bVertical ? u - 2 * w : u + 2 * w);
    }
}

// Strokes one line along the run, o units across from the baseline, positive towards the descent.
// That side is below at 0, left at 900, above at 1800 and right at 2700, hence the changing sign
// of o.
void CNxString::DrawLineSub(NxCanvas* canvas, int o) {
    if (!canvas) return;
    const long base = IsSidewaysVertical() ? m_otm.tmHeight : m_otm.tmAveCharWidth;
    const bool rtl = m_ScriptItem.a.IsRTL();
    // The line covers the character spacing and the last Kintou space as well as the glyphs.
    // Spacing is a percentage of the average character width, or of the font height when the run
    // is sideways: 10 on a base of 20 adds 2.
    long length = m_nWidth + static_cast<long>(m_nCharSpace) * base / 100 + Kintou(*this);
    if (rtl) length += m_nRTLOffset;
    const long x = m_nPosX, y = m_nPosY, r = rtl ? m_nRTLOffset : 0;
    const bool centred = (m_nTextAlign & 6) != 0;
    CPoint from, to;
    switch (DrawAngle()) {
    case 0: {
        const long start = x - r - (centred ? length / 2 : 0);
        from = CPoint(start, y + o), to = CPoint(start + length, y + o);
        break;
    }
    case 1800: {
        const long end = x + r + (centred ? m_nWidth / 2 : 0);
        from = CPoint(end - length, y - o), to = CPoint(end, y - o);
        break;
    }
    case 900: {
        const long start = y - r - (centred ? length / 2 : 0);
        from = CPoint(x - o, start), to = CPoint(x - o, start + length);
        break;
    }
    default: {
        const long end = y + r + (centred ? m_nWidth / 2 : 0);
        from = CPoint(x + o, end - length), to = CPoint(x + o, end);
        break;
    }
    }
    canvas->BeginPath();
    canvas->MoveTo(from.x, from.y);
    canvas->LineTo(to.x, to.y);
    canvas->EndPath();
    canvas->StrokePath();
}

// Underlines characters from up to but not including to, using the pen the caller has selected.
// Bit 1 of style trims the left end of an angle-0 line by half a pen width and bit 2 the right
// end; 0 leaves both.
void CNxString::DrawUnderLine(NxCanvas* canvas, int from, int to, int visual, int style) {
    if (!canvas) return;
    tagLOGPEN lp{};
    NxPen* current = canvas->GetCurrentPen();
    // The width is read back from the selected pen, so the caller must select it first; without a
    // pen the trims come to zero.
    const long w = current && current->GetLogPen(&lp) ? lp.lopnWidth.x : 0;
    long a = GetStringMetrics(canvas, 0, from - 1, visual, 1).cx;
    long l = GetStringMetrics(canvas, from, to - 1, visual, 1).cx;
    const bool rtl = m_ScriptItem.a.IsRTL();
    switch (style) {
    case 1:
        // In a right-to-left run the advance starts at the right, so the left end is trimmed by
        // shortening l alone. With a 10, l 50 and w 4 in a run 100 wide, the line goes from 90 to
        // 42 instead of 40.
        if (rtl) l -= w / 2;
        else a += w / 2, l -= w / 2;
        break;
    case 2:
        if (rtl) a += w / 2, l -= w / 2;
        else l -= w / 2;
        break;
    case 3: a += w / 2, l -= w; break;
    default: break;
    }
    long start = a, end = a + l;
    if (rtl) start = m_nWidth - a, end = m_nWidth - a - l;
    const long d = m_nLineDescent - w / 2 - 4;
    const long across = m_bVertical ? -d : d;
    const int angle = DrawAngle();
    const CPoint p = RunPoint(angle, m_nPosX, m_nPosY, start, across);
    const CPoint q = RunPoint(angle, m_nPosX, m_nPosY, end, across);
    canvas->MoveTo(p.x, p.y);
    canvas->LineTo(q.x, q.y);
}

// Marks the range and returns its rectangle, which CTextObj::ReverseString uses to place a bitmap
// and to narrow the clip. With outline set it draws a box; otherwise it fills with the brush
// already selected on the canvas.
CRect CNxString::DrawArea(NxCanvas* canvas, int from, int to, int outline, int visual) {
    if (!canvas) return CRect();
    // GetStringMetrics takes an inclusive last index, hence the -1 on both ends. A range starting
    // at 0 asks for 0 to -1, the stretch before the first character.
    const long p = GetStringMetrics(canvas, 0, from - 1, visual, 1).cx;
    const long e = GetStringMetrics(canvas, from, to - 1, visual, 1).cx;
    const long A = m_nLineAscent, D = m_nLineDescent, x = m_nPosX, y = m_nPosY, W = m_nWidth;
    const bool rtl = m_ScriptItem.a.IsRTL();
    long l = 0, t = 0, w = 0, h = 0;
    switch (DrawAngle()) {
    case 900: l = x - D, t = rtl ? y + W - p - e : y + p, w = A + D, h = e; break;
    case 1800: l = rtl ? x + p - W : x - p - e, t = y - D, w = e, h = A + D; break;
    case 2700: l = x - A, t = rtl ? y + p - W : y - p - e, w = A + D, h = e; break;
    default: l = rtl ? x + W - p - e : x + p, t = y - A, w = e, h = A + D; break;
    }
    const CRect r(l, t, l + w, t + h);
    if (outline) {
        const int rop = canvas->SetROP2(6);
        NxPen dotted(2, 1, canvas->GetTextColor());
        ScopedPen pen(canvas, &dotted);
        ScopedBrush brush(canvas, 5);
        canvas->Rectangle(r);
        canvas->SetROP2(rop);
    } else {
        canvas->PatBlt(static_cast<int>(l), static_cast<int>(t), static_cast<int>(w), static_cast<int>(h), 0xF00021);
    }
    return r;
}

// Gives the same rectangle as DrawArea without drawing. It is built around a zero origin and then
// moved to the run's position.
CRect CNxString::GetSelectRect(NxCanvas* canvas, int from, int to, int visual) const {
    const long p = GetStringMetrics(canvas, 0, from - 1, visual, 1).cx;
    const long e = GetStringMetrics(canvas, from, to - 1, visual, 1).cx;
    const long A = m_nLineAscent, D = m_nLineDescent, W = m_nWidth;
    // A right-to-left run counts its characters from its far end at every
    // angle, as its highlight and its carets do.
    const bool rtl = m_ScriptItem.a.IsRTL();
    CRect r;
    switch (DrawAngle()) {
        case 900:
            r = rtl ? CRect(-D, W - p - e, A, W - p) : CRect(-D, p, A, p + e);
            break;
        case 1800:
            r = rtl ? CRect(p - W, -D, p + e - W, A) : CRect(-(p + e), -D, -p, A);
            break;
        case 2700:
            r = rtl ? CRect(-A, p - W, D, p + e - W) : CRect(-A, -(p + e), D, -p);
            break;
        default:
            // With W 100, p 20 and e 30, a left-to-right range covers 20 to 50 and a right-to-left
            // one 50 to 80.
            r = rtl ? CRect(W - p - e, -A, W - p, D) : CRect(p, -A, p + e, D);
            break;
    }
    r.OffsetRect(m_nPosX, m_nPosY);
    r.NormalizeRect();
    return r;
}

// The block takes the line's ascent and descent, not the run's own, so blocks of differently sized
// runs on a line have one height. Width and height change places at 900 and 2700.
void CNxString::Reverse(NxCanvas* canvas, int from, int to, int visual) {
    if (!canvas) return;
    const long p = GetStringMetrics(canvas, 0, from - 1, visual, 1).cx;
    const long e = GetStringMetrics(canvas, from, to - 1, visual, 1).cx;
    const long A = m_nLineAscent, D = m_nLineDescent, x = m_nPosX, y = m_nPosY;
    long l = x + p, t = y - A, w = e, h = A + D;
    switch (DrawAngle()) {
    case 900: l = x - D, t = y + p, w = A + D, h = e; break;
    case 1800: l = x - p - e, t = y - D; break;
    case 2700: l = x - A, t = y - p - e, w = A + D, h = e; break;
    default: break;
    }
    canvas->PatBlt(static_cast<int>(l), static_cast<int>(t), static_cast<int>(w), static_cast<int>(h), 0x550009);
}

namespace {

// The frame of one run, built along and across the run as the angle-0 form
// describes, then turned to the run's angle.
void FrameRun(const CNxString& run, NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
              int left, int right, int ascent, int descent, int angle) {
    const long base = run.IsSidewaysVertical() ? run.m_otm.tmHeight : run.m_otm.tmAveCharWidth;
    const long s = static_cast<long>(run.m_nCharSpace) * base / 100;
    const bool horizontal = !run.m_bVertical;
    const bool rtl = run.m_ScriptItem.a.IsRTL();
    long x0 = 0, l = left;
    if (horizontal && rtl) x0 -= run.m_nRTLOffset, l -= run.m_nRTLOffset;
    // A side joined to the next run extends over the spacing and Kintou space, so no gap shows
    // between the two frames. Width 100, spacing 5 and Kintou 3 put it at 108.
    long far = width + s;
    if (horizontal && !(rtl && !after)) far += Kintou(run);
    const long T = -ascent, B = descent, N = l, R = width + right;
    auto at = [&](long along, long across) { return RunPoint(angle, run.m_nPosX, run.m_nPosY, along, across); };
    CLayoutSheet* sheet = doc ? doc->GetLayoutSheet() : nullptr;
    CDrawDashLine line(canvas, 0, 0, flags, sheet && sheet->IsPortrait());
    // A side shared with a framed neighbour is left open: two rails when both sides are joined, a
    // three-sided polyline when one is, and a closed box when neither is.
    if (before && after) {
        line.MoveToLine(canvas, at(x0, T), at(far, T));
        line.MoveToLine(canvas, at(x0, B), at(far, B));
    } else if (after) {
        tagPOINT p[4] = {at(far, T), at(N, T), at(N, B), at(far, B)};
        line.Polyline(canvas, p, 4);
    } else if (before) {
        tagPOINT p[4] = {at(x0, T), at(R, T), at(R, B), at(x0, B)};
        line.Polyline(canvas, p, 4);
    } else {
        const CPoint a = at(N, T), b = at(R, B);
        CRect r(a.x, a.y, b.x, b.y);
        // Turning the two corners can swap their order, so the rectangle is normalised before it
        // is drawn.
        r.NormalizeRect();
        line.Rectangle(canvas, r);
    }
}

}  // namespace

// Returns 1 when a frame was drawn and 0 without a canvas or for another effect. The before and
// after arguments say whether the neighbouring run on that side is framed too.
int CNxString::DrawFrame(NxCanvas* canvas, uint32_t flags, int before, int after, Ngx* doc) {
    if (!canvas || m_FontInfo.m_nEffect != CNxFontInfo::FRAMEOUT) return 0;
    // The pen is k / 2 wide and q is about half of that, so pulling the edges in by q keeps the
    // stroke inside the line's box. Size 12 gives a pen of 6 and an inset of 3; sizes below 6
    // count as 6.
    const int k = std::max(m_nEffectSize, 6), q = k / 4;
    NxPen pen(0, k / 2, (flags & kMono) ? canvas->GetTextColor() : static_cast<uint32_t>(m_FontInfo.m_color));
    ScopedPen selectedPen(canvas, &pen);
    ScopedBrush selectedBrush(canvas, 5);
    const int width = m_nWidth, left = m_nOverhangL + q, right = m_nOverhangR - q;
    const int ascent = m_nLineAscent - q, descent = m_nLineDescent - q, base = m_nPosX;
    switch (DrawAngle()) {
    case 900: DrawFrameAngle90(canvas, doc, flags, before, after, width, left, right, ascent, descent, base); break;
    case 1800:
        DrawFrameAngle180(canvas, doc, flags, before, after, width, left, right, ascent, descent, base);
        break;
    case 2700:
        DrawFrameAngle270(canvas, doc, flags, before, after, width, left, right, ascent, descent, base);
        break;
    default: DrawFrameAngle0(canvas, doc, flags, before, after, width, left, right, ascent, descent, base); break;
    }
    return 1;
}

void CNxString::DrawFrameAngle0(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                                int left, int right, int ascent, int descent, int) {
    FrameRun(*this, canvas, doc, flags, before, after, width, left, right, ascent, descent, 0);
}

void CNxString::DrawFrameAngle90(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                                 int left, int right, int ascent, int descent, int) {
    FrameRun(*this, canvas, doc, flags, before, after, width, left, right, ascent, descent, 900);
}

void CNxString::DrawFrameAngle180(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                                  int left, int right, int ascent, int descent, int) {
    FrameRun(*this, canvas, doc, flags, before, after, width, left, right, ascent, descent, 1800);
}

void CNxString::DrawFrameAngle270(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                                  int left, int right, int ascent, int descent, int) {
    FrameRun(*this, canvas, doc, flags, before, after, width, left, right, ascent, descent, 2700);
}

// Places the run by its distance along the line and the baseline's distance across it, both
// measured from the corner of r where text at that angle starts. For r 0,0,200,100, along 10,
// across 30 and no m_nPosFlag, the origin is 10,30 at 0, 170,10 at 900, 190,70 at 1800 and 30,90
// at 2700. Returns the distance along with m_nPosFlag added.
int CNxString::SetStringPos(int angle, const CRect& r, int along, int across) {
    const int s = along + m_nPosFlag;
    long x = 0, y = 0;
    switch (angle) {
    case 0: x = r.left + s, y = r.top + across; break;
    case 900: x = r.right - across, y = r.top + s; break;
    case 1800: x = r.right - s, y = r.bottom - across; break;
    default: x = r.left + across, y = r.bottom - s; break;
    }
    SetStringOrigin(angle, x, y);
    return s;
}

void CNxString::SetStringOrigin(int angle, long x, long y) {
    CRect o;
    if (m_pInnerObj) {
        // The rectangle is read after the rotation, since the displacement below is measured from
        // the turned object.
        m_pInnerObj->Rotate(m_nRotate / 10);
        o = m_pInnerObj->m_rect;
    }
    m_nPosX = static_cast<int32_t>(x);
    m_nPosY = static_cast<int32_t>(y);
    if (m_pInnerObj) {
        long dx = 0, dy = 0;
        switch (angle) {
        case 0: dx = x + m_nOverhangL - o.left, dy = y - m_nAscent - o.top; break;
        case 900: dx = x + m_nAscent - o.right, dy = y + m_nOverhangL - o.top; break;
        case 1800: dx = x - m_nOverhangL - o.right, dy = y + m_nAscent - o.bottom; break;
        default: dx = x - m_nAscent - o.left, dy = y - m_nOverhangL - o.bottom; break;
        }
        // MoveTo is given a displacement, not a target. At angle 0, x 100 with an overhang of 2
        // and a left edge at 40 gives 62.
        m_pInnerObj->MoveTo(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    }
}

}  // namespace ngxcore
