#include "text/TextObj.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "base/ShortCopy.h"
#include "document/Ngx.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "package/NgxCtrl.h"
#include "text/SpareRunNodes.h"

namespace ngxcore {

CNxPanel* CTextObj::m_pPanel = nullptr;
uint16_t CTextObj::m_wZero = 0, CTextObj::m_wNine = 0, CTextObj::m_wLargeA = 0, CTextObj::m_wLargeZ = 0,
         CTextObj::m_wSmallA = 0, CTextObj::m_wSmallZ = 0, CTextObj::m_wFullSpace = 0;

namespace {

CNxObj* CreateInRect(const CRect& rect) { return new CTextObj(rect); }

// The text kind and its three insert commands.
const NxObjKindRegistration<CTextObj> kTextKind("CTextObj", &CTextObj::m_pPanel, &CreateInRect, 6012);
const bool kInsertsRegistered = (CNxObjRegistry::RegisterInsert(6016, &CreateInRect),
                                 CNxObjRegistry::RegisterInsert(6017, &CreateInRect), true);

const char* const kControlNames = "FIXEDFRAME,LONGTEXT,AUTOLEN,FREE,LONGTEXTFIXED";
const char* const kHAlignNames = "LEFT,CENTER,RIGHT,JUSTIFY,EQUALLEN";
const char* const kVAlignNames = "TOP,CENTER,BOTTOM";
const char* const kInLineNames = "BASELINE,TOP,CENTER,BOTTOM";

}  // namespace

CTextPanel* CTextObj::GetTextPanel() {
    if (!m_pPanel) {
        auto* panel = new CTextPanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pPanel = panel;
    }
    return static_cast<CTextPanel*>(m_pPanel);
}

CNxPanel* CTextObj::GetPanel() { return GetTextPanel(); }

CTextObj::CTextObj() {
    (void)kInsertsRegistered;
    CommonInit();
    m_nOrgPoint = CurrentSize();
    m_rcInner = CRect(0, 0, 0, 0);
    m_bUndetermined = true;
}

CTextObj::CTextObj(const CRect& frame) : CFontObj(frame) {
    CommonInit();
    GetFontPanel()->GetFontInfo(m_fontCur);
    m_nOrgPoint = CurrentSize();
    m_rcInner = frame;
    CTextPanel* panel = GetTextPanel();
    UpdateAttributes(~0ull, -1, panel);
    UpdateAttributes(0x100, -1, GetFontPanel());
    UpdateAttributes(0x200, -1, panel);
    m_bShrink = 1;
    m_bClipFrame = 0;
    m_bUndetermined = true;
    m_pen.m_nStyle = 5;
    m_brush.m_nStyle = 1;
    m_nFillMethod = 0;
}

CTextObj::CTextObj(CNxObj* source) {
    if (source) CNxObj::Copy(source);
    CommonInit();
    m_nOrgPoint = CurrentSize();
    UpdateAttributes(0x200, 0, nullptr);
    m_nTextControl = FIXEDFRAME;
    m_bShrink = 1;
    m_bAutoLF = 0;
    m_bAspectNormal = 1;
    m_bClipFrame = 0;
    m_bUndetermined = false;
    if (source) {
        CRect r = source->m_rect;
        r.NormalizeRect();
        MoveTo(static_cast<const tagRECT&>(r));
    }
}

CTextObj::~CTextObj() {
    FreeRuns();
    delete m_pRotatedCopy;
}

void CTextObj::FreeRuns() {
    // The runs go to the kept runs with their tables' storage: the text laid
    // out next cuts as many runs at its first size, and a label's texts are
    // made and let go together.
    for (CNxString* run : m_listString) CNxString::Recycle(run);
    SpareRunNodes::Free(m_listString);
    SpareRunNodes::Free(m_listViewString);
}

void CTextObj::CommonInit() {
    m_nCharCount = 0;
    m_nCaret = m_nSelStart = m_nSelEnd = 0;
    m_bCurrent = 0;
    m_nTextControl = FREE;
    m_nHAlign = HALIGN_LEFT;
    m_nVAlign = VALIGN_CENTER;
    m_nInLineAlign = INLINE_BASELINE;
    m_bVertical = 0;
    m_nCharSpace = m_nLineSpace = 0;
    m_nShrinkRatio = 10000;
    m_bNullBlock = m_bCombinedChars = 0;
    m_bInputResize = false;
    m_bLastClm = 0;
    m_nLock = 0;
    CTextPanel* panel = GetTextPanel();
    const TextDetailOption o = panel->GetDetailOption(m_nTextControl);
    m_bShrink = o.bShrink;
    m_bAutoLF = o.bAutoLF;
    m_bAspectNormal = o.bAspectNormal;
    m_bAvoidImage = o.bAvoidImage;
    m_bClipFrame = (m_nTextControl == FIXEDFRAME && m_bShrink == 0) ? 1 : 0;
    if (m_wZero == 0) {
        m_wZero = 0xFF10;
        m_wNine = 0xFF19;
        m_wLargeA = 0xFF21;
        m_wLargeZ = 0xFF3A;
        m_wSmallA = 0xFF41;
        m_wSmallZ = 0xFF5A;
        m_wFullSpace = 0x3000;
    }
    m_strObjectName = u"Text";
}

CTextObj* CTextObj::CloneText() {
    auto* copy = new CTextObj(m_rect);
    copy->Copy(*this);
    return copy;
}

CTextObj* CTextObj::Copy(const CTextObj& source) {
    if (&source == this) return this;
    CFontObj::Copy(source);
    CopyAttributes(const_cast<CTextObj*>(&source), ~0ull);
    m_strText = source.m_strText;
    m_vecImageRect = source.m_vecImageRect;
    m_rcInner = source.m_rcInner;
    m_vecNumArea = source.m_vecNumArea;
    m_nCaret = source.m_nCaret;
    m_nCharCount = source.m_nCharCount;
    m_nSelStart = source.m_nSelStart;
    m_nSelEnd = source.m_nSelEnd;
    m_bNullBlock = source.m_bNullBlock;
    m_nOrgPoint = source.m_nOrgPoint;
    m_bCombinedChars = source.m_bCombinedChars;
    m_nTextControl = source.m_nTextControl;
    m_bShrink = source.m_bShrink;
    m_bAutoLF = source.m_bAutoLF;
    m_bAspectNormal = source.m_bAspectNormal;
    m_bClipFrame = source.m_bClipFrame;
    m_bAvoidImage = source.m_bAvoidImage;
    m_vecVisualSlot = source.m_vecVisualSlot;
    m_nItemCount = source.m_nItemCount;
    FreeRuns();
    for (const CNxString* run : source.m_listString) {
        auto* copy = new CNxString;
        *copy = *run;
        if (CNxObj* inner = copy->GetInnerObj()) inner->m_pParent = this;
        m_listString.push_back(copy);
    }
    LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
    m_rect = source.m_rect;
    m_vecLine = source.m_vecLine;
    m_sizeText = source.m_sizeText;
    m_sizeBlock = source.m_sizeBlock;
    m_bUndetermined = false;
    return this;
}

bool CTextObj::CopyAttributes(CNxObj* source, uint64_t mask) {
    if (!source) return false;
    const uint32_t m = static_cast<uint32_t>(mask);
    if (!((m & 0x80000000u) && m != 0xFFFFFFFFu)) CFontObj::CopyAttributes(source, mask);
    if (typeid(*source) == typeid(CTextObj)) {
        auto* src = static_cast<CTextObj*>(source);
        m_bVertical = src->m_bVertical;
        m_nHAlign = src->m_nHAlign;
        m_nVAlign = src->m_nVAlign;
        m_nInLineAlign = src->m_nInLineAlign;
        m_nTextControl = src->m_nTextControl;
        m_bShrink = src->m_bShrink;
        m_bAutoLF = src->m_bAutoLF;
        m_bAspectNormal = src->m_bAspectNormal;
        m_bClipFrame = src->m_bClipFrame;
        m_bAvoidImage = src->m_bAvoidImage;
        m_nCharSpace = src->m_nCharSpace;
        m_nLineSpace = ClampLineSpace(src->m_nLineSpace);
        m_nOrgPoint = src->m_nOrgPoint;
        m_nShrinkRatio = src->m_nShrinkRatio;
        m_bCurrent = 0;
        m_nSelStart = 0;
        m_nSelEnd = m_nCharCount;
        if (mask & 0x400) {
            CFontStatus status;
            status.m_strFace = m_fontCur.FaceName();
            status.m_nPoint = CurrentSize();
            ChangeFontInfo(0x100, 3, &status);
        } else {
            ChangeFontInfo(0x100, 0, nullptr);
        }
        m_bUndetermined = false;
    }
    return true;
}

void CTextObj::NormaliseOptions() {
    switch (m_nTextControl) {
    case FIXEDFRAME: m_bAvoidImage = 0; break;
    case LONGTEXT: m_bShrink = 0, m_bAutoLF = 1, m_bAspectNormal = 1, m_bClipFrame = 0; break;
    case AUTOLEN: m_bShrink = 1, m_bAutoLF = 0, m_bAspectNormal = 1, m_bClipFrame = 0, m_bAvoidImage = 0; break;
    case FREE: m_bShrink = 0, m_bAutoLF = 0, m_bClipFrame = 0, m_bAvoidImage = 0; break;
    case LONGTEXTFIXED:
        m_bShrink = 1, m_bAutoLF = 1, m_bAspectNormal = 1, m_bClipFrame = 0, m_bAvoidImage = 0;
        break;
    default: break;
    }
}

int CTextObj::NewOption2OldOption() const {
    switch (m_nTextControl) {
    case FREE: return 0;
    case LONGTEXT: return 3;
    case AUTOLEN: return 5;
    case LONGTEXTFIXED: return 7;
    case FIXEDFRAME:
        if (m_bAutoLF) return m_bShrink ? 6 : 3;
        if (m_bClipFrame) return 1;
        return m_bAspectNormal ? 2 : 4;
    default: return 0;
    }
}

void CTextObj::OldOption2NewOption(int option) {
    auto set = [this](int mode, int shrink, int autoLF, int aspect, int clip) {
        m_nTextControl = mode;
        m_bShrink = shrink;
        m_bAutoLF = autoLF;
        if (aspect >= 0) m_bAspectNormal = aspect;
        if (clip >= 0) m_bClipFrame = clip;
    };
    switch (option) {
    case 1: set(FIXEDFRAME, 0, 0, 1, 1); break;
    case 2: set(FIXEDFRAME, 1, 0, 1, 0); break;
    case 3: set(m_bClipFrame ? FIXEDFRAME : LONGTEXT, 0, 1, 1, -1); break;
    case 4: set(FIXEDFRAME, 1, 0, 0, 0); break;
    case 5: set(AUTOLEN, 1, 0, 1, 0); break;
    case 6: set(FIXEDFRAME, 1, 1, 1, 0); break;
    case 7: set(LONGTEXTFIXED, 1, 1, 1, 0); break;
    default: set(FREE, 0, 0, -1, 0); break;
    }
}

void CTextObj::SetTextOption(int option) {
    if (option != 0 || !(m_nTextControl == LONGTEXT || m_nTextControl == AUTOLEN || m_nTextControl == FREE))
        return;
    m_nTextControl = FIXEDFRAME;
    m_bShrink = m_bAutoLF = m_bAspectNormal = 1;
    m_bClipFrame = m_bAvoidImage = 0;
    m_bUndetermined = false;
    if (m_nOrgPoint == 0) m_nOrgPoint = CurrentSize();
}

void CTextObj::SetTextOptionDefault(int free) {
    m_nTextControl = free ? FREE : FIXEDFRAME;
    m_bShrink = m_bAutoLF = m_bAspectNormal = free ? 0 : 1;
    m_bClipFrame = 0;
    m_bUndetermined = free != 0;
    if (m_nOrgPoint == 0) m_nOrgPoint = CurrentSize();
    m_nHAlign = (m_pRoot && m_pRoot->GetRTLMode() && !m_bVertical) ? HALIGN_RIGHT : HALIGN_LEFT;
}

void CTextObj::SetTextOptionCableDefault(int autolen) {
    m_nTextControl = autolen ? AUTOLEN : FIXEDFRAME;
    m_bShrink = 1;
    m_bAutoLF = 0;
    m_bAspectNormal = 1;
    m_bClipFrame = 0;
    m_bUndetermined = autolen != 0;
    if (m_nOrgPoint == 0) m_nOrgPoint = CurrentSize();
    m_nHAlign = (m_pRoot && m_pRoot->GetRTLMode() && !m_bVertical) ? HALIGN_RIGHT : HALIGN_LEFT;
}

void CTextObj::SetTextProperty() {
    CTextStatus& s = GetTextPanel()->m_textStatus;
    s.m_nHAlign = m_nHAlign;
    s.m_nVAlign = m_nVAlign;
    s.m_nTextControl = m_nTextControl;
    s.m_bShrink = m_bShrink;
    s.m_bAutoLF = m_bAutoLF;
    s.m_bAspectNormal = m_bAspectNormal;
    s.m_bClipFrame = m_bClipFrame;
    s.m_bAvoidImage = m_bAvoidImage;
    s.m_bVertical = m_bVertical;
    s.m_nCharSpace = m_nCharSpace;
    s.m_nLineSpace = m_nLineSpace;
    s.m_bOptionsValid = 1;
    NormaliseOptions();
}

bool CTextObj::UpdateAttributes(uint64_t mask, int64_t sub, CObject* source) {
    if (mask & 0x100) m_bCaretFontChosen = true;
    if (m_nTextControl != LONGTEXT && m_bAutoLF && FittingMode()) SetCurrentSize(m_nOrgPoint);
    bool changed = CFontObj::UpdateAttributes(mask, sub, source);
    CObject* src = source ? source : GetTextPanel();
    if (mask & 0x200) {
        if (sub == 0 && dynamic_cast<CFontPanel*>(src)) src = GetTextPanel();
        if (auto* panel = dynamic_cast<CTextPanel*>(src)) changed |= UpdateAttributesByPanel(sub, panel);
        else if (auto* status = dynamic_cast<CTextStatus*>(src)) changed |= UpdateAttributesByStatus(sub, status);
    } else if ((mask & 0x100) && (sub & 0x02) && source) {
        const int n = std::abs(m_nSelStart - m_nSelEnd);
        if (n == m_nCharCount) m_nOrgPoint = CurrentSize();
        else if (n > 0 && m_nOrgPoint < CurrentSize()) m_nOrgPoint = CurrentSize();
        else if (!m_bCurrent) m_nOrgPoint = CurrentSize();
    }
    if (mask & (0x200 | 0x008)) {
        int64_t passed = sub;
        bool pass = true;
        if (mask & 0x200) {
            if (sub == 0x10) pass = false;
            passed = sub & ~int64_t(0x10);
        }
        if (pass) {
            for (CNxString* run : m_listViewString)
                if (auto* inner = dynamic_cast<CTextObj*>(run->GetInnerObj()))
                    inner->UpdateAttributes(mask & ~uint64_t(0x100), passed, source);
        }
    }
    if (mask & (0x100 | 0x200)) ChangeFontInfo(mask, sub, dynamic_cast<CFontStatus*>(src));
    if (m_fontCur.m_nPoint < 0) SetCurrentSize(240);
    if (changed && m_pRoot) {
        if (m_bOrientChanged) ResizeBlock(true, true, 0);
        ResizeBlock(true, true, 0);
        if (m_pParent) m_pParent->QueryObject(6, 0, 0);
    } else {
        m_bOrientChanged = 0;
    }
    if (m_nCharCount > 0) m_bUndetermined = false;
    return changed;
}

void CTextObj::TurnRun(CNxString& run) {
    run.SetFontOrient(m_bVertical);
    run.SetCharSpaceInt(m_nCharSpace);
    run.SetFontRotate(m_nAngle * 10);
    if (dynamic_cast<CTextObj*>(run.GetInnerObj())) run.RecalcStringSize(nullptr, 1);
}

bool CTextObj::UpdateAttributesByPanel(int64_t& sub, CTextPanel* panel) {
    if (sub == 0) sub = -1;
    if (sub & 0x01) m_nHAlign = panel->m_nHAlign;
    if (sub & 0x02) m_nVAlign = panel->m_nVAlign;
    if (sub & 0x04) m_nCharSpace = ClampCharSpace(panel->m_nCharSpace);
    if (sub & 0x08) m_nLineSpace = ClampLineSpace(panel->m_nLineSpace);
    if (sub & 0x10) {
        if (m_bCombinedChars) {
            m_bVertical = 0;
        } else if ((panel->m_bVertical != 0) != (m_bVertical != 0)) {
            m_bOrientChanged = 1;
            m_bVertical = panel->m_bVertical ? 1 : 0;
            UnshrinkForTurn();
            if (m_nCharCount > 0 || m_bFormTemplate) {
                if (m_pRoot) m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + m_rect.Height(),
                                            m_rect.top + m_rect.Width());
                for (CNxString* run : m_listViewString) TurnRun(*run);
                ResizeBlock(true, true, 0);
            }
        }
    }
    if ((sub & 0x20) && !m_bCombinedChars) {
        const bool wasFitting = FittingMode();
        m_nTextControl = panel->m_nTextControl;
        m_bAvoidImage = panel->m_bAvoidImage;
        m_bShrink = panel->m_bShrink;
        m_bAutoLF = panel->m_bAutoLF;
        m_bAspectNormal = panel->m_bAspectNormal;
        m_bClipFrame = panel->m_bClipFrame;
        if (!wasFitting && FittingMode()) m_nOrgPoint = CurrentSize();
    }
    for (CNxString* run : m_listViewString) {
        run->SetFontOrient(m_bVertical);
        run->SetCharSpaceInt(m_nCharSpace);
    }
    return true;
}

