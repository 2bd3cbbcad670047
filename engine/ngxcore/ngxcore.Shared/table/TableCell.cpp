/*
 * Manages the content of one table cell: the cell owns at most one object, creates texts on
 * demand, joins further objects into a group and places the content within the frame the table
 * reports. AssignObj() is the common way in, used by text creation and by appending alike, while
 * RemoveObj() destroys the content and ReleaseObj() gives it away. All three drop the remembered
 * text layout first. The cell stores no rectangle, so placing anything needs the table to be set.
 */
#include "table/TableCell.h"

#include <algorithm>
#include <cstdint>

#include "objects/NxObj.h"
#include "objects/NxPanel.h"
#include "table/TableObj.h"
#include "document/Ngx.h"
#include "fonts/objects/FontPanel.h"
#include "shapes/GrpObj.h"
#include "text/TextObj.h"

namespace ngxcore {

CTableCell::CTableCell() : m_Brush(CNxPanel::m_DefLogbrush), m_BackColor(CNxPanel::m_DefBkColor) {}

CTableCell::CTableCell(CTableObj* table, CPoint address, CSize span) : CTableCell() {
    m_pTable = table;
    m_Address = address;
    m_Span = span;
}

CTableCell::~CTableCell() {
    // Whoever wants to keep the object must take it with ReleaseObj() before the cell goes.
    if (m_pObj) m_pObj->Remove();
}

INxObj* CTableCell::GetObject() const {
    return m_pObj;
}

bool CTableCell::AssignObj(INxObj* object) {
    ForgetTextLayout();
    // The cell owns its object: one it held before goes when another takes
    // its place, as it goes when the cell does.
    CNxObj* replaced = m_pObj;
    // Assigning null empties the cell.
    m_pObj = dynamic_cast<CNxObj*>(object);
    // The comparison lets the same object be assigned again without being destroyed, which
    // AppendObj() does with a group the cell already holds.
    if (replaced && replaced != m_pObj) replaced->Remove();
    if (m_pObj) {
        m_pObj->SetParent(m_pTable);
        if (m_pTable && m_pTable->m_pRoot) m_pObj->SetRoot(m_pTable->m_pRoot);
    }
    return true;
}

bool CTableCell::RemoveObj() {
    ForgetTextLayout();
    if (!m_pObj) return false;
    m_pObj->Remove();
    m_pObj = nullptr;
    return true;
}

CNxObj* CTableCell::ReleaseObj() {
    ForgetTextLayout();
    CNxObj* object = m_pObj;
    // The parent link is cut and ownership passes to the caller, who gets null from an empty cell.
    if (object) object->SetParent(nullptr);
    m_pObj = nullptr;
    return object;
}

// Expects a cell without an object, as in Clone(), since the pointer is overwritten. The copy
// still names the source's table until SetParent() moves the cell and its object to another.
void CTableCell::Copy(const CTableCell& other) {
    m_Address = other.m_Address;
    m_Span = other.m_Span;
    m_Brush = other.m_Brush;
    m_BackColor = other.m_BackColor;
    m_pTable = other.m_pTable;
    m_pObj = other.m_pObj ? dynamic_cast<CNxObj*>(other.m_pObj->Clone()) : nullptr;
}

CTableCell* CTableCell::Clone() const {
    auto* copy = new CTableCell();
    copy->Copy(*this);
    return copy;
}

void CTableCell::SetParent(CTableObj* table) {
    m_pTable = table;
    if (m_pObj) m_pObj->SetParent(table);
}

void CTableCell::SetLayoutSheet(CLayoutSheet* sheet) {
    m_Brush.SetLayoutSheet(sheet);
    m_BackColor.SetLayoutSheet(sheet);
    if (m_pObj) m_pObj->SetLayoutSheet(sheet);
}

CTextObj* CTableCell::GetTextObj() const {
    return dynamic_cast<CTextObj*>(m_pObj);
}

int CTableCell::ObjWidth() const {
    if (!m_pObj) return 0;
    CRect r = m_pObj->m_rect;
    return r.Width();
}

int CTableCell::ObjHeight() const {
    if (!m_pObj) return 0;
    CRect r = m_pObj->m_rect;
    return r.Height();
}

}  // namespace ngxcore

