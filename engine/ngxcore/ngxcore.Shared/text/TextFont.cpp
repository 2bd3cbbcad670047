// Font, style and paragraph changes of a text object and its property
// records.
#include <algorithm>

#include "document/Ngx.h"
#include "text/TextObj.h"

namespace ngxcore {

void CTextObj::DivideStringAtSpecifiedPos(int a, int b) {
    if (a == b) return;
    CNxString* run = nullptr;
    const int at = GetCharIndexOfString(a, &run, true);
    if (run && at > 0) DivNxString(run, at);
}

void CTextObj::ChangeFontByStatus(CNxFontInfo& font, int64_t mask, CFontStatus* status, CNxString* run) {
    // A run keeps its own bold and italic through a change of face: a bold
    // word stays bold in the new font.
    const unsigned own = (font.IsItalic() ? 1u : 0u) | (font.IsBold() ? 2u : 0u);
    if (mask & 0x1) {
        CNxFontInfo found = font;
        found.QueryEnumLogFont(status->m_strFace, own, -1, font.elfLogFont.lfWeight);
        // A run of East Asian characters in an East Asian face keeps it when
        // the new face is not one.
        if (found.IsMBFont() || !font.IsMBFont() || !run->IsMBCodeIncluded()) font.CopyEnumInfo(found);
    }
    if (mask & 0x4) {
        const auto set = static_cast<unsigned>(status->m_nStyleMask) & 3u;
        const unsigned style = (own & ~set) | (static_cast<unsigned>(status->m_nStyle) & set);
        CNxFontInfo found = font;
        found.QueryEnumLogFont(font.FaceName(), style, -1, 0);
        font.CopyEnumInfo(found);
    }
    if (mask & 0x2) CFontObj::ChangeFontSize(font, status->m_nPoint);
    if (mask & 0x8) font.m_nEffect = status->m_nEffect;
    if (mask & 0x20) font.m_nUnderline = status->m_nUnderline;
    if (mask & 0x10) font.m_nStrikeout = status->m_nStrikeout;
    if (mask & 0x40) font.m_color = status->m_color;
    run->SetFontInfo(font, static_cast<long>(mask));
}

bool CTextObj::TakesObjectFontWhole(const CNxString& run) const {
    return m_fontCur.IsMBFont() || !run.m_FontInfo.IsMBFont() || !run.IsMBCodeIncluded();
}

void CTextObj::ChangeFontByTextProperties(CNxFontInfo& font, CNxString* run) {
    if (TakesObjectFontWhole(*run)) {
        run->SetFontInfo(m_fontCur, -1);
        return;
    }
    font.SetPoint(m_fontCur.m_nPoint, m_fontCur.m_nOrgPoint);
    font.m_nEffect = m_fontCur.m_nEffect;
    font.m_nUnderline = m_fontCur.m_nUnderline;
    font.m_nStrikeout = m_fontCur.m_nStrikeout;
    font.m_color = m_fontCur.m_color;
    run->SetFontInfo(font, -1);
}

bool CTextObj::ChangeFontInfo(uint64_t mask, int64_t sub, CObject* source, bool reorder) {
    if (m_nCharCount <= 0) return false;
    auto* status = dynamic_cast<CFontStatus*>(source);
    if (sub == 0) sub = -1;
    if (m_bRotatedCopy)
        if (auto* parent = dynamic_cast<CTextObj*>(m_pParent)) {
            m_nCaret = parent->m_nCaret;
            m_nSelStart = parent->m_nSelStart;
            m_nSelEnd = parent->m_nSelEnd;
        }
    int from = 0, to = m_nCharCount;
    if (m_bCurrent) {
        from = std::min(m_nSelStart, m_nSelEnd);
        to = std::max(m_nSelStart, m_nSelEnd);
        if (from == to) return false;
    }
    from = std::clamp(from, 0, m_nCharCount);
    to = std::clamp(to, from, m_nCharCount);
    if (m_fontCur.m_nPoint < 0) SetCurrentSize(240);
    DivideStringAtSpecifiedPos(from, 0);
    DivideStringAtSpecifiedPos(to, m_nCharCount);
    int pos = 0;
    for (CNxString* run : m_listString) {
        const int len = static_cast<int>(run->size());
        const int begin = pos;
        pos += len;
        if (pos <= from || begin >= to) continue;
        const bool vertical = (mask & 0x200) && (sub & 0x10);
        if (!vertical)
            if (auto* inner = dynamic_cast<CTextObj*>(run->GetInnerObj())) inner->UpdateAttributes(mask, sub, status);
        if (mask & 0x100) {
            // A run that takes the object font whole needs no copy of its own.
            if (!status && TakesObjectFontWhole(*run)) {
                run->SetFontInfo(m_fontCur, -1);
            } else {
                CNxFontInfo font = run->m_FontInfo;
                if (status)
                    ChangeFontByStatus(font, sub, status, run);
                else
                    ChangeFontByTextProperties(font, run);
            }
        }
        if (mask & 0x200) run->SetCharSpaceInt(m_nCharSpace);
        if (mask & 0x8) run->SetBkColor(this);
    }
    if (reorder) LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
    return true;
}

void CTextObj::SetFontInfo(CNxFontInfo& font) {
    CFontObj::SetFontInfo(font);
    m_bCaretFontChosen = true;
}

bool CTextObj::FontResourceChange() {
    CFontObj::FontResourceChange();
    CNxString::ForgetFontReads();
    for (CNxString* run : m_listString) {
        CNxFontInfo font = run->m_FontInfo;
        font.ChangeToInstalledFont();
        run->SetFontInfo(font, -1);
    }
    m_bCurrent = 0;
    ResizeBlock(true, true, 0);
    return false;
}

bool CTextObj::ChangeTemplateFont() {
    if (!CFontObj::ChangeTemplateFont()) return false;
    ChangeFontInfo(0x100, 0, nullptr);
    ResizeBlock(true, true, 0);
    return true;
}

bool CTextObj::IsSymbolRun(const CNxString& run) {
    if (!run.GetInnerObj()) return false;
    std::u16string kind;
    run.GetInnerObj()->GetClassName(kind);
    return kind == u"Symbol";
}

void CTextObj::SetFontProperty() {
    m_cFontStatus.SetFontStatus(m_fontCur);
    if (IsShrinkKeep() && !m_bCurrent && m_nOrgPoint > 0) m_cFontStatus.m_nPoint = m_nOrgPoint;
}

void CTextObj::SetCurrentFont(bool updatePanel) {
    if (!m_listString.empty() && !m_bNullBlock) {
        int start = 0;
        auto it = RunAt(std::max(m_nCaret - 1, 0), start);
        // A symbol picture lends the caret its size only: its face is no
        // face for text.
        if (it != m_listString.end()) {
            if (IsSymbolRun(**it)) SetCurrentSize((*it)->m_FontInfo.m_nPoint);
            else m_fontCur = (*it)->m_FontInfo;
        }
        m_bCaretFontChosen = false;
    }
    if (updatePanel) GetFontPanel()->SetFontInfo(m_fontCur);
    SetFontProperty();
    CTextStatus& s = GetTextPanel()->m_textStatus;
    s.m_nHAlign = m_nHAlign;
    s.m_nVAlign = m_nVAlign;
    s.m_nTextControl = m_nTextControl;
    s.m_nCharSpace = m_nCharSpace;
    s.m_nLineSpace = m_nLineSpace;
    s.m_bVertical = m_bVertical;
    s.m_bShrink = m_bShrink;
    s.m_bAutoLF = m_bAutoLF;
    s.m_bAspectNormal = m_bAspectNormal;
    s.m_bClipFrame = m_bClipFrame;
    s.m_bAvoidImage = m_bAvoidImage;
    s.m_bOptionsValid = 1;
    NormaliseOptions();
}

void CTextObj::GetFontStatus(int index, _FontProperty& p) {
    if (m_listString.empty() || m_bNullBlock) return;
    int start = 0;
    auto it = RunAt(std::max(index, 0), start);
    if (it == m_listString.end()) return;
    const CNxFontInfo& f = IsSymbolRun(**it) ? m_fontCur : (*it)->m_FontInfo;
    p.bBold = f.IsBold();
    p.bItalic = f.IsItalic();
    p.color = uint32_t(f.m_color);
    p.effect = f.m_nEffect;
    p.fontName = f.FaceName();
    p.fontSize = (*it)->m_FontInfo.m_nPoint;
    p.fontStyle = std::u16string(f.elfStyle);
    p.nStrikeout = f.m_nStrikeout;
    p.nUnderline = f.m_nUnderline;
}

void CTextObj::SetProperties(_TextProperty p) {
    const bool wasShrinkKeep = IsShrinkKeep();
    m_nCharSpace = ClampCharSpace(p.nCharSpace);
    m_nLineSpace = ClampLineSpace(p.nLineSpace);
    m_nHAlign = std::clamp(p.nHAlign, 0, 4);
    m_nVAlign = std::clamp(p.nVAlign, 0, 2);
    m_nInLineAlign = std::clamp(p.nInLineAlign, 0, 3);
    m_nAngle = p.nAngle / 90 * 90 % 360;
    if (p.nTextControl >= 0 && p.nTextControl <= 4) {
        m_nTextControl = p.nTextControl;
        m_bShrink = p.bShrink;
        m_bAutoLF = p.bAutoLF;
        m_bAspectNormal = p.bAspectNormal;
        m_bClipFrame = p.bClipFrame;
        m_bAvoidImage = p.bAvoidImage;
        NormaliseOptions();
        // A fixed frame that does not fit its text to itself clips it.
        if (m_nTextControl == FIXEDFRAME) m_bClipFrame = p.bShrink ? 0 : 1;
    }
    const bool turned = (p.bVertical ? 1 : 0) != m_bVertical;
    m_bVertical = p.bVertical ? 1 : 0;
    for (CNxString* r : m_listString) {
        r->SetFontOrient(m_bVertical);
        r->SetCharSpaceInt(m_nCharSpace);
        r->SetFontRotate(m_nAngle * 10);
    }
    if (turned && wasShrinkKeep) UnshrinkForTurn();
    // The size a shrinking mode returns to is the one the text shows when
    // it enters the mode; outside those modes there is none. It is set
    // before the layout, which fits the text from it: fitted from the size
    // the text had before (an automatic-length text keeps the size it was
    // put on the label with), the text shrank below the size it showed in
    // a frame that held it, and grew back at the next open of the label.
    if (IsShrinkKeep() && !wasShrinkKeep) m_nOrgPoint = m_fontCur.m_nPoint;
    if (m_pRoot) ResizeBlock(true, true, 0);
    if (!IsShrinkKeep()) m_nOrgPoint = 0;
    UpdatePanel(0x200, 0, nullptr);
}

namespace {

int ClampDecoration(int n) { return n < 1 ? 0 : (n > 2 ? 2 : n); }

}  // namespace

#define NX_FONT_SETTER(bit, fill)                 \
    do {                                          \
        CFontStatus status;                       \
        status.m_strFace = m_fontCur.FaceName();  \
        fill;                                     \
        UpdateAttributes(0x108, bit, &status);    \
        CFontObj::UpdatePanel(0x100, bit, nullptr); \
    } while (0)

void CTextObj::SetFontName(const std::u16string& face) { NX_FONT_SETTER(0x1, status.m_strFace = face); }
void CTextObj::SetFontSize(int32_t size) { NX_FONT_SETTER(0x2, status.m_nPoint = size); }
void CTextObj::SetFontStyle(bool bold, bool italic) {
    NX_FONT_SETTER(0x4, status.m_nStyle = (italic ? 1 : 0) + (bold ? 2 : 0));
}
void CTextObj::SetFontBold(bool bold) {
    NX_FONT_SETTER(0x4, status.m_nStyle = (m_fontCur.IsItalic() ? 1 : 0) + (bold ? 2 : 0);
                   status.m_nStyleMask = 2);
}
void CTextObj::SetFontItalic(bool italic) {
    NX_FONT_SETTER(0x4, status.m_nStyle = (italic ? 1 : 0) + (m_fontCur.IsBold() ? 2 : 0);
                   status.m_nStyleMask = 1);
}
void CTextObj::SetFontStyle(const std::u16string& style) {
    // A shrunk wrapped text changes its style at its unshrunk size.
    if (m_nTextControl != LONGTEXT && m_bAutoLF && FittingMode()) SetCurrentSize(m_nOrgPoint);
    const bool changed = CFontObj::ChangeFontStyle(style);
    int from = 0, to = m_nCharCount;
    if (m_bCurrent) {
        from = std::min(m_nSelStart, m_nSelEnd);
        to = std::max(m_nSelStart, m_nSelEnd);
    }
    from = std::clamp(from, 0, m_nCharCount);
    to = std::clamp(to, from, m_nCharCount);
    if (m_nCharCount > 0 && from < to) {
        DivideStringAtSpecifiedPos(from, 0);
        DivideStringAtSpecifiedPos(to, m_nCharCount);
        int pos = 0;
        for (CNxString* run : m_listString) {
            const int begin = pos;
            pos += static_cast<int>(run->size());
            if (pos <= from || begin >= to) continue;
            CNxFontInfo font = run->m_FontInfo;
            const int64_t width = font.elfLogFont.lfWidth;
            if (!font.QueryEnumLogFont(font.FaceName(), style, -1)) continue;
            font.elfLogFont.lfWidth = width;
            run->SetFontInfo(font, 4);
        }
    }
    if (m_fontCur.m_nPoint < 0) SetCurrentSize(240);
    if (changed && m_pRoot) {
        ResizeBlock(true, true, 0);
        if (m_bOrientChanged) ResizeBlock(true, true, 0);
        if (m_pParent) m_pParent->QueryObject(6, 0, 0);
    } else {
        m_bOrientChanged = 0;
    }
    if (m_nCharCount > 0) m_bUndetermined = false;
    CFontObj::UpdatePanel(0x100, 0x4, nullptr);
}
void CTextObj::SetFontEffect(int32_t effect) { NX_FONT_SETTER(0x8, status.m_nEffect = effect); }
void CTextObj::SetTextStrikeout(int32_t n) { NX_FONT_SETTER(0x10, status.m_nStrikeout = ClampDecoration(n)); }
void CTextObj::SetTextUnderLine(int32_t n) { NX_FONT_SETTER(0x20, status.m_nUnderline = ClampDecoration(n)); }
void CTextObj::SetFontColor(uint32_t colour) { NX_FONT_SETTER(0x40, status.m_color = colour); }

#undef NX_FONT_SETTER

bool CTextObj::SetTextStatus(int64_t bit, const CTextStatus& status) {
    CTextStatus copy = status;
    UpdateAttributes(0x80000200, bit, &copy);
    return UpdatePanel(0x200, 0, nullptr);
}

void CTextObj::SetRTLMode(bool rtl) {
    if (m_bVertical) return;
    CTextStatus s;
    s.m_nHAlign = m_nHAlign;
    if (rtl && m_nHAlign == HALIGN_LEFT) s.m_nHAlign = HALIGN_RIGHT;
    if (!rtl && m_nHAlign == HALIGN_RIGHT) s.m_nHAlign = HALIGN_LEFT;
    UpdateAttributes(512, 0x1, &s);
    Invalidate(nullptr);
}

void CTextObj::SetTextHAlign(int32_t align) {
    CTextStatus s;
    s.m_nHAlign = std::clamp(align, 0, 4);
    SetTextStatus(0x1, s);
}
void CTextObj::SetTextVAlign(int32_t align) {
    CTextStatus s;
    s.m_nVAlign = std::clamp(align, 0, 2);
    SetTextStatus(0x2, s);
}
void CTextObj::SetTextCharSpace(int32_t space) {
    CTextStatus s;
    s.m_nCharSpace = space;
    SetTextStatus(0x4, s);
}
void CTextObj::SetTextLineSpace(int32_t space) {
    CTextStatus s;
    // Beyond -100..100 the in-line rule divides by zero.
    s.m_nLineSpace = ClampLineSpace(space);
    SetTextStatus(0x8, s);
}
void CTextObj::UnshrinkForTurn() {
    // Wrapped and fitted, a text is fitted from the size it has, and the
    // size it was shrunk to for the other direction would leave it smaller
    // than a new text turned so. It starts again from its unshrunk size, the
    // largest run at it and the others in proportion (the fitting modes keep
    // the aspect, so no width).
    if (!m_bAutoLF || !FittingMode() || m_nOrgPoint <= 0 || m_listString.empty()) return;
    const double f = double(m_nOrgPoint) / std::max(1, LargestRunPoint());
    for (CNxString* r : m_listString)
        r->SetFontSize(CSize(0, static_cast<int>(r->m_FontInfo.m_nPoint * f + 0.5)));
    SetCurrentSize(m_listString.back()->m_FontInfo.m_nPoint);
}

void CTextObj::SetTextVertical(int32_t on) {
    CTextStatus s;
    s.m_bVertical = on ? 1 : 0;
    SetTextStatus(0x10, s);
}
void CTextObj::SetTextControl(int32_t mode) {
    CTextStatus s;
    s.m_nTextControl = std::clamp(mode, 0, 4);
    SetTextStatus(0x20, s);
}

}  // namespace ngxcore
