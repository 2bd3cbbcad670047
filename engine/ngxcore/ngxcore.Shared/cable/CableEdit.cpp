// Editing a cable label: rows and columns, cell reassignment that keeps the
// objects, moving and turning with the remembered rectangles, boundary drags
// with the flag rules, and the linked copies of cell objects.
#include <algorithm>
#include <map>
#include <vector>

#include "base/CNxRect.h"
#include "cable/CableGeometry.h"
#include "cable/CableObj.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "text/TextObj.h"

namespace ngxcore {

// ---- rows and columns ----

void CCableObj::InsLines(bool columns, CPoint at, uint32_t n, uint32_t size) {
    const long count = columns ? m_TableSize.cx : m_TableSize.cy;
    const int64_t d = columns ? at.x : at.y;
    // Positions count from 1, so a point with both coordinates zero selects nothing. An insertion
    // that would take the table past 100 lines is refused whole, not cut down to what fits.
    if (n == 0 || count + int64_t(n) > 100 || (at.x == 0 && at.y == 0)) return;
    // A position of count + 1 is allowed and appends after the last line.
    if (d < 1 || d > count + 1) return;
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return;
    Invalidate(nullptr);
    AdjustGridToPosition(m_TableSize);
    CTableGrid& g = columns ? m_XGrid : m_YGrid;
    const int32_t w = cable_geometry::Fit(size);
    CTableGrid grown;
    // A grid holds one boundary more than it has lines, and the first d of them stay put.
    // Inserting one line of 50 at d = 2 into {0, 100, 200} keeps {0, 100}, adds 150 and shifts 200
    // to 250, giving {0, 100, 150, 250}.
    grown.assign(g.begin(), g.begin() + d);
    for (uint32_t k = 0; k < n; ++k) grown.push_back(cable_geometry::Fit(int64_t(grown.back()) + w));
    for (int64_t j = d; j <= count; ++j)
        grown.push_back(cable_geometry::Fit(int64_t(g[size_t(j)]) + int64_t(w) * n));
    g = grown;
    (columns ? m_TableSize.cx : m_TableSize.cy) = count + long(n);
    AdjustPositionToGrid();
    // Addresses move along with the boundaries before UpdateCellAssign runs, so a cell at or
    // behind the insertion point keeps its own object under the new number.
    for (auto& cell : m_CellList) {
        if (!cell) continue;
        auto& position = columns ? cell->m_Address.x : cell->m_Address.y;
        if (position >= d) position += n;
    }
    UpdateCellAssign();
    UpdateSize(0);
    Invalidate(nullptr);
}

void CCableObj::DelLines(bool columns, CPoint at, uint32_t n) {
    const long count = columns ? m_TableSize.cx : m_TableSize.cy;
    const int64_t d = columns ? at.x : at.y;
    // At least one line has to remain, so deleting the full count is refused as well.
    if (int64_t(n) >= count || (at.x == 0 && at.y == 0) || n == 0) return;
    if (d < 1 || d + n - 1 > count) return;
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return;
    Invalidate(nullptr);
    AdjustGridToPosition(m_TableSize);
    CTableGrid& g = columns ? m_XGrid : m_YGrid;
    const int64_t e = g[size_t(d + n - 1)], f = g[size_t(d - 1)];
    CTableGrid kept;
    kept.assign(g.begin(), g.begin() + d);
    for (int64_t j = d + n; j <= count; ++j) kept.push_back(cable_geometry::Fit(g[size_t(j)] + f - e));
    g = kept;
    (columns ? m_TableSize.cx : m_TableSize.cy) = count - long(n);
    AdjustPositionToGrid();
    for (auto it = m_CellList.begin(); it != m_CellList.end();) {
        CTableCell* cell = it->get();
        if (!cell) {
            ++it;
            continue;
        }
        auto& position = columns ? cell->m_Address.x : cell->m_Address.y;
        auto& span = columns ? cell->m_Span.cx : cell->m_Span.cy;
        // There are three cases: a cell behind the gap moves up by n, a cell that starts before it
        // keeps its address but may lose span, and a cell that starts inside it goes.
        if (position >= d + n) {
            position -= n;
        } else if (position < d) {
            span = long(GetNewSpan(position, span, int(d), int(n)));
        } else {
            // erase already returns the following entry, so the increment at the end of the loop
            // has to be skipped.
            it = m_CellList.erase(it);
            continue;
        }
        ++it;
    }
    UpdateCellAssign();
    UpdateSize(0);
    Invalidate(nullptr);
}

// The base class rebuilds the assignment. The cell list is copied beforehand and restored into the
// new one afterwards, so the order of these three calls is what preserves the cell objects.
void CCableObj::UpdateCellAssign() {
    CCableCellList kept;
    kept.Copy(m_CellList);
    CTableObj::UpdateCellAssign();
    kept.Restore(&m_CellList);
}

// ---- moving and turning ----

void CCableObj::TakeFlagGeometry() {
    // The third boundary is read below, so a shorter grid leaves the record as it was. A die-cut
    // flag is divided into rows and has nothing to take from the column grid.
    if (m_LabelType != CABLEFLAG || m_XGrid.size() < 3) return;
    CCableFlagData& f = m_Records.m_CableFlag;
    f.m_FlagLength = uint32_t(std::max(0, m_XGrid[1] - m_XGrid[0]));
    // Turns the width of the middle column back into a diameter, truncated and not below zero. A
    // width of 427 gives (427 - 112) / pi = 100.27, stored as 100.
    f.m_Diameter = uint32_t(std::max(0, int((m_XGrid[2] - m_XGrid[1] - 112) / kPi)));
}

bool CCableObj::MoveTo(const tagRECT& rect) {
    const bool repeating = m_LabelType == CABLEWRAP && m_Records.m_CableWrap.m_bRepeat;
    // The repeat count for the new size is measured on a one-column clone. A
    // wrap whose repeat switch is off keeps its single column: giving it the
    // clone's count would add empty columns on every resize.
    if (repeating && !(m_rect == rect) && !tempObj) {
        // tempObj is static and doubles as the mark that a measurement is running: the probe's own
        // MoveTo sees it set and makes no further clone. It is cleared before the probe is
        // destroyed, so it does not point at a dead object.
        std::unique_ptr<CCableObj> probe(Clone());
        tempObj = probe.get();
        probe->UpdateWrapRepeat(false);
        probe->MoveTo(rect);
        const uint32_t count = probe->RepeatCount();
        tempObj = nullptr;
        probe.reset();
        UpdateRepeatCellAssign(count);
    }
    if (!CTableObj::MoveTo(rect)) return false;
    const CRect target(rect);
    // A wrap whose length changed is from now on measured by length. The comparison needs the
    // rectangle saved earlier, so it comes before BackupObjSize.
    if (m_LabelType == CABLEWRAP && LengthAlong(target) != LengthAlong(m_Records.m_CableWrap.m_SavedRect))
        m_Records.m_CableWrap.m_UnitOfMeasure = CCableWrapData::LEN;
    BackupObjSize(m_LabelType);
    switch (m_LabelType) {
        case CABLEFLAG:
            TakeFlagGeometry();
            return true;
        case PATCHPANEL: {
            CCablePatchpanelData& p = m_Records.m_Patchpanel;
            int64_t sum = 0;
            for (long i = 0; i < std::min<long>(m_TableSize.cx, CCablePatchpanelData::kMaxBlocks); ++i)
                sum += p.m_Multipliers[i];
            // Multipliers summing below 10 give no divisor; the block length stays.
            const int64_t S = sum / 10;
            // Multipliers count in tenths of a block. With 10, 10 and 20 the sum is 40 and S is 4,
            // so a label 4000 long gets a block length of 1000.
            if (S > 0) p.m_BlockLength = uint32_t(std::max<int64_t>(LengthAlong(target) / S, 0));
            break;
        }
        case CABLEWRAP:
            // Uses the switch as read on entry. The grid is divided evenly over the new column
            // count before cells are assigned to it and the repeats are refreshed.
            if (repeating) {
                InitGrid(IG_DIVIDE, CSize(0, 0));
                UpdateCellAssign();
                UpdateWrapRepeat(true);
            }
            break;
        case DIECUTFLAG:
            UpdateCenterMargin(85);
            break;
        default:
            break;
    }
    return true;
}

// Turns the remembered rectangle of every label type, not just the current one, so that a later
// change of type finds a rectangle matching the new angle. The base class turns the label last,
// because the loop needs the old m_nAngle for the difference.
bool CCableObj::Rotate(int32_t angle) {
    if (angle == m_nAngle) return false;
    for (uint32_t type = 0; type < kCableTypeCount; ++type) {
        CRect& s = *m_Records.SavedRect(type);
        tagPOINT corners[2] = {{s.left, s.top}, {s.right, s.bottom}};
        const tagRECT around = s;
        // Two opposite corners are enough to carry the rectangle. After the turn they may have
        // swapped sides, hence the normalising below.
        CNxRect::RotatePoint(&around, corners, 2, angle - m_nAngle);
        s = CRect(corners[0], corners[1]);
        s.NormalizeRect();
    }
    return CTableObj::Rotate(angle);
}

// ---- handles and boundaries ----

bool CCableObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool shift) {
    if (m_LabelType != CABLEFLAG && m_LabelType != DIECUTFLAG)
        return CTableObj::MoveHandleTo(canvas, handle, point, mode, shift);
    switch (GetHandleType(handle)) {
        case Size:
            // Flags resize through CNxObj directly, passing over the table's handling, and shift
            // is dropped.
            return CNxObj::MoveHandleTo(canvas, handle, point, mode, false);
        case VerticalLine:
        case HorizontalLine: {
            const bool moved = MoveHandleToBase(handle, CPoint(point), SelectMode(1), true, shift);
            // Reads length and diameter back from the boundaries just dragged, which keeps the
            // record in step with the grid.
            TakeFlagGeometry();
            return moved;
        }
        default:
            return false;
    }
}