namespace ngxcore {

void CTableCell::UpdateAlignment() {
    if (!m_pObj || !m_pTable) return;
    // Stands for centring both ways, which is what objects other than text get.
    int code = 8;
    if (auto* text = dynamic_cast<CTextObj*>(m_pObj)) {
        const bool rtl = m_pTable->m_pRoot && m_pTable->m_pRoot->GetRTLMode();
        // Codes 0 to 7 go clockwise round the cell in steps of 45 degrees, from the top left
        // corner over the top right at 2 to the bottom left at 6. Right-to-left or vertical text
        // starts two steps on: 315 degrees gives 7, plus 2 is 9, which wraps to 1. A negative
        // angle leaves a negative remainder, so -90 gives -2 and then 6.
        code = (text->m_nAngle / 45 + (rtl || text->IsVertical() ? 2 : 0)) % 8;
        if (code < 0) code += 8;
    }
    const CRect R = m_pTable->GetCellPosition(*this, CTableObj::Inside, nullptr);
    CRect B = m_pObj->m_rect;
    B.NormalizeRect();
    const int W = R.Width(), H = R.Height(), U = B.Width(), V = B.Height();
    int64_t dx = R.left - B.left, dy = R.top - B.top;
    switch (code) {
        case 1: dx += (W - U) / 2; break;
        case 2: dx += W - U; break;
        case 3: dx += W - U; dy += (H - V) / 2; break;
        case 4: dx += W - U; dy += H - V; break;
        case 5: dx += (W - U) / 2; dy += H - V; break;
        case 6: dy += H - V; break;
        case 7: dy += (H - V) / 2; break;
        case 8: dx += (W - U) / 2; dy += (H - V) / 2; break;
        default: break;
    }
    // An object moves by 32-bit distances; one stored further from its cell
    // than that (a table read past the 32-bit range) gets there in steps.
    do {
        // A distance of 3000000000 is covered by a move of 2147483647 and one of 852516353.
        const int32_t sx = int32_t(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX));
        const int32_t sy = int32_t(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX));
        m_pObj->MoveTo(sx, sy);
        dx -= sx;
        dy -= sy;
    } while (dx != 0 || dy != 0);
}

}  // namespace ngxcore

namespace ngxcore {

void CTableCell::SetTextOptions(CTextObj& text, bool cableDefaults) const {
    const int autoSize = m_pTable && m_pTable->m_bAutoSize ? 1 : 0;
    text.SetInitOption(nullptr, 0, false);
    if (cableDefaults)
        text.SetTextOptionCableDefault(autoSize);
    else
        text.SetTextOptionDefault(autoSize);
    // Set after the default options, so the table's angle is the one that stands.
    if (m_pTable) text.m_nAngle = m_pTable->m_nAngle;
    text.SetOrgPoint(720);
}

CTextObj* CTableCell::CreateTextObj(bool vertical, bool fullFrame, bool cableDefaults) {
    // Never replaces content: a cell that holds an object gets no new text, and without a table
    // there is no frame to build it in.
    if (m_pObj || !m_pTable) return nullptr;
    CRect r = m_pTable->GetCellPosition(*this, CTableObj::Inside, nullptr);
    auto* text = new CTextObj(r);
    SetTextOptions(*text, cableDefaults);
    AssignObj(text);
    const int h = CFontObj::GetFontPanel() ? CFontObj::GetFontPanel()->GetCurrentFontHeight() : 0;
    // Brings negative and large angles into 0 to 359, so -90 becomes 270.
    const int tableAngle = ((m_pTable->m_nAngle % 360) + 360) % 360;
    int angle = tableAngle;
    if (vertical) {
        text->SetInitVertical(1);
        angle = (tableAngle + 90) % 360;
    } else if (text->IsVertical()) {
        angle = (tableAngle + 90) % 360;
    }
    if (fullFrame) {
        // The text keeps the whole cell rather than following its content.
        text->SetUndetermined(false);
    } else {
        const bool rtl = m_pTable->m_pRoot && m_pTable->m_pRoot->GetRTLMode();
        // A text that follows its content starts with no length along its line and at most one
        // font height across it. At angle 0 in a cell 100 wide and 40 high, with a font height of
        // 20, the frame is 0 by 20 at the left edge, or at the right edge for right-to-left.
        // Angles other than 0 and 180 swap the two directions.
        if (angle % 180 != 0) {
            if (rtl)
                r.top = r.bottom;
            else
                r.bottom = r.top;
            if (r.Width() > h) r.left = r.right - h;
        } else {
            if (rtl)
                r.left = r.right;
            else
                r.right = r.left;
            if (r.Height() > h) r.bottom = r.top + h;
        }
    }
    // The frame must be in place before UpdateAlignment(), which works out the move from the
    // object's present rectangle.
    text->MoveTo(r);
    UpdateAlignment();
    return text;
}

}  // namespace ngxcore

