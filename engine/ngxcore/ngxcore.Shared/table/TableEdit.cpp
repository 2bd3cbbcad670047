// The grid edits: inserting, deleting and equalising rows and columns,
// merging and splitting cells, and explicit column widths and row heights.
// Rows and columns share one routine per edit, told which axis to work on.
#include <algorithm>
#include <vector>

#include "table/TableObj.h"

namespace ngxcore {

namespace {

// Limits rows and columns separately, both when lines are inserted and when the table's counts are
// set.
constexpr int kMaxLines = 100;
constexpr int kMaxCellSize = 7200;

struct Axis {
    CTableGrid& grid;
    long& count;
    int first;   // first line of the range
    int extent;  // lines in the range
};

// Returns a reference into the cell, so the edits below move the cell by writing through it.
int64_t& Start(CTableCell& c, bool columns) {
    return columns ? c.m_Address.x : c.m_Address.y;
}

long& Span(CTableCell& c, bool columns) {
    return columns ? c.m_Span.cx : c.m_Span.cy;
}

}  // namespace

// Ranges count lines from 1 with right and bottom exclusive, so a whole table of 4 columns and 3
// rows is (1,1,5,4). An empty range passes, which is why the edits test their line count
// themselves. The consistency test protects the grid indexing that follows.
bool CTableObj::IsRangeInTable(const tagRECT& range) const {
    // The commands refuse a range outside the grid as they refuse other unusable input.
    return range.left >= 1 && range.top >= 1 && range.right >= range.left && range.bottom >= range.top &&
           range.right <= m_TableSize.cx + 1 && range.bottom <= m_TableSize.cy + 1 &&
           m_XGrid.IsConsistent(m_TableSize.cx) && m_YGrid.IsConsistent(m_TableSize.cy);
}

// Inserts as many lines as the range holds, in front of its first line, each as large as the
// anchor's line.
void CTableObj::InsertLines(bool columns, int32_t anchor, const tagRECT& range) {
    if (!IsRangeInTable(range)) return;
    const int n = int(columns ? range.right - range.left : range.bottom - range.top);
    const int count = int(columns ? m_TableSize.cx : m_TableSize.cy);
    if (n < 1 || count + n > kMaxLines || !IsCellHandle(anchor)) return;
    const CPoint at = HandleToAdr(anchor);
    const int line = int(columns ? at.x : at.y);
    CTableGrid& grid = columns ? m_XGrid : m_YGrid;
    // The grid holds boundaries, not sizes: line i runs from entry i - 1 to entry i.
    const int h = grid[size_t(line)] - grid[size_t(line - 1)];
    // Taken before the grid and layout calls, so that a table keeping its size can be moved back
    // to its old rectangle at the end.
    const CRect saved = m_rect;
    AdjustGridToPosition(m_TableSize);
    const int first = int(columns ? range.left : range.top);
    for (size_t i = size_t(first); i < grid.size(); ++i) grid[i] += n * h;
    std::vector<int32_t> added;
    for (int k = 1; k <= n; ++k) added.push_back(grid[size_t(first - 1)] + k * h);
    grid.insert(grid.begin() + first, added.begin(), added.end());
    (columns ? m_TableSize.cx : m_TableSize.cy) += n;
    AdjustPositionToGrid();
    // Anchors at or after the insertion point move along; a merged cell that starts earlier keeps
    // its address and span here.
    for (auto& cell : m_CellList)
        if (Start(*cell, columns) >= first) Start(*cell, columns) += n;
    UpdateCellAssign();
    UpdateSize(0);
    if (m_bKeepSize) MoveTo(static_cast<const tagRECT&>(saved));
}

void CTableObj::DeleteLines(bool columns, const tagRECT& range) {
    if (!IsRangeInTable(range)) return;
    const int n = int(columns ? range.right - range.left : range.bottom - range.top);
    const int count = int(columns ? m_TableSize.cx : m_TableSize.cy);
    // Deleting every line is refused, so at least one row or column remains.
    if (n < 1 || n >= count) return;
    const CRect saved = m_rect;
    AdjustGridToPosition(m_TableSize);
    CTableGrid& grid = columns ? m_XGrid : m_YGrid;
    const int first = int(columns ? range.left : range.top);
    const int removed = grid[size_t(first + n - 1)] - grid[size_t(first - 1)];
    grid.erase(grid.begin() + first, grid.begin() + first + n);
    for (size_t i = size_t(first); i < grid.size(); ++i) grid[i] -= removed;
    (columns ? m_TableSize.cx : m_TableSize.cy) -= n;
    AdjustPositionToGrid();
    for (auto it = m_CellList.begin(); it != m_CellList.end();) {
        CTableCell& c = **it;
        int64_t& start = Start(c, columns);
        // A cell anchored in the deleted lines goes together with its object, even if its span
        // reaches beyond them.
        if (start >= first && start < first + n) {
            it = m_CellList.erase(it);
            continue;
        }
        // Cells behind the gap move up by n. Those in front stay, and GetNewSpan works out what is
        // left of a span that may reach into the deleted lines.
        if (start >= first + n)
            start -= n;
        else
            Span(c, columns) = long(GetNewSpan(start, Span(c, columns), first, n));
        ++it;
    }
    UpdateCellAssign();
    UpdateSize(0);
    if (m_bKeepSize) MoveTo(static_cast<const tagRECT&>(saved));
}

void CTableObj::EquLines(bool columns, const tagRECT& range) {
    if (!IsRangeInTable(range)) return;
    const int n = int(columns ? range.right - range.left : range.bottom - range.top);
    if (n < 2) return;
    AdjustGridToPosition(m_TableSize);
    CTableGrid& grid = columns ? m_XGrid : m_YGrid;
    const int first = int(columns ? range.left : range.top);
    const int total = grid[size_t(first + n - 1)] - grid[size_t(first - 1)];
    // The remainder goes to the first lines one unit each: 100 over 3 lines gives 34, 33, 33. The
    // last boundary is not written, so the range keeps its total size.
    const int q = total / n, r = total % n;
    for (int k = 0; k < n - 1; ++k) grid[size_t(first + k)] = grid[size_t(first + k - 1)] + q + (k < r ? 1 : 0);
    AdjustPositionToGrid();
    UpdateCellObjSize(Normal);
    UpdateSize(1);
}

void CTableObj::SetLineSize(bool columns, const tagRECT& range, int size) {
    if (!IsRangeInTable(range)) return;
    size = std::clamp(size, MinCellSize(), kMaxCellSize);
    const int n = int(columns ? range.right - range.left : range.bottom - range.top);
    if (n < 1) return;
    AdjustGridToPosition(m_TableSize);
    CTableGrid& grid = columns ? m_XGrid : m_YGrid;
    const CTableGrid old = grid;
    const int first = int(columns ? range.left : range.top);
    for (size_t i = size_t(first); i < grid.size(); ++i) {
        const bool inRange = int(i) < first + n;
        grid[i] = grid[i - 1] + (inRange ? size : old[i] - old[i - 1]);
    }
    AdjustPositionToGrid();
    UpdateSize(1);
}

void CTableObj::CmbOn(const tagRECT& range) {
    if (!IsRangeInTable(range)) return;
    // A single square has nothing to merge.
    if (range.right - range.left <= 1 && range.bottom - range.top <= 1) return;
    // The top left cell alone receives the span; a range of (1,1,3,2) makes it 2 by 1. The other
    // cells of the range are not touched before UpdateCellAssign.
    if (CTableCell* cell = GetCell(CPoint(int(range.left), int(range.top)), true))
        cell->m_Span = CSize(long(range.right - range.left), long(range.bottom - range.top));
    UpdateCellAssign();
    UpdateSize(0);
}

void CTableObj::CmbOff(const tagRECT& range) {
    if (!IsRangeInTable(range)) return;
    for (int64_t y = range.top; y < range.bottom; ++y)
        for (int64_t x = range.left; x < range.right; ++x)
            if (CTableCell* cell = GetCell(CPoint(int(x), int(y)), true)) cell->m_Span = CSize(1, 1);
    UpdateCellAssign();
    UpdateSize(0);
}

// Measures the anchor square alone and ignores the span; GetSpanSize covers the merged area. A
// null cell or an address outside the grid gives 0 by 0.
CSize CTableObj::GetCellSize(const ITableCell* cell) const {
    if (!cell) return CSize(0, 0);
    const int64_t x = cell->GetAddress().x, y = cell->GetAddress().y;
    if (x < 1 || y < 1 || x >= int64_t(m_XGrid.size()) || y >= int64_t(m_YGrid.size())) return CSize(0, 0);
    return CSize(m_XGrid[size_t(x)] - m_XGrid[size_t(x - 1)], m_YGrid[size_t(y)] - m_YGrid[size_t(y - 1)]);
}

CSize CTableObj::GetSpanSize(const ITableCell* cell) const {
    if (!cell) return CSize(0, 0);
    const int64_t x = cell->GetAddress().x, y = cell->GetAddress().y;
    const int64_t columns = int64_t(m_XGrid.size()) - 1, rows = int64_t(m_YGrid.size()) - 1;
    if (x < 1 || y < 1 || x > columns || y > rows) return CSize(0, 0);
    // A span reaching past the grid (a file's) counts to the grid's end.
    const int64_t right = std::clamp<int64_t>(x + cell->GetSpan().cx, x + 1, columns + 1);
    // The lower bound makes a span of zero or less count as one line. In a grid of 4 rows, a cell
    // at row 3 with span 4 ends at 5, so rows 3 and 4 are measured.
    const int64_t bottom = std::clamp<int64_t>(y + cell->GetSpan().cy, y + 1, rows + 1);
    return CSize(m_XGrid[size_t(right - 1)] - m_XGrid[size_t(x - 1)],
                 m_YGrid[size_t(bottom - 1)] - m_YGrid[size_t(y - 1)]);
}

}  // namespace ngxcore

