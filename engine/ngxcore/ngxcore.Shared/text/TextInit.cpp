// The first settings of a new text: frame mode, options, alignment,
// writing direction, font size and frame, taken from the label's paper and
// the text panel's detail options; and the re-fit of a still empty text
// when the paper changes.
#include "text/TextObj.h"

#include <algorithm>

#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "gdi/NxFont.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

// The panel's options for a frame mode, with the clip rule of the mode.
void TakeDetail(CTextObj& t, int mode, bool clipWithoutShrink) {
    const TextDetailOption d = CTextObj::GetTextPanel()->GetDetailOption(mode);
    t.m_nTextControl = mode;
    t.m_bShrink = d.bShrink;
    t.m_bAutoLF = d.bAutoLF;
    t.m_bAspectNormal = d.bAspectNormal;
    t.m_bAvoidImage = d.bAvoidImage;
    t.m_bClipFrame = clipWithoutShrink && d.bShrink == 0 ? 1 : 0;
}

}  // namespace

void CTextObj::SetInitOption(enumInsText kind, bool automatic) {
    const unsigned code = kind == INSTEXT_6012 ? 6012 : kind == INSTEXT_6016 ? 6016 : kind == INSTEXT_6017 ? 6017 : 0;
    SetInitOption(nullptr, code, automatic);
}

void CTextObj::SetInitOption(INgx* given, unsigned code, bool automatic) {
    Ngx* doc = given ? dynamic_cast<Ngx*>(given) : nullptr;
    if (!doc) doc = m_pRoot;
    if (!doc) return;
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    if (!sheet) return;
    tagRECT sheetRect{};
    sheet->GetSheetRect(sheetRect);
    tagRECT printable = sheetRect;
    sheet->GetPrintableRect(printable, sheetRect);
    SetRoot(doc);
    // Vertical text is centred in its lines, before it is laid out (and
    // where the insertion turns it vertical): laid out by the alignment it
    // had before (the last one the panel held) and centred only after, its
    // runs kept places the saved label did not give them.
    if (m_bVertical) m_nInLineAlign = INLINE_CENTER;
    if (automatic || code == 6017 || code == 6012) {
        FitMemo memo;
        m_pFitMemo = &memo;
        SetInitAutoOption(code, sheet, CRect(printable));
        ResizeBlock(true, true, 0);
        m_pFitMemo = nullptr;
    } else {
        SetInitManualOption(code, sheet, CRect(printable));
    }
    m_fontCur.elfLogFont.lfWidth = 0;
    m_pen.m_nStyle = 5;
    m_brush.m_nStyle = 1;
    m_brush.m_nHatch = 0;
    SetTextProperty();  // records the settings in the panel and normalises the options
    Invalidate(nullptr);
}

void CTextObj::SetInitAutoOption(unsigned code, CLayoutSheet* sheet, CRect rect) {
    m_bUndetermined = false;
    m_nHAlign = HALIGN_LEFT;
    if (m_pRoot) {
        const tagRECT start = m_pRoot->GetInitialPosition(0);
        rect.left = start.left;
        rect.top = start.top;
        if (m_pRoot->GetRTLMode() && !m_bVertical) m_nHAlign = HALIGN_RIGHT;
    }
    m_nVAlign = VALIGN_CENTER;
    if (!sheet) return;
    const int size = CurrentSize();
    const bool tape = sheet->IsLongLabel();
    if (tape && sheet->IsPortrait() && rect.Width() > 1080) {
        TakeDetail(*this, FIXEDFRAME, true);
        m_nHAlign = HALIGN_JUSTIFY;
        m_nVAlign = VALIGN_CENTER;
        TakeInsertedDirection(false);
        rect.bottom = std::min<int64_t>(rect.top + 5 * size, rect.bottom);
        MoveTo(rect);
    } else if (tape && sheet->IsAuto()) {
        TakeDetail(*this, AUTOLEN, false);
        m_nHAlign = HALIGN_LEFT;
        m_nVAlign = VALIGN_TOP;
        TakeInsertedDirection(sheet->IsPortrait());
        if (code == 6016) {
            // The frame the object was made with stays, one size thick.
            m_rect.Edit([&](CRect& r) { CentreBand(r, m_bVertical != 0, size); });
        } else {
            m_rect = rect;
            AdjustFontToSheet(0);
        }
        m_rcInner = m_rect;
        m_bUndetermined = true;
    } else if (tape || sheet->IsMediaStamp()) {
        TakeDetail(*this, LONGTEXTFIXED, false);
        m_nHAlign = HALIGN_JUSTIFY;
        m_nVAlign = VALIGN_CENTER;
        TakeInsertedDirection(sheet->IsPortrait());
        MoveTo(rect);
        AdjustFontToSheet(240);
    } else {
        TakeDetail(*this, LONGTEXT, false);
        m_nVAlign = VALIGN_TOP;
        // The frame the document made the object with gives the line's far
        // end (its left coordinate: the right edge, or the left one for
        // vertical text).
        if (m_bVertical) rect.left = m_rect.left;
        else rect.right = m_rect.left;
        rect.bottom = rect.top + size;
        MoveTo(rect);
        m_bUndetermined = true;
    }
}