bool CTextObj::UpdateAttributesByStatus(int64_t sub, CTextStatus* status) {
    if (sub & 0x01) m_nHAlign = status->m_nHAlign;
    if (sub & 0x02) m_nVAlign = status->m_nVAlign;
    if (sub & 0x04) m_nCharSpace = ClampCharSpace(status->m_nCharSpace);
    if (sub & 0x08) m_nLineSpace = ClampLineSpace(status->m_nLineSpace);
    if ((sub & 0x10) && (status->m_bVertical != 0) != (m_bVertical != 0)) {
        m_bOrientChanged = 1;
        m_bVertical = status->m_bVertical ? 1 : 0;
        UnshrinkForTurn();
        if (m_pRoot)
            m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + m_rect.Height(), m_rect.top + m_rect.Width());
        if (m_nCharCount > 0 || m_bFormTemplate) {
            for (CNxString* run : m_listViewString) TurnRun(*run);
            ResizeBlock(true, true, 0);
        }
    }
    if (sub & 0x20) {
        m_nOrgPoint = CurrentSize();
        m_nTextControl = std::clamp(status->m_nTextControl, 0, 4);
        if (status->m_bOptionsValid) {
            m_bAvoidImage = status->m_bAvoidImage;
            m_bShrink = status->m_bShrink;
            m_bAutoLF = status->m_bAutoLF;
            m_bAspectNormal = status->m_bAspectNormal;
            m_bClipFrame = status->m_bClipFrame;
        } else {
            const TextDetailOption o = GetTextPanel()->GetDetailOption(m_nTextControl);
            m_bShrink = o.bShrink;
            m_bAutoLF = o.bAutoLF;
            m_bAspectNormal = o.bAspectNormal;
            m_bAvoidImage = o.bAvoidImage;
            m_bClipFrame = o.bClipFrame;
        }
    }
    for (CNxString* run : m_listViewString) {
        run->SetFontOrient(m_bVertical);
        run->SetCharSpaceInt(m_nCharSpace);
    }
    return true;
}

