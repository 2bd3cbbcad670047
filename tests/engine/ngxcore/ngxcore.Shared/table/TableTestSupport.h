#pragma once
// Small helpers the table tests share.
#include <libxml/tree.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "package/NgxCtrl.h"
#include "table/TableGrid.h"
#include "table/TableObj.h"

namespace ngxcore::table_test {

inline std::vector<int32_t> Values(const CTableGrid& g) {
    return std::vector<int32_t>(g.begin(), g.end());
}

// count + 1 boundaries, step apart from 0.
inline std::vector<int32_t> Steps(int count, int step) {
    std::vector<int32_t> v;
    for (int i = 0; i <= count; ++i) v.push_back(step * i);
    return v;
}

// A table on the given boundaries whose rectangle keeps its grid corner at
// origin, with one 1 x 1 cell per square.
inline void Lay(CTableObj& t, const std::vector<int32_t>& x, const std::vector<int32_t>& y, CPoint origin, int pen,
                int angle = 0) {
    t.m_pen.m_width.x = pen;
    t.m_nAngle = angle;
    t.m_rect = CRect(origin, origin);
    t.SetGridSize(CSize(long(x.size()) - 1, long(y.size()) - 1));
    t.m_XGrid.assign(x.begin(), x.end());
    t.m_YGrid.assign(y.begin(), y.end());
    t.AdjustPositionToGrid();
    t.UpdateCellAssign();
}

// Moves the object of an element the engine wrote by (dx, dy), and with
// inner the objects in its cells too, as a label saved at that place holds them.
inline void ShiftObjects(CNgxCtrl& ctx, xmlNodePtr node, int64_t dx, int64_t dy, bool inner = true) {
    for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (std::string_view(reinterpret_cast<const char*>(c->name)) != "objectStyle") {
            if (inner) ShiftObjects(ctx, c, dx, dy);
            continue;
        }
        for (auto [name, d] : {std::pair{"x", dx}, std::pair{"y", dy}}) {
            const int64_t v = ctx.GetAttributeLength(name, c, u"0pt");
            xmlUnsetProp(c, BAD_CAST name);
            ctx.SetAttributeLength(name, v + d, c);
        }
    }
}

// Where each cell object lies relative to the table's top-left corner.
inline std::vector<int64_t> CellObjectPlaces(const CTableObj& t) {
    std::vector<int64_t> offsets;
    for (const auto& cell : t.m_CellList)
        if (cell && cell->m_pObj) {
            const CRect& r = cell->m_pObj->m_rect;
            for (int64_t v : {r.left - t.m_rect.left, r.top - t.m_rect.top, r.right - t.m_rect.left,
                              r.bottom - t.m_rect.top})
                offsets.push_back(v);
        }
    return offsets;
}

}  // namespace ngxcore::table_test