// Previews a flag boundary drag by really performing it with update off, drawing the result and
// then putting both grids and the rectangle back. A state that MoveHandleToBase changes in
// addition must be saved and restored here too.
void CCableObj::DrawTrackerHandle(INxCanvas* canvasInterface, int32_t handle, tagPOINT point, SelectMode mode,
                                  tagRECT* newRect, bool shift) {
    if ((m_LabelType != CABLEFLAG && m_LabelType != DIECUTFLAG) || !IsLine(handle)) {
        CTableObj::DrawTrackerHandle(canvasInterface, handle, point, mode, newRect, shift);
        return;
    }
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    const CTableGrid x = m_XGrid, y = m_YGrid;
    const CRect rect = m_rect;
    if (canvas && MoveHandleToBase(handle, CPoint(point), SelectMode(1), false, shift)) {
        const CRect r = cable_geometry::Normalised(m_rect);
        auto line = [&](int32_t h) {
            // Column boundaries have handles 9 to 9 + cx, and row boundaries follow from 10 + cx.
            // With three columns, 9 and 12 are the outer edges and 10 and 11 the inner lines.
            const bool columns = h <= 9 + m_TableSize.cx;
            const int i = HandleToIndex(h), N = int(columns ? m_TableSize.cx : m_TableSize.cy);
            if (i <= 0 || i >= N) return;
            const tagPOINT p = GetHandle(h, SelectMode(1));
            // A column boundary is upright on screen at 0 or 180 degrees and lies flat at 90 or
            // 270. For row boundaries it is the other way round, which the equality covers.
            if (columns == (NormalAngle() % 180 == 0)) {
                canvas->MoveTo(int(p.x), int(r.top));
                canvas->LineTo(int(p.x), int(r.bottom));
            } else {
                canvas->MoveTo(int(r.left), int(p.y));
                canvas->LineTo(int(r.right), int(p.y));
            }
        };
        line(handle);
        // Both inner boundaries of a flag move together, so both are shown.
        const int i = HandleToIndex(handle);
        if (i == 2) line(handle - 1);
        if (i == 1) line(handle + 1);
        DrawTracker(canvasInterface, m_rect);
        if (newRect) *newRect = m_rect;
    }
    m_XGrid = x;
    m_YGrid = y;
    m_rect = rect;
}

