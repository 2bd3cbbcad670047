// Changing a cable label's type, and the updates every type shares:
// orientation, font, automatic sizing and the remembered rectangles.
#include <algorithm>
#include <cmath>

#include "cable/CableObj.h"
#include "document/Ngx.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

// The same four types have a case in UpdateAutoLen, so a type added to one list belongs in the
// other too.
bool HasAutoSize(uint32_t type) {
    return type == GENERAL || type == SELFLAMI || type == HEATSHRINK || type == PVCTUBE;
}

}  // namespace

void CCableObj::RemoveLinkedCopies() {
    RemoveChildLinkObj();
    ClearLink();
}

// Leaves the old type completely before entering the new one: cells and rectangle are remembered
// and the structure peculiar to the old type is taken out, and only then does m_LabelType change.
// An unchanged or out-of-range type, or a null m_pCellBackup, leaves the label untouched.
void CCableObj::UpdateLabelType(uint32_t t) {
    const uint32_t o = m_LabelType;
    if (t == o || !m_pCellBackup || t >= kCableTypeCount) return;
    // Read again after each column or row deleted or inserted below, so AdjustGridToPosition gets
    // the table size as it was just before SetupType.
    CSize old = m_TableSize;
    // A reversed panel is turned back before the copy, so the backup holds the unreversed order;
    // entering PATCHPANEL again reverses it anew while m_bReverse is set.
    if (o == PATCHPANEL && m_Records.m_Patchpanel.m_bReverse) ChangeCellReverse();
    // Must come before the switch, which deletes cells: the copy then still has the addresses on
    // both sides of a flag's middle column or row.
    if (CCableCellList* backup = Backup(o)) backup->Copy(m_CellList);
    if (!m_rect.IsRectNull()) BackupObjSize(o);
    switch (o) {
        case CABLEFLAG:
            DelClm(CPoint(2, 1), 1);
            old = m_TableSize;
            RemoveLinkedCopies();
            break;
        case DIECUTFLAG:
            DelRow(CPoint(1, 2), 1);
            old = m_TableSize;
            RemoveLinkedCopies();
            break;
        case CABLEWRAP:
            RemoveLinkedCopies();
            break;
        case PUNCHDOWN:
            RemoveRangeObjects(CRect(1, 1, int(m_TableSize.cx) + 1, int(m_TableSize.cy) + 1));
            break;
        default:
            break;
    }
    // With two or more columns, the new one goes between the first and second, so the second text
    // cell moves to address (3, 1), where UpdateTextOrientation looks for it. For a diameter of
    // 170 the width is int(534.07) + 112 = 646.
    if (t == CABLEFLAG && m_TableSize.cx > 1) {
        InsClm(CPoint(2, 1), 1, uint32_t(int(kPi * m_Records.m_CableFlag.m_Diameter) + 112));
        old = m_TableSize;
    }
    if (t == DIECUTFLAG && m_TableSize.cy > 1) {
        InsRow(CPoint(1, 2), 1, 85);
        old = m_TableSize;
    }
    // Set before the calls below because UpdateTextOrientation, AdjustHeight and UpdateFontSize
    // all branch on it.
    m_LabelType = t;
    SetupType(t);
    AdjustGridToPosition(old);
    InitGrid(IG_DIVIDE, CSize(0, 0));
    UpdateCellAssign();
    UpdateSize(0);
    // Cells are matched by address, so the grid of the new type has to be in place first.
    m_pCellBackup->Restore(&m_CellList);
    if (t == PUNCHDOWN)
        InsertPunchDownCellNumber();
    else
        InsertCellObject();
    // Read from the record of the new type, since UpdateTextOrientation writes its argument back
    // there. CABLEWRAP is always turned; types without a case are not.
    bool orientation = false;
    switch (t) {
        case GENERAL: orientation = m_Records.m_General.m_bOrientation; break;
        case FACEPLATE: orientation = m_Records.m_FacePlate.m_bOrientation; break;
        case CABLEWRAP: orientation = true; break;
        case CABLEFLAG: orientation = m_Records.m_CableFlag.m_bOrientation; break;
        case PATCHPANEL: orientation = m_Records.m_Patchpanel.m_bOrientation; break;
        case DIECUTFLAG: orientation = m_Records.m_FLeLabel.m_bRotate; break;
        default: break;
    }
    UpdateTextOrientation(orientation);
    if (m_bAutoSize) {
        AdjustHeight();
        ResizeTextObj();
    }
    // Restored cells are clones made when the type was last left and may carry an older font, so
    // the current size and name are applied again.
    UpdateFontSize(m_pCableData->GetFontSize(), false);
    UpdateFontName(m_FontName, false);
    switch (t) {
        case PATCHPANEL:
            if (m_Records.m_Patchpanel.m_bReverse) ChangeCellReverse();
            ApplyBlockWidths(m_Records.m_Patchpanel.m_BlockLength);
            break;
        case CABLEFLAG:
            CompleteCableFlag();
            break;
        case DIECUTFLAG:
            UpdateCenterMargin(85);
            UpdateFlagLayout_FLeLabel(m_Records.m_FLeLabel.m_bLayout);
            break;
        case CABLEWRAP:
            UpdateWrapRepeat(m_Records.m_CableWrap.m_bRepeat);
            break;
        default:
            break;
    }
}

