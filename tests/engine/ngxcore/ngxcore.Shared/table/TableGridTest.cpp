// The table's grid model: handles and addresses, spans, grid building, the
// rectangle round trip and the repair of the cell list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TableTestSupport.h"
#include "shapes/RectObj.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

using table_test::Values;

// A table of the given shape whose every square holds one 1 x 1 cell.
void Shape(CTableObj& t, int columns, int rows, int pen) {
    // The pen goes in before the grid is built, because the grid's measures depend on it: with a
    // pen of 5 a cell needs at least 68 units, with 0 only 2.
    t.m_pen.m_width.x = pen;
    t.SetGridSize(CSize(columns, rows));
    t.InitGrid(CTableObj::IG_DIVIDE, CSize(0, 0));
    // SetGridSize and InitGrid only lay the boundaries; this call puts a cell on each square that
    // has none.
    t.UpdateCellAssign();
}

TEST(TableGrid, HandlesAddressesAndLookups) {
    CTableObj one(CRect(0, 0, 200, 200));
    Shape(one, 1, 1, 0);
    ASSERT_EQ(one.m_CellList.size(), 1u);
    EXPECT_EQ(one.AdrToHandle(CPoint(1, 1)), 1024);
    EXPECT_EQ(one.HandleToAdr(1024), CPoint(1, 1));
    EXPECT_EQ(one.GetRangeRect(1024, 1024), CRect(1, 1, 2, 2));

    CTableObj t(CRect(0, 0, 600, 400));
    Shape(t, 3, 2, 0);
    // Handles count the squares row by row from 1024, so in three columns (2, 2) is 1024 + 3 + 1 =
    // 1028.
    EXPECT_EQ(t.AdrToHandle(CPoint(2, 2)), 1028);
    EXPECT_EQ(t.HandleToAdr(1028), CPoint(2, 2));
    // 3 x 2 squares use 1024 to 1029, so 1023 and 1030 are the nearest misses on either side. The
    // answer (0, 0) cannot be mistaken for a square, as addresses start at 1.
    for (int32_t bad : {0, 8, 1023, 1030})
        EXPECT_EQ(t.HandleToAdr(bad), CPoint(0, 0)) << bad;
    EXPECT_EQ(t.GetRangeRect(1024, 1030), CRect());
    // An address off the grid names no square; it must not alias the handle of another one.
    for (CPoint off : {CPoint(4, 1), CPoint(0, 2), CPoint(1, 3), CPoint(1, 0)})
        EXPECT_EQ(t.AdrToHandle(off), 0) << off.x << "," << off.y;
    EXPECT_EQ(t.GetCell(CPoint(0, 1), true), nullptr);
    EXPECT_EQ(t.GetCell(CPoint(4, 1), true), nullptr);
    EXPECT_TRUE(t.IsLine(9));
    EXPECT_TRUE(t.IsLine(15));
    EXPECT_FALSE(t.IsLine(16));
}

TEST(TableGrid, MergedCellLookupsAndRanges) {
    CTableObj t(CRect(0, 0, 600, 600));
    t.SetGridSize(CSize(3, 3));
    t.InitGrid(CTableObj::IG_DIVIDE, CSize(0, 0));
    // The merged cell is listed before the cells are assigned, so the repair fills just the 9 - 4
    // = 5 squares it leaves free, which makes 6 cells.
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, 1), CSize(2, 2)));
    t.UpdateCellAssign();
    ASSERT_EQ(t.m_CellList.size(), 6u);
    CTableCell* merged = t.m_CellList.front().get();
    // With true the lookup finds the cell covering the square; with false only a cell whose own
    // address is that square.
    EXPECT_EQ(t.GetCell(CPoint(2, 2), true), merged);
    EXPECT_EQ(t.GetCell(CPoint(2, 2), false), nullptr);
    int32_t h = t.AdrToHandle(CPoint(2, 2));
    // The handle is corrected in place as well as returned: 1028, inside the merged cell, becomes
    // 1024, its top left square.
    EXPECT_EQ(t.CorrectHandleToCellBase(h), 1024);
    EXPECT_EQ(h, 1024);
    // A range touching the merged cell grows to hold all of it.
    EXPECT_EQ(t.GetRangeCellRect(t.AdrToHandle(CPoint(2, 2)), t.AdrToHandle(CPoint(2, 2))), CRect(1, 1, 3, 3));
    // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2, the merged cell plus its
    // neighbour (3, 2).
    EXPECT_EQ(t.GetRangeCellRect(t.AdrToHandle(CPoint(2, 2)), t.AdrToHandle(CPoint(3, 2))), CRect(1, 1, 4, 3));
    // Cells are counted, not squares: the range spans all nine squares but holds six cells.
    EXPECT_EQ(t.GetRangeCellCount(1024, t.AdrToHandle(CPoint(3, 3))), 6);
}

