// The text object's drawing face on a recording canvas: joined frame-out
// frames, placeholders, the runs a wrapping text leaves out, handles, the
// selection highlight and invalidation, and the unrotated working copy of a
// turned text in a cable label.
#include "DrawRecorder.h"
#include "../outline/PrintPage.h"
#include "TextTestSupport.h"
#include "objects/NxObjRegistry.h"

#include <gtest/gtest.h>

using namespace ngxcore;
using text_test::DrawEvent;
using text_test::Recorder;
using text_test::TextTest;

namespace {

// Stands in for the cable-label kind: only its class identity matters.
class CableFixture : public CNxObj {};
const NxObjKindRegistration<CableFixture> kCable("CCableObj");

}  // namespace

class DrawObject : public TextTest {
protected:
    std::unique_ptr<CTextObj> Text(const std::u16string& s, int mode = FREE, CRect frame = CRect(0, 0, 3000, 3000)) {
        return Styled(s, u"DejaVu Sans", mode, frame);
    }
    static void Style(CTextObj& t, int from, int to, int effect, uint32_t colour) {
        t.SetSelection(from, to);
        t.SetFontEffect(effect);
        t.SetFontColor(colour);
    }
    static std::vector<DrawEvent> Marks(const Recorder& r) {
        std::vector<DrawEvent> out;
        for (const DrawEvent& e : r.events)
            if (e.kind == "segment" || e.kind == "polyline" || e.kind == "rect") out.push_back(e);
        return out;
    }
};

TEST_F(DrawObject, ThreeFrameOutRunsShareOneFrame) {
    auto t = Text(u"aaabbbcccddd");
    t->SetCurrentFlag();
    Style(*t, 0, 3, CNxFontInfo::FRAMEOUT, 0x0000FF);
    Style(*t, 3, 6, CNxFontInfo::FRAMEOUT, 0x00FF00);
    Style(*t, 6, 9, CNxFontInfo::FRAMEOUT, 0xFF0000);
    t->ResetCurrentFlag();
    ASSERT_EQ(t->m_listViewString.size(), 4u);
    Recorder r;
    t->FrameStringBaseLineAlign(r.canvas.get(), 0);
    const auto marks = Marks(r);
    ASSERT_EQ(marks.size(), 4u);
    auto it = t->m_listViewString.begin();
    const CNxString* first = *it++;
    const CNxString* middle = *it++;
    const CNxString* last = *it;
    // Open at its end: far top, near top, near bottom, far bottom.
    EXPECT_EQ(marks[0].kind, "polyline");
    ASSERT_EQ(marks[0].points.size(), 4u);
    EXPECT_GT(marks[0].points[0].x, marks[0].points[1].x);
    EXPECT_EQ(marks[0].points[0].x, marks[0].points[3].x);
    // The middle run: top and bottom edges only, from its start to its end.
    EXPECT_EQ(marks[1].kind, "segment");
    EXPECT_EQ(marks[2].kind, "segment");
    EXPECT_EQ(marks[1].points[0].x, middle->m_nPosX);
    EXPECT_EQ(marks[1].points[0].y, marks[1].points[1].y);
    EXPECT_NE(marks[1].points[0].y, marks[2].points[0].y);
    // Open at its start.
    EXPECT_EQ(marks[3].kind, "polyline");
    EXPECT_EQ(marks[3].points[0].x, last->m_nPosX);
    EXPECT_LT(marks[3].points[0].x, marks[3].points[1].x);
    // One outline: the first run's open end meets the middle run's start.
    EXPECT_EQ(marks[0].points[0].x, first->m_nPosX + first->m_nWidth);
    EXPECT_EQ(marks[0].points[0].x, middle->m_nPosX);
}

TEST_F(DrawObject, PlaceholderShowsItsBorderOnScreenOnly) {
    auto t = Text(u"");
    t->m_bNullBlock = 1;
    t->m_pen.m_nStyle = 5;
    Recorder screen(3200, 64);
    t->Draw(screen.canvas.get(), INxObj::Normal);
    EXPECT_FALSE(screen.Of("frame").empty());
    Recorder print(3200, 64);
    t->Draw(print.canvas.get(), INxObj::Print);
    EXPECT_TRUE(print.Of("frame").empty());
    EXPECT_TRUE(print.Of("mask").empty());
}

TEST_F(DrawObject, WrappingTextLeavesOutRunsAboveTheClip) {
    for (const int mode : {LONGTEXT, FIXEDFRAME}) {
        SCOPED_TRACE(mode);
        auto t = Text(u"A\rB\rC", mode, CRect(0, 0, 3000, 3000));
        ASSERT_EQ(t->m_listViewString.size(), 3u);
        const CNxString* second = *std::next(t->m_listViewString.begin());
        Recorder r(3200, 3200);
        // Visible: from the second line's top down.
        const CRect visible(0, second->m_nPosY - second->m_nAscent + 2, 3200, 3200);
        r.canvas->IntersectClipRect(&visible);
        t->DrawStrings(r.canvas.get(), INxObj::Print, visible, 0, t->m_listViewString.begin());
        EXPECT_EQ(r.Of("mask").size(), mode == LONGTEXT ? 2u : 3u);
    }
}