bool CCableObj::MoveHandleToBase(int32_t handle, CPoint point, SelectMode mode, bool update, bool shift) {
    if (!IsLine(handle)) return false;
    const bool columns = GetHandleType(handle) == VerticalLine;
    // The flag rules apply along the axis with the three sections: columns for a cable flag, rows
    // for a die-cut flag. Other boundaries follow the ordinary table drag.
    const bool flagAxis = (m_LabelType == CABLEFLAG && columns) || (m_LabelType == DIECUTFLAG && !columns);
    if (!flagAxis) return CTableObj::MoveHandleToBase(handle, point, mode, update, shift);
    if (!FlagGridReady(columns)) return false;
    // The drag is worked out in the label's own axes, as the table's is.
    const CRect saved = m_rect;
    // Rectangle and angle are read before the point is turned, so FinishBoundaryDrag receives the
    // state in which the drag began.
    const int32_t angle = m_nAngle;
    const CPoint turned = TurnToOwnAxes(point);
    const int i = HandleToIndex(handle), N = int(columns ? m_TableSize.cx : m_TableSize.cy);
    int delta = 0;
    if (i == 0 || i == N)
        MoveOuterFlagGrid(columns, handle, turned, &delta);
    else
        MoveInnerFlagGrid(columns, handle, turned, &delta);
    FinishBoundaryDrag(saved, angle, handle, delta, update, shift);
    return true;
}