bool CTextObj::UpdatePanel(uint64_t mask, int64_t sub, CObject* target) {
    const bool base = CFontObj::UpdatePanel(mask, sub, target);
    auto* panel = dynamic_cast<CTextPanel*>(target ? target : GetTextPanel());
    if ((mask & 0x200) && panel) {
        panel->m_nTextControl = m_nTextControl;
        panel->m_bShrink = m_bShrink;
        panel->m_bAutoLF = m_bAutoLF;
        panel->m_bAspectNormal = m_bAspectNormal;
        panel->m_bClipFrame = m_bClipFrame;
        panel->m_bAvoidImage = m_bAvoidImage;
        panel->m_nHAlign = m_nHAlign;
        panel->m_nVAlign = m_nVAlign;
        panel->m_bVertical = m_bVertical;
        panel->m_nLineSpace = ClampLineSpace(m_nLineSpace);
        panel->m_nCharSpace = m_nCharSpace;
        return true;
    }
    if ((mask & 0x100) && panel) panel->SetFontInfo(m_fontCur);
    return base;
}

int64_t CTextObj::QueryObject(uint32_t code, uint64_t arg, int64_t extra) {
    if (m_bRotatedCopy) {
        if (auto* parent = dynamic_cast<CTextObj*>(m_pParent)) {
            m_nCaret = parent->m_nCaret;
            m_nSelStart = parent->m_nSelStart;
            m_nSelEnd = parent->m_nSelEnd;
        }
    }
    const bool linkChild = (m_nLinkState & 1) != 0;
    auto anyRun = [this](auto pred) {
        return std::any_of(m_listString.begin(), m_listString.end(), pred);
    };
    switch (code) {
    case 4: return linkChild ? 0 : 1;
    case 10: return m_bCurrent;
    case 11: return m_nSelStart != m_nSelEnd ? 1 : 0;
    case 12: return m_vecNumArea.empty() ? 0 : 1;
    case 13: return IsNumberingEnabled();
    case 14: return linkChild ? 0 : 264959;
    case 15:
        if (CFontObj::QueryObject(15, arg, extra)) return 1;
        return anyRun([](CNxString* r) {
                   auto* t = dynamic_cast<CTextObj*>(r->GetInnerObj());
                   return t && t->QueryObject(15, 0, 0) == 1;
               })
                   ? 1
                   : 0;
    case 16:
        if (m_nCharCount == 0 && m_bNullBlock == 0) return 1;
        if (arg) return anyRun([](CNxString* r) { return r->IsPrintableCharIncluded() != 0; }) ? 0 : 1;
        return 0;
    case 21:
        if (m_bAvoidImage && CompareImageRect()) {
            Invalidate(nullptr);
            ResizeBlock(true, true, 0);
            Invalidate(nullptr);
        }
        return 0;
    case 22: return 229;
    case 23: return m_bNullBlock;
    case 26: return m_bAspectNormal == 0 ? 1 : 0;
    case 32: return IsKumimojiEnabled();
    case 36:
    case 41:
        return (QueryObject(16, 0, 0) == 0 || QueryObject(15, 0, 0) == 1 || m_pen.m_nStyle != 5 ||
                m_brush.m_nStyle != 1)
                   ? 1
                   : 0;
    case 38: return m_bNullBlock == 0 ? 1 : 0;
    case 43:
        if (linkChild) return 0;
        return anyRun([](CNxString* r) { return r->GetInnerObj() != nullptr; }) ? 1 : 0;
    default: return CFontObj::QueryObject(code, arg, extra);
    }
}

