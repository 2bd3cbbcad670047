// The drawing face of the text object: background and paint, the frame-out
// frames, the runs, numbering marks, and the editing view's overlays
// (selection, input-method underline, rubber band, tracker, handles), with
// the unrotated working copy standing in for a turned text while it is
// edited on screen.
#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "document/Ngx.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "objects/NxGdi.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextDrawSupport.h"
#include "text/TextObj.h"

namespace ngxcore {

using textdraw::SavedCanvas;
using textdraw::ScopedBrush;
using textdraw::ScopedPen;

namespace {

// Paints a text object and its editing overlays, and answers hit, handle and picture queries about
// it. Draw lays down the background, then the frames, then the runs, so glyphs end up on top.
// Painting walks m_listViewString, while character ranges are resolved against m_listString,
// mostly through PiecesOf, which cuts a range into per-run pieces. Draw, ReverseString and
// DrawUnderLine first pass the call to m_pRotatedCopy when UsesRotatedCopy says so. Handle code
// inflates m_rect for a moment and puts it back before returning.
NxCanvas* CanvasOf(INxCanvas* c) { return dynamic_cast<NxCanvas*>(c); }

CRect Normalised(CRect r) {
    r.NormalizeRect();
    return r;
}

bool IsFrameOut(const CNxString* run) { return run->m_FontInfo.m_nEffect == CNxFontInfo::FRAMEOUT; }

// A line end without width gets no frame, and it also breaks the join between the frames around
// it.
bool EmptyLineEnd(const CNxString* run) { return run->m_nWidth <= 0 && run->IsLineEnd() != 0; }

// Whether a frame-out run joins the framed run after it on its line.
bool JoinedAfter(CNxStringList::const_iterator it, const CNxStringList& runs) {
    const CNxString* run = *it;
    const auto next = std::next(it);
    // Nothing on this line follows, so the frame is closed unless the run has no width.
    if (next == runs.end() || run->IsLineEnd()) return run->m_nWidth <= 0;
    // A widthless line end is not framed, so joining to it would leave this frame open with
    // nothing to close it.
    return IsFrameOut(*next) && !EmptyLineEnd(*next);
}

// The stretch of one logical run that a character range covers.
struct Piece {
    CNxString* run;
    // Offsets count from the start of the run, and to is exclusive.
    int from, to;  // in the run
    bool lastRun;  // the run is the text's last
};

// The pieces of [from, to), ordered and clamped into the text.
std::vector<Piece> PiecesOf(const CNxStringList& runs, int count, int from, int to) {
    // A selection dragged backwards arrives with its ends swapped. For runs of 4, 6 and 5
    // characters, the range 8 to 2 becomes 2 to 8 and yields 2 to 4 of the first run and 0 to 4 of
    // the second.
    if (from > to) std::swap(from, to);
    from = std::clamp(from, 0, count);
    to = std::clamp(to, 0, count);
    std::vector<Piece> out;
    int start = 0;
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        const int end = start + static_cast<int>((*it)->size());
        // A range that is empty but lies inside a run still yields a piece, one whose from equals
        // its to.
        if (end > from && start < to)
            out.push_back({*it, std::max(from, start) - start, std::min(to, end) - start, std::next(it) == runs.end()});
        start = end;
    }
    return out;
}

}  // namespace

// True for the current text turned by 180 degrees whose parent is registered as CCableObj. The
// parent's dynamic type is looked up, and the name is compared by content, not by pointer.
bool CTextObj::NeedRotatedObj() const {
    if (!m_pParent || !m_bCurrent || m_nAngle != 180) return false;
    const tagNGXTAG* row = CNxObjRegistry::FindByType(typeid(*m_pParent));
    return row && row->className && std::string(row->className) == "CCableObj";
}

// Printing uses the object itself, even when a copy exists.
bool CTextObj::UsesRotatedCopy(NxCanvas* canvas) const {
    return m_pRotatedCopy && NeedRotatedObj() && canvas && !canvas->IsPrinting();
}

