// The "cable:cable" element, copies of a label, the exchange with the cable
// panel, and the backup cell lists.
#include <string>

#include "cable/CableObj.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

namespace {

// Accepts the full mask in both widths: a signed -1 converts to 64 set bits, while an unsigned
// 32-bit mask widens to 0xFFFFFFFF.
bool AllAttributes(uint64_t groups) { return groups == ~uint64_t(0) || groups == 0xFFFFFFFFu; }

// A call with exactly this value skips the CNxObj part and exchanges the cable data alone.
constexpr uint64_t kCableOnly = 0x80000000u;

}  // namespace

// ---- backup lists ----

CCableCellList& CCableCellList::Copy(const CTableCellList& source) {
    // The former backup is replaced, not added to, and empty slots of the source are dropped.
    clear();
    for (const auto& cell : source)
        if (cell) push_back(std::unique_ptr<CTableCell>(cell->Clone()));
    return *this;
}

// Puts clones into the destination, so the backup stays intact and can be restored again. A saved
// cell without an object, or without a cell at the same address, changes nothing.
void CCableCellList::Restore(CTableCellList* destination) const {
    if (!destination) return;
    for (const auto& c : *this) {
        if (!c || !c->m_pObj) continue;
        CTableCell* d = nullptr;
        for (auto& candidate : *destination)
            if (candidate && candidate->m_Address == c->m_Address) {
                d = candidate.get();
                break;
            }
        if (!d) continue;
        d->RemoveObj();
        if (auto* clone = dynamic_cast<CNxObj*>(c->m_pObj->Clone())) d->AssignObj(clone);
    }
}

// ---- copies ----

CCableObj* CCableObj::Clone() {
    auto* copy = new CCableObj(m_rect);
    copy->Copy(*this);
    return copy;
}

CCableObj* CCableObj::Copy(const CCableObj& source) {
    // Needed because DeleteAllCell below would otherwise empty the very list being copied.
    if (&source == this) return this;
    CNxObj::Copy(const_cast<CCableObj*>(&source));
    DeleteAllCell();
    for (const auto& cell : source.m_CellList) {
        if (!cell) continue;
        std::unique_ptr<CTableCell> clone(cell->Clone());
        // The cell now belongs to this label, so its parent has to be this object and not the
        // source.
        clone->SetParent(this);
        m_CellList.push_back(std::move(clone));
    }
    m_TableSize = source.m_TableSize;
    m_bAutoSize = source.m_bAutoSize;
    m_bKeepSize = source.m_bKeepSize;
    m_XGrid = source.m_XGrid;
    m_YGrid = source.m_YGrid;
    m_LabelType = source.m_LabelType;
    m_FontName = source.m_FontName;
    m_bPrinterFont = source.m_bPrinterFont;
    m_CellLinkID = source.m_CellLinkID;
    m_Records = source.m_Records;
    // These pointers are looked up in this object's own records and backups. Copying them from the
    // source would tie the copy to the other label's data and leave them dangling once that label
    // is gone.
    if (m_LabelType < kCableTypeCount) {
        m_pCableData = Record(m_LabelType);
        m_pCellBackup = Backup(m_LabelType);
    }
    return this;
}

// ---- the panel ----

bool CCableObj::UpdateAttributes(uint64_t groups, int64_t value, CObject* panel) {
    bool result = false;
    if (groups != kCableOnly) result = CNxObj::UpdateAttributes(groups, value, panel);
    // Set after the base class has taken the panel's values, so pen style and fill method are
    // these whatever the panel holds.
    m_pen.m_nStyle = 5;
    m_nFillMethod = 0;
    if (!panel) panel = GetPanel();
    auto* cable = dynamic_cast<CCablePanel*>(panel);
    if ((AllAttributes(groups) || groups == kCableOnly) && cable) {
        m_LabelType = cable->m_LabelType;
        m_FontName = cable->m_FontName;
        // Takes the records of all types, whereas UpdatePanel hands only the current type's record
        // to the panel.
        m_Records = cable->m_Records;
        return true;
    }
    return result;
}

// The reverse of UpdateAttributes. Returns true once the cable data has been written, and
// otherwise whatever the base class returned.
bool CCableObj::UpdatePanel(uint64_t groups, int64_t value, CObject* panel) {
    bool result = false;
    if (groups != kCableOnly) result = CNxObj::UpdatePanel(groups, value, panel);
    if (!panel) panel = GetPanel();
    auto* cable = dynamic_cast<CCablePanel*>(panel);
    if ((AllAttributes(groups) || groups == kCableOnly) && cable) {
        cable->m_LabelType = m_LabelType;
        cable->m_FontName = m_FontName;
        cable->m_Records.CopyRecord(m_LabelType, m_Records);
        return true;
    }
    return result;
}

// ---- the element ----

void CCableObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (!node) return;
    const std::string style = std::string(kCablePrefix) + ":cableStyle";
    const std::string grid = std::string(kCablePrefix) + ":gridPosition";
    if (store) {
        if (xmlNodePtr s = ctx.CreateNode(style.c_str(), node)) {
            ctx.SetAttributeEnum("cableType", int32_t(m_LabelType), s, kCableTypeNames);
            ctx.SetAttributeString("fontName", m_FontName, s);
            ctx.SetAttributeBOOL("printerFont", m_bPrinterFont, s);
        }
        if (xmlNodePtr g = ctx.CreateNode(grid.c_str(), node)) {
            m_XGrid.SerializeXML(ctx, g, true, "x");
            m_YGrid.SerializeXML(ctx, g, true, "y");
        }
        if (m_pCableData) m_pCableData->SerializeXML(ctx, node, true);
        m_CellList.SerializeXML(ctx, node, true);
        return;
    }
    KeepQuarterTurn();
    if (xmlNodePtr s = ctx.GetNode(style.c_str(), node, 0)) {
        m_LabelType = uint32_t(ctx.GetAttributeEnum("cableType", s, kCableTypeNames, GENERAL));
        std::u16string face;
        // The default face serves when fontName is missing, and the returned flag is the default
        // for printerFont.
        const bool fixed = GetDefultFontName(face);
        m_FontName = ctx.GetAttributeString("fontName", s, face);
        m_bPrinterFont = ctx.GetAttributeBOOL("printerFont", s, fixed);
    }
    if (xmlNodePtr g = ctx.GetNode(grid.c_str(), node, 0)) {
        m_XGrid.SerializeXML(ctx, g, false, "x");
        m_YGrid.SerializeXML(ctx, g, false, "y");
    }
    DefaultCableSize(m_rect);
    // The type read above selects which record is loaded, so the style element has to be handled
    // first. The label's rectangle then becomes the remembered one of that type.
    if (ICableData* record = Record(m_LabelType)) {
        record->SerializeXML(ctx, node, false);
        *m_Records.SavedRect(m_LabelType) = m_rect;
        SetupType(m_LabelType);
    }
    // Clears the cells present by now, so the list ends up with the stored ones only.
    DeleteAllCell();
    m_CellList.SerializeXML(ctx, node, false);
    for (auto& cell : m_CellList) cell->SetParent(this);
    // Boundary lists that do not fit the type's counts come from outside:
    // they are rebuilt over the stored rectangle before anything indexes them,
    // and cells off the grid are dropped.
    RepairGrid();
    CTableObj::UpdateCellAssign();
    // UpdateSize may change the rectangle to suit the grid; the one held before the call wins, and
    // MoveTo brings the label back to it.
    const CRect stored = m_rect;
    UpdateSize(0);
    if (!(m_rect == stored)) MoveTo(stored);
}

}  // namespace ngxcore