int CTextObj::IsNullBlock(long strict) const {
    if (m_nCharCount == 0 && m_bNullBlock == 0) return 1;
    if (strict == 0) return 0;
    for (const CNxString* r : m_listString)
        if (r->IsPrintableCharIncluded()) return 0;
    return 1;
}

bool CTextObj::IsOutOfExistence() {
    return m_nCharCount == 0 && m_bNullBlock == 0 && m_pen.m_nStyle == 5 && m_brush.m_nStyle == 1 &&
           m_nLinkState == 0;
}

bool CTextObj::IsMBCodeIncluded() const {
    for (const CNxString* r : m_listString)
        if (r->IsMBCodeIncluded()) return true;
    return false;
}

CSize CTextObj::GetTextCapacity() const {
    int angle = m_nAngle;
    if (m_bVertical) angle += 90;
    angle = ((angle % 360) + 360) % 360;
    int64_t along = angle % 180 == 0 ? m_rect.Width() : m_rect.Height();
    const int64_t across = angle % 180 == 0 ? m_rect.Height() : m_rect.Width();
    int64_t b = 0;
    if (m_pen.m_nStyle != 5) {
        b = 2 * m_pen.m_width.x + 20;
        along -= b;
    }
    const int64_t s = std::max(CurrentSize(), 2);
    return CSize(along / (s / 2), std::max<int64_t>(1, (across - b) / s));
}