// A canvas that is not an NxCanvas is ignored. A null block that is current or being printed still
// gets its background but not its runs, and any other text with an empty rectangle draws nothing
// at all.
void CTextObj::Draw(INxCanvas* target, DrawFlag flags) {
    NxCanvas* canvas = CanvasOf(target);
    if (!canvas) return;
    if (UsesRotatedCopy(canvas)) {
        m_pRotatedCopy->Draw(target, flags);
        return;
    }
    bool drawRuns = true;
    if (m_bNullBlock) {
        if ((flags & Print) || m_bCurrent) drawRuns = false;
        else DrawBorder(canvas, m_rect, true, 2);
    } else if (m_rect.IsRectEmpty()) {
        return;
    }
    tagRECT clipBox{};
    // Taken before the clip is narrowed to the frame below, so DrawStrings skips runs by the area
    // the canvas had on entry.
    canvas->GetClipBox(&clipBox);
    m_nArrowBgn = m_nArrowEnd = 0;
    {
        CNxGdi gdi;
        gdi.SelectObject(canvas, this, flags, true);
        if (IsTextureUsed() || IsPatternUsed()) DrawTexture(canvas, m_rect, flags);
        // The plain paint is laid down only when DrawMask reports that it did not do the job.
        if (!gdi.DrawMask(canvas, this, flags)) DrawPaint(canvas, m_rect, flags);
        gdi.UnSelectObject(canvas);
    }
    CNxObj::Draw(target, flags);

    SavedCanvas saved(canvas);
    canvas->SetBkMode(1);
    CRect clip = Normalised(m_rect);
    if (!m_bClipFrame) {
        // Without m_bClipFrame the clip gets two device units of slack on each side; converting
        // them to logical units keeps that margin the same at any zoom.
        tagSIZE two{2, 2};
        canvas->DPtoLP(&two);
        clip.InflateRect(two.cx, two.cy);
    }
    canvas->IntersectClipRect(&clip);
    // A text nested in another text draws no frames here.
    if (!dynamic_cast<CTextObj*>(m_pParent)) {
        if (m_nInLineAlign != INLINE_BASELINE) FrameString(canvas, flags);
        else FrameStringBaseLineAlign(canvas, flags);
    }
    if (!drawRuns) return;
    tagLOGFONT lf = m_fontCur.elfLogFont;
    NxFont font;
    font.CreateFontIndirect(&lf);
    NxFont* previous = canvas->SelectObject(&font);
    DrawStrings(canvas, flags, CRect(clipBox), EffectiveAngle(), m_listViewString.begin());
    // The local font is taken off the canvas here, because it is destroyed before the saved canvas
    // state ends.
    canvas->SelectObject(previous);
    if ((flags & Icon) && !(flags & Print)) DrawNumberingArea(canvas, flags);
}

void CTextObj::DrawStrings(NxCanvas* canvas, uint32_t flags, const CRect& clip, int angle,
                           CNxStringList::iterator first) {
    // For these texts, runs lying wholly before the clip area are skipped. Runs beyond its far
    // side are still drawn.
    const bool skipBefore = m_nTextControl == LONGTEXT || m_bAutoLF;
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    const bool innerText = dynamic_cast<CTextObj*>(m_pParent) != nullptr;
    // Nothing but the runs reaches the canvas below.
    const textdraw::HeldGlyphMasks held(canvas);
    for (auto it = first; it != m_listViewString.end(); ++it) {
        CNxString* run = *it;
        if (run->empty()) continue;
        if (skipBefore) {
            const long x = run->m_nPosX, y = run->m_nPosY, a = run->m_nAscent, h = run->m_nHeight;
            // Compares the run's descent edge with the clip edge that the lines come from. At
            // angle 0, y 50, ascent 16 and height 20 put that edge at 54, so a clip starting at 55
            // skips the run. The angle is in degrees here, not tenths.
            const bool before = angle == 90    ? clip.right < x + a - h
                                : angle == 180 ? clip.bottom < y + a - h
                                : angle == 270 ? clip.left > x - a + h
                                               : clip.top > y - a + h;
            if (before) continue;
        }
        if (sheet) run->SetSheetInfo(sheet);
        run->SetBkColor(this);
        const bool suspend = innerText && m_fontCur.m_nEffect == CNxFontInfo::FRAMEOUT;
        // For a nested text the frame-out effect is hidden from the run while it draws, and put
        // back straight after so that m_fontCur ends up unchanged.
        if (suspend) m_fontCur.m_nEffect = CNxFontInfo::NOEFFECT;
        run->DrawString(canvas, flags);
        if (suspend) m_fontCur.m_nEffect = CNxFontInfo::FRAMEOUT;
    }
}

bool CTextObj::HasFrameOut() const {
    return std::any_of(m_listViewString.begin(), m_listViewString.end(), IsFrameOut);
}