// Moves an outer edge while the middle section keeps its width and the two outer sections share
// the change. From {0, 300, 500, 800}, dragging the far edge to 1000 gives d = 200 and {0, 400,
// 600, 1000}.
void CCableObj::MoveOuterFlagGrid(bool columns, int32_t handle, CPoint P, int* delta) {
    if (delta) *delta = 0;
    if (!FlagGridReady(columns)) return;
    CTableGrid& g = columns ? m_XGrid : m_YGrid;
    const CRect r = cable_geometry::Normalised(m_rect);
    const int64_t low = columns ? r.left : r.top, high = columns ? r.right : r.bottom;
    int64_t v = columns ? P.x : P.y;
    const int64_t W = int64_t(g[2]) - g[1];
    const int C = int(m_TableSize.cx);
    const bool far = columns ? (handle == 3 || handle == 5 || handle == 8 || handle == 12)
                             : (handle == 6 || handle == 7 || handle == 8 || handle == C + 13);
    const bool near = columns ? (handle == 1 || handle == 4 || handle == 6 || handle == 9)
                              : (handle == 1 || handle == 2 || handle == 3 || handle == C + 10);
    int d = 0;
    if (far) {
        // The 170 leaves 85 for each outer section when they are equal. With a middle of 200 and
        // low at 0, a drag to 100 stops at 370 and the sections become 85, 200 and 85.
        v = std::max(v, low + W + 170);
        d = cable_geometry::Fit(v - high);
        // Both inner boundaries move by the same truncated half, so the middle width survives an
        // odd d. For d = 5 they move by 2 and the last section takes the remaining 3.
        g[1] = cable_geometry::Fit(g[1] + int64_t(d * 0.5));
        g[2] = cable_geometry::Fit(g[2] + int64_t(d * 0.5));
        g[3] = cable_geometry::Fit(int64_t(g[3]) + d);
    } else if (near) {
        v = std::min(v, high - (W + 170));
        // The first boundary itself moves here, so the grid may no longer start at its old origin.
        // The caller passes d on to FinishBoundaryDrag.
        d = cable_geometry::Fit(v - low);
        g[0] = cable_geometry::Fit(int64_t(g[0]) + d);
        g[1] = cable_geometry::Fit(g[1] + int64_t(d * 0.5));
        g[2] = cable_geometry::Fit(g[2] + int64_t(d * 0.5));
    }
    if (delta) *delta = d;
}

// Moves both inner boundaries in opposite directions by the same amount. From {0, 300, 500, 800},
// dragging the second to 600 gives d = -100 and {0, 200, 600, 800}.
void CCableObj::MoveInnerFlagGrid(bool columns, int32_t handle, CPoint P, int* delta) {
    if (delta) *delta = 0;
    if (!FlagGridReady(columns)) return;
    CTableGrid& g = columns ? m_XGrid : m_YGrid;
    const CRect r = cable_geometry::Normalised(m_rect);
    const int64_t v0 = columns ? P.x - r.left : P.y - r.top;
    const int64_t margin = columns ? 189 : 42;
    // The point is measured from the rectangle's edge, so this is the centre of the flag for a
    // grid that starts at 0.
    const int64_t half = (int64_t(g[3]) - g[0]) / 2;
    const int i = HandleToIndex(handle);
    int d = 0;
    if (i == 2) {
        const int64_t lo = half + margin, hi = int64_t(g[3]) - 85;
        // The limits cross when the flag is too short for both minimums. A column grid of length
        // 500 has lo = 250 + 189 = 439 above hi = 415, so nothing moves and delta stays 0.
        if (lo > hi) return;
        const int64_t v = std::clamp(v0, lo, hi);
        d = int(g[2] - v);
        g[1] = cable_geometry::Fit(int64_t(g[1]) + d);
        g[2] = int32_t(v);
    } else if (i == 1) {
        const int64_t lo = int64_t(g[0]) + 85, hi = half - margin;
        if (lo > hi) return;
        const int64_t v = std::clamp(v0, lo, hi);
        d = int(g[1] - v);
        g[1] = int32_t(v);
        g[2] = cable_geometry::Fit(int64_t(g[2]) + d);
    }
    if (delta) *delta = d;
}

// ---- linked copies ----

