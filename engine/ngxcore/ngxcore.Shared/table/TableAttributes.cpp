// The table's settings panel, its attribute exchange, the font and text
// settings it passes to its cell objects, links and the generic queries.
#include <algorithm>
#include <map>

#include "base/CNxRect.h"
#include "document/Ngx.h"
#include "fonts/objects/FontStatus.h"
#include "objects/NxObjList.h"
#include "package/NxArchive.h"
#include "table/TableFontDispatch.h"
#include "table/TableObj.h"
#include "table/TablePanel.h"
#include "text/TextObj.h"
#include "text/TextPanel.h"

namespace ngxcore {

// Shared by all tables, so it holds the value set last and not one that belongs to a certain
// table.
uint16_t CTableObj::m_wVer = 0;

namespace {

// The map lives inside the function because registrations run during static initialisation, whose
// order between source files is not fixed. The first caller builds it, whichever file that is in.
std::map<std::u16string, TableFontPropertyAccess>& FontPropertyRows() {
    static std::map<std::u16string, TableFontPropertyAccess> rows;
    return rows;
}

// Registers the text class when the program or library loads, so the font setters below find it
// without any set-up call.
const TableFontPropertyRegistration kTextRow(u"Text", TableFontPropertiesOf<ITextObj>());

}  // namespace

// A second registration under the same name replaces the first.
void RegisterTableFontProperties(const std::u16string& className, TableFontPropertyAccess access) {
    FontPropertyRows()[className] = access;
}

// Gives null for a class that never registered. The pointer stays good when more classes register,
// since a std::map does not move its entries.
const TableFontPropertyAccess* FindTableFontProperties(const std::u16string& className) {
    const auto& rows = FontPropertyRows();
    const auto it = rows.find(className);
    return it == rows.end() ? nullptr : &it->second;
}

// ---- panel and attributes ----

CNxPanel* CTableObj::GetPanel() {
    if (!m_pTablePanel) {
        // Built on the first request only. The profile is loaded before the panel is handed to
        // Ngx, so the panel is registered with its settings in place.
        auto* panel = new CTablePanel();
        panel->LoadProfile();
        m_pTablePanel = panel;
        Ngx::AddPanel(panel);
    }
    return m_pTablePanel;
}

bool CTableObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    // Bit 31 marks the table's own group, and a mask that has it skips the base. The mask with all
    // 32 bits set has it too, hence the separate first test: 0x108 and 0xFFFFFFFF reach the base,
    // 0x80000000 does not.
    if (groups == 0xFFFFFFFFu || (groups & 0x80000000u) == 0) CNxObj::CopyAttributes(source, groups);
    if (auto* table = dynamic_cast<CTableObj*>(source)) {
        m_TableSize = table->m_TableSize;
        m_bAutoSize = table->m_bAutoSize;
        m_bKeepSize = table->m_bKeepSize;
        // Counts copied onto a table that has its grid must not outrun its arrays and cells.
        if (!m_CellList.empty() && (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy))) {
            RepairGrid();
            UpdateCellAssign();
        }
    }
    return true;
}

void CTableObj::SetDrawProperties(_DrawProperty property) {
    // Read before the base call overwrites the pen, or the comparison below would find no change.
    const int64_t width = m_pen.m_width.x;
    CNxObj::SetDrawProperties(property);
    // Left where the old lines had them, the columns and rows took the new
    // width at the next open of the saved label, and printed otherwise.
    if (m_pen.m_width.x != width && !m_CellList.empty()) LayOutAsRead(m_rect);
}

