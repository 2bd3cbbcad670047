// Cable-label lines in a 300-dpi print image and on a screen canvas: patch-
// panel separators, punch-down block lines and the guide frames of a label
// without a pen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../outline/PrintPage.h"
#include "CableTestSupport.h"
#include "gdi/NxFont.h"

namespace ngxcore {
namespace {

using cable_test::CableTest;

// The runs of ink along one row or column of the image, as (start, length).
std::vector<std::pair<int, int>> Runs(const test::Page& page, bool alongRow, int at) {
    std::vector<std::pair<int, int>> runs;
    const int n = alongRow ? page.Width() : page.Height();
    int start = -1;
    // The loop goes one step past the last pixel. That step counts as no ink, so a run touching
    // the far edge is still closed and recorded. Ink at pixels 3, 4 and 5 gives the pair (3, 3).
    for (int i = 0; i <= n; ++i) {
        // The bound is tested first, so the page is not read at position n.
        const bool ink = i < n && (alongRow ? page.Ink(i, at) : page.Ink(at, i));
        if (ink && start < 0) start = i;
        if (!ink && start >= 0) {
            runs.emplace_back(start, i - start);
            start = -1;
        }
    }
    return runs;
}

// Label units are 720 to the inch and the print is 300 dpi, so 240 units become pixel 100 and a
// 10-unit pen becomes 4 pixels. The fraction is dropped, which is why positions are later compared
// with a tolerance.
int Px(int64_t units) { return int(units * 300 / 720); }

class CableDraw : public CableTest {
protected:
    // The label's lines alone: its cell objects are taken out first.
    void Bare(CCableObj& label) {
        // Texts would add ink runs of their own and spoil the counts. The cells themselves stay,
        // so the grid is unchanged.
        for (auto& cell : label.m_CellList) cell->RemoveObj();
    }
    // The label printed at 300 dpi on a page just larger than it.
    static std::unique_ptr<test::Page> Printed(CCableObj& label) {
        // The page starts at 0 while the label keeps its offset, so the page is sized from the
        // right and bottom edges, not from width and height. A page that fails to set up gives
        // null, which the tests assert on.
        auto page = std::make_unique<test::Page>(Px(label.m_rect.right) + 40, Px(label.m_rect.bottom) + 40, 300);
        if (!page->ok) return nullptr;
        label.Draw(&page->canvas, INxObj::Print);
        page->Snap();
        return page;
    }
};

TEST_F(CableDraw, PatchPanelSeparatorsSitOnTheInnerBlockEdges) {
    for (auto separator : {CCablePatchpanelData::TIC, CCablePatchpanelData::FRAME, CCablePatchpanelData::LINE}) {
        SCOPED_TRACE(separator);
        auto label = Make(PATCHPANEL, CRect(240, 240, 3000, 740), [separator](CCableRecords& r) {
            r.m_Patchpanel.m_Separator = separator;
        });
        Bare(*label);
        const auto printed = Printed(*label);
        ASSERT_NE(printed, nullptr);
        const test::Page& page = *printed;
        const CRect r = label->m_rect;
        // The first row lies 4 pixels inside the top edge, where it crosses a tick but not a line
        // along the edge. The second runs through the middle, which ticks do not reach.
        const int nearTop = Px(r.top) + 4, middle = Px((r.top + r.bottom) / 2);
        const auto top = Runs(page, true, nearTop), mid = Runs(page, true, middle);
        std::vector<int> inner;
        // Grid values are relative to the label, so its left edge is added before the conversion
        // to pixels. Indices 1 to 3 are the inner boundaries; 0 and 4 are the outer edges.
        for (int i = 1; i < 4; ++i) inner.push_back(Px(r.left + label->m_XGrid[size_t(i)]));
        switch (separator) {
            case CCablePatchpanelData::TIC:
                // Ticks at both ends of the three inner edges only; nothing in the middle.
                ASSERT_EQ(top.size(), 3u);
                for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(top[i].first, inner[i], 2);
                EXPECT_TRUE(mid.empty());
                EXPECT_EQ(Runs(page, true, Px(r.bottom) - 3).size(), 3u);
                break;
            case CCablePatchpanelData::FRAME:
                // Neighbouring frames share an edge, so four blocks show five vertical lines and
                // not eight.
                EXPECT_EQ(mid.size(), 5u) << "a full frame per block";
                // This column runs down the middle of the second block. A frame crosses it at the
                // top and the bottom, whereas plain separator lines leave it empty.
                EXPECT_EQ(Runs(page, false, (inner[0] + inner[1]) / 2).size(), 2u);
                break;
            default:
                EXPECT_EQ(mid.size(), 3u) << "the inner edges in full";
                EXPECT_TRUE(Runs(page, false, (inner[0] + inner[1]) / 2).empty());
                break;
        }
    }
}

TEST_F(CableDraw, BackboneGroupLinesFollowEveryBlock) {
    auto label = Make(PUNCHDOWN, CRect(240, 240, 5909, 840), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::BACKBONE;
    });
    ASSERT_EQ(label->m_TableSize, CSize(24, 2));
    Bare(*label);
    const auto printed = Printed(*label);
    ASSERT_NE(printed, nullptr);
    const test::Page& page = *printed;
    const CRect r = label->m_rect;
    // Halfway down the first row, clear of the horizontal line between the two rows.
    const int row1 = Px(r.top + label->m_YGrid[1] / 2);
    const auto across = Runs(page, true, row1);
    ASSERT_EQ(across.size(), 7u) << "the left edge and the lines after columns 4, 8, ..., 24";
    // Run 0 is the left edge. Run k belongs to the boundary after column 4 * k, from column 4 for
    // k = 1 to column 24 for k = 6.
    for (size_t k = 1; k < across.size(); ++k)
        EXPECT_NEAR(across[k].first, Px(r.left + label->m_XGrid[4 * k]), 4) << k;
    EXPECT_GE(across[0].second, 3) << "a 10-unit pen is 4 pixels wide";
    // Boundary 2 lies inside the first block of four, where no vertical line is drawn, so the
    // single run found here has to be the horizontal line.
    const auto down = Runs(page, false, Px(r.left + label->m_XGrid[2]));
    ASSERT_EQ(down.size(), 1u) << "only the middle line";
    EXPECT_NEAR(down[0].first, Px(r.top + label->m_YGrid[1]), 4);