void CTextObj::GetInnerObjects(std::vector<INxObj*>& out) {
    out.clear();
    for (CNxString* r : m_listString)
        if (CNxObj* inner = r->GetInnerObj()) out.push_back(inner);
}

bool CTextObj::ReleaseObjects(CNxObjList& list) {
    CNxObjList images;
    if (GetImageList(images) < 0) return false;
    auto at = std::find(list.begin(), list.end(), static_cast<CNxObj*>(this));
    if (at != list.end()) ++at;
    list.splice(at, images);
    return true;
}

void CTextObj::SetCurrentFlag() {
    m_bCurrent = 1;
    RefreshRotatedObj();
}

void CTextObj::ResetCurrentFlag() {
    delete m_pRotatedCopy;
    m_pRotatedCopy = nullptr;
    m_bCurrent = 0;
    m_bUndetermined = false;
}

void CTextObj::SetRoot(Ngx* doc) {
    CFontObj::SetRoot(doc);
    for (CNxString* r : m_listString) r->SetRoot(doc);
}

void CTextObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CFontObj::SetLayoutSheet(sheet);
    for (CNxString* r : m_listViewString) r->SetLayoutSheet(sheet);
}

void CTextObj::RebuildText() {
    // A fit rebuilds the text at every size it tries, from runs that are
    // mostly a few units long (kana between kanji, a word): those are
    // copied unit by unit, where a call to copy them cost more than the
    // copy. The runs are gathered into the text as it stands, which mostly
    // has their length already: only a text that grew is sized first, and
    // gathered again into blocks (appending a run's units by its iterators
    // would make each run a string of its own first).
    auto gather = [this](char16_t* const to, const size_t room) -> size_t {
        size_t at = 0;
        for (const CNxString* r : m_listString) {
            const size_t n = r->size();
            if (n > room - at) return SIZE_MAX;
            const uint16_t* const from = r->data();
            CopyFewUnits(to + at, from, n);
            at += n;
        }
        return at;
    };
    size_t at = gather(m_strText.data(), m_strText.size());
    if (at == SIZE_MAX) {
        size_t total = 0;
        for (const CNxString* r : m_listString) total += r->size();
        m_strText.resize(total);
        at = gather(m_strText.data(), total);
    }
    m_strText.resize(at);
    m_nCharCount = static_cast<int32_t>(m_strText.size());
}

