// Boundary drags with their limits and anchoring, the rubber band, cursors,
// handle turns, rotation with the cell objects and the reading direction.
#include <gtest/gtest.h>

#include <vector>

#include "../outline/PrintPage.h"
#include "../text/TextTestSupport.h"
#include "TableTestSupport.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace ngxcore {
namespace {

using table_test::Values;

// Three columns of 240 and two rows of 240 at (240, 240), in document units.
void TableMoveTable(CTableObj& t, int angle, int pen = 5) {
    table_test::Lay(t, table_test::Steps(3, 240), table_test::Steps(2, 240), CPoint(240, 240), pen, angle);
}

// The page point of column boundary i, in the middle of the table.
CPoint Column(CTableObj& t, int i) {
    return t.GetHandle(9 + i, INxObj::SelectObject);
}

TEST(TableMove, InnerBoundaryDragsStopAtTheMinimumCellSize) {
    struct Case {
        int dx;
        bool shift;
        std::vector<int32_t> x;
    };
    // w = 5 makes the minimum cell size 68.
    for (const Case& c : {Case{340, false, {0, 412, 480, 720}}, Case{-340, false, {0, 68, 480, 720}},
                          Case{60, false, {0, 300, 480, 720}}, Case{300, true, {0, 540, 780, 1020}}}) {
        CTableObj t;
        TableMoveTable(t, 0);
        const CRect before = t.m_rect;
        CPoint p = Column(t, 1);
        p.x += c.dx;
        EXPECT_TRUE(t.MoveHandleTo(nullptr, 10, p, INxObj::SelectObject, c.shift));
        EXPECT_EQ(Values(t.m_XGrid), c.x) << c.dx;
        EXPECT_EQ(t.m_rect.left, before.left);
        EXPECT_EQ(t.m_rect.Width(), before.Width() + (c.shift ? c.dx : 0)) << "later columns move along in shift mode";
    }
}

TEST(TableMove, EdgeDragsKeepTheFarSide) {
    for (int angle : {0, 180}) {
        CTableObj t;
        TableMoveTable(t, angle);
        const CRect before = t.m_rect;
        // The left edge of the grid lies on the page's left at 0 and on its right at 180.
        CPoint p = Column(t, 0);
        p.x += angle == 0 ? 50 : -50;
        EXPECT_TRUE(t.MoveHandleTo(nullptr, 9, p, INxObj::SelectObject, false));
        // The first column narrows by the drag, at either angle.
        const int narrowed = 720 - t.m_XGrid[3];
        EXPECT_EQ(narrowed, 50) << angle;
        EXPECT_EQ(Values(t.m_XGrid), (std::vector<int32_t>{0, 240 - narrowed, 480 - narrowed, 720 - narrowed}));
        if (angle == 0) {
            EXPECT_EQ(t.m_rect.left, before.left + narrowed);
            EXPECT_EQ(t.m_rect.right, before.right);
        } else {
            EXPECT_EQ(t.m_rect.left, before.left);
            EXPECT_EQ(t.m_rect.right, before.right - narrowed);
        }
    }

    // A press on a boundary that does not move leaves the table as it was,
    // at every angle and on every boundary.
    for (int angle : {0, 90, 180, 270})
        for (int handle = 9; handle <= 3 + 2 + 10; ++handle) {
            CTableObj t;
            TableMoveTable(t, angle, 0);
            const auto x = Values(t.m_XGrid), y = Values(t.m_YGrid);
            const CRect before = t.m_rect;
            const tagPOINT p = t.GetHandle(handle, INxObj::SelectObject);
            EXPECT_TRUE(t.MoveHandleTo(nullptr, handle, p, INxObj::SelectObject, false));
            EXPECT_EQ(Values(t.m_XGrid), x) << angle << " " << handle;
            EXPECT_EQ(Values(t.m_YGrid), y) << angle << " " << handle;
            EXPECT_EQ(t.m_rect, before) << angle << " " << handle;
        }

    // Without lines the minimum cell size is 2.
    CTableObj thin;
    TableMoveTable(thin, 0, 0);
    const CPoint top = thin.GetHandle(3 + 10, INxObj::SelectObject);
    EXPECT_TRUE(thin.MoveHandleTo(nullptr, 3 + 2 + 10, top, INxObj::SelectObject, false));
    EXPECT_EQ(thin.m_YGrid[2] - thin.m_YGrid[1], 2);
    EXPECT_FALSE(thin.MoveHandleTo(nullptr, 1024, top, INxObj::SelectObject, false));
}

TEST(TableMove, RubberBandLeavesTheTableAsItWas) {
    struct Case {
        int32_t handle;
        int marks;  // dark runs across the table's middle row: the dotted frame's sides and any boundary line
    };
    for (const Case& c : {Case{10, 3}, Case{12, 2}}) {
        test::Page page(600, 600, 300);
        ASSERT_TRUE(page.ok);
        page.UsePen(0, 3);  // the boundary line takes the caller's pen
        CTableObj t;
        TableMoveTable(t, 0);
        const CRect rect = t.m_rect;
        const std::vector<int32_t> x = Values(t.m_XGrid), y = Values(t.m_YGrid);
        CPoint p = Column(t, c.handle - 9);
        p.x += 60;
        tagRECT shown{};
        t.DrawTrackerHandle(&page.canvas, c.handle, p, INxObj::SelectObject, &shown, false);
        page.Snap();
        EXPECT_EQ(t.m_rect, rect);
        EXPECT_EQ(Values(t.m_XGrid), x);
        EXPECT_EQ(Values(t.m_YGrid), y);
        EXPECT_EQ(CRect(shown).Width(), rect.Width() + (c.handle == 12 ? 60 : 0));
        // A dotted line leaves gaps along itself, not across it: count columns with ink.
        const int row = int((rect.top + 100) * 300 / 720);
        int marks = 0;
        bool in = false;
        for (int px = 0; px < page.Width(); ++px) {
            const bool ink = page.InkInColumn(px, row - 6, row + 6) > 0;
            marks += ink && !in;
            in = ink;
        }
        EXPECT_EQ(marks, c.marks) << c.handle;
    }
}

TEST(TableMove, CursorsAndHandleTurns) {
    CTableObj t;
    TableMoveTable(t, 0);
    EXPECT_EQ(t.GetHandleCursor(10, INxObj::SelectObject), 59);
    EXPECT_EQ(t.GetHandleCursor(14, INxObj::SelectObject), 60);
    EXPECT_EQ(t.GetHandleCursor(1024, INxObj::SelectPoint), 32512);
    EXPECT_EQ(t.GetHandleCursor(2, INxObj::SelectObject), 32645);
    t.m_nAngle = 90;
    EXPECT_EQ(t.GetHandleCursor(10, INxObj::SelectObject), 60);
    EXPECT_EQ(t.GetHandleCursor(14, INxObj::SelectObject), 59);

    struct Case {
        int32_t handle;
        int angle;
        bool shift;
        int size;
    };
    for (const Case& c : {Case{9, 0, false, 4}, Case{12, 0, false, 5}, Case{13, 0, false, 2}, Case{15, 0, false, 7},
                          Case{10, 0, false, 0}, Case{10, 0, true, 5}, Case{14, 0, true, 7}, Case{9, 90, false, 2},
                          Case{9, 180, false, 5}, Case{13, 270, false, 4}, Case{1024, 90, false, 0}})
        EXPECT_EQ(t.LineHandleToSizeHandle(c.handle, c.angle, c.shift), c.size) << c.handle << " " << c.angle;
    EXPECT_EQ(CTableObj::RotateHandlePos(2, 90), 5);
    EXPECT_EQ(CTableObj::RotateHandlePos(4, 90), 2);
    EXPECT_EQ(CTableObj::RotateHandlePos(7, 0), 7);
    EXPECT_EQ(CTableObj::RotateHandlePos(1, 90), 1);
}

TEST(TableMove, MovingToTheSameRectangleDoesNothing) {
    CTableObj t;
    TableMoveTable(t, 0);
    const std::vector<int32_t> x = Values(t.m_XGrid);
    EXPECT_FALSE(t.MoveTo(static_cast<const tagRECT&>(t.m_rect)));
    EXPECT_FALSE(t.MoveTo(0, 0));
    EXPECT_EQ(Values(t.m_XGrid), x);
}

class TableTexts : public text_test::TextTest {};

TEST_F(TableTexts, RotationTurnsTheCellObjects) {
    CTableObj t;
    TableMoveTable(t, 0);
    auto* text = new CTextObj(CRect(0, 0, 100, 50));
    text->m_nAngle = 270;
    t.m_CellList.front()->AssignObj(text);
    EXPECT_FALSE(t.Rotate(0)) << "no turn, nothing to do";
    EXPECT_EQ(text->m_nAngle, 270);
    EXPECT_TRUE(t.Rotate(90));
    EXPECT_EQ(text->m_nAngle, 0);
}

TEST_F(TableTexts, ReadingDirectionMirrorsHorizontalAlignment) {
    CTableObj t;
    TableMoveTable(t, 0);
    auto cell = t.m_CellList.begin();
    CTextObj* left = (*cell++)->CreateTextObj(false, false, false);
    CTextObj* centred = (*cell++)->CreateTextObj(false, false, false);
    CTextObj* vertical = (*cell++)->CreateTextObj(true, false, false);
    ASSERT_TRUE(left && centred && vertical);
    left->SetTextHAlign(HALIGN_LEFT);
    centred->SetTextHAlign(HALIGN_CENTER);
    vertical->SetTextHAlign(HALIGN_LEFT);
    t.SetRTLMode(true);
    EXPECT_EQ(left->GetTextHAlign(), HALIGN_RIGHT);
    EXPECT_EQ(centred->GetTextHAlign(), HALIGN_CENTER);
    EXPECT_EQ(vertical->GetTextHAlign(), HALIGN_LEFT) << "vertical text keeps its alignment";
    t.SetRTLMode(false);
    EXPECT_EQ(left->GetTextHAlign(), HALIGN_LEFT);
}

}  // namespace
}  // namespace ngxcore
