// The "table:table" element: style, grid boundaries and cells with their objects.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/StringU16.h"
#include "objects/NxObjList.h"
#include "package/NgxCtrl.h"
#include "table/TableCellList.h"
#include "table/TableGrid.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace ngxcore {

void CTableGrid::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store, const char* attribute) {
    if (store) {
        std::u16string text;
        for (size_t i = 0; i < size(); ++i) {
            if (i) text += u' ';
            text += CNgxCtrl::PtdpiToPt((*this)[i]);
        }
        if (!text.empty()) ctx.SetAttributeString(attribute, text, node);
        return;
    }
    clear();
    const std::u16string text = ctx.GetAttributeString(attribute, node, u"");
    size_t start = 0;
    while (true) {
        const size_t end = text.find(u' ', start);
        push_back(int32_t(CNgxCtrl::PtToPtdpi(text.substr(start, end == std::u16string::npos ? end : end - start))));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
}

void CTableCellList::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    if (store) {
        xmlNodePtr cells = ctx.CreateNode("table:cells", parent);
        if (!cells) return;
        for (auto& cell : *this) cell->SerializeXML(ctx, cells, true);
        return;
    }
    xmlNodePtr cells = parent ? ctx.GetNode("table:cells", parent, 0) : nullptr;
    if (!cells) return;
    for (xmlNodePtr child = cells->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        auto cell = std::make_unique<CTableCell>();
        cell->SerializeXML(ctx, child, false);
        push_back(std::move(cell));
    }
}

void CTableCell::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (store) {
        xmlNodePtr element = ctx.CreateNode("table:cell", node);
        if (!element) return;
        ctx.SetAttributeLong("addressX", m_Address.x, element);
        ctx.SetAttributeLong("addressY", m_Address.y, element);
        ctx.SetAttributeLong("spanX", m_Span.cx, element);
        ctx.SetAttributeLong("spanY", m_Span.cy, element);
        ctx.SetAttributeColor("backColor", m_BackColor.m_rgbColor, element);
        ctx.SetAttributeLong("backPrintColorNumber", m_BackColor.m_nColorNumber, element);
        if (m_pObj) {
            const std::string name = m_pObj->GetTagName();
            if (!name.empty())
                if (xmlNodePtr child = ctx.CreateNode(name.c_str(), element)) m_pObj->SerializeXML(ctx, child, true);
        }
        xmlNodePtr brush = ctx.CreateNode("brush", element);
        if (!brush) return;
        ctx.SetAttributeEnum("style", int32_t(m_Brush.m_nStyle), brush, CNxObj::m_brushTable);
        ctx.SetAttributeColor("color", m_Brush.m_rgbColor, brush);
        ctx.SetAttributeLong("printColorNumber", m_Brush.m_nColorNumber, brush);
        ctx.SetAttributeLong("id", m_Brush.m_nHatch, brush);
        return;
    }
    if (!node) return;
    m_Address = CPoint(int(ctx.GetAttributeLong("addressX", node, 1)), int(ctx.GetAttributeLong("addressY", node, 1)));
    // A span is counted in cells, as an address is: one past the 32-bit
    // range (a damaged file's) would overflow the sums that find the cells
    // it covers.
    const auto span = [&](const char* name) {
        return long(std::clamp<int64_t>(ctx.GetAttributeLong(name, node, 1), INT32_MIN, INT32_MAX));
    };
    m_Span = CSize(span("spanX"), span("spanY"));
    m_BackColor = CNxColor(ctx.GetAttributeColor("backColor", node, m_BackColor.m_rgbColor),
                           int32_t(ctx.GetAttributeLong("backPrintColorNumber", node, 0)));
    xmlNodePtr first = node->children;
    while (first && first->type != XML_ELEMENT_NODE) first = first->next;
    if (first && !m_pObj) {
        if (CNxObj* object = CNxObjList::CreateNxObj(first)) {
            object->SerializeXML(ctx, first, false);
            AssignObj(object);
        }
    }
    if (xmlNodePtr brush = ctx.GetNode("brush", node, 0)) {
        m_Brush.m_nStyle = uint32_t(ctx.GetAttributeEnum("style", brush, CNxObj::m_brushTable, 1));
        m_Brush.m_rgbColor = ctx.GetAttributeColor("color", brush, 0);
        m_Brush.m_nColorNumber = int32_t(ctx.GetAttributeLong("printColorNumber", brush, 1));
        m_Brush.m_nHatch = uint32_t(ctx.GetAttributeLong("id", brush, 0));
    }
}

void CTableObj::LayOutAsRead(CRect stored) {
    // The table fits its cells' texts again (once they are all read, after
    // each text raised its reference size to its own fit): a text the
    // table's layout left larger is raised now, as the next reopen of the
    // saved label would raise it.
    UpdateSize(0);
    if (!(m_rect == stored)) MoveTo(stored);
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell->GetTextObj()) text->RaiseReferenceToCurrentSize();
}

void CTableObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        if (xmlNodePtr style = ctx.CreateNode("table:tableStyle", node)) {
            ctx.SetAttributeLong("row", m_TableSize.cy, style);
            ctx.SetAttributeLong("column", m_TableSize.cx, style);
            ctx.SetAttributeBOOL("autoSize", m_bAutoSize, style);
            ctx.SetAttributeBOOL("keepSize", m_bKeepSize, style);
        }
        if (xmlNodePtr grid = ctx.CreateNode("table:gridPosition", node)) {
            m_XGrid.SerializeXML(ctx, grid, true, "x");
            m_YGrid.SerializeXML(ctx, grid, true, "y");
        }
        // An empty cell text is not stored; the cell gets it back afterwards.
        // Empty means holding no character: a placeholder or a lone inner
        // object reads as no text but must be kept.
        std::vector<std::pair<CTableCell*, CNxObj*>> emptied;
        for (auto& cell : m_CellList) {
            auto* text = dynamic_cast<CTextObj*>(cell->m_pObj);
            if (!text || text->GetCharCount() > 0) continue;
            emptied.emplace_back(cell.get(), cell->ReleaseObj());
        }
        m_CellList.SerializeXML(ctx, node, true);
        for (auto& [cell, object] : emptied) cell->AssignObj(object);
        return;
    }
    if (!node) return;
    // The width of the grid lines enters every cell's rectangle and the
    // fitting's sums; one from a damaged file past what a line may be would
    // overflow them and leave the cells outside the table.
    m_pen.m_width.x = std::clamp<int64_t>(m_pen.m_width.x, 0, kMaxLineWidth);
    m_pen.m_width.y = std::clamp<int64_t>(m_pen.m_width.y, 0, kMaxLineWidth);
    KeepQuarterTurn();
    if (xmlNodePtr style = ctx.GetNode("table:tableStyle", node, 0)) {
        const int64_t rows = ctx.GetAttributeLong("row", style, 2), columns = ctx.GetAttributeLong("column", style, 2);
        m_TableSize = CSize(long(std::clamp<int64_t>(columns, 1, 100)), long(std::clamp<int64_t>(rows, 1, 100)));
        m_bAutoSize = ctx.GetAttributeBOOL("autoSize", style, false);
        m_bKeepSize = ctx.GetAttributeBOOL("keepSize", style, true);
    }
    if (xmlNodePtr grid = ctx.GetNode("table:gridPosition", node, 0)) {
        m_XGrid.SerializeXML(ctx, grid, false, "x");
        m_YGrid.SerializeXML(ctx, grid, false, "y");
    }
    DeleteAllCell();
    m_CellList.SerializeXML(ctx, node, false);
    for (auto& cell : m_CellList) cell->SetParent(this);
    // Lists of the wrong length or order come from outside; nothing may index past them.
    RepairGrid();
    UpdateCellAssign();
    const CRect stored = m_rect;
    LayOutAsRead(stored);
    // Columns and rows that follow their texts, and texts that fit their
    // cells, come closer to one another at every layout: one layout left
    // the grid on its way, and every open of the saved label moved it on.
    // The table is laid out again until its grid holds.
    // Only cells whose texts keep their frames are laid out so: a text whose
    // frame follows it is laid out again by its own reading too, which the
    // table's layout does not repeat.
    const bool framesKept = std::all_of(m_CellList.begin(), m_CellList.end(), [](const auto& cell) {
        if (!cell->m_pObj) return true;
        const CTextObj* text = cell->GetTextObj();
        return text && !text->m_bUndetermined &&
               (text->m_nTextControl == FIXEDFRAME || text->m_nTextControl == LONGTEXTFIXED);
    });
    // A text laid out freely sizes its cell in a self-sizing table, and the
    // cell its frame; its reading lays it out from the frame the last layout
    // left, so the grid and the text moved on at every open, halfway to where
    // they hold. With such a text, its reading is repeated with the layout,
    // as the opens to come would repeat them, until the cells' objects hold
    // too.
    const bool freeTexts = std::any_of(m_CellList.begin(), m_CellList.end(), [](const auto& cell) {
        const CTextObj* text = cell->GetTextObj();
        return text && text->m_nTextControl == FREE;
    });
    auto objectRects = [this] {
        std::vector<CRect> rects;
        for (auto& cell : m_CellList)
            if (cell->m_pObj) rects.push_back(cell->m_pObj->m_rect);
        return rects;
    };
    if (m_bAutoSize && (framesKept || freeTexts))
        for (int pass = 0; pass < 16; ++pass) {
            const CTableGrid x = m_XGrid, y = m_YGrid;
            const std::vector<CRect> rects = freeTexts ? objectRects() : std::vector<CRect>{};
            if (freeTexts)
                for (auto& cell : m_CellList)
                    if (CTextObj* text = cell->GetTextObj()) text->LayOutAsRead();
            LayOutAsRead(stored);
            if (m_XGrid == x && m_YGrid == y && (!freeTexts || objectRects() == rects)) break;
        }
}

}  // namespace ngxcore
