// Handle numbers, handle geometry and the hit test of a table.
#include <algorithm>

#include "table/TableObj.h"

namespace ngxcore {

int32_t CTableObj::GetHandleType(int32_t handle) const {
    const int C = int(m_TableSize.cx), R = int(m_TableSize.cy);
    if (handle == 0) return NoWhere;
    if (handle >= 1 && handle <= 8) return Size;
    if (handle >= 9 && handle <= C + 9) return VerticalLine;
    if (handle >= C + 10 && handle <= C + R + 10) return HorizontalLine;
    // Every number from the cell base up is a cell handle, even one past the grid (left over after rows or
    // columns went away): its lookups answer nothing, but cursors and the current-cell frame still treat it
    // as a cell.
    if (handle >= kCellHandleBase) return Cell;
    return Unkown;
}

int CTableObj::HandleToIndex(int32_t handle) const {
    switch (GetHandleType(handle)) {
        case VerticalLine:
            return handle - 9;
        case HorizontalLine:
            return handle - 10 - int(m_TableSize.cx);
        default:
            return -1;
    }
}

CRect CTableObj::GetAdrPosition(const CRect& addresses, NxCanvas* canvas) const {
    CRect a = addresses;
    a.NormalizeRect();
    CTableCell probe(const_cast<CTableObj*>(this), CPoint(int(a.left), int(a.top)),
                     CSize(long(a.Width()), long(a.Height())));
    return GetCellPosition(probe, Outside, canvas);
}

tagPOINT CTableObj::GetHandle(int32_t handle, SelectMode mode) {
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return CNxObj::GetHandle(handle, mode);
    const bool straight = NormalAngle() % 180 == 0;
    CRect frame = m_rect;
    frame.NormalizeRect();
    const CPoint centre(int((frame.left + frame.right) / 2), int((frame.top + frame.bottom) / 2));
    switch (GetHandleType(handle)) {
        case Size:
            return CNxObj::GetHandle(handle, mode);
        case VerticalLine:
        case HorizontalLine: {
            const bool column = GetHandleType(handle) == VerticalLine;
            const int i = HandleToIndex(handle);
            CPoint p = column ? GetGridPosition(i, 0) : GetGridPosition(0, i);
            IPtoLP(p);
            // A column boundary runs across the rows: half way along it is the centre's other coordinate.
            if (column == straight)
                p.y = centre.y;
            else
                p.x = centre.x;
            return p;
        }
        case Cell: {
            const CPoint a = HandleToAdr(handle);
            const CRect r = GetAdrPosition(CRect(int(a.x), int(a.y), int(a.x) + 1, int(a.y) + 1), nullptr);
            return CPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
        }
        default:
            return CPoint(0, 0);
    }
}

CRect CTableObj::GetHandleRect(int32_t handle, tagSIZE halfExtent, SelectMode mode) {
    const int type = GetHandleType(handle);
    if (type == Size) return CNxObj::GetHandleRect(handle, halfExtent, mode);
    if (type != VerticalLine && type != HorizontalLine) return CRect();
    const CPoint p = GetHandle(handle, mode);
    const int t = std::max(int((m_pen.m_width.x + 1) / 2), 10);
    CRect frame = m_rect;
    frame.NormalizeRect();
    const bool straight = NormalAngle() % 180 == 0;
    // The line stands upright when a column boundary meets an unturned table, or a row boundary a turned one.
    const bool upright = (type == VerticalLine) == straight;
    CRect r(int(p.x), int(p.y), int(p.x), int(p.y));
    if (upright)
        r.InflateRect(t, frame.Height() / 2);
    else
        r.InflateRect(frame.Width() / 2, t);
    return r;
}

int32_t CTableObj::HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE halfExtent, SelectMode mode) {
    if (mode == SelectNone) {
        const int32_t r = CNxObj::HitTest(point, canvas, halfExtent, mode);
        return r > 0 ? r : 0;
    }
    if (mode != SelectObject && mode != SelectPoint) return 0;
    auto firstInside = [&](CellSide side) -> const CTableCell* {
        for (const auto& cell : m_CellList)
            if (GetCellPosition(*cell, side, nullptr).PtInRect(point)) return cell.get();
        return nullptr;
    };
    if (mode == SelectObject) {
        for (int32_t n = 1; n <= 8; ++n)
            if (GetHandleRect(n, halfExtent, mode).PtInRect(point)) return n;
        const int32_t r = CNxObj::HitTest(point, canvas, halfExtent, mode);
        if (!IsLine(r)) return r;
        const CTableCell* cell = firstInside(Inside);
        // A boundary hidden inside a merged cell cannot be taken.
        if (cell && (cell->m_Span.cx != 1 || cell->m_Span.cy != 1)) return 0;
        return r;
    }
    const int32_t r = CNxObj::HitTest(point, canvas, halfExtent, mode);
    if (IsLine(r)) {
        const CTableCell* cell = firstInside(Inside);
        if (!cell || (cell->m_Span.cx == 1 && cell->m_Span.cy == 1)) return r;
    }
    const CTableCell* cell = firstInside(Outside);
    return cell ? AdrToHandle(cell->m_Address) : 0;
}

}  // namespace ngxcore
