// Fitting the grid to the cells' objects, the interpolation of unfixed
// boundaries, and where a cell puts its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../text/TextTestSupport.h"
#include "canvas/NxCanvas.h"
#include "TableTestSupport.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

using table_test::Values;

// One column of rows with the given boundaries; a cell holds an object of the given height when it is above 0.
void Rows(CTableObj& t, const std::vector<int32_t>& y, const std::vector<int>& heights, int pen) {
    t.m_pen.m_width.x = pen;
    t.SetGridSize(CSize(1, long(y.size()) - 1));
    t.m_XGrid.assign({0, 400});
    t.m_YGrid.assign(y.begin(), y.end());
    t.UpdateCellAssign();
    auto cell = t.m_CellList.begin();
    for (int h : heights) {
        if (h > 0) (*cell)->AssignObj(new CNxObj(CRect(0, 0, 50, h)));
        ++cell;
    }
}

TEST(TableFit, RowsPerMode) {
    struct Case {
        const char* what;
        CTableObj::UgMode mode;
        int pen;
        std::vector<int32_t> before;
        std::vector<int> heights;
        std::vector<int32_t> after;
    };
    const std::vector<Case> cases = {
        {"fit to a text of 120", CTableObj::UG_FIT, 5, {0, 500}, {120}, {0, 147}},
        {"fit keeps an empty row", CTableObj::UG_FIT, 0, {0, 90, 300}, {50, 0}, {0, 51, 261}},
        {"grow keeps a high row", CTableObj::UG_GROW, 0, {0, 300}, {100}, {0, 300}},
        {"grow-keep gives 25 and 25 back", CTableObj::UG_GROW_KEEP, 0, {0, 200, 400, 600}, {249, 0, 0},
         {0, 250, 425, 600}},
        {"grow-keep gives 2, 2 and 3 of 7 back", CTableObj::UG_GROW_KEEP, 0, {0, 100, 200, 300, 400},
         {106, 0, 0, 0}, {0, 107, 205, 303, 400}},
        {"grow-keep stops at the minimum", CTableObj::UG_GROW_KEEP, 0, {0, 100, 103}, {200, 0}, {0, 201, 203}},
    };
    for (const Case& c : cases) {
        CTableObj t(CRect(0, 0, 400, 400));
        Rows(t, c.before, c.heights, c.pen);
        t.UpdateYGrid(c.mode);
        EXPECT_EQ(Values(t.m_YGrid), c.after) << c.what;
    }
}

TEST(TableFit, RowsGivingRoomBackLeaveAMergedCellWhatItsObjectNeeds) {
    // Column 1 is one cell over both rows holding an object of 300; column 2
    // is two empty cells. Row 1 gives back the 101 the merged cell grew by,
    // down to the minimum, but the merged cell still ends 301 below the top.
    CTableObj t(CRect(0, 0, 400, 400));
    t.m_pen.m_width.x = 0;
    t.SetGridSize(CSize(2, 2));
    t.m_XGrid.assign({0, 200, 400});
    t.m_YGrid.assign({0, 100, 200});
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, 1), CSize(1, 2)));
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(2, 1), CSize(1, 1)));
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(2, 2), CSize(1, 1)));
    t.m_CellList.front()->AssignObj(new CNxObj(CRect(0, 0, 50, 300)));
    t.UpdateYGrid(CTableObj::UG_GROW_KEEP);
    EXPECT_EQ(Values(t.m_YGrid), (std::vector<int32_t>{0, 2, 301}));
}

// Row 1 holds an object that grows it; the rows below are empty, the last
// two of them one merged cell, whose inner boundary no cell fixes. The
// merged cell gives room back from its own top, as a single row does: the
// table keeps its height, and the rows under it stay in order.
TEST(TableFit, AMergedEmptyCellGivesRoomBackFromItsOwnTop) {
    struct Case {
        const char* what;
        std::vector<int32_t> before;
        int merged;  // the first row of the merged pair, the last two rows
        std::vector<int32_t> after;
    };
    for (const Case& c :
         {Case{"after a row that gave room back", {0, 100, 200, 300, 400}, 3, {0, 251, 276, 338, 400}},
          Case{"a low pair stops at its rows' minimum", {0, 100, 110, 120}, 2, {0, 251, 253, 255}}}) {
        CTableObj t(CRect(0, 0, 400, 400));
        t.m_pen.m_width.x = 0;
        const long rows = long(c.before.size()) - 1;
        t.SetGridSize(CSize(1, rows));
        t.m_XGrid.assign({0, 400});
        t.m_YGrid.assign(c.before.begin(), c.before.end());
        for (long y = 1; y < c.merged; ++y)
            t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, int(y)), CSize(1, 1)));
        t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, c.merged), CSize(1, 2)));
        t.m_CellList.front()->AssignObj(new CNxObj(CRect(0, 0, 50, 250)));
        t.UpdateYGrid(CTableObj::UG_GROW_KEEP);
        EXPECT_EQ(Values(t.m_YGrid), c.after) << c.what;
    }
}

