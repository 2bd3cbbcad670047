/*
 * Draws a date or time string as one text run inside a frame that may be turned on the page.
 * DatePaint and TimePaint turn the page rectangle back to its unturned form, and TextOutDateTime
 * fits and aligns the run there, then turns the anchor point and the font by m_nAngle. Samples
 * skip both turns and are simply centred. The run m_strText is a member reused by successive
 * paints, so it is reset before each layout. FrameString works on that same run and relies on the
 * measurements the layout left in it.
 */
#include <cmath>

#include "canvas/NxCanvas.h"
#include "datetime/DateTimeDraw.h"
#include "datetime/DateTimeRun.h"
#include "document/Ngx.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "text/ScriptRun.h"

namespace ngxcore {

namespace {

// Equals the single-precision pi used in Radians, widened to double. Results are truncated to
// whole units, so a more exact value here could move a coordinate by one.
constexpr double kPi = 3.1415927410125732;

// The angle in radians as the turning has always computed it: in single
// precision, then widened.
double Radians(int degrees) {
    const float r = static_cast<float>(degrees) * 3.1415927f / 180.0f;
    return static_cast<double>(r);
}

// The vector runs from the point to the centre, so kPi is added to make it point outwards again.
// With the centre at (0,0), the point (10,0) turned by 90 degrees lands at about (0,10).
CPoint TurnPoint(CPoint p, const CRect& rect, int degrees) {
    const double cx = double((rect.left + rect.right) / 2), cy = double((rect.top + rect.bottom) / 2);
    const double dx = cx - double(p.x), dy = cy - double(p.y);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double theta = std::atan2(dy, dx) + Radians(degrees) + kPi;
    return CPoint(static_cast<long>(cx + r * std::cos(theta)), static_cast<long>(cy + r * std::sin(theta)));
}

}  // namespace

// A non-zero forward turns by m_nAngle, zero turns back by 360 minus it. One corner is turned and
// its opposite follows half a turn later, so the result spans a turned diagonal: (0,0,100,20) at
// 90 degrees becomes about (40,-40,60,60), 20 wide and 100 high.
CRect CDateTimeDraw::RotateRect(CRect rect, int forward) const {
    if (m_nAngle == 0) return rect;
    const int a = forward ? m_nAngle : 360 - m_nAngle;
    const double cx = double((rect.left + rect.right) / 2), cy = double((rect.top + rect.bottom) / 2);
    const double hw = double(rect.right) - cx, hh = double(rect.bottom) - cy;
    const double phi = std::atan2(hh, hw), r = std::sqrt(hw * hw + hh * hh);
    const double alpha = Radians(a);
    CRect out(static_cast<long>(cx + r * std::cos(phi + alpha)), static_cast<long>(cy + r * std::sin(phi + alpha)),
              static_cast<long>(cx + r * std::cos(phi + alpha + kPi)),
              static_cast<long>(cy + r * std::sin(phi + alpha + kPi)));
    // Turning can swap left with right or top with bottom, and the width and height taken by
    // callers must not be negative.
    out.NormalizeRect();
    return out;
}

CPoint CDateTimeDraw::TurnAbout(CPoint point, const CRect& rect, int degrees) {
    return TurnPoint(point, rect, degrees);
}

CPoint CDateTimeDraw::RotatePoint(CPoint point, CRect rect, int forward) const {
    if (m_nAngle == 0) return point;
    return TurnPoint(point, rect, forward ? m_nAngle : 360 - m_nAngle);
}

// Only the first script run of the text decides. Its number replaces the low ten bits, bit 0x400
// is set or cleared by script, and the remaining bits of the word survive. Empty text leaves the
// analysis untouched.
void CDateTimeDraw::SetScriptAnalysis(tag_SCRIPT_ANALYSIS* analysis, const std::u16string& text, uint8_t charSet) {
    if (!analysis || text.empty()) return;
    ScriptRunEx runs(text.data(), 0, static_cast<int32_t>(text.size()),
                     ScriptRunEx::WideScriptFor(charSet, Ngx::m_LangID));
    if (!runs.next()) return;
    const int script = runs.runScript;
    uint16_t word = static_cast<uint16_t>((analysis->word & ~0x3FFu) | (static_cast<unsigned>(script) & 0x3FFu));
    if (script == 2 || script == 19 || script == 61)
        word |= 0x400;
    else
        word &= static_cast<uint16_t>(~0x400u);
    analysis->word = word;
}

bool CDateTimeDraw::ChangeMultiByte(std::u16string& text) {
    bool changed = false;
    for (char16_t& c : text) {
        if (c >= u'0' && c <= u'9') {
            // Maps to the fullwidth digits of Unicode, so '7' (0x37) becomes 0xFF17. The string
            // keeps its length.
            c = static_cast<char16_t>(c - u'0' + 0xFF10);
            changed = true;
        }
    }
    return changed;
}

void CDateTimeDraw::DatePaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags) {
    // A sample rectangle is never turned; any other is the frame on the page and must be turned
    // back before layout.
    const CRect r = (flags & INxObj::Sample) ? rect : RotateRect(rect, 0);
    CPoint point(r.left + r.Width() / 2, r.top);
    TextOutDateTime(canvas, font, CSize(0, r.Height()), point, GetDateString(), r, flags);
}