void CTextObj::RebuildRuns() {
    FreeRuns();
    CNxString* run = nullptr;
    for (char16_t c : m_strText) {
        if (!run) {
            run = new CNxString(this);
            m_listString.push_back(run);
        }
        if (c == kObjectMark) {
            // The placeholder stands alone in its run.
            if (!run->empty()) {
                run = new CNxString(this);
                m_listString.push_back(run);
            }
            run->push_back(c);
            run = nullptr;
            continue;
        }
        run->push_back(c);
        if (c == kParaEnd) run = nullptr;
    }
    m_nCharCount = static_cast<int32_t>(m_strText.size());
}

void CTextObj::SetText(const std::u16string& text, bool selOnly) {
    if (m_nLock & 1) return;
    m_bTemplateObject = false;
    if (m_bRotatedCopy)
        if (auto* parent = dynamic_cast<CTextObj*>(m_pParent)) m_nCaret = parent->m_nCaret;
    const CNxFontInfo saved = m_fontCur;
    // The items of the text being replaced are of no more use; its shaping
    // is the label's, as a text of the same words may take it.
    if (m_pShapeCache) m_pShapeCache->Clear();
    const CRunShapeCache::Scope shaping(ShapeCache());
    ChangeMBFont(Ngx::m_LangID, text.c_str());
    if (!selOnly) {
        m_nSelStart = 0;
        m_nSelEnd = m_nCharCount;
    }
    DeleteStringImpl(0, false);
    AddText(text.substr(0, text.find(u'\0')), false);
    m_fontCur = saved;
    // Cut into items only: the runs' fonts change just below, and the layout
    // that follows measures every run again at them.
    DivUniscribeItems(false);
    const bool input = m_bInputResize;
    m_bInputResize = true;
    // The free-size layout puts the runs in drawing order from the logical
    // list, reading none of the order before it; the others may keep that
    // order with the layout they keep.
    ChangeFontInfo(256, 0, nullptr, !LaysOutFreeSize());
    ResizeBlock(true, true, 0);
    m_bInputResize = input;
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
    m_bUndetermined = false;
}

// ---- the text element ----

namespace {

// The reference size a font element stores, as written; 0 when it has none.
int32_t StoredOrgSize(CNgxCtrl& ctrl, xmlNodePtr node) {
    xmlNodePtr info = node ? ctrl.GetNode("text:nxFontInfo", node) : nullptr;
    xmlNodePtr ext = info ? ctrl.GetNode("text:fontExt", info) : nullptr;
    const std::u16string stored = ext ? ctrl.GetAttributeString("orgSize", ext, u"") : u"";
    if (!CNgxCtrl::IsLengthText(stored)) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(CNgxCtrl::PtToPtdpi(stored), 0, INT32_MAX));
}

// Where an index of the text lands in the stored text: the characters XML
// cannot hold are left out of the file, so every count
// written beside the text (run lengths, numbering bounds) leaves them out
// too, or reading gives styles and numbers to the characters after them.
class StoredIndex {
public:
    explicit StoredIndex(const std::u16string& text) {
        if (std::all_of(text.begin(), text.end(), CNgxCtrl::XmlCanHold)) return;
        kept_.assign(text.size() + 1, 0);
        for (size_t i = 0; i < text.size(); ++i)
            kept_[i + 1] = kept_[i] + (CNgxCtrl::XmlCanHold(text[i]) ? 1 : 0);
    }
    int64_t operator()(int64_t i) const {
        if (kept_.empty() || i <= 0) return i;
        const int64_t n = static_cast<int64_t>(kept_.size()) - 1;
        return i >= n ? kept_.back() + (i - n) : kept_[static_cast<size_t>(i)];
    }

private:
    std::vector<int32_t> kept_;
};

}  // namespace