    // Block type 0 draws no group lines and divides by nothing.
    label->m_Records.m_PunchDown.m_BlockType = 0;
    const auto plain = Printed(*label);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Runs(*plain, true, row1).size(), 2u);
}

TEST_F(CableDraw, LabelWithoutPenShowsGuideFramesOnScreenOnly) {
    auto label = Make(GENERAL, CRect(20, 20, 300, 120));
    Bare(*label);
    // At 720 dpi one unit is one pixel, so the label from (20, 20) to (300, 120) fits the page
    // without conversion.
    test::Page page(400, 200, 720);
    ASSERT_TRUE(page.ok);
    label->Draw(&page.canvas, INxObj::Print);
    page.Snap();
    EXPECT_EQ(page.CountInk(), 0);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 200);
    cairo_t* cr = cairo_create(surface);
    auto count = [&](uint32_t rgb) {
        // Cairo may hold back drawing, so the surface is flushed before its memory is read
        // directly.
        cairo_surface_flush(surface);
        int n = 0;
        for (int y = 0; y < 200; ++y) {
            // The stride is in bytes, so it is added before the cast to 32-bit pixels. The top
            // byte of an RGB24 pixel is unused and is masked off below.
            const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < 400; ++x) n += (row[x] & 0xFFFFFF) == rgb;
        }
        return n;
    };
    // The guide is light grey on white, but a background of that same grey would hide it, so the
    // darker grey takes over there.
    for (auto [background, guide] : {std::pair{0xFFFFFFu, 0xC0C0C0u}, std::pair{0xC0C0C0u, 0x808080u}}) {
        // The surface is painted white again for each background, so guide pixels of the round
        // before are not counted.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        NxCanvas screen;
        screen.Attach(cr, tagSIZE{0, 0}, 1.0f);
        label->m_bkColor.m_rgbColor = background;
        label->Draw(&screen, INxObj::DrawFlag(0));
        screen.Detach();
        // The label is 280 pixels wide, so the count must exceed what two one-pixel lines along
        // its top and bottom would give.
        EXPECT_GT(count(guide), 2 * 280) << std::hex << background;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace ngxcore

namespace ngxcore {
namespace {

TEST_F(CableTest, DrawTextSizeMeasuresInTheGivenFont) {
    auto label = Make(GENERAL, CRect(0, 0, 1000, 400));
    test::Page page(400, 200);
    ASSERT_TRUE(page.ok);
    tagLOGFONT lf{};
    lf.lfHeight = -240;
    lf.lfWeight = 400;
    // The literal's size is in bytes and includes the terminating null, so the face name arrives
    // complete.
    std::memcpy(lf.lfFaceName, u"Letter Gothic", sizeof(u"Letter Gothic"));
    // What the canvas itself lays out for the text in that font, from a 10 x 10 start.
    auto direct = [&](const std::u16string& text) {
        // The font is local to the lambda, so the previous one is selected back before it goes out
        // of scope. lf is captured by reference, and the later change of height therefore applies
        // here too.
        NxFont font;
        font.CreateFontIndirect(&lf);
        NxFont* previous = page.canvas.SelectObject(&font);
        CRect r(0, 0, 10, 10);
        // The canvas writes the measured extent back into r, and the size returned is taken from
        // there.
        page.canvas.DrawText(text, &r, 0x400);
        page.canvas.SelectObject(previous);
        return CSize(r.Width(), r.Height());
    };
    const CSize one = label->GetDrawTextSize(&page.canvas, u"W", &lf);
    EXPECT_EQ(one, direct(u"W"));
    EXPECT_GT(one.cy, 0);
    EXPECT_EQ(label->GetDrawTextSize(&page.canvas, u"WWWW", &lf), direct(u"WWWW"));
    EXPECT_GT(label->GetDrawTextSize(&page.canvas, u"WWWW", &lf).cy, one.cy);
    lf.lfHeight = -480;
    const CSize larger = label->GetDrawTextSize(&page.canvas, u"W", &lf);
    EXPECT_EQ(larger, direct(u"W"));
    EXPECT_GT(larger.cy, one.cy) << "the size follows the font handed in";
    // Without a canvas there is nothing to measure with, and the answer is an empty size.
    EXPECT_EQ(label->GetDrawTextSize(nullptr, u"W", &lf), CSize(0, 0));
}

}  // namespace
}  // namespace ngxcore
