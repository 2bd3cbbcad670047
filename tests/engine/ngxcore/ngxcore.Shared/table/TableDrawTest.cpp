// Grid lines in a 300-dpi print image: one band of the pen's device width
// per boundary at every angle, no lines inside a merged cell, and no guide
// lines in print for a table without a pen.
#include <gtest/gtest.h>

#include <vector>

#include "../outline/PrintPage.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

// The lengths of the runs of ink along one row or column of the image.
std::vector<int> Runs(const test::Page& page, bool alongRow, int at) {
    std::vector<int> runs;
    int run = 0;
    const int n = alongRow ? page.Width() : page.Height();
    for (int i = 0; i < n; ++i) {
        const bool ink = alongRow ? page.Ink(i, at) : page.Ink(at, i);
        if (ink) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run) runs.push_back(run);
    return runs;
}

void Table(CTableObj& t, int angle, int penStyle) {
    t.m_pen.m_nStyle = uint32_t(penStyle);
    t.m_pen.m_width.x = 5;
    t.m_nAngle = angle;
    t.m_rect = CRect(240, 240, 1200, 1200);  // each angle keeps a different corner
    t.SetGridSize(CSize(3, 2));
    t.m_XGrid.assign({0, 240, 480, 720});
    t.m_YGrid.assign({0, 240, 480});
    t.AdjustPositionToGrid();
    t.UpdateCellAssign();
}

TEST(TableDraw, EveryBoundaryIsOneBandOfThePenWidth) {
    for (int angle : {0, 90, 180, 270}) {
        test::Page page(600, 600, 300);
        ASSERT_TRUE(page.ok);
        CTableObj t;
        Table(t, angle, 0);
        t.Draw(&page.canvas, INxObj::Print);
        page.Snap();
        const bool straight = angle % 180 == 0;
        // 5 units at 300 dpi are 2 pixels; the table is 3 columns of 100 pixels by 2 rows.
        const CRect frame = t.m_rect;
        const int midY = int((frame.top + frame.bottom) / 2 * 300 / 720) + 20;
        const int midX = int((frame.left + frame.right) / 2 * 300 / 720) + 20;
        const std::vector<int> across = Runs(page, true, midY), down = Runs(page, false, midX);
        EXPECT_EQ(across, std::vector<int>(straight ? 4 : 3, 2)) << angle;
        EXPECT_EQ(down, std::vector<int>(straight ? 3 : 4, 2)) << angle;
    }
}

TEST(TableDraw, MergedCellsAndGuideLines) {
    test::Page page(600, 600, 300);
    ASSERT_TRUE(page.ok);
    CTableObj t;
    Table(t, 0, 0);
    t.CmbOn(CRect(1, 1, 4, 3));
    t.Draw(&page.canvas, INxObj::Print);
    page.Snap();
    const int midY = int((t.m_rect.top + t.m_rect.bottom) / 2 * 300 / 720);
    EXPECT_EQ(Runs(page, true, midY), std::vector<int>(2, 2)) << "only the frame";

    test::Page print(600, 600, 300);
    CTableObj none;
    Table(none, 0, 5);
    none.Draw(&print.canvas, INxObj::Print);
    print.Snap();
    EXPECT_EQ(print.CountInk(), 0);
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST(TableDraw, SelectedRangeIsInverted) {
    test::Page page(600, 600, 300);
    ASSERT_TRUE(page.ok);
    CTableObj t;
    Table(t, 0, 5);
    t.DrawSelectCell(&page.canvas, 1024, 1024);
    page.Snap();
    EXPECT_EQ(page.CountInk(), 0) << "one cell shows no range";

    test::Page range(600, 600, 300);
    t.DrawSelectCell(&range.canvas, 1024, 1025);
    range.Snap();
    // The two cells of the first row turn dark; the second row stays.
    const int left = int(t.m_rect.left * 300 / 720), top = int(t.m_rect.top * 300 / 720);
    EXPECT_EQ(range.InkInRow(top + 50, left + 5, left + 195), 190);
    EXPECT_EQ(range.InkInRow(top + 150, 0, 600), 0) << "the second row stays";
    EXPECT_EQ(range.MarkedOutside(left - 2, top - 2, left + 204, top + 104), 0);

    // Inverting twice gives the page back, so the mark can be taken off again.
    test::Page twice(600, 600, 300);
    t.DrawSelectCell(&twice.canvas, 1024, 1025);
    t.DrawSelectCell(&twice.canvas, 1024, 1025);
    twice.Snap();
    EXPECT_EQ(twice.InkInRow(top + 50, left + 5, left + 195), 0);
}

}  // namespace
}  // namespace ngxcore