TEST(TableGrid, SpansAfterRemovingLines) {
    struct Case {
        int64_t start, span;
        int first, count;
        int64_t expected;
    };
    for (const Case& c : {Case{2, 3, 3, 5, 1}, Case{2, 3, 2, 1, 3}, Case{2, 3, 4, 1, 2}, Case{2, 1, 2, 1, 1},
                          Case{2, 3, 5, 1, 3}})
        EXPECT_EQ(CTableObj::GetNewSpan(c.start, c.span, c.first, c.count), c.expected)
            << c.start << " " << c.span << " " << c.first << " " << c.count;
}

TEST(TableGrid, BuildingAndSizes) {
    CTableObj t(CRect(0, 0, 100, 100));
    t.m_pen.m_width.x = 0;
    t.SetGridSize(CSize(3, 1));
    t.InitGrid(CTableObj::IG_DIVIDE, CSize(0, 0));
    // The widths are 33, 32 and 32: the extent of 97 does not divide by three, and the odd unit
    // goes to the first column.
    EXPECT_EQ(Values(t.m_XGrid), (std::vector<int32_t>{0, 33, 65, 97}));

    t.SetGridSize(CSize(2, 1));
    t.m_XGrid = CTableGrid();
    t.m_XGrid.assign({0, 100, 150});
    t.m_TableSize = CSize(4, 1);
    // The second argument is the old shape. Its boundaries stay, and each new column is 50 wide
    // like the last old one, 150 - 100.
    t.InitGrid(CTableObj::IG_EXTEND, CSize(2, 1));
    EXPECT_EQ(Values(t.m_XGrid), (std::vector<int32_t>{0, 100, 150, 200, 250}));

    struct Pen {
        int w, minimum, inside, select;
    };
    for (const Pen& p : {Pen{5, 68, 14, 34}, Pen{0, 2, 1, 1}}) {
        CTableObj s(CRect(0, 0, 1000, 1000));
        Shape(s, 1, 1, p.w);
        // In both cases the smallest cell is twice the Select inset, 2 x 34 = 68 and 2 x 1 = 2, so
        // the insets from two opposite sides just meet.
        EXPECT_EQ(s.MinCellSize(), p.minimum);
        const CRect outside = s.GetCellPosition(1024, CTableObj::Outside, nullptr);
        EXPECT_EQ(s.GetCellPosition(1024, CTableObj::Inside, nullptr).left - outside.left, p.inside) << p.w;
        EXPECT_EQ(s.GetCellPosition(1024, CTableObj::Select, nullptr).left - outside.left, p.select) << p.w;
    }

    CTableObj m(CRect(0, 0, 10, 10));
    m.m_pen.m_width.x = 5;
    m.SetGridSize(CSize(2, 3));
    // The minimum grid ignores the rectangle, which is far too small here: three rows of 68 end at
    // 204.
    m.InitGrid(CTableObj::IG_MINIMUM, CSize(0, 0));
    EXPECT_EQ(Values(m.m_YGrid), (std::vector<int32_t>{0, 68, 136, 204}));
}

