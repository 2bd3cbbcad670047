// A table on the editing canvas: cursors, handles, the boundary drag with its
// rubber band, and the reading direction of the cell texts.
#include <algorithm>

#include "base/CNxRect.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "objects/NxObjRoot.h"
#include "table/TableObj.h"
#include "text/TextObj.h"
#include "text/TextPanel.h"

namespace ngxcore {

// The edge handles in ring order: first row boundary, last column, last row, first column. One
// step along the ring is a quarter turn, so adding angle / 90 to an index gives the turned handle.
const int CTableObj::nHandlePos[4] = {2, 5, 7, 4};

// A quarter turn lays column boundaries flat and stands row boundaries up, so the two line cursors
// swap at 90 and 270 degrees.
int32_t CTableObj::GetHandleCursor(int32_t handle, SelectMode) {
    const bool straight = NormalAngle() % 180 == 0;
    switch (GetHandleType(handle)) {
        case VerticalLine:
            return straight ? 59 : 60;
        case HorizontalLine:
            return straight ? 60 : 59;
        case Cell:
            return 32512;
        default:
            return CNxObj::GetHandleCursor(handle, SelectObject);
    }
}

void CTableObj::DrawHandle(INxCanvas* canvasInterface, SelectMode mode, int32_t handle) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    const _HandleStyle style = NxObjRoot::HandleStyle(m_pRoot);
    if (mode == SelectObject) {
        // Handle numbers from 9 up belong to boundaries and cells, so a selected object shows at
        // most the eight size handles.
        const int32_t count = std::min(GetHandleCount(mode), 8);
        for (int32_t i = 1; i <= count; ++i) {
            tagPOINT p = GetHandle(i, SelectObject);
            DrawPhysicalHandle(canvas, style, p, 4);
        }
        return;
    }
    if (mode != SelectPoint || GetHandleType(handle) != Cell) return;
    const CTableCell* cell = GetCell(handle);
    // A cell handle can outlive the rows or columns it pointed to and then finds no cell; the
    // frame falls back to a lookup at the last column and row.
    if (!cell) cell = GetCell(CPoint(int(m_TableSize.cx), int(m_TableSize.cy)), true);
    if (!cell) return;
    CRect frame = GetCellPosition(*cell, Outside, canvas);
    frame.DeflateRect(1, 1);
    tagSIZE thickness = style.size;
    canvas->LPtoDP(&thickness);
    // The conversion to device units may flip a sign where an axis runs the other way, and the
    // frame needs a plain thickness.
    thickness.cx = std::labs(thickness.cx);
    thickness.cy = std::labs(thickness.cy);
    NxBrush* halftone = canvas->GetHalftoneBrush();
    if (!halftone) return;
    halftone->UnrealizeObject();
    // The brush origin follows the frame's corner modulo 8, which ties the pattern's phase to the
    // frame; the canvas gets its former origin back after drawing.
    const CPoint oldOrigin = canvas->SetBrushOrg(int(frame.left & 7), int(frame.top & 7));
    canvas->DrawDragRect(&frame, thickness, nullptr, thickness, halftone, nullptr);
    canvas->SetBrushOrg(int(oldOrigin.x), int(oldOrigin.y));
}

bool CTableObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool shift) {
    const int32_t type = GetHandleType(handle);
    if (type == Size) return CNxObj::MoveHandleTo(canvas, handle, point, mode, false);
    if (type == VerticalLine || type == HorizontalLine) return MoveHandleToBase(handle, point, mode, true, shift);
    return false;
}

// Names the size handle whose edge a boundary forms, or 0 for an inner one. With shift an inner
// boundary counts as the last, since all those after it move along. Handle 9 gives 4 unturned; at
// 90 degrees its index 3 becomes (3 + 1) % 4 = 0, which is handle 2.
int CTableObj::LineHandleToSizeHandle(int32_t handle, int angle, bool shift) const {
    const int C = int(m_TableSize.cx), R = int(m_TableSize.cy);
    int size = 0, index = 0;
    if (handle == 9) {
        size = 4, index = 3;
    } else if (handle == C + 9) {
        size = 5, index = 1;
    } else if (handle == C + 10) {
        size = 2, index = 0;
    } else if (handle == C + R + 10) {
        size = 7, index = 2;
    } else if (shift && GetHandleType(handle) == VerticalLine) {
        size = 5, index = 1;
    } else if (shift && GetHandleType(handle) == HorizontalLine) {
        size = 7, index = 2;
    } else {
        return 0;
    }
    const int a = ((angle % 360) + 360) % 360;
    return a > 0 ? nHandlePos[(index + a / 90) % 4] : size;
}