// Draws each frame where its run already stands. The before flag carries over from run to run and
// is cleared at a line end, so frames never join across lines.
void CTextObj::FrameStringBaseLineAlign(NxCanvas* canvas, uint32_t flags) {
    if (!HasFrameOut()) return;
    SavedCanvas saved(canvas);
    bool before = false;
    for (auto it = m_listViewString.cbegin(); it != m_listViewString.cend(); ++it) {
        CNxString* run = *it;
        const bool lineEnd = run->IsLineEnd() != 0;
        if (EmptyLineEnd(run)) {
            before = false;
            continue;
        }
        run->DrawFrame(canvas, flags, before ? 1 : 0, JoinedAfter(it, m_listViewString) ? 1 : 0, m_pRoot);
        before = !lineEnd && IsFrameOut(run);
    }
}

// Unlike the baseline-aligned variant, this works out a baseline per line from the line's ascent
// and deepest descent, and frames a copy of the run placed on it. The run's own position is left
// alone.
void CTextObj::FrameString(NxCanvas* canvas, uint32_t flags) {
    if (!HasFrameOut()) return;
    SavedCanvas saved(canvas);
    const int angle = EffectiveAngle();
    long baseline = 0, lineDescent = 0;
    bool lineStart = true, before = false;
    for (auto it = m_listViewString.cbegin(); it != m_listViewString.cend(); ++it) {
        CNxString* run = *it;
        const bool lineEnd = run->IsLineEnd() != 0;
        // The first run supplies the ascent for its whole line. With ascent 16 and a deepest
        // descent of 6, the first baseline is 16 and the next line starts from 22; an ascent of 20
        // there puts its baseline at 42.
        if (lineStart) baseline += run->m_nLineAscent;
        lineStart = false;
        lineDescent = std::max<long>(lineDescent, run->m_nHeight - run->m_nAscent);
        if (!EmptyLineEnd(run)) {
            long along = 0;
            switch (angle) {
            // Recovers the run's distance along the line from its present position, measured from
            // the side where text at this angle starts, as SetStringPos expects.
            case 90: along = run->m_nPosY - m_rcInner.top; break;
            case 180: along = m_rcInner.right - run->m_nPosX; break;
            case 270: along = m_rcInner.bottom - run->m_nPosY; break;
            default: along = run->m_nPosX - m_rcInner.left; break;
            }
            CNxString placed(*run);
            // The text keeps its angle in degrees and the runs want tenths.
            placed.SetStringPos(angle * 10, m_rcInner, static_cast<int>(along), static_cast<int>(baseline));
            placed.DrawFrame(canvas, flags, before ? 1 : 0, JoinedAfter(it, m_listViewString) ? 1 : 0, m_pRoot);
        }
        before = !lineEnd && IsFrameOut(run) && !EmptyLineEnd(run);
        if (lineEnd) {
            baseline += lineDescent;
            lineDescent = 0;
            lineStart = true;
            before = false;
        }
    }
}

// True when the range from up to to mixes left-to-right and right-to-left runs. Such a range may
// not form one box per line, so DrawNumberingArea marks it run by run. Empty runs do not count.
bool CTextObj::IsComplexString(int from, int to) {
    int start = 0, seen = -1;
    for (const CNxString* run : m_listString) {
        const int end = start + static_cast<int>(run->size());
        if (end > from && start < to && !run->empty()) {
            const int rtl = run->m_ScriptItem.a.IsRTL() ? 1 : 0;
            if (seen >= 0 && seen != rtl) return true;
            seen = rtl;
        }
        start = end;
    }
    return false;
}