TEST_F(DrawObject, HandlesHitRectsAndInvalidation) {
    auto t = Text(u"abc");
    t->m_rect = CRect(100, 100, 500, 300);
    Recorder r(800, 800);
    t->DrawHandle(r.canvas.get(), INxObj::SelectMode(1), 0);
    EXPECT_EQ(r.Of("rect").size(), 8u);
    const tagSIZE hs = doc->GetHandleSize();
    const CRect h8 = t->GetHandleRect(8, tagSIZE{4, 4}, INxObj::SelectMode(1));
    EXPECT_EQ(h8, CRect(504 - 4, 304 - 4, 504 + 4, 304 + 4));
    EXPECT_TRUE(t->Intersects(CRect(500 + 2 * hs.cx - 1, 200, 900, 210)));
    EXPECT_FALSE(t->Intersects(CRect(500 + 2 * hs.cx + 1, 200, 900, 210)));
    r.canvas->ValidateRect();
    t->Invalidate(r.canvas.get());
    EXPECT_EQ(r.canvas->GetInvalidRect(),
              CRect(100 - 2 * hs.cx - 2, 100 - 2 * hs.cy - 2, 500 + 2 * hs.cx + 2, 300 + 2 * hs.cy + 2));
    t->Invalidate(nullptr);
}

TEST_F(DrawObject, SelectionOverTwoRunsPaintsEachOnce) {
    auto t = Text(u"abcdefghij");
    t->SetCurrentFlag();
    t->SetSelection(5, 10);
    t->SetFontStyle(true, false);
    t->ResetCurrentFlag();
    ASSERT_EQ(t->m_listString.size(), 2u);
    Recorder r(3200, 800);
    t->ReverseString(r.canvas.get(), 7, 3, 0);
    const auto fills = r.Of("patblt");
    ASSERT_EQ(fills.size(), 2u);
    // Side by side, not overlapping: the first ends where the second starts.
    EXPECT_LE(fills[0].a + fills[0].c, fills[1].a);
    EXPECT_EQ(fills[0].colour, 0xF00021u);
    const CNxString* a = t->m_listString.front();
    EXPECT_EQ(fills[0].a, a->m_nPosX + a->GetStringMetrics(nullptr, 0, 2, 0, 1).cx);
}

TEST_F(DrawObject, TurnedTextInACableLabelIsEditedThroughItsWorkingCopy) {
    CableFixture cable;
    auto t = Text(u"Cable");
    t->m_pParent = &cable;
    t->Rotate(180);
    ASSERT_EQ(t->m_nAngle, 180);
    EXPECT_FALSE(t->NeedRotatedObj());
    t->SetCurrentFlag();
    ASSERT_TRUE(t->NeedRotatedObj());
    ASSERT_NE(t->m_pRotatedCopy, nullptr);
    EXPECT_EQ(t->m_pRotatedCopy->m_nAngle, 0);
    EXPECT_EQ(t->m_pRotatedCopy->m_pParent, t.get());

    // On screen the copy answers: the same glyph masks at the same places.
    Recorder viaObject(3200, 3200), viaCopy(3200, 3200);
    t->Draw(viaObject.canvas.get(), INxObj::Normal);
    t->m_pRotatedCopy->Draw(viaCopy.canvas.get(), INxObj::Normal);
    const auto a = viaObject.Of("mask"), b = viaCopy.Of("mask");
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].a, b[i].a);
        EXPECT_EQ(a[i].b, b[i].b);
    }
    t->ResetCurrentFlag();
    EXPECT_EQ(t->m_pRotatedCopy, nullptr);
    // Without the copy the object draws itself, turned: other places.
    Recorder self(3200, 3200);
    t->Draw(self.canvas.get(), INxObj::Normal);
    const auto c = self.Of("mask");
    ASSERT_EQ(c.size(), 5u);
    EXPECT_NE(c[0].a, a[0].a);
    t->m_pParent = nullptr;
}

// Printing never goes through the working copy: the turned object prints
// itself, the same image as when it is not being edited.
TEST_F(DrawObject, TurnedTextInACableLabelPrintsItself) {
    CableFixture cable;
    auto t = Text(u"Cable", FREE, CRect(100, 100, 1300, 500));
    t->m_pParent = &cable;
    t->Rotate(180);
    auto snap = [&](CTextObj& obj) {
        test::Page page(1600, 800);
        EXPECT_TRUE(page.ok);
        obj.Draw(&page.canvas, INxObj::Print);
        page.Snap();
        std::vector<int> ink;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x)
                if (page.Ink(x, y)) ink.push_back(y * page.Width() + x);
        return ink;
    };
    const auto idle = snap(*t);
    ASSERT_GT(idle.size(), 100u);
    t->SetCurrentFlag();
    ASSERT_NE(t->m_pRotatedCopy, nullptr);
    EXPECT_EQ(snap(*t), idle);
    EXPECT_NE(snap(*t->m_pRotatedCopy), idle);
    t->ResetCurrentFlag();
    t->m_pParent = nullptr;
}
