/*
 * Keeps the geometry and the cell list of a table whose columns and rows are two lists of running
 * boundary positions, both starting at 0 and measured in the table's own unturned axes. A cell is
 * stored by a 1-based address and a span; to reach the page, its corner boundaries are turned by
 * the table's angle and then scaled into the object rectangle less half a pen on each side. Grid
 * and rectangle can each be fitted to the other, so code that changes one has to follow with the
 * matching adjustment. Lookups expect boundary lists one entry longer than the column and row
 * counts. After a change of shape or cells, UpdateCellAssign brings the list back to one cell per
 * square.
 */
#include "table/TableObj.h"

#include <algorithm>
#include <vector>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "objects/NxObjRegistry.h"
#include "text/TextObj.h"

namespace ngxcore {

CNxPanel* CTableObj::m_pTablePanel = nullptr;

namespace {

CNxObj* NewTableObj(const CRect& rect) {
    return new CTableObj(rect);
}

const NxObjKindRegistration<CTableObj> kTableKind("CTableObj", &CTableObj::m_pTablePanel, &NewTableObj, 6013);

// A cell text bounds its caret by the cell, which only the table knows.
bool CellRectOfText(CNxObj* parent, CNxObj* text, CRect& cell) {
    // The cast also yields null for a null parent or one that is not a table; the answer is then
    // false and the caller's rectangle stays untouched.
    const auto* table = dynamic_cast<const CTableObj*>(parent);
    const int32_t handle = table ? table->GetCellHandleHasObj(text) : 0;
    if (!handle) return false;
    cell = table->GetCellPosition(handle, CTableObj::Inside, nullptr);
    return true;
}

// The constant exists for its initialiser: the comma expression registers the lookup during static
// initialisation and then yields true.
const bool kCellRectLookup = (CTextObj::RegisterCellRectLookup(&CellRectOfText), true);

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

}  // namespace

CTableObj::CTableObj() {
    // Size, autoSize, keepSize and the pen of a new table come from the panel.
    UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
}

CTableObj::CTableObj(const CRect& rect) : CNxObj(rect) {
    UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    MoveTo(rect);
}

CTableObj::~CTableObj() = default;

// The cells go in either case. With reset the grid becomes a single square, which has no cell
// until UpdateCellAssign adds one.
void CTableObj::InitializeMember(bool reset) {
    DeleteAllCell();
    if (reset) {
        SetGridSize(CSize(1, 1));
        m_bAutoSize = true;
        m_bKeepSize = true;
    }
}

CTableObj* CTableObj::Clone() {
    auto* copy = new CTableObj();
    copy->Copy(*this);
    return copy;
}

// The own cells are cleared before the other table's are read, so the source must be a different
// table. Each clone is given this table as its parent before it enters the list.
CTableObj* CTableObj::Copy(const CTableObj& other) {
    CNxObj::Copy(const_cast<CTableObj*>(&other));
    DeleteAllCell();
    for (const auto& cell : other.m_CellList) {
        std::unique_ptr<CTableCell> clone(cell->Clone());
        clone->SetParent(this);
        m_CellList.push_back(std::move(clone));
    }
    m_XGrid = other.m_XGrid;
    m_YGrid = other.m_YGrid;
    CopyAttributes(const_cast<CTableObj*>(&other), 0xFFFFFFFFu);
    return this;
}

void CTableObj::SetRoot(Ngx* root) {
    CNxObj::SetRoot(root);
    for (auto& cell : m_CellList)
        if (cell->m_pObj) cell->m_pObj->SetRoot(root);
}

// ---- derived quantities ----

int CTableObj::HalfPen() const {
    // Rounded up, so a pen of width 5 gives 3; a width of zero or less counts as no lines and
    // gives 0.
    const int w = int(m_pen.m_width.x);
    return w > 0 ? (w + 1) / 2 : 0;
}

int CTableObj::MinCellSize() const {
    // This is twice the deepest margin GetCellPosition takes off a side. A pen of 10 gives 62 + 10
    // = 72 against margins of 5 + 31 = 36; without lines it is 2 against margins of 1. Change the
    // two together.
    return m_pen.m_width.x > 0 ? 62 + 2 * HalfPen() : 2;
}

CRect CTableObj::GetInnerRect(const CRect& rect, NxCanvas* canvas) const {
    // An empty rectangle as argument stands for the table's own.
    CRect r = Normalised(rect.IsRectEmpty() ? m_rect : rect);
    tagSIZE deflate{HalfPen(), HalfPen()};
    if (canvas) {
        canvas->LPtoDP(&r);
        // The mapping to device units may flip an axis, and deflating a rectangle with swapped
        // edges would widen it.
        r.NormalizeRect();
        canvas->LPtoDP(&deflate);
    }
    r.DeflateRect(int(deflate.cx), int(deflate.cx));
    return r;
}

// ---- grid shape ----

void CTableObj::SetGridSize(CSize size) {
    // A count of n needs n + 1 boundaries. Entries that survive the resize keep their values and
    // added ones start at 0, so a grown grid is not usable until InitGrid or the caller fills it.
    m_TableSize = size;
    m_XGrid.resize(size_t(std::max<long>(size.cx, 0)) + 1, 0);
    m_YGrid.resize(size_t(std::max<long>(size.cy, 0)) + 1, 0);
    m_XGrid[0] = 0;
    m_YGrid[0] = 0;
}

// Expects m_TableSize to hold the new counts already, with oldSize the counts before the change.
// In divide mode an axis whose count did not change keeps its boundaries, and one that did must
// have a count of at least 1, since the extent is divided by it.
void CTableObj::InitGrid(IgMode mode, CSize oldSize) {
    SetGridSize(m_TableSize);
    const int minimum = MinCellSize();
    const int C = int(m_TableSize.cx), R = int(m_TableSize.cy);
    if (mode == IG_MINIMUM) {
        for (int i = 1; i <= C; ++i) m_XGrid[i] = m_XGrid[i - 1] + minimum;
        for (int j = 1; j <= R; ++j) m_YGrid[j] = m_YGrid[j - 1] + minimum;
    } else if (mode == IG_EXTEND) {
        auto extend = [](CTableGrid& grid, int count, long old) {
            const int n = int(old);
            if (count <= n || n < 1 || n >= int(grid.size())) return;
            // The last old line sets the width of the added ones: boundaries 0, 100, 150 extended
            // from 2 to 4 columns go on with 200 and 250.
            const int last = grid[n] - grid[n - 1];
            for (int i = n + 1; i <= count; ++i) grid[i] = grid[i - 1] + last;
        };
        extend(m_XGrid, C, oldSize.cx);
        extend(m_YGrid, R, oldSize.cy);
    } else {
        const CRect inner = GetInnerRect(CRect(), nullptr);
        auto divide = [minimum](CTableGrid& grid, int count, int extent) {
            const int q = extent / count, r = extent % count;
            for (int i = 0; i < count; ++i) {
                // The remainder is spread one unit each over the first lines, and each step is one
                // less than its share: 301 over 3 gives shares 101, 100, 100 and boundaries 100,
                // 199, 298. A share below the minimum is raised to it, so the grid can come out
                // larger than the rectangle.
                const int share = q + (i < r ? 1 : 0);
                grid[i + 1] = grid[i] + std::max(share, minimum) - 1;
            }
        };
        if (C != oldSize.cx) divide(m_XGrid, C, inner.Width());
        if (R != oldSize.cy) divide(m_YGrid, R, inner.Height());
    }
}

void CTableObj::AdjustGridToPosition(CSize size) {
    // A size of (0, 0) selects the current counts.
    if (size.cx == 0 && size.cy == 0) size = m_TableSize;
    const CRect inner = GetInnerRect(CRect(), nullptr);
    const bool straight = NormalAngle() % 180 == 0;
    // On a quarter turn the columns run down the page, so they are fitted to the height and the
    // rows to the width.
    const int A = straight ? inner.Width() : inner.Height();
    const int B = straight ? inner.Height() : inner.Width();
    // A rectangle narrower than its lines has no room for the grid: the grid
    // shrinks to nothing rather than turning negative, and a grid of no
    // extent has nothing to scale.
    auto scale = [](CTableGrid& grid, long count, int extent) {
        if (count < 1 || count >= long(grid.size()) || grid[count] <= 0) return;
        // The divisor is the last boundary itself, which is overwritten only in the final step, so
        // the earlier ones are still scaled by the old extent. With an extent of 101, boundaries
        // 50 and 200 become 25 and 100.
        for (long i = 1; i <= count; ++i) grid[i] = MulDiv(grid[i], std::max(extent - 1, 0), grid[count]);
    };
    scale(m_XGrid, size.cx, A);
    scale(m_YGrid, size.cy, B);
}

void CTableObj::AdjustPositionToGrid() {
    const int gx = m_XGrid.empty() ? 0 : m_XGrid.back();
    const int gy = m_YGrid.empty() ? 0 : m_YGrid.back();
    const int angle = NormalAngle();
    const bool straight = angle % 180 == 0;
    // The inverse of GetInnerRect plus one unit for the closing boundary. A grid of 200 with a pen
    // of 10 gives 211; less 5 on each side that is 201, and as the maps scale by width - 1, grid
    // and page units then match one to one.
    const int width = (straight ? gx : gy) + 1 + 2 * HalfPen();
    const int height = (straight ? gy : gx) + 1 + 2 * HalfPen();
    // The corner kept is a 64-bit coordinate: a rectangle read from a file
    // may end past the 32-bit range, and must stay where it was.
    const CRect old = Normalised(m_rect);
    CRect r;
    // The corner that stays is the one where the grid's origin lands on the page, as
    // GetGridPosition turns it: top left, then top right at 90, bottom right at 180 and bottom
    // left at 270. The table thus grows away from its first cell.
    switch (angle) {
        case 90:
            r = tagRECT{old.right - width, old.top, old.right, old.top + height};
            break;
        case 180:
            r = tagRECT{old.right - width, old.bottom - height, old.right, old.bottom};
            break;
        case 270:
            r = tagRECT{old.left, old.bottom - height, old.left + width, old.bottom};
            break;
        default:
            r = tagRECT{old.left, old.top, old.left + width, old.top + height};
            break;
    }
    r.NormalizeRect();
    m_rect = r;
}

void CTableObj::RepairGrid() {
    // The counts are limited before the lists are checked against them, so a count of 0 is judged
    // as 1 and one of 5000 as 100.
    const long C = std::clamp<long>(m_TableSize.cx, 1, 100), R = std::clamp<long>(m_TableSize.cy, 1, 100);
    m_TableSize = CSize(C, R);
    const bool xOk = m_XGrid.IsConsistent(C), yOk = m_YGrid.IsConsistent(R);
    if (xOk && yOk) return;
    // A broken list is rebuilt over the stored rectangle; a sound one keeps its values.
    const CSize old(xOk ? C : 0, yOk ? R : 0);
    if (!xOk) m_XGrid.clear();
    if (!yOk) m_YGrid.clear();
    // A broken axis is passed as an old count of 0, which cannot equal a count of at least 1, so
    // InitGrid divides that axis and leaves the sound one alone.
    InitGrid(IG_DIVIDE, old);
}

// ---- coordinate maps ----

CPoint CTableObj::GetGridPosition(int i, int j) const {
    // The indices are not checked here; the caller keeps i within 0..columns and j within 0..rows.
    const CPoint p(m_XGrid[size_t(i)], m_YGrid[size_t(j)]);
    const CPoint q(m_XGrid.back() - int(p.x), m_YGrid.back() - int(p.y));
    // The result is still in grid units but along the page axes. In a grid of 300 by 100 the
    // boundary point (50, 20) becomes (100 - 20, 50) = (80, 50) at 90 degrees.
    switch (NormalAngle()) {
        case 0:
            return p;
        case 90:
            return CPoint(int(q.y), int(p.x));
        case 180:
            return q;
        case 270:
            return CPoint(int(p.y), int(q.x));
        default:
            return CPoint(0, 0);
    }
}

void CTableObj::GridToInner(CPoint& point, const CRect& inner) const {
    // The point must have been turned by GetGridPosition already, which is why x is measured
    // against the row extent at 90 and 270. Scaling to W - 1 puts the last boundary on the last
    // unit inside the rectangle: x = 80 of 100 in a width of 201 lands at 160.
    const int W = inner.Width(), H = inner.Height();
    const int gx = m_XGrid.back(), gy = m_YGrid.back();
    const int angle = NormalAngle();
    if (angle == 0 || angle == 180)
        point = CPoint(MulDiv(int(point.x), W - 1, gx), MulDiv(int(point.y), H - 1, gy));
    else if (angle == 90 || angle == 270)
        point = CPoint(MulDiv(int(point.x), W - 1, gy), MulDiv(int(point.y), H - 1, gx));
    point.x += inner.left;
    point.y += inner.top;
}

void CTableObj::IPtoLP(CPoint& point) const {
    GridToInner(point, GetInnerRect(CRect(), nullptr));
}

void CTableObj::IPtoDP(CPoint& point, NxCanvas* canvas) const {
    if (canvas) GridToInner(point, GetInnerRect(CRect(), canvas));
}

bool CTableObj::LPtoIP(CPoint& point) const {
    // Undoes the scaling and the turn in one step. At 90 degrees, with a grid of 300 by 100 in an
    // inner rectangle of 201 by 301, the offset (160, 50) gives (50, 100 - 80) = (50, 20).
    const CRect inner = GetInnerRect(CRect(), nullptr);
    // Tested before the point is overwritten. A point outside is converted as well, so the caller
    // has to look at the result before using the coordinates as a grid position.
    const bool inside = inner.PtInRect(point);
    const int W = inner.Width(), H = inner.Height();
    const int gx = m_XGrid.back(), gy = m_YGrid.back();
    const int x = int(point.x - inner.left), y = int(point.y - inner.top);
    switch (NormalAngle()) {
        case 0:
            point = CPoint(MulDiv(x, gx, W - 1), MulDiv(y, gy, H - 1));
            break;
        case 90:
            point = CPoint(MulDiv(y, gx, H - 1), gy - MulDiv(x, gy, W - 1));
            break;
        case 180:
            point = CPoint(gx - MulDiv(x, gx, W - 1), gy - MulDiv(y, gy, H - 1));
            break;
        case 270:
            point = CPoint(gx - MulDiv(y, gx, H - 1), MulDiv(x, gy, W - 1));
            break;
        default:
            point = CPoint(x, y);
            break;
    }
    return inside;
}

CRect CTableObj::GetCellPosition(const CTableCell& cell, CellSide side, NxCanvas* canvas) const {
    const int x = int(cell.m_Address.x), y = int(cell.m_Address.y);
    const int cx = int(cell.m_Span.cx), cy = int(cell.m_Span.cy);
    const int C = int(m_TableSize.cx), R = int(m_TableSize.cy);
    // Guards the unchecked indexing in GetGridPosition: a cell reaching past the table, or
    // boundary lists that do not match the counts, gives an empty rectangle.
    if (x < 1 || y < 1 || x - 1 + cx > C || y - 1 + cy > R || int(m_XGrid.size()) != C + 1 ||
        int(m_YGrid.size()) != R + 1)
        return CRect();
    CPoint a = GetGridPosition(x - 1, y - 1), b = GetGridPosition(x - 1 + cx, y - 1 + cy);
    if (canvas) {
        IPtoDP(a, canvas);
        IPtoDP(b, canvas);
    } else {
        IPtoLP(a);
        IPtoLP(b);
    }
    // A turned table gives the corners the other way round. They are put in
    // order here rather than by NormalizeRect, which keeps only the low 32
    // bits of the edge it moves: a table past that range keeps its cells.
    CRect r(tagRECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    // Right and bottom are exclusive, so the extra unit takes in the closing boundary.
    // Neighbouring outside rectangles therefore overlap by the boundary they share.
    r.right += 1;
    r.bottom += 1;
    if (side == Outside) return r;
    const bool lines = m_pen.m_width.x > 0;
    // With a pen of 10 the margin is 16 for Inside and 36 for the remaining side; without lines it
    // is 1 for both. The same value is used across and down, also after conversion to device
    // units.
    tagSIZE deflate{lines ? HalfPen() + (side == Inside ? 11 : 31) : 1, 0};
    deflate.cy = deflate.cx;
    if (canvas) canvas->LPtoDP(&deflate);
    r.DeflateRect(int(deflate.cx), int(deflate.cx));
    return r;
}

CRect CTableObj::GetCellPosition(int32_t handle, CellSide side, NxCanvas* canvas) const {
    // The handle is looked up within spans, so any square of a merged cell gives the rectangle of
    // the whole cell.
    const CTableCell* cell = GetCell(handle);
    return cell ? GetCellPosition(*cell, side, canvas) : CRect();
}

// ---- cells ----

CTableCell* CTableObj::GetCell(tagPOINT address, bool inSpan) const {
    // This also catches the (0, 0) that HandleToAdr returns for a bad handle, so the overload
    // taking a handle needs no check of its own.
    if (address.x < 1 || address.y < 1 || address.x > m_TableSize.cx || address.y > m_TableSize.cy) return nullptr;
    for (const auto& cell : m_CellList) {
        const CTableCell& c = *cell;
        if (inSpan) {
            if (address.x >= c.m_Address.x && address.x < c.m_Address.x + c.m_Span.cx &&
                address.y >= c.m_Address.y && address.y < c.m_Address.y + c.m_Span.cy)
                return cell.get();
        } else if (c.m_Address.x == address.x && c.m_Address.y == address.y) {
            return cell.get();
        }
    }
    return nullptr;
}

CTableCell* CTableObj::GetCellAt(tagPOINT point, CellSide side) const {
    // On a boundary shared by two outside rectangles the cell earlier in the list wins. With the
    // other sides, a point in the margin between cells finds none.
    for (const auto& cell : m_CellList)
        if (GetCellPosition(*cell, side, nullptr).PtInRect(CPoint(point))) return cell.get();
    return nullptr;
}

CNxObj* CTableObj::GetObj(int32_t handle) const {
    const CTableCell* cell = GetCell(handle);
    return cell ? cell->m_pObj : nullptr;
}

bool CTableObj::IsEmpty() const {
    return std::none_of(m_CellList.begin(), m_CellList.end(), [](const auto& c) { return c->m_pObj != nullptr; });
}

bool CTableObj::IsCellHandle(int32_t handle) const {
    // The product is taken in 64 bits so that large counts cannot overflow. The test for positive
    // columns is needed as well: two negative counts would give a positive product, and
    // HandleToAdr divides by the column count.
    const int64_t squares = int64_t(m_TableSize.cx) * m_TableSize.cy;
    return m_TableSize.cx > 0 && handle >= kCellHandleBase && handle - kCellHandleBase < squares;
}

CPoint CTableObj::HandleToAdr(int32_t handle) const {
    if (!IsCellHandle(handle)) return CPoint(0, 0);
    const int C = int(m_TableSize.cx);
    // With 4 columns, handle 1030 is square 6 counted from 0: 6 % 4 + 1 = 3 and 6 / 4 + 1 = 2, so
    // address (3, 2). AdrToHandle reverses this with 1024 + 1 * 4 + 2.
    return CPoint((handle - kCellHandleBase) % C + 1, (handle - kCellHandleBase) / C + 1);
}

int32_t CTableObj::AdrToHandle(tagPOINT address) const {
    if (address.x < 1 || address.y < 1 || address.x > m_TableSize.cx || address.y > m_TableSize.cy) return 0;
    return kCellHandleBase + int32_t((address.y - 1) * m_TableSize.cx + (address.x - 1));
}

int32_t CTableObj::CorrectHandleToCellBase(int32_t& handle) const {
    // Moves a handle on a covered square to the cell's anchor: with a cell at (1, 1) spanning two
    // columns, 1025 becomes 1024. Where no cell is found the result is 0 and the handle keeps its
    // value.
    const CTableCell* cell = GetCell(handle);
    if (!cell) return 0;
    handle = AdrToHandle(cell->m_Address);
    return handle;
}

bool CTableObj::IsLine(int32_t handle) const {
    // Line handles follow the 8 resize handles, one for each boundary including the outer ones.
    // With 3 columns and 2 rows they are 9 to 15, which is 4 + 3.
    return handle >= 9 && handle <= m_TableSize.cx + m_TableSize.cy + 10;
}

CRect CTableObj::GetRangeRect(int32_t handle1, int32_t handle2) const {
    if (!IsCellHandle(handle1) || !IsCellHandle(handle2)) return CRect();
    const CPoint a = HandleToAdr(handle1), b = HandleToAdr(handle2);
    // The handles may come in either order. The result is in cell addresses with right and bottom
    // exclusive, so a single square is 1 by 1 and not empty.
    return CRect(int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::max(a.x, b.x)) + 1,
                 int(std::max(a.y, b.y)) + 1);
}

int CTableObj::GetRangeCellCount(int32_t handle1, int32_t handle2) const {
    const CRect range = GetRangeRect(handle1, handle2);
    if (range.IsRectEmpty()) return 0;
    // Only anchors count: a merged cell that reaches into the range from an anchor outside it is
    // left out.
    return int(std::count_if(m_CellList.begin(), m_CellList.end(),
                             [&](const auto& c) { return range.PtInRect(c->m_Address); }));
}

CRect CTableObj::GetRangeCellRect(int32_t handle1, int32_t handle2) const {
    CRect range = GetRangeRect(handle1, handle2);
    if (range.IsRectEmpty()) return range;
    bool changed = true;
    // Growing the range can make it touch a cell already passed in the same sweep, so the list is
    // walked again until nothing changes, at most 50 times. Squares (1, 1) and (2, 1) with a cell
    // at (2, 1) two rows high grow to two rows, and that may cut into another merged cell in row
    // 2.
    for (int sweep = 0; changed && sweep < 50; ++sweep) {
        changed = false;
        for (const auto& cell : m_CellList) {
            const CRect own(int(cell->m_Address.x), int(cell->m_Address.y),
                            int(cell->m_Address.x + cell->m_Span.cx), int(cell->m_Address.y + cell->m_Span.cy));
            CRect overlap;
            if (!overlap.IntersectRect(&own, &range)) continue;
            CRect grown;
            grown.UnionRect(&range, &own);
            if (!(grown == range)) {
                range = grown;
                changed = true;
            }
        }
    }
    return range;
}

int64_t CTableObj::GetNewSpan(int64_t start, int64_t span, int first, int count) {
    if (span > 1 && start < first && first < start + span) return span - std::min<int64_t>(count, start + span - first);
    return span;
}

void CTableObj::UpdateCellAssign() {
    const int C = int(m_TableSize.cx), R = int(m_TableSize.cy);
    if (C < 1 || R < 1) {
        DeleteAllCell();
        return;
    }
    // One mark per square: 0 is free, 1 holds an anchor, 2 is covered by a span. The accessor
    // below takes 1-based addresses.
    std::vector<uint8_t> occupancy(size_t(C) * size_t(R), 0);
    auto at = [&](int64_t x, int64_t y) -> uint8_t& { return occupancy[size_t((y - 1) * C + (x - 1))]; };
    for (auto it = m_CellList.begin(); it != m_CellList.end();) {
        CTableCell& c = **it;
        if (c.m_Address.x < 1 || c.m_Address.y < 1 || c.m_Address.x > C || c.m_Address.y > R) {
            it = m_CellList.erase(it);
            continue;
        }
        // A later span may overwrite the anchor mark of an earlier cell. With a cell at (2, 1)
        // listed first and one at (1, 1) two columns wide after it, square (2, 1) ends as 2, and
        // the next loop removes the cell listed first.
        if (at(c.m_Address.x, c.m_Address.y) == 0) {
            const int64_t lastX = std::min<int64_t>(c.m_Address.x + std::max<long>(c.m_Span.cx, 1) - 1, C);
            const int64_t lastY = std::min<int64_t>(c.m_Address.y + std::max<long>(c.m_Span.cy, 1) - 1, R);
            for (int64_t y = c.m_Address.y; y <= lastY; ++y)
                for (int64_t x = c.m_Address.x; x <= lastX; ++x) at(x, y) = 2;
            at(c.m_Address.x, c.m_Address.y) = 1;
            ++it;
        } else {
            // A second cell on an anchored square can only come from a broken
            // file; the first one keeps the square.
            if (at(c.m_Address.x, c.m_Address.y) == 1) {
                it = m_CellList.erase(it);
                continue;
            }
            ++it;
        }
    }
    for (auto it = m_CellList.begin(); it != m_CellList.end();) {
        CTableCell& c = **it;
        if (at(c.m_Address.x, c.m_Address.y) == 2) {
            it = m_CellList.erase(it);
            continue;
        }
        // The address is known to be inside the table by now, so the upper limit is at least 1 and
        // the clamp is valid.
        c.m_Span.cx = std::clamp<long>(c.m_Span.cx, 1, C - c.m_Address.x + 1);
        c.m_Span.cy = std::clamp<long>(c.m_Span.cy, 1, R - c.m_Address.y + 1);
        ++it;
    }
    // The squares are counted again from the cells that are left: a merged
    // cell buried by a later one leaves squares outside that one's span that
    // no cell covers, and two merged cells that only cross (a damaged file's)
    // share squares. The first in the list keeps a shared square; a later
    // one falls back to its own square, with its object.
    std::fill(occupancy.begin(), occupancy.end(), uint8_t(0));
    for (auto it = m_CellList.begin(); it != m_CellList.end();) {
        CTableCell& c = **it;
        const int64_t lastX = c.m_Address.x + c.m_Span.cx - 1, lastY = c.m_Address.y + c.m_Span.cy - 1;
        bool shared = false;
        // The whole span is tested before any of it is marked, so a cell that falls back to one
        // square leaves no marks on the others.
        for (int64_t y = c.m_Address.y; y <= lastY && !shared; ++y)
            for (int64_t x = c.m_Address.x; x <= lastX && !shared; ++x) shared = at(x, y) != 0;
        if (shared) {
            if (at(c.m_Address.x, c.m_Address.y) != 0) {
                it = m_CellList.erase(it);
                continue;
            }
            c.m_Span = CSize(1, 1);
        }
        for (int64_t y = c.m_Address.y; y < c.m_Address.y + c.m_Span.cy; ++y)
            for (int64_t x = c.m_Address.x; x < c.m_Address.x + c.m_Span.cx; ++x) at(x, y) = 1;
        ++it;
    }
    // Squares still free get single cells, appended at the end, so the list order is not the order
    // of addresses.
    for (int y = 1; y <= R; ++y)
        for (int x = 1; x <= C; ++x)
            if (at(x, y) == 0) m_CellList.push_back(std::make_unique<CTableCell>(this, CPoint(x, y), CSize(1, 1)));
    // A table outside a document has no root, and the refresh of links is skipped.
    if (m_pRoot) m_pRoot->LinkObjRefresh(m_pRoot->GetObjects());
}

}  // namespace ngxcore