void CTextObj::SetInitManualOption(unsigned code, CLayoutSheet* sheet, CRect rect) {
    int size = CurrentSize();
    auto oneLine = [this](int s) {
        const CRect frame(static_cast<int>(m_rect.left), static_cast<int>(m_rect.top),
                          static_cast<int>(m_rect.left + 10 * s), static_cast<int>(m_rect.top + s));
        MoveTo(frame);
    };
    if (code == 11743) {
        size = std::clamp(size, 60, 140);
        m_fontCur.SetPoint(size, 0);
        TakeDetail(*this, LONGTEXT, false);
        TakeInsertedDirection(false);
        m_bUndetermined = false;
        oneLine(size);
    } else if (code == 11731) {
        size = std::clamp(size, 80, 200);
        m_fontCur.SetPoint(size, 0);
        m_nOrgPoint = size;
        TakeDetail(*this, FIXEDFRAME, true);
        TakeInsertedDirection(false);
        m_bUndetermined = false;
        oneLine(size);
        m_nHAlign = HALIGN_JUSTIFY;
    } else if (sheet && (sheet->IsLongLabel() || sheet->IsMediaStamp())) {
        if (code == 6012) {
            size = std::clamp(size, 80, 200);
            size = static_cast<int>(std::min<int64_t>(size, m_bVertical ? rect.Width() : rect.Height()));
            m_fontCur.SetPoint(size, 0);
            size = CurrentSize();
        }
        TakeDetail(*this, FREE, false);
        m_bUndetermined = true;
        if (code == 6012) {
            if (m_bVertical) m_rect.SetRight(m_rect.left + size);
            else m_rect.SetBottom(m_rect.top + size);
            m_rcInner = m_rect;
        }
        if (m_pRoot && m_pRoot->GetRTLMode() && !m_bVertical) m_nHAlign = HALIGN_RIGHT;
    } else {
        TakeDetail(*this, LONGTEXT, false);
        m_bUndetermined = true;
    }
}

void CTextObj::TakeInsertedDirection(bool vertical) {
    m_bVertical = vertical ? 1 : 0;
    if (vertical) m_nInLineAlign = INLINE_CENTER;
    for (CNxString* run : m_listViewString)
        if ((run->m_bVertical != 0) != vertical) TurnRun(*run);
}

void CTextObj::AdjustFontToSheet(int size) {
    if (!m_pRoot) return;
    // The font must fit what the printer can reach across the tape; the
    // tape's unprintable edges would clip a line sized to the whole tape.
    tagRECT printable{};
    m_pRoot->GetSheetRect(nullptr, &printable, false);
    const CRect r(printable);
    CLayoutSheet* sheet = m_pRoot->GetLayoutSheet();
    const int extent = static_cast<int>(sheet && sheet->IsPortrait() ? r.Width() : r.Height());
    const int s = size > 0 && size < extent ? size : extent;
    if (m_nCharCount > 0 || m_nTextControl != AUTOLEN) {
        m_fontCur.SetPoint(s, 0);
    } else {
        // The largest font whose cell height fits s: start from the em
        // height of a cell of s and grow smaller until it fits.
        auto measure = [this](int height, tagTEXTMETRIC& tm) {
            tagLOGFONT lf = m_fontCur.elfLogFont;
            lf.lfHeight = height;
            return MeasureFont(lf, tm) && tm.tmHeight > 0;
        };
        tagTEXTMETRIC tm{};
        const bool ok = measure(-s, tm);
        const int64_t th = ok ? tm.tmHeight : s, lead = ok ? tm.tmInternalLeading : 0;
        int height = static_cast<int>(-(int64_t(s) * (th - lead) / th));
        for (; height < 0; ++height) {
            tagTEXTMETRIC t{};
            if (!measure(height, t) || t.tmHeight <= s) break;
        }
        m_fontCur.SetPoint(-height, 0);
    }
    m_nOrgPoint = CurrentSize();
}

int CTextObj::AdjustToPaper(Ngx* given) {
    Ngx* doc = given ? given : m_pRoot;
    if (!doc) return 0;
    if (m_nCharCount > 0) return 0;
    if (m_bUndetermined ? m_nTextControl == FREE : m_nTextControl != FIXEDFRAME) return 0;
    if (m_pParent) return 0;
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    if (!sheet) return 0;
    tagRECT sheetRect{};
    sheet->GetSheetRect(sheetRect);
    tagRECT printable = sheetRect;
    sheet->GetPrintableRect(printable, sheetRect);
    CRect rect(printable);
    if (sheet->IsAuto()) {
        // Along an automatic-length tape the text keeps its own extent.
        if (sheet->IsPortrait()) rect.bottom = rect.top + m_rect.Height();
        else rect.right = rect.left + m_rect.Width();
    }
    if (m_rect.IsRectEmpty()) AdjustFontToSheet(0);
    CTextStatus status;
    status.m_bVertical = sheet->IsPortrait() && rect.Width() < 1080 ? 1 : 0;
    UpdateAttributes(0x200, 0x10, &status);
    if (m_rect.IsRectEmpty()) MoveTo(static_cast<int32_t>(rect.left - m_rect.left), static_cast<int32_t>(rect.top - m_rect.top));
    else MoveTo(rect, 4, 0, tagRECT{});
    Invalidate(nullptr);
    return 1;
}

void CTextObj::CentreBand(CRect& r, bool acrossX, int h) {
    if (acrossX) {
        r.left -= h / 2;
        r.right = r.left + h;
    } else {
        r.top -= h / 2;
        r.bottom = r.top + h;
    }
}

void CTextObj::SetInitPosition(CRect& pos) {
    CentreBand(pos, m_bVertical != 0, CurrentSize());
    m_rcInner = pos;
    m_rect = pos;
}

}  // namespace ngxcore
