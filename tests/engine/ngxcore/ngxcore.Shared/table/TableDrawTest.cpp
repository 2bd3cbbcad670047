// Grid lines in a 300-dpi print image: one band of the pen's device width
// per boundary at every angle, no lines inside a merged cell, and no guide
// lines in print for a table without a pen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <utility>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "../outline/PrintPage.h"
#include "TableTestSupport.h"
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

namespace ngxcore {
namespace {

// A white screen surface of scale times the canvas's size in each direction.
class Screen {
public:
    Screen(int width, int height, float scale)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width * scale), int(height * scale))),
          cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        canvas.Attach(cr, tagSIZE{width, height}, scale);
    }
    ~Screen() {
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    uint32_t Pixel(int x, int y) {
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // The runs of pixels other than white along a row: (start, length).
    std::vector<std::pair<int, int>> Runs(int y) {
        std::vector<std::pair<int, int>> runs;
        const int w = cairo_image_surface_get_width(surface);
        for (int x = 0; x < w; ++x) {
            if (Pixel(x, y) == 0xFFFFFF) continue;
            if (!runs.empty() && runs.back().first + runs.back().second == x)
                ++runs.back().second;
            else
                runs.push_back({x, 1});
        }
        return runs;
    }
    NxCanvas canvas;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Three columns of 100 and two rows of 100 at (20, 20) with pen width 5, one unit a screen point.
void ScreenTable(CTableObj& t, int penStyle) {
    t.m_pen.m_nStyle = uint32_t(penStyle);
    table_test::Lay(t, table_test::Steps(3, 100), table_test::Steps(2, 100), CPoint(20, 20), 5);
}

TEST(TableDraw, GuideLinesOnScreen) {
    struct Case {
        uint32_t background;
        uint32_t guide;
    };
    for (const Case& c : {Case{0xFFFFFF, 0xC0C0C0}, Case{0x00C0FF, 0x808080}}) {
        Screen screen(400, 300, 1.0f);
        CTableObj t;
        ScreenTable(t, 5);
        t.m_bkColor = CNxColor(c.background, 0);
        t.Draw(&screen.canvas, INxObj::Normal);
        const auto runs = screen.Runs(70);
        ASSERT_EQ(runs.size(), 4u) << c.guide;
        for (const auto& [x, n] : runs) {
            EXPECT_EQ(n, 5);
            EXPECT_EQ(screen.Pixel(x, 70), c.guide) << std::hex << c.background;
        }
    }
}

TEST(TableDraw, TemplateTableWithoutObjectsShowsItsBorderOnScreen) {
    for (bool print : {false, true}) {
        Screen screen(400, 300, 1.0f);
        CTableObj t;
        ScreenTable(t, 0);
        t.SetText(u"", false);  // a form template whose cells are still empty
        t.Draw(&screen.canvas, print ? INxObj::Print : INxObj::Normal);
        const CRect frame = t.m_rect;
        int marked = 0;
        const int y = int(frame.top + frame.bottom) / 2;
        for (int d = 1; d <= 2; ++d)
            for (int k = 0; k < 4; ++k) marked += screen.Pixel(int(frame.left) - d, y + k) != 0xFFFFFF;
        EXPECT_EQ(marked > 0, !print) << "the halftone border is for the screen only";
    }
}

TEST(TableDraw, ZoomedScreenDrawsBandsInItsOwnPixels) {
    Screen plain(400, 300, 1.0f), zoomed(400, 300, 2.0f);
    CTableObj t;
    ScreenTable(t, 0);
    t.Draw(&plain.canvas, INxObj::Normal);
    t.Draw(&zoomed.canvas, INxObj::Normal);
    const auto one = plain.Runs(70), two = zoomed.Runs(140);
    ASSERT_EQ(one.size(), 4u);
    ASSERT_EQ(two.size(), one.size()) << "every boundary once";
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(two[i].second, 2 * one[i].second);
        EXPECT_NEAR(two[i].first, 2 * one[i].first, 1);
    }
}

TEST(TableDraw, HandlesAndTheCurrentCell) {
    Screen screen(400, 300, 1.0f);
    CTableObj t;
    ScreenTable(t, 5);
    t.DrawHandle(&screen.canvas, INxObj::SelectPoint, 1024 + 4);
    // The halftone frame lies just inside the cell of column 2, row 2, and nowhere else.
    const CRect cell = t.GetCellPosition(1024 + 4, CTableObj::Outside, &screen.canvas);
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (screen.Pixel(x, y) != 0xFFFFFF) (cell.PtInRect(CPoint(x, y)) ? inside : outside)++;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(screen.Pixel(int(cell.left + cell.right) / 2, int(cell.top + cell.bottom) / 2), 0xFFFFFFu)
        << "a frame, not a fill";

    Screen handles(400, 300, 1.0f);
    t.DrawHandle(&handles.canvas, INxObj::SelectObject, 0);
    const CRect frame = t.m_rect;
    EXPECT_NE(handles.Pixel(int(frame.left), int(frame.top)), 0xFFFFFFu);
    EXPECT_NE(handles.Pixel(int(frame.right), int(frame.bottom)), 0xFFFFFFu);
    EXPECT_EQ(handles.Pixel(int(t.GetHandle(10, INxObj::SelectObject).x), int(frame.top)), 0xFFFFFFu)
        << "boundary handles are not drawn";
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

// The fills come from the engine's bundles, found once the engine is started.
class TableFill : public document_test::EngineTest {};

TEST_F(TableFill, APatternOrTextureCellIsFilledInsideTheCellOnly) {
    struct Case {
        const char* name;
        uint32_t style, hatch;
    };
    for (const Case& c : {Case{"pattern", 3, 5}, Case{"texture", 5, 3}}) {
        test::Page page(600, 600, 300);
        ASSERT_TRUE(page.ok);
        // What a paint may touch, as the document's print image gives its whole page.
        page.canvas.InvalidateRect(tagRECT{0, 0, 600, 600});
        CTableObj t;
        Table(t, 0, 0);
        CTableCell& filled = *t.m_CellList.front();
        filled.m_Brush.m_nStyle = c.style;
        filled.m_Brush.m_nHatch = c.hatch;
        t.Draw(&page.canvas, INxObj::Print);
        page.Snap();
        // The cells are 100 pixels square from (100, 100); 8 pixels off the lines.
        auto marked = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += page.Grey(x, y) != 255;
            return n;
        };
        const int inside = marked(108, 108, 192, 192);
        if (c.style == 3) {
            EXPECT_GT(inside, 84 * 84 / 10) << c.name;
            EXPECT_LT(inside, 84 * 84) << c.name << ": dots with paper between, not a solid block";
        } else {
            EXPECT_EQ(inside, 84 * 84) << c.name << ": a texture leaves no paper";
            EXPECT_NE(page.Grey(108, 108), 0) << c.name << ": grey tones, not ink";
        }
        EXPECT_EQ(marked(208, 108, 292, 192), 0) << c.name << ": the next cell";
        EXPECT_EQ(marked(108, 208, 192, 292), 0) << c.name << ": the cell below";
        EXPECT_EQ(page.MarkedOutside(96, 96, 406, 306), 0) << c.name << ": outside the table and its lines";
        if (c.style == 3) {
            // Pattern tiles repeat every 16 pixels at this resolution.
            int differ = 0;
            for (int y = 108; y < 176; ++y)
                for (int x = 108; x < 176; ++x)
                    differ += (page.Grey(x, y) != page.Grey(x + 16, y)) + (page.Grey(x, y) != page.Grey(x, y + 16));
            EXPECT_EQ(differ, 0);
        }
    }
}

}  // namespace
}  // namespace ngxcore