// Row 2 holds only empty cells: the one of column 1 merged over both rows,
// the others in row 2 alone, below a row 1 that grew for its object. The
// row keeps its height below its new top whichever of them the cell list
// holds last, as it does after a column is inserted in front and merged.
TEST(TableFit, AnEmptyRowKeepsItsHeightBelowEveryCellEndingThere) {
    for (const bool mergedLast : {false, true}) {
        CTableObj t(CRect(0, 0, 400, 400));
        t.m_pen.m_width.x = 0;
        t.SetGridSize(CSize(3, 2));
        t.m_XGrid.assign({0, 100, 200, 300});
        t.m_YGrid.assign({0, 100, 200});
        auto add = [&t](int x, int y, long rows) {
            t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(x, y), CSize(1, rows)));
        };
        if (!mergedLast) add(1, 1, 2);
        for (int x : {2, 3})
            for (int y : {1, 2}) add(x, y, 1);
        if (mergedLast) add(1, 1, 2);
        t.GetCell(CPoint(2, 1), false)->AssignObj(new CNxObj(CRect(0, 0, 50, 300)));
        t.UpdateYGrid(CTableObj::UG_FIT);
        EXPECT_EQ(Values(t.m_YGrid), (std::vector<int32_t>{0, 301, 401}))
            << "merged cell last: " << mergedLast;
    }
}

TEST(TableFit, UnfixedBoundariesAreInterpolated) {
    struct Case {
        std::vector<int32_t> before, after;
    };
    for (const Case& c : {Case{{0, 0, 0, 100}, {0, 34, 67, 100}}, Case{{0, 0, 90, 150}, {0, 45, 90, 150}},
                          Case{{0, 0, 101}, {0, 51, 101}}, Case{{0, 0}, {0, 0}}, Case{{0, 50, 0, 0}, {0, 50, 0, 0}}}) {
        CTableGrid g;
        g.assign(c.before.begin(), c.before.end());
        CTableObj::SetUnfixedCmbGrid(g);
        EXPECT_EQ(Values(g), c.after);
    }
    // A cell over both rows fixes only the last boundary; the first is shared out.
    CTableObj t(CRect(0, 0, 400, 400));
    Rows(t, {0, 100, 200}, {}, 0);
    t.m_CellList.clear();
    t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, 1), CSize(1, 5)));
    t.m_CellList.front()->AssignObj(new CNxObj(CRect(0, 0, 50, 300)));
    t.UpdateYGrid(CTableObj::UG_FIT);
    EXPECT_EQ(t.m_CellList.front()->m_Span, CSize(1, 2)) << "the span is cut to the grid";
    EXPECT_EQ(Values(t.m_YGrid), (std::vector<int32_t>{0, 151, 301}));
}

class TableCellText : public text_test::TextTest {};