// Angles are counted from the label's own normal angle, so text turns with the label. With A = 0
// and v set, a CABLEFLAG gets 90 in cell (3, 1) and 270 elsewhere, a DIECUTFLAG turns only cell
// (1, 3), to 180, and the remaining types get 270.
void CCableObj::UpdateTextOrientation(bool v) {
    const int A = NormalAngle();
    const bool backbone = m_Records.m_PunchDown.m_SequenceType == CCablePunchDownData::BACKBONE;
    for (auto& cell : m_CellList) {
        CTextObj* text = cell ? cell->GetTextObj() : nullptr;
        if (!text) continue;
        const CPoint a = cell->m_Address;
        int angle = A;
        if (m_LabelType == CABLEFLAG) {
            if (v) angle = a == CPoint(3, 1) ? A + 90 : A + 270;
        } else if (m_LabelType == DIECUTFLAG) {
            if (v && a == CPoint(1, 3)) angle = A + 180;
        } else if (v) {
            angle = A + 270;
        }
        TurnText(*text, angle, m_LabelType == GENERAL && v);
        int32_t vAlign = VALIGN_CENTER;
        if (m_LabelType == CABLEFLAG && v)
            vAlign = VALIGN_TOP;
        else if (m_LabelType == PUNCHDOWN && backbone)
            vAlign = VALIGN_BOTTOM;
        ApplyAlignment(*text, HALIGN_CENTER, vAlign);
    }
    UpdateCellObjSize(Normal);
    // Remembered per type so that UpdateLabelType can bring the orientation back; types without a
    // case have nothing stored.
    switch (m_LabelType) {
        case GENERAL: m_Records.m_General.m_bOrientation = v; break;
        case FACEPLATE: m_Records.m_FacePlate.m_bOrientation = v; break;
        case CABLEFLAG: m_Records.m_CableFlag.m_bOrientation = v; break;
        case PATCHPANEL: m_Records.m_Patchpanel.m_bOrientation = v; break;
        case DIECUTFLAG: m_Records.m_FLeLabel.m_bRotate = v; break;
        default: break;
    }
}

// Turns a single text and, unlike UpdateTextOrientation, leaves its alignment and the type's
// record alone. The angle counts only when v is set.
void CCableObj::ChangeCellOrientation(CTextObj* text, bool v, int angle) {
    if (!text) return;
    TurnText(*text, v ? NormalAngle() + angle : NormalAngle(), m_LabelType == GENERAL && v);
}

void CCableObj::UpdateFontSize(uint32_t size, bool storeOnly) {
    if (!m_pCableData) return;
    m_pCableData->SetFontSize(size);
    if (storeOnly) return;
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell ? cell->GetTextObj() : nullptr) {
            ApplyFont(*text, 0x02, m_FontName, size);
            text->Invalidate(nullptr);
        }
    // If the repeat count after the font change no longer equals the number of columns, the wrap
    // has to be laid out again.
    if (m_LabelType == CABLEWRAP && int64_t(RepeatCount()) != m_TableSize.cx)
        UpdateWrapRepeat(m_Records.m_CableWrap.m_bRepeat);
    UpdateCellObjSize(Normal);
}

void CCableObj::UpdateFontName(const std::u16string& name, bool storeOnly) {
    if (name.empty()) return;
    // UpdateLabelType and RefreshFont pass m_FontName itself, so name may refer to this very
    // member; the self-assignment leaves it unchanged.
    m_FontName = name;
    if (storeOnly) return;
    const uint32_t size = m_pCableData ? m_pCableData->GetFontSize() : 240;
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell ? cell->GetTextObj() : nullptr) {
            ApplyFont(*text, 0x01, name, size);
            text->Invalidate(nullptr);
        }
    UpdateCellObjSize(Normal);
}

void CCableObj::RefreshFont() {
    if (!m_pCableData) return;
    UpdateFontSize(m_pCableData->GetFontSize(), false);
    UpdateFontName(m_FontName, false);
    // Sizing comes last because the text blocks have to be measured with the font just applied.
    if (m_bAutoSize) {
        AdjustHeight();
        ResizeTextObj();
    }
}

// Keeps the flag in the type's record and m_bAutoSize equal; types without such a flag return
// before anything changes.
void CCableObj::UpdateAutoLen(bool on) {
    bool* record = nullptr;
    switch (m_LabelType) {
        case GENERAL: record = &m_Records.m_General.m_bAutoSize; break;
        case SELFLAMI: record = &m_Records.m_SelfLami.m_bAutoSize; break;
        case HEATSHRINK: record = &m_Records.m_HeatShrink.m_bAutoSize; break;
        case PVCTUBE: record = &m_Records.m_PVCTube.m_bAutoSize; break;
        default: return;
    }
    *record = on;
    m_bAutoSize = on;
    // SetTextStyle reads m_bAutoSize, so the flag must already have its new value here.
    ChangeCellTextStyle();
    if (!on) {
        UpdateCellObjSize(Normal);
        UpdateSize(0);
        return;
    }
    AdjustHeight();
    ResizeTextObj();
}