TEST(TableGrid, RectangleFollowsTheGridAtEveryAngle) {
    for (int angle : {0, 90, 180, 270}) {
        CTableObj t(CRect(1000, 2000, 1600, 2300));
        t.m_pen.m_width.x = 5;
        t.m_nAngle = angle;
        t.SetGridSize(CSize(2, 2));
        t.m_XGrid.assign({0, 300, 500});
        t.m_YGrid.assign({0, 100, 200});
        const CRect before = t.m_rect;
        // The rectangle is fitted to the grid, not the reverse: 600 wide before, it becomes 500 +
        // 1 + 6 = 507 at angle 0. At 90 and 270 the grid's columns run down the page, so width and
        // height swap.
        t.AdjustPositionToGrid();
        const bool straight = angle % 180 == 0;
        EXPECT_EQ(t.m_rect.Width(), (straight ? 500 : 200) + 1 + 6) << angle;
        EXPECT_EQ(t.m_rect.Height(), (straight ? 200 : 500) + 1 + 6) << angle;
        // The corner that stays put turns with the table: top left at 0, top right at 90, bottom
        // right at 180, bottom left at 270.
        const bool keepsRight = angle == 90 || angle == 180, keepsBottom = angle == 180 || angle == 270;
        EXPECT_EQ(keepsRight ? t.m_rect.right : t.m_rect.left, keepsRight ? before.right : before.left) << angle;
        EXPECT_EQ(keepsBottom ? t.m_rect.bottom : t.m_rect.top, keepsBottom ? before.bottom : before.top) << angle;
        // With grid units equal to document units the maps are exact inverses.
        CPoint corner = t.GetGridPosition(1, 1);
        // Both maps change the point they are given, hence the copy in back.
        t.IPtoLP(corner);
        CPoint back = corner;
        EXPECT_TRUE(t.LPtoIP(back));
        EXPECT_EQ(back, CPoint(300, 100)) << angle;
    }
    CTableObj s(CRect(0, 0, 1001, 501));
    s.m_pen.m_width.x = 0;
    s.SetGridSize(CSize(2, 1));
    s.m_XGrid.assign({0, 50, 100});
    s.m_YGrid.assign({0, 10});
    // The opposite direction: the grid is stretched to the rectangle. Without a pen 1001 x 501
    // leaves extents of 1000 and 500, so x grows tenfold and y fiftyfold.
    s.AdjustGridToPosition(CSize(0, 0));
    EXPECT_EQ(Values(s.m_XGrid), (std::vector<int32_t>{0, 500, 1000}));
    EXPECT_EQ(Values(s.m_YGrid), (std::vector<int32_t>{0, 500}));
}

TEST(TableGrid, ARectangleWithoutRoomForTheGridLeavesItInOrder) {
    // A table of no size whose lines are wider than it: mapping the grid onto
    // it leaves no boundary below 0, and a grid of no extent stays as it is.
    struct Case {
        std::vector<int32_t> before, after;
    };
    for (const Case& c : {Case{{0, 1, 2}, {0, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        CTableObj t(CRect(100, 50, 100, 50));
        t.m_pen.m_width.x = 5;
        t.m_rect = CRect(100, 50, 100, 50);
        t.SetGridSize(CSize(2, 1));
        t.m_XGrid.assign(c.before.begin(), c.before.end());
        t.m_YGrid.assign({0, 1});
        // At pen 5 the lines alone take 7 units of a rectangle that has 0, so plain scaling would
        // turn the boundaries negative.
        t.AdjustGridToPosition(CSize(0, 0));
        EXPECT_EQ(Values(t.m_XGrid), c.after);
    }
    // Fitted to its contents, such a table keeps its empty column at no
    // width rather than giving it back a negative one.
    CTableObj t(CRect(100, 50, 100, 50));
    t.m_pen.m_width.x = 5;
    t.m_rect = CRect(100, 50, 100, 50);
    t.m_bAutoSize = true;
    Shape(t, 2, 1, 5);
    // Set after Shape, which builds a grid of its own and would overwrite these boundaries.
    t.m_XGrid.assign({0, 1, 2});
    t.m_CellList.front()->AssignObj(new CNxObj(CRect(0, 0, 50, 30)));
    t.UpdateSize(0);
    EXPECT_TRUE(t.m_XGrid.IsConsistent(2)) << Values(t.m_XGrid)[1] << " " << Values(t.m_XGrid)[2];
    // Equal boundaries mean that the empty second column has a width of exactly 0.
    EXPECT_EQ(t.m_XGrid[1], t.m_XGrid[2]);
}

TEST(TableGrid, CellListRepair) {
    CTableObj t(CRect(0, 0, 900, 900));
    Shape(t, 3, 3, 0);
    // Merge (2, 2)..(3, 3) by hand: the buried cells go with the repair.
    t.GetCell(CPoint(2, 2), false)->m_Span = CSize(2, 2);
    // The new span buries (3, 2), (2, 3) and (3, 3), so 9 - 3 = 6 cells remain.
    t.UpdateCellAssign();
    EXPECT_EQ(t.m_CellList.size(), 6u);

    t.SetGridSize(CSize(2, 2));
    t.UpdateCellAssign();
    // Cells addressed in column 3 or row 3 are dropped. The merged cell starts at (2, 2), so it
    // survives with its span cut to the grid.
    ASSERT_EQ(t.m_CellList.size(), 4u);
    for (const auto& c : t.m_CellList) {
        EXPECT_LE(c->m_Address.x, 2);
        EXPECT_LE(c->m_Address.y, 2);
    }
    EXPECT_EQ(t.GetCell(CPoint(2, 2), false)->m_Span, CSize(1, 1));

    t.SetGridSize(CSize(3, 2));
    t.UpdateCellAssign();
    ASSERT_EQ(t.m_CellList.size(), 6u);
    // Cells made for new squares are appended in row order, so the added column stands at the end
    // of the list.
    auto last = t.m_CellList.rbegin();
    EXPECT_EQ((*last)->m_Address, CPoint(3, 2));
    EXPECT_EQ((*std::next(last))->m_Address, CPoint(3, 1));

    // Two cells on one square: the first in the list keeps it.
    CTableCell* first = t.GetCell(CPoint(1, 1), false);
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, 1), CSize(1, 1)));
    t.UpdateCellAssign();
    EXPECT_EQ(t.m_CellList.size(), 6u);
    // Comparing pointers shows that the repair keeps the existing cell rather than making an equal
    // one.
    EXPECT_EQ(t.GetCell(CPoint(1, 1), false), first);
}