bool CTableObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdateAttributes(groups, unused, panelObject);
    // Style 5 stays and any other becomes 6. This comes before the early return, so it also holds
    // when only general groups were asked for.
    if (m_pen.m_nStyle != 5) m_pen.m_nStyle = 6;
    if (groups != 0xFFFFFFFFu && groups != 0x80000000u) return result;
    // A panel object of another type, such as the font status a table passes to its cells, fails
    // the cast, and the answer of the base stands.
    auto* panel = dynamic_cast<CTablePanel*>(panelObject ? panelObject : GetPanel());
    if (!panel) return result;
    // Without cells there is no grid to keep in step, so the counts can simply be stored.
    if (m_CellList.empty()) {
        m_TableSize = panel->m_TableSize;
        m_bAutoSize = panel->m_bAutoSize;
        m_bKeepSize = panel->m_bKeepSize;
    } else {
        // A table that has its grid already takes new counts through the
        // relayout, so that its arrays and cells keep matching the counts.
        _TableProperty property;
        property.width = panel->m_TableSize.cx;
        property.height = panel->m_TableSize.cy;
        property.autoSize = panel->m_bAutoSize;
        property.keepSize = panel->m_bKeepSize;
        SetProperties(property);
    }
    return true;
}

// The way back from UpdateAttributes(), with the same group tests: here the table's counts and
// flags go to the panel and the table keeps its own.
bool CTableObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdatePanel(groups, colourSelector, panelObject);
    if (groups != 0xFFFFFFFFu && groups != 0x80000000u) return result;
    auto* panel = dynamic_cast<CTablePanel*>(panelObject ? panelObject : GetPanel());
    if (!panel) return result;
    panel->m_TableSize = m_TableSize;
    panel->m_bAutoSize = m_bAutoSize;
    panel->m_bKeepSize = m_bKeepSize;
    return true;
}

// ---- font and text settings over all cells ----

CTableObj::RelayoutBatch::~RelayoutBatch() {
    // Only the end of the outermost batch goes on, and only if a relayout was asked for meanwhile.
    // The count has to drop first: with it still above zero, the query below would just be noted
    // as pending again. Ten texts that each ask for a relayout thus cause one.
    if (--m_table.m_nRelayoutBatch > 0 || !m_table.m_bRelayoutPending) return;
    m_table.m_bRelayoutPending = false;
    m_table.QueryObject(6, 0, 0);
}

void CTableObj::UpdateCellAttributes(uint64_t groups, int64_t field, CObject& status) {
    CNxObjList objects;
    if (GetObjects(objects, 0, nullptr) == 0) return;
    // Lives until the function returns, so the relayout comes after the last object has its new
    // attributes.
    RelayoutBatch batch(*this);
    // The status carries one meaningful member and field says which; an object must leave its
    // other attributes alone.
    for (CNxObj* object : objects) object->UpdateAttributes(groups, field, &status);
}

namespace {

// A fresh font status with one field set, and the field's mask.
template <typename Field>
CFontStatus FontStatus(Field CFontStatus::*field, Field value) {
    CFontStatus status;
    status.*field = value;
    return status;
}

template <typename Field>
CTextStatus TextStatus(Field CTextStatus::*field, Field value) {
    CTextStatus status;
    status.*field = value;
    return status;
}

// The field masks are numbered separately for each group: mask 1 means the face with the font
// groups but the horizontal alignment with the text groups. Neither value equals 0x80000000 or
// 0xFFFFFFFF, so a table inside a cell returns from UpdateAttributes() before it looks for table
// settings.
constexpr uint64_t kFontGroups = 0x108;
constexpr uint64_t kTextGroups = 0x80000200u;

}  // namespace

void CTableObj::SetFontName(const std::u16string& face) {
    CFontStatus status = FontStatus(&CFontStatus::m_strFace, face);
    UpdateCellAttributes(kFontGroups, 1, status);
}

void CTableObj::SetFontSize(int32_t size) {
    CFontStatus status = FontStatus(&CFontStatus::m_nPoint, size);
    UpdateCellAttributes(kFontGroups, 2, status);
}

void CTableObj::SetFontStyle(bool bold, bool italic) {
    // Italic is bit 0 and bold bit 1, so both together give 3 and neither gives 0, which clears
    // the style.
    CFontStatus status = FontStatus(&CFontStatus::m_nStyle, (italic ? 1 : 0) + (bold ? 2 : 0));
    UpdateCellAttributes(kFontGroups, 4, status);
}

void CTableObj::SetFontEffect(int32_t effect) {
    CFontStatus status = FontStatus(&CFontStatus::m_nEffect, effect);
    UpdateCellAttributes(kFontGroups, 8, status);
}