// Gives the box of the part of the range lying on one line and returns how many characters it
// used, so the caller can go on from there. For 3 to 12 with a line ending at index 7, the first
// call returns 5 and the next, from 8, returns 4. A range starting on a paragraph mark returns 1
// with an empty box, a start past the text 0, and a reversed range -1.
int CTextObj::GetNumberingRect(NxCanvas* canvas, CRect& rect, int from, int to) {
    rect = CRect();
    if (to < from) return -1;
    int start = 0;
    auto it = RunAt(from, start);
    if (it == m_listString.end()) return 0;
    if (from - start < static_cast<int>((*it)->size()) && (**it)[from - start] == kParaEnd) return 1;
    const int visual = m_pRoot && m_pRoot->GetRTLMode() ? 1 : 0;
    bool any = false;
    auto add = [&](const CNxString* run, int index) {
        CSize size;
        CPoint pos;
        run->GetCaretInfo(canvas, index, &size, &pos, visual);
        const CRect cell(pos.x + 1, pos.y + 1, pos.x + size.cx - 2, pos.y + size.cy - 2);
        if (!any) rect = cell;
        else rect.UnionRect(rect, cell);
        any = true;
    };
    int count = 0;
    for (int i = from; i < to; ++i) {
        it = RunAt(i, start);
        if (it == m_listString.end()) break;
        const CNxString* run = *it;
        const int k = i - start;
        if (k >= static_cast<int>(run->size())) break;
        add(run, k);
        ++count;
        if ((*run)[k] == kParaEnd) return count;
        if (k == static_cast<int>(run->size()) - 1 && run->IsLineEnd()) {
            // The caret cell after the last character is added too, so the box reaches past that
            // character's start; it is not counted.
            add(run, k + 1);
            return count;
        }
        if (i + 1 == to) add(run, k + 1);
    }
    return count;
}

void CTextObj::DrawNumberingArea(NxCanvas* canvas, uint32_t) {
    if (!canvas) return;
    const int rop = canvas->SetROP2(6);
    {
        NxPen dotted(2, 0, canvas->GetTextColor());
        ScopedPen pen(canvas, &dotted);
        ScopedBrush brush(canvas, 5);
        const bool innerText = dynamic_cast<CTextObj*>(m_pParent) != nullptr;
        for (const NXNUMAREA& area : m_vecNumArea) {
            if (IsComplexString(area.bgn, area.end)) {
                ReverseString(canvas, area.bgn, area.end, 1);
                // Mode 1 outlines each run's piece by itself, whatever its direction.
                continue;
            }
            if (innerText && !m_bRotatedCopy) continue;
            for (int i = area.bgn; i < area.end;) {
                CRect r;
                const int n = GetNumberingRect(canvas, r, i, area.end);
                // Without progress i would stay where it is and the loop would not end.
                if (n <= 0) break;
                CRect shown;
                // A paragraph mark on its own gives an empty box and is passed over; the rest is
                // cut to the inner rectangle.
                if (!r.IsRectEmpty() && shown.IntersectRect(r, m_rcInner)) {
                    canvas->Rectangle(shown);
                    DrawAtrBmp(canvas, shown, CTextPanel::m_pNumberBmp.get());
                }
                i += n;
            }
        }
    }
    canvas->SetROP2(rop);
}

// Marks the range piece by piece: mode 0 fills with the selection colour, any other mode outlines
// and adds the number bitmap. The range may come in either order and may run past the text, since
// PiecesOf sorts and clamps it.
void CTextObj::ReverseString(NxCanvas* canvas, int from, int to, int mode) {
    if (!canvas) return;
    if (UsesRotatedCopy(canvas)) {
        m_pRotatedCopy->ReverseString(canvas, from, to, mode);
        return;
    }
    SavedCanvas saved(canvas);
    if (!saved.ok()) return;
    const CRect frame = Normalised(m_rect);
    canvas->IntersectClipRect(&frame);
    NxBrush selection(m_pRoot ? m_pRoot->GetSelectionColor() : 0x00FF0000u);
    const int visual = m_pRoot && m_pRoot->GetRTLMode() ? 1 : 0;
    const std::vector<Piece> covered = PiecesOf(m_listString, m_nCharCount, from, to);
    for (size_t k = 0; k < covered.size(); ++k) {
        CNxString* run = covered[k].run;
        const int a = covered[k].from, b = covered[k].to;
        CRect r;
        if (mode == 0) {
            r = run->GetSelectRect(canvas, a, b, visual);
            CRect device = r;
            // The rectangle is converted before the map mode and origins are reset, because
            // afterwards the old mapping is gone. The fill then works in whole device units, while
            // r stays in logical units for the clip.
            canvas->LPtoDP(&device);
            device.NormalizeRect();
            SavedCanvas text(canvas);
            canvas->SetMapMode(1);
            canvas->SetWindowOrg(0.0f, 0.0f);
            canvas->SetViewportOrg(0.0f, 0.0f);
            ScopedBrush brush(canvas, &selection);
            canvas->PatBlt(static_cast<int>(device.left), static_cast<int>(device.top), device.Width(),
                           device.Height(), 0xF00021);
        } else {
            r = run->DrawArea(canvas, a, b, 1, visual);
            DrawAtrBmp(canvas, r, CTextPanel::m_pNumberBmp.get());
        }
        // Taking each finished piece out of the clip keeps an overlapping neighbour from painting
        // the same area twice. After the last piece there is nothing left to protect.
        if (k + 1 < covered.size()) canvas->ExcludeClipRect(&r);
    }
}

