// Grid edits: limits of inserting and deleting, equal rows, merging and
// splitting with the cells' objects, explicit widths and the kept frame.
#include <gtest/gtest.h>

#include <vector>

#include "TableTestSupport.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

using table_test::Values;

// A table of equal lines laid out by its grid, every cell holding a small object.
void Grid(CTableObj& t, int columns, int rows, int pen, bool objects) {
    t.m_pen.m_width.x = pen;
    t.m_bKeepSize = false;
    // Comes first because it sizes both arrays; the loops below write through the closing
    // boundary, so 3 columns fill entries 0 to 3 with 0, 100, 200 and 300.
    t.SetGridSize(CSize(columns, rows));
    for (int i = 0; i <= columns; ++i) t.m_XGrid[size_t(i)] = 100 * i;
    for (int j = 0; j <= rows; ++j) t.m_YGrid[size_t(j)] = 100 * j;
    t.AdjustPositionToGrid();
    // Builds the cell list from the grid, so objects can only be handed out after it.
    t.UpdateCellAssign();
    if (objects)
        for (auto& cell : t.m_CellList) cell->AssignObj(new CNxObj(CRect(0, 0, 10, 10)));
}

// An object that says when it goes.
class WatchedObj : public CNxObj {
public:
    explicit WatchedObj(bool& gone) : CNxObj(CRect(0, 0, 10, 10)), gone_(gone) {}
    // Reports the deletion through a flag outside the object, so a test never has to touch the
    // object after it is gone.
    ~WatchedObj() override { gone_ = true; }

private:
    bool& gone_;
};

TEST(TableEdit, AnObjectGivenToACellReplacesTheOneItHeld) {
    CTableObj t;
    Grid(t, 2, 1, 0, false);
    CTableCell& cell = *t.m_CellList.front();
    bool firstGone = false, secondGone = false;
    auto* first = new WatchedObj(firstGone);
    ASSERT_TRUE(cell.AssignObj(first));
    // Replacing deletes the held object, so a cell given the same pointer again must notice it, or
    // it would keep a deleted object.
    ASSERT_TRUE(cell.AssignObj(first));
    EXPECT_FALSE(firstGone) << "given again, it stays";
    auto* second = new WatchedObj(secondGone);
    ASSERT_TRUE(cell.AssignObj(second));
    EXPECT_TRUE(firstGone) << "the object before goes with its place";
    EXPECT_EQ(cell.GetObject(), second);
    EXPECT_FALSE(secondGone);
    // ReleaseObj empties the cell without deleting, which is why the next assignment leaves this
    // object alone and the test deletes it itself.
    CNxObj* released = cell.ReleaseObj();
    ASSERT_TRUE(cell.AssignObj(new WatchedObj(firstGone)));
    EXPECT_FALSE(secondGone) << "an object taken out first is the caller's";
    delete released;
}