namespace ngxcore {

uint32_t CTableCell::SetColor(int index, uint32_t colour) {
    // With an object present the colour goes to that object and the cell's own colours stay.
    if (m_pObj) return m_pObj->SetColor(INxObj::ColorIndex(index), colour);
    if (index == 2) return 0x7F7F7F;
    // Index 1 is the brush; what is left after 1 and 2 sets the background. The colour it replaces
    // is returned.
    CNxColor& target = index == 1 ? static_cast<CNxColor&>(m_Brush) : m_BackColor;
    const uint32_t previous = target.m_rgbColor;
    target.m_rgbColor = colour;
    return previous;
}

void CTableCell::GetColorProperties(_ColorProperty& property) const {
    property.rgbBrush = m_Brush.m_rgbColor;
    // A cell has no pen, so a fixed colour is reported, and SetColorProperties() ignores this
    // member.
    property.rgbPen = 0xFFFFFF;
    property.rgbBack = m_BackColor.m_rgbColor;
}

void CTableCell::SetColorProperties(const _ColorProperty& property) {
    m_Brush.m_rgbColor = property.rgbBrush;
    m_BackColor.m_rgbColor = property.rgbBack;
}

void CTableCell::GetDrawProperties(_DrawProperty& property) const {
    property = _DrawProperty{};
    property.brushStyle = m_Brush.m_nStyle;
    property.brushHatch = m_Brush.m_nHatch;
    // Derived from the brush style: 3 gives 1, 5 gives 2, anything else 0. SetDrawProperties()
    // does not read it back, so the fill is changed through brushStyle.
    property.fillMethod = m_Brush.m_nStyle == 3 ? 1 : m_Brush.m_nStyle == 5 ? 2 : 0;
}

void CTableCell::SetDrawProperties(const _DrawProperty& property) {
    m_Brush.m_nStyle = property.brushStyle;
    m_Brush.m_nHatch = property.brushHatch;
}

}  // namespace ngxcore

namespace ngxcore {

CTextObj* CTableCell::GetTextObj(bool create) {
    if (!m_pObj) return create ? CreateTextObj(false, false, false) : nullptr;
    // Null when the cell holds something other than a text, even with create set.
    return GetTextObj();
}

ITextObj* CTableCell::GetTextObject(bool create) {
    return GetTextObj(create);
}

bool CTableCell::AppendObj(CNxObj* object) {
    if (!object) return false;
    if (!m_pObj) return AssignObj(object);
    auto* group = dynamic_cast<CGrpObj*>(m_pObj);
    if (!group) {
        group = new CGrpObj(m_pObj->m_rect);
        // The old object moves into a new group that takes over its rectangle, and the cell's
        // pointer is cleared so that AssignObj() at the end does not remove it as replaced.
        m_pObj->SetParent(group);
        group->Add(m_pObj);
        // The object is the group's now, not the cell's.
        m_pObj = nullptr;
    }
    // The newcomer goes under what the cell shows already, flush with its left edge.
    const CRect frame = group->m_rect;
    const CRect own = object->m_rect;
    // The move is relative: with the group's left at 10 and bottom at 50, an object at left 200
    // and top 5 moves by -190 and 45.
    object->MoveTo(int32_t(frame.left - own.left), int32_t(frame.bottom - own.top));
    object->SetParent(group);
    group->Add(object);
    return AssignObj(group);
}

}  // namespace ngxcore