INxObj* CCableObj::CreateLinkObject(CNxObj* parent) {
    if (!parent || !m_pRoot) return nullptr;
    auto* copy = dynamic_cast<CNxObj*>(parent->Clone());
    if (!copy) return nullptr;
    copy->m_nLock = 0;
    copy->m_nMergeTarget = 0;
    copy->SetFormTemplate(false);
    // Bit 2 of the link state marks a parent and 1 marks a copy. An object that is not yet a
    // parent takes the label's link number, or goes through the document if the label has none.
    if (!(parent->m_nLinkState & 2)) {
        if (m_CellLinkID == 0) {
            m_pRoot->SetLinkParent(parent);
        } else {
            parent->m_nLinkID = m_CellLinkID;
            parent->m_nLinkState |= 2;
        }
    }
    // Read after the parent was marked, because its number may have been set just above.
    copy->m_nLinkID = parent->m_nLinkID;
    copy->m_nLinkState = 1;
    std::u16string text;
    parent->GetText(text, false);
    copy->SetText(text, false);
    return copy;
}

// Works in two passes: parents are renumbered first and their old numbers noted, then copies
// follow by that table. With a label number of 9, a parent numbered 5 records 5 to 9, and copies
// carrying 5 become 9. Returns true if a parent's number changed.
bool CCableObj::RefreshLinkID(Ngx* document) {
    if (!document) return false;
    std::map<uint32_t, uint32_t> renamed;
    for (auto& cell : m_CellList) {
        if (!cell) break;
        CNxObj* o = cell->m_pObj;
        if (!o || !(o->m_nLinkState & 2)) continue;
        const uint32_t old = o->m_nLinkID;
        if (m_CellLinkID != 0 && m_CellLinkID != old)
            o->m_nLinkID = m_CellLinkID;
        else if (m_CellLinkID == 0)
            document->SetLinkParent(o);
        if (o->m_nLinkID != old) renamed[old] = o->m_nLinkID;
    }
    if (renamed.empty()) return false;
    for (auto& cell : m_CellList) {
        if (!cell) break;
        CNxObj* o = cell->m_pObj;
        if (!o || !(o->m_nLinkState & 1)) continue;
        // A copy is looked up once, so a new number that also occurs as an old one is not
        // translated a second time.
        if (auto it = renamed.find(o->m_nLinkID); it != renamed.end()) o->m_nLinkID = it->second;
    }
    return true;
}

// With a parent present, at least one copy must carry its number, so a parent without copies
// fails. Without a parent there must be no copies. An empty list passes.
bool CCableObj::CheckLinkID() const {
    if (m_CellList.empty()) return true;
    const CNxObj* parent = nullptr;
    for (const auto& cell : m_CellList) {
        if (!cell) break;
        if (cell->m_pObj && (cell->m_pObj->m_nLinkState & 2)) {
            parent = cell->m_pObj;
            break;
        }
    }
    bool childSeen = false, childMatches = false;
    for (const auto& cell : m_CellList) {
        if (!cell) break;
        const CNxObj* o = cell->m_pObj;
        if (!o || !(o->m_nLinkState & 1)) continue;
        childSeen = true;
        if (parent && o->m_nLinkID == parent->m_nLinkID) childMatches = true;
    }
    return parent ? childMatches : !childSeen;
}

// Reports the first parent in list order and leaves id untouched when there is none.
bool CCableObj::GetLinkParentID(uint32_t& id) const {
    for (const auto& cell : m_CellList)
        if (cell && cell->m_pObj && (cell->m_pObj->m_nLinkState & 2)) {
            id = cell->m_pObj->m_nLinkID;
            return true;
        }
    return false;
}

bool CCableObj::RemoveChildLinkObj() {
    bool removed = false;
    for (auto& cell : m_CellList)
        if (cell && cell->m_pObj && (cell->m_pObj->m_nLinkState & 1)) removed |= cell->RemoveObj();
    // True if at least one RemoveObj call reported success.
    return removed;
}

bool CCableObj::IsMergeField(CNxObj* object) const {
    if (!object) return false;
    for (const auto& cell : m_CellList) {
        if (!cell || cell->m_pObj != object) continue;
        // The middle row of a die-cut flag is the one place where being in a cell is not enough,
        // and the object itself is asked.
        if (m_LabelType == DIECUTFLAG && cell->m_Address == CPoint(1, 2)) return object->QueryObject(16, 0, 0) == 0;
        return true;
    }
    return false;
}

}  // namespace ngxcore