void CTextObj::DrawSelect(INxCanvas* canvas, int from, int to) { ReverseString(CanvasOf(canvas), from, to, 0); }

// Moves the selection's end to the point and paints just the stretch between the old end and the
// new one. Going from 5 to 9 paints 5 to 9, and then back to 7 paints 7 to 9.
void CTextObj::ReverseString(NxCanvas* canvas, tagPOINT point) {
    if (!canvas) return;
    GetSelectInfo();
    const int i = GetCaretPos(canvas, point);
    if (i == m_nSelEnd) return;
    ReverseString(canvas, m_nSelEnd, i, 0);
    m_nCaret = m_nSelEnd = i;
}

bool CTextObj::IsPointInNumbering(INxCanvas* canvas, tagPOINT point) {
    const int i = GetCaretPos(canvas, point);
    for (const NXNUMAREA& area : m_vecNumArea)
        if (area.bgn < i && i < area.end) return true;
    return false;
}

void CTextObj::DrawUnderLine(NxCanvas* canvas, int from, int to, uint32_t colour, int width) {
    if (!canvas) return;
    if (UsesRotatedCopy(canvas)) {
        m_pRotatedCopy->DrawUnderLine(canvas, from, to, colour, width);
        return;
    }
    SavedCanvas saved(canvas);
    if (!saved.ok()) return;
    const CRect frame = Normalised(m_rect);
    canvas->IntersectClipRect(&frame);
    // The width comes in device units and is converted, so the line keeps its thickness on screen
    // when the view is zoomed.
    tagSIZE w{width, width};
    canvas->DPtoLP(&w);
    tagLOGBRUSH lb{0, colour, 0};
    NxPen pen(0x10200, static_cast<int>(w.cx), &lb);
    ScopedPen selected(canvas, &pen);
    const int visual = m_pRoot && m_pRoot->GetRTLMode() ? 1 : 0;
    bool first = true;
    for (const Piece& p : PiecesOf(m_listString, m_nCharCount, from, to)) {
        // The run takes its line width from the pen selected above. Style bit 1 goes to the first
        // piece of the range and bit 2 to a piece in the text's last run, so a range within a
        // single-run text gets 3.
        p.run->DrawUnderLine(canvas, p.from, p.to, visual, (first ? 1 : 0) + (p.lastRun ? 2 : 0));
        first = false;
    }
}

void CTextObj::DrawRubberBand(INxCanvas* target) {
    NxCanvas* canvas = CanvasOf(target);
    if (!canvas) return;
    // A text without characters shows no band while its rectangle is empty or undetermined, or
    // while it is current and under 2 units in either direction. The sizes are taken as absolute
    // values because m_rect may be inverted.
    if (m_nCharCount == 0 &&
        (m_rect.IsRectEmpty() || (m_bCurrent && (std::labs(m_rect.Width()) < 2 || std::labs(m_rect.Height()) < 2)) ||
         m_bUndetermined))
        return;
    CRect r = m_rect;
    canvas->LPtoDP(&r);
    r.NormalizeRect();
    tagSIZE size = m_pRoot ? m_pRoot->GetHandleStyle().size : tagSIZE{0, 0};
    canvas->LPtoDP(&size);
    r.InflateRect(2 * size.cx, 2 * size.cy);
    // Ties the brush pattern, modulo 8, to the band's corner, so the pattern moves with the band.
    // The origin is set before the brush is unrealised, so that its next use picks the new one up.
    canvas->SetBrushOrg(static_cast<int>(r.left & 7), static_cast<int>(r.top & 7));
    NxBrush* halftone = canvas->GetHalftoneBrush();
    if (halftone) halftone->UnrealizeObject();
    canvas->DrawDragRect(&r, size, nullptr, size, halftone, nullptr);
    if (!m_pParent) DrawHandle(target, SelectMode(2), 0);
}

tagPOINT CTextObj::GetHandle(int32_t handle, SelectMode) { return CNxObj::GetPosition(m_rect, handle); }

