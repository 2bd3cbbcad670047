// Handle numbers and the hit test, merged cells hiding their inner boundaries.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

// Lays tables of 300 by 200 unit squares with a pen of 5, then checks how one handle number stands
// for a size handle, a boundary or a cell. The tests feed page points to the hit test and handles
// to the cell lookups, first on a plain grid, then after a merge, and last while objects enter and
// leave cells.
void TableHitGrid(CTableObj& t, int columns, int rows, int angle) {
    table_test::Lay(t, table_test::Steps(columns, 300), table_test::Steps(rows, 200), CPoint(1000, 1000), 5, angle);
}

TEST(TableHit, HandleNumbers) {
    CTableObj t;
    TableHitGrid(t, 3, 2, 0);
    struct Case {
        int32_t handle;
        int type, index;
    };
    // With 3 columns and 2 rows, handles 9 to 12 are the four column boundaries and 13 to 15 the
    // three row boundaries, so 15 gives index 15 - 13 = 2. Only boundaries have an index; cell
    // handles give -1.
    for (const Case& c : {Case{0, CTableObj::NoWhere, -1}, Case{8, CTableObj::Size, -1},
                          Case{9, CTableObj::VerticalLine, 0}, Case{12, CTableObj::VerticalLine, 3},
                          Case{13, CTableObj::HorizontalLine, 0}, Case{15, CTableObj::HorizontalLine, 2},
                          Case{16, CTableObj::Unkown, -1}, Case{1000, CTableObj::Unkown, -1},
                          Case{1029, CTableObj::Cell, -1}, Case{1030, CTableObj::Cell, -1}, Case{5000, CTableObj::Cell, -1}}) {
        EXPECT_EQ(t.GetHandleType(c.handle), c.type) << c.handle;
        EXPECT_EQ(t.HandleToIndex(c.handle), c.index) << c.handle;
    }
    // 8 size handles + 4 column boundaries + 3 row boundaries = 15; cells are not counted.
    EXPECT_EQ(t.GetHandleCount(INxObj::SelectObject), 15);
    // A cell handle past the grid names no cell, but is still a cell handle.
    EXPECT_EQ(t.GetHandleCursor(1030, INxObj::SelectPoint), 32512);
    EXPECT_EQ(t.QueryObject(20, 2, 1030), 1);
    EXPECT_EQ(t.GetCell(1030), nullptr);

    // At 90 degrees the grid origin lies at the top-right of the inner rectangle.
    CTableObj turned;
    TableHitGrid(turned, 3, 2, 90);
    CPoint origin = turned.GetGridPosition(0, 0);
    turned.IPtoLP(origin);
    const CRect inner = turned.GetInnerRect(CRect(), nullptr);
    // The right edge of a CRect is exclusive, so the last point inside is right - 1.
    EXPECT_EQ(origin, CPoint(int(inner.right) - 1, int(inner.top)));
}

TEST(TableHit, MergedCellsHideTheirInnerLines) {
    CTableObj t;
    TableHitGrid(t, 2, 2, 0);
    const tagSIZE half{10, 10};
    // On the middle column boundary, in the middle of the upper row.
    const CPoint onLine(int(t.m_rect.left) + 3 + 300, int(t.m_rect.top) + 3 + 100);
    EXPECT_EQ(t.HitTest(onLine, nullptr, half, INxObj::SelectObject), 10);
    EXPECT_EQ(t.HitTest(onLine, nullptr, half, INxObj::SelectPoint), 10);
    // First column, second row: two cells of the upper row come before it, hence 1024 + 2 = 1026.
    const CPoint inCell(int(t.m_rect.left) + 150, int(t.m_rect.top) + 300);
    EXPECT_EQ(t.HitTest(inCell, nullptr, half, INxObj::SelectPoint), 1026);

    // The range is 1-based with exclusive ends, so 1 to 3 covers both columns and both rows.
    t.CmbOn(CRect(1, 1, 3, 3));
    ASSERT_EQ(t.GetCellCount(), 1);
    const CRect frame = t.m_rect;
    // The frame's centre is where the column boundary ran before the merge.
    const CPoint middle(int((frame.left + frame.right) / 2), int(frame.top) + 100);
    EXPECT_EQ(t.HitTest(middle, nullptr, half, INxObj::SelectPoint), 1024);
    EXPECT_EQ(t.HitTest(middle, nullptr, half, INxObj::SelectObject), 0);
    EXPECT_EQ(t.HitTest(CPoint(int(frame.right) + 500, int(frame.top)), nullptr, half, INxObj::SelectPoint), 0);
    EXPECT_EQ(t.HitTest(middle, nullptr, half, INxObj::SelectNone), 1);
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST(TableHit, ImportAndRelease) {
    CTableObj t;
    TableHitGrid(t, 2, 2, 0);
    const tagSIZE half{10, 10};
    const CPoint onLine(int(t.m_rect.left) + 3 + 300, int(t.m_rect.top) + 3 + 100);
    EXPECT_FALSE(t.CanImportObjectAt(onLine, nullptr, half, nullptr)) << "a boundary is no cell";
    const CPoint inCell(int(t.m_rect.left) + 150, int(t.m_rect.top) + 100);
    auto* o = new CNxObj(CRect(0, 0, 40, 40));
    // The table becomes the object's parent, so the test must not delete it.
    ASSERT_TRUE(t.ImportObjectAt(inCell, nullptr, half, o, false));
    EXPECT_EQ(t.GetObj(1024), o);
    EXPECT_EQ(o->GetParent(), &t);
    EXPECT_FALSE(t.CanImportObjectAt(inCell, nullptr, half, nullptr)) << "the cell is taken";

    // A cable label, known by its kind's own answer.
    struct Cable : CNxObj {
        bool IsCableObject() const override { return true; }
    };
    Cable cable;
    const CPoint emptyCell(int(t.m_rect.left) + 450, int(t.m_rect.top) + 100);
    EXPECT_FALSE(t.CanImportObjectAt(emptyCell, nullptr, half, &cable)) << "never a cable label";
    // A plain object is accepted at the same point, so the refusal above comes from the object's
    // kind, not the place.
    CNxObj other(CRect(0, 0, 40, 40));
    EXPECT_TRUE(t.CanImportObjectAt(emptyCell, nullptr, half, &other));

    // With true the cell keeps its object and the caller owns a separate, parentless one.
    std::unique_ptr<CNxObj> kept(t.ReleaseObj(1024, true));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(t.GetObj(1024), o);
    // With false the cell is emptied, so a further release finds nothing and returns null.
    std::unique_ptr<CNxObj> cut(t.ReleaseObj(1024, false));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(t.GetCell(1024)->IsEmptyCell());
    EXPECT_EQ(t.ReleaseObj(1024, false), nullptr);
}

}  // namespace
}  // namespace ngxcore