TEST(TableEdit, InsertAndDeleteLimits) {
    CTableObj t;
    Grid(t, 1, 98, 0, false);
    // The range sets how many rows are added: 1 up to but not including 4 makes three. 98 + 3
    // passes the limit, and the request is refused whole rather than cut to two.
    t.InsertRow(1024, CRect(1, 1, 2, 4));
    EXPECT_EQ(t.m_TableSize.cy, 98) << "three more rows would pass 100";
    t.InsertRow(1024 + 4, CRect(1, 5, 2, 7));
    EXPECT_EQ(t.m_TableSize.cy, 100);
    EXPECT_EQ(t.m_YGrid.size(), 101u);
    EXPECT_EQ(t.GetCellCount(), 100);
    EXPECT_EQ(t.m_YGrid[6] - t.m_YGrid[5], 100) << "new rows take the anchor row's height";
    t.InsertRow(8, CRect(1, 1, 2, 2));
    EXPECT_EQ(t.m_TableSize.cy, 100) << "the anchor must name a cell";

    CTableObj d;
    Grid(d, 2, 3, 0, false);
    // The rows get heights of 100, 100 and 150, so the row left after the deletion can be told by
    // its height.
    d.m_YGrid.assign({0, 100, 200, 350});
    d.AdjustPositionToGrid();
    d.DeleteRow(CRect(1, 1, 3, 4));
    EXPECT_EQ(d.m_TableSize.cy, 3) << "the last row is never deleted";
    // Rows 1 and 2 go, and the third moves up to start at 0 with its 150 units.
    d.DeleteRow(CRect(1, 1, 3, 3));
    EXPECT_EQ(Values(d.m_YGrid), (std::vector<int32_t>{0, 150}));
    EXPECT_EQ(d.GetCellCount(), 2);

    // Ranges outside the table change nothing.
    for (const CRect& bad : {CRect(0, 1, 2, 2), CRect(1, 0, 2, 1), CRect(1, 1, 4, 2), CRect(1, 1, 2, 5)}) {
        CTableObj o;
        Grid(o, 2, 2, 0, false);
        // In a table of 2 by 2 the valid edges run from 1 to 3, since the far edge is left out.
        // Each range breaks this on one side, and every edit must turn it down.
        o.InsertRow(1024, bad);
        o.DeleteClm(bad);
        o.CmbOn(bad);
        o.SetCellWidth(bad, 500);
        EXPECT_EQ(o.m_TableSize, CSize(2, 2));
        EXPECT_EQ(Values(o.m_XGrid), (std::vector<int32_t>{0, 100, 200}));
        EXPECT_EQ(o.GetCellCount(), 4);
    }
}

TEST(TableEdit, EqualLinesAndExplicitSizes) {
    CTableObj t;
    Grid(t, 1, 3, 0, false);
    t.m_YGrid.assign({0, 10, 20, 100});
    t.AdjustPositionToGrid();
    // The outer boundaries 0 and 100 stay. The inner ones fall on 33.3 and 66.7 and are rounded up
    // to 34 and 67, so the rows differ by at most one unit.
    t.EquRow(CRect(1, 1, 2, 4));
    EXPECT_EQ(Values(t.m_YGrid), (std::vector<int32_t>{0, 34, 67, 100}));

    struct Case {
        int width, expected;
    };
    for (const Case& c : {Case{1, 66}, Case{10000, 7200}, Case{500, 500}}) {
        CTableObj s;
        Grid(s, 3, 1, 3, false);
        // Sets columns 1 and 2, each to the full width. With 500 the boundaries become 0, 500,
        // 1000 and 1100; widths of 1 and 10000 are held to 66 and 7200.
        s.SetCellWidth(CRect(1, 1, 3, 2), c.width);
        EXPECT_EQ(s.m_XGrid[1], c.expected) << c.width;
        EXPECT_EQ(s.m_XGrid[2] - s.m_XGrid[1], c.expected) << c.width;
        EXPECT_EQ(s.m_XGrid[3] - s.m_XGrid[2], 100) << "a later column keeps its width";
        EXPECT_EQ(s.GetCellSize(s.GetCell(CPoint(2, 1), false)), CSize(c.expected, 100));
    }

    CTableObj k;
    Grid(k, 2, 2, 0, false);
    // Switched on only now, because Grid turns it off to let the boundaries decide the frame.
    k.m_bKeepSize = true;
    const CRect frame = k.m_rect;
    k.InsertRow(1024, CRect(1, 1, 2, 3));
    EXPECT_EQ(k.m_TableSize.cy, 4);
    EXPECT_EQ(k.m_rect, frame) << "keepSize keeps the outer rectangle";
}