void CCableObj::ChangeCellTextStyle() {
    for (auto& cell : m_CellList)
        if (cell) SetTextStyle(cell->GetTextObj());
}

void CCableObj::SetTextStyle(CTextObj* text) {
    if (!text) return;
    CTextPanel* panel = CTextObj::GetTextPanel();
    panel->m_nTextControl = m_bAutoSize ? AUTOLEN : FIXEDFRAME;
    panel->m_bShrink = 1;
    panel->m_bAutoLF = 0;
    panel->m_bAspectNormal = 1;
    panel->m_bClipFrame = m_bAutoSize ? 1 : 0;
    text->UpdateAttributes(0x200, 0x20, panel);
}

// Brings the label back to its remembered thickness and leaves its length alone. At angle 0, a top
// of 100 and a saved height of 200 give a bottom of 300; at 180 the bottom edge is held and the
// top moves instead. Without a saved rectangle the size stays as it is.
void CCableObj::AdjustHeight() {
    if (!m_bAutoSize) return;
    CRect r = m_rect;
    const CRect* saved = m_Records.SavedRect(m_LabelType);
    if (HasAutoSize(m_LabelType) && saved && !saved->IsRectNull()) {
        switch (NormalAngle()) {
            case 0: r.bottom = r.top + saved->Height(); break;
            case 180: r.top = r.bottom - saved->Height(); break;
            case 90: r.left = r.right - saved->Width(); break;
            case 270: r.right = r.left + saved->Width(); break;
            default: break;
        }
    }
    r.NormalizeRect();
    MoveTo(static_cast<tagRECT>(r));
}

void CCableObj::ResizeTextObj() {
    if (!m_bAutoSize) return;
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell ? cell->GetTextObj() : nullptr) {
            // The flag is on only around ResizeBlock, and the grid is fitted once, after every
            // block has its new size.
            text->SetResizebyInput(true);
            text->ResizeBlock(true, true, 0);
            text->SetResizebyInput(false);
        }
    UpdateGrid(UG_FIT);
    UpdateSize(0);
}

void CCableObj::BackupObjSize(uint32_t type) {
    CRect* saved = m_Records.SavedRect(type);
    // A null rectangle is not stored, so the last real one survives.
    if (saved && !m_rect.IsRectNull()) *saved = m_rect;
}

// Carries the thickness and position of R over to the remembered rectangles. At angle 0, R = (100,
// 50, 400, 250) changes a saved (10, 20, 310, 120) first to a bottom of 220, then shifts it by
// (90, 30) to (100, 50, 400, 250).
void CCableObj::SynchroObjectSize(const CRect& R) {
    const int A = NormalAngle();
    // SELFLAMI neither passes its thickness to the other types nor takes theirs, but its rectangle
    // is still moved below.
    if (m_LabelType != SELFLAMI)
        for (uint32_t type = 0; type < kCableTypeCount; ++type) {
            if (type == SELFLAMI) continue;
            CRect& s = *m_Records.SavedRect(type);
            if (A % 180 == 0)
                s.bottom = s.top + R.Height();
            else
                s.right = s.left + R.Width();
        }
    // Picks the same physical corner of the label at each quarter turn: top left at 0, top right
    // at 90, bottom right at 180, bottom left at 270.
    auto corner = [A](const CRect& r) {
        switch (A) {
            case 0: return CPoint(int(r.left), int(r.top));
            case 90: return CPoint(int(r.right), int(r.top));
            case 180: return CPoint(int(r.right), int(r.bottom));
            default: return CPoint(int(r.left), int(r.bottom));
        }
    };
    // The corner choice holds for quarter turns only; any other angle would fall into the 270
    // case.
    if (A % 90 != 0) return;
    for (uint32_t type = 0; type < kCableTypeCount; ++type) {
        CRect& s = *m_Records.SavedRect(type);
        const CPoint d = DiffPoint(corner(R), corner(s));
        s.OffsetRect(int(d.x), int(d.y));
    }
}

// Returns p minus q, with a negative coordinate of p first replaced by the sheet's left or top
// edge, or by 0 without a root. With no root, (-5, 30) and (10, 10) give (-10, 20).
CPoint CCableObj::DiffPoint(CPoint p, CPoint q) const {
    if (p.x < 0 || p.y < 0) {
        tagRECT sheet{};
        if (m_pRoot) m_pRoot->GetSheetRect(&sheet, nullptr, false);
        if (p.x < 0) p.x = m_pRoot ? sheet.left : 0;
        if (p.y < 0) p.y = m_pRoot ? sheet.top : 0;
    }
    return CPoint(int(p.x - q.x), int(p.y - q.y));
}

}  // namespace ngxcore