TEST_F(TableCellText, ObjectsSitInTheCornerTheirWritingStartsFrom) {
    struct Case {
        int angle;
        bool vertical, other;
        int corner;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre
    };
    for (const Case& c : {Case{0, false, false, 0}, Case{90, false, false, 1}, Case{180, false, false, 2},
                          Case{270, false, false, 3}, Case{0, true, false, 1}, Case{270, true, false, 0},
                          Case{0, false, true, 4}}) {
        CTableObj t(CRect(0, 0, 1001, 601));
        t.m_pen.m_width.x = 0;
        t.SetGridSize(CSize(1, 1));
        t.m_XGrid.assign({0, 1000});
        t.m_YGrid.assign({0, 600});
        t.UpdateCellAssign();
        CTableCell& cell = *t.m_CellList.front();
        CNxObj* o;
        if (c.other) {
            o = new CNxObj(CRect(0, 0, 100, 50));
        } else {
            auto* text = new CTextObj(CRect(0, 0, 100, 50));
            text->m_nAngle = c.angle;
            text->SetInitVertical(c.vertical ? 1 : 0);
            o = text;
        }
        cell.AssignObj(o);
        cell.UpdateAlignment();
        const CRect in = t.GetCellPosition(cell, CTableObj::Inside, nullptr);
        CRect r = o->m_rect;
        r.NormalizeRect();
        ASSERT_EQ(r.Width(), 100);
        const bool right = c.corner == 1 || c.corner == 2, bottom = c.corner == 2 || c.corner == 3;
        if (c.corner == 4) {
            // An odd remainder leaves the extra unit after the object.
            EXPECT_EQ(r.left - in.left, (in.Width() - 100) / 2);
            EXPECT_EQ(r.top - in.top, (in.Height() - 50) / 2);
        } else {
            EXPECT_EQ(right ? r.right : r.left, right ? in.right : in.left) << c.angle << " " << c.vertical;
            EXPECT_EQ(bottom ? r.bottom : r.top, bottom ? in.bottom : in.top) << c.angle << " " << c.vertical;
        }
    }
}

TEST_F(TableCellText, TheCaretOfAnEmptyCellTextStaysInItsCell) {
    // Cells lower (at 0) and narrower (at 90) than a line of the text's
    // font; the caret follows the alignment along the cell.
    NxCanvas canvas;
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    for (const int angle : {0, 90}) {
        for (const int align : {HALIGN_LEFT, HALIGN_CENTER, HALIGN_RIGHT}) {
            CTableObj t;
            table_test::Lay(t, {0, 1200, 2400}, {0, 120}, CPoint(300, 300), 0, angle);
            for (auto& cell : t.m_CellList) {
                CTextObj* text = cell->CreateTextObj(false, false, false);
                ASSERT_NE(text, nullptr);
                text->m_fontCur.SetPoint(400, 400);
                text->m_nHAlign = align;
                CSize size;
                CPoint pos;
                text->GetCaretPosSize(&canvas, &size, &pos, -1);
                text->SetCaretInObject(size, pos);
                text->AdjustCaretSizeToCellSize(size, pos);
                const CRect in = t.GetCellPosition(*cell, CTableObj::Inside, nullptr);
                const CRect caret(pos.x, pos.y, pos.x + size.cx, pos.y + size.cy);
                const std::string where = "angle " + std::to_string(angle) + " align " + std::to_string(align) +
                                          " caret " + std::to_string(caret.left) + "," +
                                          std::to_string(caret.top) + " " + std::to_string(caret.Width()) + "x" +
                                          std::to_string(caret.Height());
                EXPECT_GT(caret.Width() + caret.Height(), 0) << where;
                EXPECT_TRUE(caret.left >= in.left && caret.right <= in.right && caret.top >= in.top &&
                            caret.bottom <= in.bottom)
                    << where;
                // Along the line: the start, the middle or the end of the cell.
                const int64_t at = angle == 0 ? caret.left - in.left : caret.top - in.top;
                const int64_t length = angle == 0 ? in.Width() : in.Height();
                const int64_t expected = align == HALIGN_LEFT ? 0 : align == HALIGN_CENTER ? length / 2 : length;
                EXPECT_LE(std::llabs(at - expected), 2) << where;
            }
        }
    }
}

TEST_F(TableCellText, AFullFrameCellTextKeepsTheWholeCell) {
    for (const bool autoSize : {false, true}) {
        for (const bool cable : {false, true}) {
            CTableObj t;
            table_test::Lay(t, {0, 1200}, {0, 600}, CPoint(300, 300), 0);
            t.m_bAutoSize = autoSize;
            CTableCell& cell = *t.m_CellList.front();
            CTextObj* text = cell.CreateTextObj(false, true, cable);
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->GetUndetermined()) << autoSize << cable;
            EXPECT_EQ(text->m_rect, t.GetCellPosition(cell, CTableObj::Inside, nullptr)) << autoSize << cable;
        }
    }
}

