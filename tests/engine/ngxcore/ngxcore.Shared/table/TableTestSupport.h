#pragma once
// Small helpers the table tests share.
#include <cstdint>
#include <vector>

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

}  // namespace ngxcore::table_test