void CTextObj::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    if (!node) return;
    if (save) {
        CFontObj::SerializeXML(ctrl, node, save);
    } else {
        CNxObj::SerializeXML(ctrl, node, save);
        CNxString::ReadFont(ctrl, node, m_fontCur);
        SerializeOtherFonts(ctrl, node, save);
    }
    if (save) {
        if (xmlNodePtr c = ctrl.CreateNode("text:textControl", node)) {
            ctrl.SetAttributeEnum("control", m_nTextControl, c, kControlNames);
            ctrl.SetAttributeBOOL("clipFrame", m_bClipFrame != 0, c);
            ctrl.SetAttributeBOOL("aspectNormal", m_bAspectNormal != 0, c);
            ctrl.SetAttributeBOOL("shrink", m_bShrink != 0, c);
            ctrl.SetAttributeBOOL("autoLF", m_bAutoLF != 0, c);
            ctrl.SetAttributeBOOL("avoidImage", m_bAvoidImage != 0, c);
        }
        if (xmlNodePtr a = ctrl.CreateNode("text:textAlign", node)) {
            ctrl.SetAttributeEnum("horizontalAlignment", m_nHAlign, a, kHAlignNames);
            ctrl.SetAttributeEnum("verticalAlignment", m_nVAlign, a, kVAlignNames);
            ctrl.SetAttributeEnum("inLineAlignment", m_nInLineAlign, a, kInLineNames);
        }
        if (xmlNodePtr s = ctrl.CreateNode("text:textStyle", node)) {
            ctrl.SetAttributeBOOL("vertical", m_bVertical != 0, s);
            ctrl.SetAttributeBOOL("nullBlock", m_bNullBlock != 0, s);
            ctrl.SetAttributeLong("charSpace", m_nCharSpace, s);
            ctrl.SetAttributeLong("lineSpace", m_nLineSpace, s);
            ctrl.SetAttributeString("orgPoint", CNgxCtrl::PtdpiToPt(m_nOrgPoint), s);
            ctrl.SetAttributeBOOL("combinedChars", m_bCombinedChars != 0, s);
        }
        // What XML cannot hold is left out here, as the counts written
        // beside the text leave it out (StoredIndex). Left to the writer, a
        // NUL (a paste may hold one) ended the stored text there, and every
        // character after it was lost with the next save.
        std::u16string data;
        data.reserve(m_strText.size());
        for (const char16_t u : m_strText)
            if (CNgxCtrl::XmlCanHold(u)) data.push_back(u == u'\r' ? u'\n' : u);
        ctrl.CreateNodeData("nx:data", data, node);
        SerializeNumbering(ctrl, node, 1);
        SerializeStrings(ctrl, node, true);
        return;
    }
    xmlNodePtr c = ctrl.GetNode("text:textControl", node);
    m_nTextControl = ctrl.GetAttributeEnum("control", c, kControlNames, FREE);
    m_bClipFrame = ctrl.GetAttributeBOOL("clipFrame", c, false);
    m_bAspectNormal = ctrl.GetAttributeBOOL("aspectNormal", c, true);
    m_bShrink = ctrl.GetAttributeBOOL("shrink", c, false);
    m_bAutoLF = ctrl.GetAttributeBOOL("autoLF", c, false);
    m_bAvoidImage = ctrl.GetAttributeBOOL("avoidImage", c, false);
    xmlNodePtr a = ctrl.GetNode("text:textAlign", node);
    m_nHAlign = ctrl.GetAttributeEnum("horizontalAlignment", a, kHAlignNames, HALIGN_LEFT);
    m_nVAlign = ctrl.GetAttributeEnum("verticalAlignment", a, kVAlignNames, VALIGN_TOP);
    m_nInLineAlign = ctrl.GetAttributeEnum("inLineAlignment", a, kInLineNames, INLINE_BASELINE);
    xmlNodePtr s = ctrl.GetNode("text:textStyle", node);
    m_bNullBlock = ctrl.GetAttributeBOOL("nullBlock", s, false);
    m_bVertical = ctrl.GetAttributeBOOL("vertical", s, false);
    m_nCharSpace = static_cast<int32_t>(std::clamp<int64_t>(ctrl.GetAttributeLong("charSpace", s, 0), -100, 300));
    m_nLineSpace = static_cast<int32_t>(std::clamp<int64_t>(ctrl.GetAttributeLong("lineSpace", s, 0), -100, 100));
    const std::u16string orgPoint = ctrl.GetAttributeString("orgPoint", s, u"");
    const int64_t org = CNgxCtrl::PtToPtdpi(CNgxCtrl::IsLengthText(orgPoint) ? orgPoint : u"11pt");
    m_nOrgPoint = static_cast<int32_t>(std::clamp<int64_t>(org, 0, INT32_MAX));
    // Automatic length fits the text to the frame's thickness, so its font
    // outgrows the chosen size it stores; raising that to the fitted size
    // would change the element on every first reload. Nothing lays out an
    // automatic-length text from it, so a stored one stays as written.
    const bool keepStored = m_nTextControl == AUTOLEN && CNgxCtrl::IsLengthText(orgPoint);
    // The reference size is never below the size the text is laid out in.
    const auto raiseToCurrentSize = [&] {
        if (m_nOrgPoint != 0 && m_nOrgPoint < CurrentSize() && !keepStored) m_nOrgPoint = CurrentSize();
    };
    raiseToCurrentSize();
    m_bCombinedChars = ctrl.GetAttributeBOOL("combinedChars", s, false);
    m_strText.clear();
    ctrl.GetNodeTypedValue("nx:data", m_strText, node);
    std::replace(m_strText.begin(), m_strText.end(), u'\n', u'\r');
    m_nCharCount = static_cast<int32_t>(m_strText.size());
    m_nCaret = m_nSelStart = m_nSelEnd = 0;
    SerializeNumbering(ctrl, node, 0);
    // A text fitted to its frame has its font sizes moved by the fit, past
    // the reference sizes its font elements store; raised to the fitted
    // sizes on reading, those changed on the next reopen of the label the
    // first save wrote. The fit reads only the text's own reference size, so
    // the fonts' stay as written. A mode that only wraps or lays out freely
    // keeps its sizes, and the raise.
    const bool keepFontOrgSizes = keepStored || FitMovesSizes();
    SerializeStrings(ctrl, node, false, keepFontOrgSizes);
    // The font elements raise their reference sizes by the same rule.
    if (keepFontOrgSizes)
        if (const int32_t o = StoredOrgSize(ctrl, node)) m_fontCur.m_nOrgPoint = o;
    m_bUndetermined = false;
    LayOutAsRead();
    // A fit that left the text larger (the object takes its last run's size)
    // raises it again now, as reading the saved label would, rather than on
    // the next reopen.
    raiseToCurrentSize();
}