// Handles outside the ring come back unchanged. Handle 5 at 90 degrees goes from index 1 to 2 and
// becomes 7; an angle of -90 counts as 270.
int CTableObj::RotateHandlePos(int32_t handle, int angle) {
    const int a = ((angle % 360) + 360) % 360;
    const int* at = std::find(nHandlePos, nHandlePos + 4, handle);
    if (a == 0 || at == nHandlePos + 4) return handle;
    return nHandlePos[(int(at - nHandlePos) + a / 90) % 4];
}

// Without update only the rectangle moves and the cell objects stay where they are, as the drag
// preview needs.
bool CTableObj::MoveToBase(int32_t dx, int32_t dy, bool update) {
    if (dx == 0 && dy == 0) return false;
    m_rect.OffsetRect(dx, dy);
    if (update) UpdateCellObjSize(MoveOnly);
    return true;
}

void CTableObj::FinishBoundaryDrag(const CRect& saved, int32_t angle, int32_t handle, int delta, bool update,
                                   bool shift) {
    // A dragged first boundary leaves the grid starting off zero, which IsConsistent rejects.
    // Moving it by 30 in 0, 100, 200 gives 30, 100, 200, rebased here to 0, 70, 170.
    for (CTableGrid* grid : {&m_XGrid, &m_YGrid}) {
        const int first = grid->front();
        for (int32_t& v : *grid) v -= first;
    }
    // Undoes the turn made by TurnToOwnAxes before the rectangle is fitted to the new grid.
    m_rect = saved;
    m_nAngle = angle;
    AdjustPositionToGrid();
    if (update) {
        UpdateCellObjSize(Normal);
        UpdateXGrid(UG_GROW_TRACK);
        UpdateYGrid(UG_GROW_TRACK);
        UpdateSize(1);
    }
    // The refit may have shifted the rectangle, so its top left corner is first brought back to
    // where it was before the drag.
    CRect now = m_rect;
    now.NormalizeRect();
    CRect before = saved;
    before.NormalizeRect();
    MoveToBase(int32_t(before.left - now.left), int32_t(before.top - now.top), update);
    // The edge opposite the dragged one keeps its place on the page.
    const int a = NormalAngle();
    // With the top left pinned, only a drag of the top or left edge needs a further shift. The
    // sign depends on whether that edge is a first boundary, where a positive delta shrinks the
    // table, or a last one, where it grows it.
    switch (LineHandleToSizeHandle(handle, a, shift)) {
        case 2:
            MoveToBase(0, (a == 0 || a == 90) ? delta : -delta, update);
            break;
        case 4:
            MoveToBase((a == 0 || a == 270) ? delta : -delta, 0, update);
            break;
        default:
            break;
    }
}

CPoint CTableObj::TurnToOwnAxes(CPoint point) {
    // Through the grid rather than about the rectangle's centre: the grid
    // puts a boundary on the unit before the frame's far edge, so a turn
    // about the centre would move a point on a boundary off it by one unit
    // at 90, 180 and 270 degrees, and a click on a line would nudge it.
    LPtoIP(point);
    // The base turn changes the table alone; the table's own Rotate would turn every cell object
    // too. The caller must have saved the rectangle and angle beforehand.
    CNxObj::Rotate(0);
    IPtoLP(point);
    return point;
}