void CDateTimeDraw::TimePaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags) {
    const CRect r = (flags & INxObj::Sample) ? rect : RotateRect(rect, 0);
    CPoint point(r.left + r.Width() / 2, r.top);
    TextOutDateTime(canvas, font, CSize(0, r.Height()), point, GetTimeString(), r, flags);
}

void CDateTimeDraw::TextOutDateTime(NxCanvas* canvas, CNxFontInfo& font, CSize size, CPoint& point,
                                    std::u16string text, CRect rect, INxObj::DrawFlag flags) {
    // Of size only the height is read, and the incoming point is overwritten below in both
    // branches.
    if (!canvas || size.cy == 0 || text.empty()) return;
    if (font.IsMBFont()) ChangeMultiByte(text);
    const CRect r1 = RotateRect(rect, 1);
    const int level = canvas->SaveCanvas();
    // A width of 0 lets the font take its natural proportions. font is a reference, so the caller
    // sees this change too.
    if (m_bAspectNormal) font.elfLogFont.lfWidth = 0;
    CNxFontInfo fi = font;

    // The run is kept from paint to paint, so what an earlier paint set on
    // it goes with its characters: a stamp turned back from vertical
    // writing, or turned on the page, lays out as a new one would.
    CNxString& run = m_strText;
    run.DeleteString(0, static_cast<int>(run.size()));
    run.SetFontOrient(0);
    run.SetFontRotate(0);
    run.SetCharSpaceInt(0);
    run.SetFontInfo(fi, -1);
    run.m_BkColor = canvas->GetBkColor();
    run.m_nTextAlign = 6;
    SetScriptAnalysis(&run.m_ScriptItem.a, text, fi.elfLogFont.lfCharSet);
    run.AddString(0, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));

    const int W = rect.Width(), H = rect.Height();
    if (flags & INxObj::Sample) {
        run.ResizeString(canvas, CSize(W, H), fi.m_nOrgPoint);
        const CRect s = run.GetStringRect(canvas);
        point.x = rect.left + (W - s.Width()) / 2 - run.m_nOverhangL;
        point.y = rect.top + (H - s.Height()) / 2 + run.m_nAscent;
    } else {
        run.SetCharSpaceInt(m_nCharSpace);
        run.SetFontOrient(m_bVertical);
        {
            // Character spacing and orientation must be set before this measurement, as both
            // affect the size of the run.
            NxClientCanvas measuring;
            run.RecalcStringSize(&measuring, 1);
        }
        // Clips to the frame as it lies on the page, not to the unturned layout rectangle;
        // RestoreCanvas lifts the clip.
        canvas->IntersectClipRect(&r1);
        // Vertical text runs along the height, so width and height change places.
        const CSize target = m_bVertical ? CSize(H, W) : CSize(W, H);
        // Without normal aspect the run is always fitted to the frame. With it, only a fixed frame
        // resizes the text; a free frame keeps the font size.
        if (!m_bAspectNormal)
            run.ResizeString(canvas, target, 0);
        else if (m_bFixedFrame)
            run.ResizeString(canvas, target, fi.m_nOrgPoint);

        // Read after any resizing, since the alignment needs the final extents: E along the text,
        // F across it, A the ascent.
        const int E = run.m_nWidth, F = run.m_nHeight, A = run.m_nAscent;
        const int Ld = run.m_nOverhangL, Tr = run.m_nOverhangR;
        int d = Ld;
        if (m_nHorzAlign == 1) d = Ld + (Tr - Ld) / 2;
        else if (m_nHorzAlign == 2) d = Tr;
        if (!m_bVertical) {
            if (m_nHorzAlign == 0) point.x = rect.left - d;
            else if (m_nHorzAlign == 1) point.x = rect.left + (W - E) / 2 - d;
            else point.x = rect.left + (W - E) - d;
            // The anchor lies on the baseline. With top 0, H 100, F 40 and A 30 it falls at 30, 60
            // or 90 for top, centre and bottom.
            if (m_nVertAlign == 0) point.y = rect.top + A;
            else if (m_nVertAlign == 1) point.y = rect.top + (H - F) / 2 + A;
            else point.y = rect.bottom - (F - A);
        } else if (m_bFixedFrame) {
            // In vertical writing the horizontal alignment moves the text down the frame, and the
            // vertical one moves it from the right edge to the left.
            if (m_nHorzAlign == 0) point.y = rect.top - d;
            else if (m_nHorzAlign == 1) point.y = rect.top + (H - E) / 2 - d;
            else point.y = rect.top + H - E - d;
            if (m_nVertAlign == 0) point.x = rect.right - A;
            else if (m_nVertAlign == 1) point.x = rect.left + W / 2;
            else point.x = rect.left + (F - A);
        } else {
            // A free vertical frame ignores both alignments and centres the text.
            d = Ld + (Tr - Ld) / 2;
            point.y = rect.top + (H - E) / 2 - d;
            point.x = rect.left + W / 2;
        }
        // Must follow the alignment, which is computed in the unturned frame. The font takes the
        // angle in tenths of a degree, 90 becoming 900.
        if (m_nAngle != 0) point = TurnPoint(point, rect, m_nAngle);
        run.SetFontRotate(m_nAngle * 10);
    }
    run.SetStringPos(static_cast<int>(point.x), static_cast<int>(point.y));
    run.DrawString(canvas, flags);
    if (font.m_nEffect == CNxFontInfo::FRAMEOUT)
        FrameString(canvas, run, (flags & INxObj::Sample) ? rect : r1, fi, flags);
    canvas->RestoreCanvas(level);
    // Hands the font as the run finally used it, including any resizing, back to the caller.
    font = run.m_FontInfo;
}

// A free frame outside samples gets a thin rectangle; otherwise the run draws its own frame from
// the line ascent and descent set here.
void CDateTimeDraw::FrameString(NxCanvas* canvas, CNxString& run, CRect rect, const CNxFontInfo& font,
                                INxObj::DrawFlag flags) const {
    if (!canvas) return;
    const int A = run.m_nAscent, F = run.m_nHeight;
    if (!(flags & INxObj::Sample) && !m_bFixedFrame) {
        DrawThinFrame(canvas, rect, (flags & INxObj::Mono) ? canvas->GetTextColor() : uint32_t(font.m_color));
        return;
    }
    run.m_nTextAlign = 24;
    run.m_nLineAscent = A;
    run.m_nLineDescent = ((flags & INxObj::Sample) || !m_bVertical) ? F - A : A;
    run.DrawFrame(canvas, flags, 0, 0, nullptr);
}

}  // namespace ngxcore