void CTextObj::LayOutAsRead() {
    const int mode = m_nTextControl, shrink = m_bShrink;
    // An automatic-length text reopens in the frame it was saved with. Its
    // length follows what is typed into it, but a length set for it (a width
    // typed into the layout panel) is part of the label: letting the frame
    // follow the text here would lose it on every reopen, Undo and Redo.
    ResizeBlock(m_nTextControl != AUTOLEN, true, 0);
    m_nTextControl = mode;
    m_bShrink = shrink;
}

void CTextObj::RaiseReferenceToCurrentSize() {
    if (m_nTextControl == AUTOLEN) return;
    if (m_nOrgPoint != 0 && m_nOrgPoint < CurrentSize()) m_nOrgPoint = CurrentSize();
    if (FitMovesSizes()) return;
    auto raise = [](CNxFontInfo& f) {
        if (f.m_nOrgPoint != 0 && f.m_nOrgPoint < f.m_nPoint) f.m_nOrgPoint = f.m_nPoint;
    };
    raise(m_fontCur);
    for (CNxString* r : m_listString) raise(r->m_FontInfo);
}

void CTextObj::SerializeNumbering(CNgxCtrl& ctrl, xmlNodePtr node, int save) {
    if (save) {
        if (m_vecNumArea.empty()) return;
        xmlNodePtr numbering = ctrl.CreateNode("nx:numbering", node);
        if (!numbering) return;
        const StoredIndex stored(m_strText);
        for (const NXNUMAREA& area : m_vecNumArea) {
            if (xmlNodePtr n = ctrl.CreateNode("nx:numArea", numbering)) {
                ctrl.SetAttributeLong("bgn", stored(area.bgn), n);
                ctrl.SetAttributeLong("end", stored(area.end), n);
            }
        }
        return;
    }
    xmlNodePtr numbering = ctrl.GetNode("nx:numbering", node);
    if (!numbering) return;
    for (int i = 0;; ++i) {
        xmlNodePtr n = ctrl.GetNode("nx:numArea", numbering, i);
        if (!n) break;
        NXNUMAREA area;
        area.bgn = static_cast<int32_t>(std::clamp<int64_t>(ctrl.GetAttributeLong("bgn", n, 0), INT32_MIN, INT32_MAX));
        area.end = static_cast<int32_t>(std::clamp<int64_t>(ctrl.GetAttributeLong("end", n, 0), INT32_MIN, INT32_MAX));
        m_vecNumArea.push_back(area);
    }
}

void CTextObj::SerializeStrings(CNgxCtrl& ctrl, xmlNodePtr node, bool save, bool keepOrgSizes) {
    if (save) {
        // Layout cuts runs where lines break; reading joins such neighbours
        // again, so each is written as the one run it is. Written as cut, a
        // wrapped text stored a run a line (a 0 x 0 frame, one a character).
        const StoredIndex stored(m_strText);
        int64_t at = 0;
        for (auto it = m_listString.begin(); it != m_listString.end();) {
            CNxString* run = *it;
            int64_t length = static_cast<int64_t>(run->size());
            auto next = std::next(it);
            for (; next != m_listString.end() && RunsJoin(*std::prev(next), *next); ++next)
                length += static_cast<int64_t>((*next)->size());
            const int64_t kept = stored(at + length) - stored(at);
            at += length;
            it = next;
            // A run of nothing but left-out characters would read back empty
            // and be dropped: it is not written.
            if (kept == 0 && length > 0 && !run->GetInnerObj()) continue;
            if (xmlNodePtr item = ctrl.CreateNode("text:stringItem", node))
                run->SerializeXML(ctrl, item, true, kept);
        }
        return;
    }
    FreeRuns();
    if (m_nCharCount <= 0) return;
    int c = 0;
    for (int i = 0; c < m_nCharCount; ++i) {
        xmlNodePtr item = ctrl.GetNode("text:stringItem", node, i);
        if (!item) {
            // The runs give out before the text does (a run without its
            // count, a list cut short): the rest of the stored text stays, in
            // the last run's font or, after an object, the object's, where
            // cutting it off lost it with the next save.
            CNxString* last = m_listString.empty() ? nullptr : m_listString.back();
            if (!last || last->GetInnerObj()) {
                last = new CNxString(this);
                m_listString.push_back(last);
            }
            last->insert(last->end(), m_strText.begin() + c, m_strText.end());
            break;
        }
        auto* run = new CNxString(this);
        run->m_nCharLenLimit = m_nCharCount - c;
        run->SerializeXML(ctrl, item, false);
        if (keepOrgSizes)
            if (const int32_t o = StoredOrgSize(ctrl, item)) run->m_FontInfo.m_nOrgPoint = o;
        // A run that claims no characters and holds no object shows nothing
        // and is not kept: kept, it would be read past the text's end, and
        // at the text's end its save would not read back.
        if (run->empty() && !run->GetInnerObj()) {
            delete run;
            continue;
        }
        if (CNxObj* inner = run->GetInnerObj()) inner->m_pParent = this;
        const int k = static_cast<int>(run->size());
        const int take = std::min(k, m_nCharCount - c);
        std::copy(m_strText.begin() + c, m_strText.begin() + c + take, run->begin());
        run->resize(take);
        m_listString.push_back(run);
        c += take;
    }
}

}  // namespace ngxcore