TEST_F(TableCellText, NewCellTextsStartAtTheirFirstLine) {
    CTableObj t(CRect(0, 0, 2001, 1001));
    t.m_pen.m_width.x = 0;
    t.SetGridSize(CSize(2, 1));
    t.m_XGrid.assign({0, 1000, 2000});
    t.m_YGrid.assign({0, 1000});
    t.UpdateCellAssign();
    CTableCell& across = *t.m_CellList.front();
    CTableCell& down = *t.m_CellList.back();
    CTextObj* a = across.CreateTextObj(false, false, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(across.CreateTextObj(false, false, false), nullptr) << "the cell is taken";
    const CRect inA = t.GetCellPosition(across, CTableObj::Inside, nullptr);
    EXPECT_EQ(a->m_rect.left, inA.left);
    EXPECT_EQ(a->m_rect.top, inA.top);
    EXPECT_LT(a->m_rect.Height(), inA.Height()) << "at most one font height";

    CTextObj* d = down.CreateTextObj(true, false, false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsVertical());
    const CRect inD = t.GetCellPosition(down, CTableObj::Inside, nullptr);
    EXPECT_EQ(d->m_rect.top, inD.top);
    EXPECT_EQ(d->m_rect.right, inD.right) << "the strip stands at the right edge";
    EXPECT_LT(d->m_rect.Width(), inD.Width());

    for (auto& cell : t.m_CellList) cell->GetTextObj()->SetText(u"Row", false);
    t.UpdateSize(0);
    EXPECT_GE(t.m_YGrid.back(), std::max(a->m_rect.Height(), d->m_rect.Height()));
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST_F(TableCellText, CellObjectsByRangeAndPoint) {
    CTableObj t(CRect(0, 0, 2001, 1001));
    t.m_pen.m_width.x = 0;
    t.SetGridSize(CSize(2, 1));
    t.m_XGrid.assign({0, 1000, 2000});
    t.m_YGrid.assign({0, 1000});
    t.UpdateCellAssign();
    CNxObjList list;
    EXPECT_EQ(t.RemoveRangeObjects(CRect(1, 1, 3, 2)), 0);
    const CPoint inFirst(500, 500);
    CTextObj* made = t.GetTextObjAt(inFirst, true, false, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(t.GetTextObjAt(inFirst, true, false, true), made) << "one text per cell";
    EXPECT_EQ(t.GetTextObjAt(CPoint(1500, 500), false, false, true), nullptr);
    const CRect second(2, 1, 3, 2);
    EXPECT_EQ(t.GetObjects(list, 0, &second), 1) << "count 0 lists every cell";
    EXPECT_EQ(t.GetObjects(list, 1, &second), 0);
    EXPECT_TRUE(t.GetCellObjects(list, 0, nullptr));
    EXPECT_TRUE(t.RemoveCellObj(made));
    CNxObj stranger;
    EXPECT_FALSE(t.RemoveCellObj(&stranger)) << "an object in no cell";
    EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

// Where a table's texts ended up: their frames, blocks, sizes and runs, and the grid.
std::string LaidOut(const CTableObj& t) {
    std::string s = "x";
    for (int32_t v : t.m_XGrid) s += " " + std::to_string(v);
    s += " y";
    for (int32_t v : t.m_YGrid) s += " " + std::to_string(v);
    for (const auto& cell : t.m_CellList) {
        const CTextObj* text = cell->GetTextObj();
        if (!text) continue;
        const CRect& r = text->m_rect;
        const CRect& in = text->m_rcInner;
        s += "\n" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + " inner " + std::to_string(in.left) + "," + std::to_string(in.top) + "," +
             std::to_string(in.right) + "," + std::to_string(in.bottom) + " block " +
             std::to_string(text->m_sizeText.cx) + "x" + std::to_string(text->m_sizeText.cy) + " lines " +
             std::to_string(text->m_vecLine.size());
        for (const CNxString* run : text->m_listString)
            s += " | " + std::to_string(run->m_FontInfo.m_nPoint) + "pt " + std::to_string(run->m_nWidth) + "@" +
                 std::to_string(run->m_nPosX) + "," + std::to_string(run->m_nPosY);
    }
    return s;
}

TEST_F(TableCellText, ARelayoutAfterAnyChangeEqualsOneThatLaysEveryTextOutAgain) {
    // The same edits on two tables; before each relayout the second forgets
    // what its cells' texts were laid out for, so every text is laid out anew.
    auto make = [] {
        auto t = std::make_unique<CTableObj>(CRect(0, 0, 2401, 1201));
        t->m_pen.m_width.x = 5;
        t->SetGridSize(CSize(3, 2));
        t->m_XGrid.assign({0, 800, 1600, 2400});
        t->m_YGrid.assign({0, 600, 1200});
        t->UpdateCellAssign();
        int n = 0;
        for (auto& cell : t->m_CellList)
            if (CTextObj* text = cell->CreateTextObj(false, false, false))
                text->SetText(u"Cell " + std::u16string(1, char16_t(u'A' + n++)), true);
        return t;
    };
    const auto kept = make(), fresh = make();
    auto relayout = [&](int mode) {
        kept->UpdateSize(mode);
        for (auto& cell : fresh->m_CellList) cell->ForgetTextLayout();
        fresh->UpdateSize(mode);
        return LaidOut(*kept) == LaidOut(*fresh);
    };
    auto both = [&](auto edit) {
        edit(*kept);
        edit(*fresh);
    };
    auto first = [](CTableObj& t) { return t.m_CellList.front()->GetTextObj(); };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(relayout(0)) << "unchanged, pass " << i;
    const std::string settled = LaidOut(*kept);
    both([&](CTableObj& t) { first(t)->SetText(u"A much longer text that wraps in its cell", false); });
    EXPECT_TRUE(relayout(0)) << "new text";
    EXPECT_NE(LaidOut(*kept), settled);
    both([](CTableObj& t) { t.SetFontSize(140); });
    EXPECT_TRUE(relayout(0)) << "font size";
    both([&](CTableObj& t) { first(t)->SetTextHAlign(HALIGN_RIGHT); });
    EXPECT_TRUE(relayout(0)) << "alignment";
    both([](CTableObj& t) { t.SetCellWidth(tagRECT{1, 1, 2, 3}, 1500); });
    EXPECT_TRUE(relayout(1)) << "column width";
    both([](CTableObj& t) { t.Rotate(90); });
    EXPECT_TRUE(relayout(0)) << "turned";
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(relayout(2)) << "unchanged again, pass " << i;
    EXPECT_EQ(LaidOut(*kept), LaidOut(*fresh));
}

TEST_F(TableCellText, ARelayoutThatResizesACellRefitsItsText) {
    // Tables whose stored rectangle cannot hold their rows: the fitting
    // grows cells after their texts were fitted into them. Each table is
    // relaid out as reading does it, twice, as a label opened, saved and
    // opened again; the second time must find every text already in place.
    struct Case {
        const char* what;
        int pen;
        CRect rect;
        std::vector<int32_t> x, y;
        bool everyCell;
    };
    const std::vector<Case> cases = {
        {"no size, no lines, the merged cell's text", 0, CRect(100, 50, 100, 50), {0, 1, 2}, {0, 120, 240}, false},
        {"no size, no lines, every cell", 0, CRect(100, 50, 100, 50), {0, 0, 0}, {0, 0, 0}, true},
        {"no size, lines, every cell", 5, CRect(100, 50, 100, 50), {0, 0, 0}, {0, 0, 0}, true},
        {"rows below the minimum cell size", 5, CRect(0, 0, 121, 81), {0, 60, 120}, {0, 40, 80}, true},
    };
    auto reread = [](CTableObj& t) {
        const CRect stored = t.m_rect;
        t.UpdateSize(0);
        if (t.m_rect != stored) t.MoveTo(stored);
    };
    for (const Case& c : cases) {
        CTableObj t;
        t.m_pen.m_width.x = c.pen;
        t.m_rect = c.rect;
        t.SetGridSize(CSize(2, 2));
        t.m_XGrid.assign(c.x.begin(), c.x.end());
        t.m_YGrid.assign(c.y.begin(), c.y.end());
        t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(1, 1), CSize(1, 2)));
        t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(2, 1), CSize(1, 1)));
        t.m_CellList.push_back(std::make_unique<CTableCell>(&t, CPoint(2, 2), CSize(1, 1)));
        for (auto& cell : t.m_CellList) {
            if (cell != t.m_CellList.front() && !c.everyCell) continue;
            CTextObj* text = cell->CreateTextObj(false, true, false);
            ASSERT_NE(text, nullptr) << c.what;
            text->SetText(u"cell", true);
        }
        reread(t);
        for (const auto& cell : t.m_CellList) {
            if (const CTextObj* text = cell->GetTextObj()) {
                EXPECT_EQ(text->m_rect, t.GetCellPosition(*cell, CTableObj::Inside, nullptr)) << c.what;
            }
        }
        const std::string opened = LaidOut(t);
        const CRect rect = t.m_rect;
        reread(t);
        EXPECT_EQ(LaidOut(t), opened) << c.what;
        EXPECT_EQ(t.m_rect, rect) << c.what;
    }
}

}  // namespace
}  // namespace ngxcore