void CTableObj::SetTextStrikeout(int32_t kind) {
    CFontStatus status = FontStatus(&CFontStatus::m_nStrikeout, std::clamp(kind, 0, 2));
    UpdateCellAttributes(kFontGroups, 16, status);
}

void CTableObj::SetTextUnderLine(int32_t kind) {
    // Kinds outside 0 to 2 go to the nearest end: 5 is stored as 2 and -1 as 0.
    CFontStatus status = FontStatus(&CFontStatus::m_nUnderline, std::clamp(kind, 0, 2));
    UpdateCellAttributes(kFontGroups, 32, status);
}

void CTableObj::SetFontColor(uint32_t colour) {
    CFontStatus status = FontStatus(&CFontStatus::m_color, colour);
    UpdateCellAttributes(kFontGroups, 64, status);
}

void CTableObj::SetTextHAlign(int32_t align) {
    CTextStatus status = TextStatus(&CTextStatus::m_nHAlign, align);
    UpdateCellAttributes(kTextGroups, 1, status);
}

void CTableObj::SetTextVAlign(int32_t align) {
    CTextStatus status = TextStatus(&CTextStatus::m_nVAlign, align);
    UpdateCellAttributes(kTextGroups, 2, status);
}

void CTableObj::SetTextCharSpace(int32_t space) {
    CTextStatus status = TextStatus(&CTextStatus::m_nCharSpace, space);
    UpdateCellAttributes(kTextGroups, 4, status);
}

void CTableObj::SetTextLineSpace(int32_t space) {
    CTextStatus status = TextStatus(&CTextStatus::m_nLineSpace, space);
    UpdateCellAttributes(kTextGroups, 8, status);
}

void CTableObj::SetTextVertical(bool on) {
    // The template deduces its type from the member and the value, and the two must agree. The
    // member is an int, so passing the bool itself would not compile.
    CTextStatus status = TextStatus(&CTextStatus::m_bVertical, on ? 1 : 0);
    UpdateCellAttributes(kTextGroups, 16, status);
}

void CTableObj::SetTextControl(int32_t mode) {
    CTextStatus status = TextStatus(&CTextStatus::m_nTextControl, mode);
    UpdateCellAttributes(kTextGroups, 32, status);
}

// Goes through the registered accessors instead of UpdateAttributes(), because a whole property
// record is set at once. Objects of unregistered classes are passed over.
void CTableObj::SetFontProperties(const _FontProperty& property) {
    CNxObjList objects;
    GetObjects(objects, 0, nullptr);
    RelayoutBatch batch(*this);
    for (CNxObj* object : objects)
        if (const TableFontPropertyAccess* access = FindTableFontProperties(object->GetClassName()))
            if (access->set) access->set(*object, property);
}

void CTableObj::SetFontStyle(const std::u16string& style) {
    CNxObjList objects;
    GetObjects(objects, 0, nullptr);
    RelayoutBatch batch(*this);
    for (CNxObj* object : objects) {
        const TableFontPropertyAccess* access = FindTableFontProperties(object->GetClassName());
        if (!access || !access->get || !access->set) continue;
        _FontProperty property;
        // Each object's own properties are read first and only the style is replaced, so two texts
        // of sizes 8 and 12 keep their sizes.
        access->get(*object, property);
        property.fontStyle = style;
        access->set(*object, property);
    }
}

// ---- links ----

void CTableObj::UpdateLinkObj(const std::u16string& text, uint32_t linkID) {
    for (auto& cell : m_CellList) {
        CNxObj* object = cell->m_pObj;
        // Takes objects that set bit 0 in their answer to query 39, and nested tables, which pass
        // the text on to their own cells in the same way.
        if (object && ((object->QueryObject(39, 0, 0) & 1) || object->IsTableObject()))
            object->UpdateLinkObj(text, linkID);
    }
    // Called directly and not through query 6, so an open RelayoutBatch does not hold it back.
    UpdateSize(0);
}

void CTableObj::ClearLink() {
    for (auto& cell : m_CellList)
        if (cell->m_pObj) cell->m_pObj->ResetLinkObj();
}

// ---- queries ----