// GetHandle works from m_rect, so the rectangle is inflated for the call and then restored. With
// size 3 a corner at 0 moves to -3 and its box covers -6 to 0, just outside the frame.
CRect CTextObj::GetHandleRect(int32_t handle, tagSIZE size, SelectMode mode) {
    const CRect kept = m_rect;
    m_rect.InflateRect(size.cx, size.cy);
    const tagPOINT p = GetHandle(handle, mode);
    m_rect = kept;
    return CRect(p.x - size.cx, p.y - size.cy, p.x + size.cx, p.y + size.cy);
}

// Handles sit on the same inflated rectangle as in GetHandleRect, so the drawn marks and the hit
// boxes agree. Mode 1 shows at most 8 handles, and mode 2 as many as GetHandleCount gives.
void CTextObj::DrawHandle(INxCanvas* target, SelectMode mode, int32_t) {
    NxCanvas* canvas = CanvasOf(target);
    if (!canvas || (mode != 1 && mode != 2) || !m_pRoot) return;
    const CRect kept = m_rect;
    const tagSIZE size = m_pRoot->GetHandleSize();
    m_rect.InflateRect(size.cx, size.cy);
    int n = GetHandleCount(mode);
    if (mode != 2) n = std::min(n, 8);
    const _HandleStyle style = m_pRoot->GetHandleStyle();
    for (int h = 1; h <= n; ++h) {
        tagPOINT p = GetHandle(h, mode);
        DrawPhysicalHandle(canvas, style, p, 4);
    }
    m_rect = kept;
}

void CTextObj::DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                                 bool flag) {
    if (handle > 8) return;
    CNxObj::DrawTrackerHandle(canvas, handle, point, mode, out, flag);
}

void CTextObj::DrawTracker(INxCanvas* target, const tagRECT& rect) {
    NxCanvas* canvas = CanvasOf(target);
    if (!canvas) return;
    ScopedBrush brush(canvas, 5);
    NxPen dotted(2, 0, 0u);
    ScopedPen pen(canvas, &dotted);
    // Antialiasing is off while the dotted box is drawn, and the earlier setting is put back after
    // it.
    const bool aa = canvas->SetAllowsAntialiasing(false);
    CRect r(rect);
    AdjustRect(canvas, r);
    canvas->Rectangle(r);
    canvas->SetAllowsAntialiasing(aa);
}

bool CTextObj::Intersects(const tagRECT& rect) {
    CRect frame = Normalised(m_rect);
    if (m_pRoot) {
        const tagSIZE size = m_pRoot->GetHandleSize();
        // The frame grows by twice the handle size, the full reach of a handle box, so touching a
        // handle counts as touching the text.
        frame.InflateRect(2 * size.cx, 2 * size.cy);
    }
    CRect other = Normalised(CRect(rect)), meet;
    return meet.IntersectRect(frame, other);
}

void CTextObj::Invalidate(INxCanvas* canvas) {
    if (!canvas) return;
    CRect r = m_rect;
    canvas->LPtoDP(&r);
    r.NormalizeRect();
    tagSIZE size = m_pRoot ? m_pRoot->GetHandleSize() : tagSIZE{0, 0};
    canvas->LPtoDP(&size);
    // Covers the handles as Intersects does, plus 2 device units. A handle size of 3 widens the
    // area by 8 on each side.
    r.InflateRect(2 * size.cx + 2, 2 * size.cy + 2);
    canvas->InvalidateRect(r);
}

// Adds copies of the inner objects to the list and returns their number, which is 0 when there are
// none. A printable character outside an inner object, or an object that cannot be copied, gives
// -1 and leaves the list as it was.
int CTextObj::GetImageList(CNxObjList& list) {
    for (const CNxString* run : m_listString)
        if (!run->GetInnerObj() && run->IsPrintableCharIncluded()) return -1;
    // A field or a nested text would be lost as a picture, so a text holding
    // one gives up nothing rather than part of itself.
    std::vector<std::unique_ptr<CNxObj>> copies;
    for (const CNxString* run : m_listString) {
        CNxObj* inner = run->GetInnerObj();
        if (!inner) continue;
        std::unique_ptr<CNxObj> copy(m_pImageCopy ? m_pImageCopy(inner) : nullptr);
        if (!copy) return -1;
        // The copy is detached from its parent, since it is to live in the list and not in this
        // text.
        copy->SetParent(nullptr);
        copies.push_back(std::move(copy));
    }
    // Ownership passes to the list only once all copies exist; until then the unique pointers free
    // them on an early return.
    for (auto& copy : copies) list.push_back(copy.release());
    return static_cast<int>(copies.size());
}

}  // namespace ngxcore