// Merged cells that a damaged file (or a merge over part of another merged
// cell) lists so that they overlap: after the repair every square has
// exactly one cell again, and the cells that are kept keep their objects.
TEST(TableGrid, OverlappingMergedCellsLeaveEverySquareOneCell) {
    const struct {
        const char* what;
        std::vector<std::pair<CPoint, CSize>> cells;  // address, span; in list order
        size_t objects;                               // kept
    } cases[] = {
        {"a later cell buries the anchor of an earlier merged cell",
         {{CPoint(2, 2), CSize(2, 2)}, {CPoint(1, 1), CSize(2, 2)}},
         1},
        {"two merged cells cross without burying each other's anchor",
         {{CPoint(2, 1), CSize(1, 2)}, {CPoint(1, 2), CSize(2, 1)}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTableObj t(CRect(0, 0, 900, 900));
        t.SetGridSize(CSize(3, 3));
        t.m_XGrid.assign({0, 300, 600, 900});
        t.m_YGrid.assign({0, 300, 600, 900});
        // The list must hold the case's cells alone and in their order, since the outcome depends
        // on which comes first.
        t.DeleteAllCell();
        for (const auto& [address, span] : c.cells) {
            t.m_CellList.push_back(std::make_unique<CTableCell>(&t, address, span));
            t.m_CellList.back()->AssignObj(new CRectObj(CRect(0, 0, 10, 10)));
        }
        t.UpdateCellAssign();
        // One counter per square, row by row: (2, 3) counts at 2 x 3 + 1 = 7. A 0 would be a gap,
        // a 2 an overlap.
        std::vector<int> covering(9, 0);
        for (const auto& cell : t.m_CellList)
            for (int64_t y = cell->m_Address.y; y < cell->m_Address.y + cell->m_Span.cy; ++y)
                for (int64_t x = cell->m_Address.x; x < cell->m_Address.x + cell->m_Span.cx; ++x)
                    ++covering[size_t((y - 1) * 3 + (x - 1))];
        EXPECT_EQ(covering, std::vector<int>(9, 1));
        // Cells the repair adds as filler hold no object, so this counts the listed cells that
        // survived.
        EXPECT_EQ(size_t(std::count_if(t.m_CellList.begin(), t.m_CellList.end(),
                                       [](const auto& cell) { return cell->m_pObj != nullptr; })),
                  c.objects);
    }
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST(TableGrid, CellColoursAndFill) {
    CTableCell cell;
    _ColorProperty colours{};
    cell.GetColorProperties(colours);
    EXPECT_EQ(colours.rgbPen, 0xFFFFFFu);
    // SetColor returns the colour it replaces; the first argument selects which colour, and 1 is
    // the brush.
    EXPECT_EQ(cell.SetColor(2, 0x123456), 0x7F7F7Fu);
    const uint32_t fill = cell.m_Brush.m_rgbColor;
    EXPECT_EQ(cell.SetColor(1, 0x00FF00), fill);
    EXPECT_EQ(cell.m_Brush.m_rgbColor, 0x00FF00u);
    struct Case {
        uint32_t style;
        int32_t method;
    };
    // One cell serves all cases, so the last also shows that style 0 clears the method left by
    // style 5.
    for (const Case& c : {Case{3, 1}, Case{5, 2}, Case{0, 0}}) {
        _DrawProperty p{};
        p.brushStyle = c.style;
        p.brushHatch = 4;
        p.penWidth = 9;
        cell.SetDrawProperties(p);
        _DrawProperty back{};
        cell.GetDrawProperties(back);
        EXPECT_EQ(back.fillMethod, c.method) << c.style;
        EXPECT_EQ(back.brushHatch, 4u);
        // The pen width of 9 handed in does not come back: a cell keeps the brush values only.
        EXPECT_EQ(back.penWidth, 0);
    }
}

}  // namespace
}  // namespace ngxcore