TEST(TableEdit, MergingAndSplitting) {
    CTableObj t;
    Grid(t, 3, 3, 0, true);
    CNxObj* topLeft = t.GetObj(1024);
    t.CmbOn(CRect(1, 1, 3, 3));
    EXPECT_EQ(t.GetCellCount(), 6);
    // With true, a position covered by a merged cell gives that cell, here the one starting at (1,
    // 1).
    CTableCell* merged = t.GetCell(CPoint(2, 2), true);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->m_Span, CSize(2, 2));
    EXPECT_EQ(merged->m_pObj, topLeft) << "only the top-left object stays";
    // The range touches just one of the four merged positions, yet all four become cells again.
    // The objects dropped by the merge do not come back.
    t.CmbOff(CRect(2, 2, 3, 3));
    EXPECT_EQ(t.GetCellCount(), 9) << "a partly covered merged cell splits whole";
    EXPECT_EQ(t.GetObj(1024), topLeft);
    EXPECT_TRUE(t.GetCell(CPoint(2, 2), false)->IsEmptyCell());

    struct Case {
        int deleted;
        long span;  // 0: the merged cell is gone
    };
    for (const Case& c : {Case{1, 0}, Case{2, 2}}) {
        CTableObj m;
        Grid(m, 1, 3, 0, true);
        m.CmbOn(CRect(1, 1, 2, 4));
        ASSERT_EQ(m.GetCellCount(), 1);
        // Deleting row 1, where the merged cell starts, removes the cell with its object and
        // leaves two empty single cells. Deleting row 2 only shortens the span from 3 to 2, and
        // the object stays.
        m.DeleteRow(CRect(1, c.deleted, 2, c.deleted + 1));
        EXPECT_EQ(m.m_TableSize.cy, 2);
        if (c.span == 0) {
            EXPECT_EQ(m.GetCellCount(), 2);
            for (const auto& cell : m.m_CellList) {
                EXPECT_EQ(cell->m_Span, CSize(1, 1));
                EXPECT_TRUE(cell->IsEmptyCell());
            }
        } else {
            ASSERT_EQ(m.GetCellCount(), 1);
            EXPECT_EQ(m.m_CellList.front()->m_Span, CSize(1, c.span));
            EXPECT_FALSE(m.m_CellList.front()->IsEmptyCell());
        }
    }
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST(TableEdit, TurningTurnsTheCellObjects) {
    CTableObj t;
    Grid(t, 2, 1, 0, true);
    CNxObj* o = t.GetObj(1024);
    o->m_nAngle = 270;
    // The argument is the angle to reach, not a step. Objects turn by the difference: 270 + 90
    // wraps to 0, and the untouched neighbour goes from 0 to 90.
    ASSERT_TRUE(t.Rotate(90));
    EXPECT_EQ(t.m_nAngle, 90);
    EXPECT_EQ(o->m_nAngle, 0);
    EXPECT_EQ(t.GetObj(1025)->m_nAngle, 90);
    EXPECT_FALSE(t.Rotate(90)) << "the same angle changes nothing";
    EXPECT_TRUE(t.GetCellPosition(1024, CTableObj::Inside, nullptr).PtInRect(CPoint(
        int((o->m_rect.left + o->m_rect.right) / 2), int((o->m_rect.top + o->m_rect.bottom) / 2))))
        << "the objects follow their cells";
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST(TableEdit, NewTablesAreSetUpFromTheirSettings) {
    CTableObj t(CRect(1000, 1000, 1000, 1000));
    t.m_pen.m_width.x = 0;
    t.SetProperties(_TableProperty{3, 2, false, true});
    EXPECT_EQ(t.GetCellCount(), 6);
    EXPECT_TRUE(t.m_XGrid.IsConsistent(3));
    EXPECT_TRUE(t.m_YGrid.IsConsistent(2));
    // Half of 1440 is 720, and 1000 - 720 gives 280.
    EXPECT_EQ(t.m_rect.left, 280) << "a table placed at a point grows to 1440 units around it";
    // Each of the three shares of 480 spans 479 units, plus the closing unit.
    EXPECT_EQ(t.m_rect.Width(), 3 * 479 + 1);
    _TableProperty back;
    t.GetProperties(back);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);

    CTableObj huge(CRect(0, 0, 100, 100));
    // Counts are held between 1 and 100, so 1000 columns become 100 and -3 rows become 1.
    huge.SetProperties(_TableProperty{1000, -3, true, false});
    EXPECT_EQ(huge.m_TableSize, CSize(100, 1));
    EXPECT_EQ(huge.GetCellCount(), 100);
}

}  // namespace
}  // namespace ngxcore