int64_t CTableObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    switch (code) {
        case 2:
        case 28:
        case 29:
            return 0;
        case 5:
            if (out) {
                // Squared on a copy, so the query does not change the table's own rectangle.
                tagRECT square = m_rect;
                CNxRect::SquareRect(&square);
                *reinterpret_cast<tagRECT*>(out) = square;
            }
            return 1;
        case 6:
            // Inside a batch the request is only noted and answered with 1; the end of the batch
            // sends it again.
            if (m_nRelayoutBatch > 0) {
                m_bRelayoutPending = true;
                return 1;
            }
            // Invalidated before and after the resize, since the table may cover a different area
            // on each side of it.
            Invalidate(nullptr);
            UpdateSize(0);
            Invalidate(nullptr);
            return 1;
        case 12:
        case 15:
        case 27:
            // Cells are asked in list order and the first answer other than zero ends the search.
            for (auto& cell : m_CellList)
                if (cell->m_pObj)
                    if (const int64_t answer = cell->m_pObj->QueryObject(code, parameter, out)) return answer;
            return 0;
        case 16:
            if (parameter == 0) return CNxObj::QueryObject(code, parameter, out);
            // A visible pen is enough to answer 0. Otherwise every cell must be without an object
            // or hold one that answers the same query with nonzero, so a table without cells gives
            // 1.
            if (m_pen.m_width.x > 0) return 0;
            return std::all_of(m_CellList.begin(), m_CellList.end(),
                               [](const auto& c) { return !c->m_pObj || c->m_pObj->QueryObject(16, 1, 0) != 0; })
                       ? 1
                       : 0;
        case 19: {
            if (!out) return 0;
            const tagPOINT point = *reinterpret_cast<const tagPOINT*>(out);
            return GetCellAt(point, Outside) ? 1 : 0;
        }
        case 20:
            if (parameter == 2) return GetHandleType(int32_t(out)) == Cell ? 1 : 0;
            // Cast to INxObj before it becomes a number, so the receiver must turn it back into an
            // INxObj pointer and no other type; the address of another base may differ.
            if (parameter == 1) return reinterpret_cast<int64_t>(static_cast<INxObj*>(GetObj(int32_t(out))));
            return 0;
        case 22:
            return 65;
        case 23:
            return m_bTemplateObject && IsEmpty() ? 4 : 0;
        case 24:
            return 1;
        case 30:
            return 4;
        default:
            return CNxObj::QueryObject(code, parameter, out);
    }
}

// ---- release to an object list ----

bool CTableObj::ReleaseObjects(CNxObjList& list) {
    // A table with drawn lines cannot be dissolved into its contents. It returns before the list
    // or a cell has changed.
    if (m_pen.m_width.x > 0) return false;
    // The objects go in right behind the table, or at the end of the list if the table is not in
    // it.
    auto at = std::find(list.begin(), list.end(), static_cast<CNxObj*>(this));
    if (at != list.end()) ++at;
    for (auto& cell : m_CellList) {
        if (!cell->m_pObj) continue;
        const CRect inside = GetCellPosition(*cell, Inside, nullptr);
        CNxObj* object = cell->ReleaseObj();
        if (object->QueryObject(16, 1, 0) != 0) {
            // The cell has already let go of this object, so it has to be removed here instead of
            // joining the list.
            object->Remove();
            continue;
        }
        CRect own = object->m_rect;
        own.NormalizeRect();
        // Moves only up or down: with the cell's inside top at 100 and the object's at 130 it
        // moves by -30, and its horizontal place stays.
        object->MoveTo(0, int32_t(inside.top - own.top));
        if (auto* text = dynamic_cast<CTextObj*>(object)) text->NotifyLastClm(cell->m_Address.x == m_TableSize.cx);
        // Steps past the inserted object, so the next one lands behind it and the list keeps the
        // order of the cells.
        at = std::next(list.insert(at, object));
    }
    return true;
}

void CTableObj::Serialize(NxArchive& ar) {
    // Set ahead of the base call, so code reading it during that call sees 110 whatever it held
    // before.
    m_wVer = 110;
    CNxObj::Serialize(ar);
}

}  // namespace ngxcore