bool CTableObj::MoveHandleToBase(int32_t handle, CPoint point, SelectMode, bool update, bool shift) {
    const int32_t type = GetHandleType(handle);
    if (type != VerticalLine && type != HorizontalLine) return false;
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return false;
    const CRect saved = m_rect;
    const int32_t angle = m_nAngle;
    // The drag is worked out in the table's own axes.
    const CPoint turned = TurnToOwnAxes(point);
    const bool column = type == VerticalLine;
    const int i = HandleToIndex(handle);
    CTableGrid& g = column ? m_XGrid : m_YGrid;
    const int N = int(column ? m_TableSize.cx : m_TableSize.cy);
    const int minimum = MinCellSize();
    const int old = g[size_t(i)];
    CPoint at = column ? GetGridPosition(i, 0) : GetGridPosition(0, i);
    IPtoLP(at);
    g[size_t(i)] += int(column ? turned.x - at.x : turned.y - at.y);
    // The boundary stays a minimum cell size away from both neighbours: in 0, 100, 200 with a
    // minimum of 20, dragging the middle one to 250 stops at 180. Shift lifts the upper limit
    // because the later boundaries give way.
    if (i < N && !shift) g[size_t(i)] = std::min(g[size_t(i)], g[size_t(i + 1)] - minimum);
    if (i > 0) g[size_t(i)] = std::max(g[size_t(i)], g[size_t(i - 1)] + minimum);
    // Neighbours too close for two minimum cells leave no valid place, so the boundary returns to
    // its old one: between 0 and 30 with a minimum of 20, the limits yield 20, and 20 + 20 exceeds
    // 30.
    if (i < N && !shift && g[size_t(i)] + minimum > g[size_t(i + 1)]) g[size_t(i)] = old;
    const int delta = g[size_t(i)] - old;
    // Later boundaries take the same delta, so their lines keep their sizes and the table's total
    // changes instead.
    if (shift && i > 0)
        for (int k = i + 1; k <= N; ++k) g[size_t(k)] += delta;
    FinishBoundaryDrag(saved, angle, handle, delta, update, shift);
    return true;
}

void CTableObj::DrawTracker(INxCanvas* canvas, const tagRECT& rect) {
    // The dotted frame of any object; the cable label draws its own.
    CNxObj::DrawTracker(canvas, rect);
}

void CTableObj::DrawTrackerHandle(INxCanvas* canvasInterface, int32_t handle, tagPOINT point, SelectMode mode,
                                  tagRECT* newRect, bool shift) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    const int32_t type = GetHandleType(handle);
    if (type == Cell) {
        CNxObj* object = GetObj(handle);
        if (!object) return;
        CRect r = object->m_rect;
        r.OffsetRect(int(point.x - r.left), int(point.y - r.top));
        object->DrawTracker(canvasInterface, r);
        return;
    }
    if (type == Size) {
        DrawTrackerHandleBase(canvas, handle, point, mode, newRect);
        return;
    }
    // The preview carries out the drag on the table itself without updating cell objects, draws
    // the result, then puts back these copies. The angle is already restored by
    // FinishBoundaryDrag.
    const CTableGrid xGrid = m_XGrid, yGrid = m_YGrid;
    const CRect rect = m_rect;
    if (MoveHandleToBase(handle, point, mode, false, shift)) {
        const int index = HandleToIndex(handle);
        const int count = int(type == VerticalLine ? m_TableSize.cx : m_TableSize.cy);
        // Outer boundaries coincide with the frame drawn below, so only an inner one gets its own
        // line.
        if (canvas && index > 0 && index < count) {
            const tagPOINT p = GetHandle(handle, SelectObject);
            CRect frame = m_rect;
            frame.NormalizeRect();
            const bool straight = NormalAngle() % 180 == 0;
            if ((type == VerticalLine) == straight) {
                canvas->MoveTo(int(p.x), int(frame.top));
                canvas->LineTo(int(p.x), int(frame.bottom));
            } else {
                canvas->MoveTo(int(frame.left), int(p.y));
                canvas->LineTo(int(frame.right), int(p.y));
            }
        }
        DrawTracker(canvasInterface, m_rect);
        if (newRect) *newRect = m_rect;
    }
    // Restored only after drawing, because GetHandle and the tracker frame read the dragged state.
    m_XGrid = xGrid;
    m_YGrid = yGrid;
    m_rect = rect;
}

void CTableObj::SetRTLMode(bool rightToLeft) {
    RelayoutBatch batch(*this);
    for (auto& cell : m_CellList) {
        auto* text = dynamic_cast<CTextObj*>(cell->m_pObj);
        if (!text) continue;
        int32_t align = text->GetTextHAlign();
        // Only left and right alignment swap, and only in horizontal texts; other alignments pass
        // through. Setting the same direction twice changes no alignment the second time.
        if (!text->IsVertical()) {
            if (rightToLeft && align == HALIGN_LEFT)
                align = HALIGN_RIGHT;
            else if (!rightToLeft && align == HALIGN_RIGHT)
                align = HALIGN_LEFT;
        }
        CTextStatus status;
        status.m_nHAlign = align;
        text->UpdateAttributes(0x200, 1, &status);
        text->Invalidate(nullptr);
    }
}

}  // namespace ngxcore