namespace ngxcore {

// A table with a root has its existing grid extended or its layout redone; one without a root gets
// a fresh grid divided over its frame.
void CTableObj::SetProperties(const _TableProperty& property) {
    const CSize old = m_TableSize;
    const bool oldAuto = m_bAutoSize;
    const CRect saved = m_rect;
    // Counts come from the bridge; the grid takes no more than a file may hold.
    m_TableSize = CSize(long(std::clamp<int64_t>(property.width, 1, kMaxLines)),
                        long(std::clamp<int64_t>(property.height, 1, kMaxLines)));
    m_bAutoSize = property.autoSize;
    m_bKeepSize = property.keepSize;
    if (m_pRoot) {
        if (m_TableSize != old) {
            // The grid still has its old number of lines although m_TableSize is already new, so
            // the old size must be passed.
            AdjustGridToPosition(old);
            InitGrid(IG_EXTEND, old);
            AdjustPositionToGrid();
            UpdateCellAssign();
            UpdateSize(0);
            if (m_bKeepSize) MoveTo(static_cast<const tagRECT&>(saved));
        } else if (m_bAutoSize != oldAuto) {
            UpdateSize(0);
        }
        return;
    }
    CRect frame = m_rect;
    frame.NormalizeRect();
    // A table without an area gets one to divide: a frame that is a single point grows by 720 on
    // each side to 1440 by 1440.
    if (frame.IsRectEmpty()) {
        m_rect.InflateRect(720, 720);
        m_rect.NormalizeRect();
    }
    // The next new table starts with these settings.
    UpdatePanel(0xFFFFFFFFu, 0, nullptr);
    InitGrid(IG_DIVIDE, CSize(0, 0));
    AdjustPositionToGrid();
    UpdateCellAssign();
    UpdateSize(0);
}

void CTableObj::GetProperties(_TableProperty& property) const {
    // Gives the counts after clamping, so a width of 150 set earlier reads back as 100.
    property.width = m_TableSize.cx;
    property.height = m_TableSize.cy;
    property.autoSize = m_bAutoSize;
    property.keepSize = m_bKeepSize;
}

}  // namespace ngxcore
