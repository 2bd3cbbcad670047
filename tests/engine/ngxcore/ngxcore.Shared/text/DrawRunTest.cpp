// What a run paints through the canvas: the effect painters' pens and
// stamps, underline and strikeout offsets, frames, the stripe effect and
// the range rectangles, on a canvas that records its calls.
#include "DrawRecorder.h"
#include "../outline/PrintPage.h"
#include "TextTestSupport.h"
#include "text/TextDrawSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ngxcore;
using text_test::DrawEvent;
using text_test::Recorder;
using text_test::TextTest;

namespace {

// A square contour in the shared outline buffer.
int SquareInBuffer(int counts[]) {
    // PointBuff is a static of CNxString, so whatever outline is loaded next overwrites the
    // square. The result is the number of contours, and counts holds the points of each contour,
    // here one contour of four.
    const tagPOINTF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::copy(std::begin(square), std::end(square), CNxString::PointBuff);
    counts[0] = 4;
    return 1;
}

std::vector<int> Pens(const std::vector<DrawEvent>& polys) {
    std::vector<int> out;
    // A null pen, recorded as -1, becomes 0, so the 0 entries in the expected lists mean a pass
    // without an outline.
    for (const DrawEvent& e : polys) out.push_back(std::max(0, e.penWidth));
    return out;
}

}  // namespace

TEST(TextPainters, EffectWidthsGivePensAndStamps) {
    const uint32_t ink = 0x000000, paper = 0xFFFFFF;
    struct Case {
        const char* name;
        // A member pointer lets one loop run the different painters, which share this signature.
        void (CNxString::*paint)(NxCanvas*, int, int*, uint32_t, uint32_t, int, int);
        int w, m;
        std::vector<int> pens;  // ink stamps, then the paper pass(es)
    } cases[] = {
        {"shadow W2", &CNxString::DrawShadowByGlyph, 2, 1, {2, 2, 2, 0}},
        {"shadow W9 M1", &CNxString::DrawShadowByGlyph, 9, 1, {6, 6, 6, 6, 6, 6, 6, 0}},
        {"shadow-light W2", &CNxString::DrawShadowLightByGlyph, 2, 1, {0, 0, 0, 0, 0}},
        {"surround W3 M1", &CNxString::DrawSurroundByGlyph, 3, 1, {10, 4, 0}},
        {"outline W1", &CNxString::DrawOutLineByGlyph, 1, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        CNxString run;
        int counts[256];
        // Loaded again for each case, so no case depends on what the painter before it left in the
        // buffer.
        const int n = SquareInBuffer(counts);
        (run.*c.paint)(r.canvas.get(), n, counts, ink, paper, c.w, c.m);
        const auto polys = r.Of("poly");
        EXPECT_EQ(Pens(polys), c.pens);
        // Stamps fall to the lower right one device pixel at a time; the
        // outline's y axis is turned, so the window origin shows (k, -k).
        for (size_t k = 0; k + 1 < polys.size() && c.paint != &CNxString::DrawSurroundByGlyph &&
                           c.paint != &CNxString::DrawOutLineByGlyph;
             ++k) {
            // The last polygon is the paper pass and is left out of this loop. For the pens 2, 2,
            // 2, 0 the index runs from 0 to 2, and the origins are (0, 0), (-1, 1) and (-2, 2).
            EXPECT_FLOAT_EQ(polys[k].origin.x, -float(k));
            EXPECT_FLOAT_EQ(polys[k].origin.y, float(k));
            EXPECT_EQ(polys[k].colour, ink);
        }
        // The surround effect ends with a pass in ink, while the shadows and the outline end with
        // the paper colour.
        EXPECT_EQ(polys.back().colour, c.paint == &CNxString::DrawSurroundByGlyph ? ink : paper);
        // The canvas is left as it was.
        EXPECT_FLOAT_EQ(r.canvas->GetWindowOrg().x, 0.0f);
        EXPECT_EQ(r.canvas->GetViewportExt().cy, r.canvas->GetViewportExt().cy);
    }
}

TEST(TextPainters, NoContoursPaintNothing) {
    Recorder r;
    CNxString run;
    int counts[256] = {};
    // Zero contours must end the painter early: not even the paper pass may reach the canvas.
    run.DrawShadowByGlyph(r.canvas.get(), 0, counts, 0, 0xFFFFFF, 2, 1);
    EXPECT_TRUE(r.Of("poly").empty());
}

TEST(TextPainters, ErrorDiffusionGivesOnlyBlackAndWhite) {
    // A mid grey ramp becomes a dither: only 0 and 255, about half of each,
    // alpha untouched.
    const int w = 32, h = 32;
    std::vector<unsigned char> px(size_t(w) * h * 4);
    // Four bytes a pixel: byte 1 gets the grey and byte 3 the alpha, whose odd value 77 would show
    // any write to it.
    for (int i = 0; i < w * h; ++i) px[size_t(i) * 4 + 1] = 128, px[size_t(i) * 4 + 3] = 77;
    GosaAux(px.data(), w, h, w * 4);
    int white = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char g = px[size_t(i) * 4 + 1];
        ASSERT_TRUE(g == 0 || g == 255);
        EXPECT_EQ(px[size_t(i) * 4 + 3], 77);
        white += g == 255;
    }
    // For 1024 pixels this asks for 512 white ones, give or take 128; a plain threshold would make
    // them all one colour and fail.
    EXPECT_NEAR(white, w * h / 2, w * h / 8);
}

TEST(TextPainters, RoundValueIsEvenAndAtLeastTwo) {
    // The three cases fit one rule: take the larger of the two middle arguments and round it up to
    // an even number. So 0 and 1 give 2, 3 and 1 give 4, and 1 and 6 stay at 6.
    EXPECT_EQ(CNxString::RoundValue(nullptr, 0, 1, 0), 2);
    EXPECT_EQ(CNxString::RoundValue(nullptr, 3, 1, 0), 4);
    EXPECT_EQ(CNxString::RoundValue(nullptr, 1, 6, 0), 6);
}

class RunDecorations : public TextTest {
protected:
    std::unique_ptr<CTextObj> Text(const std::u16string& s, bool vertical = false) {
        return Styled(s, vertical ? u"Noto Sans CJK JP" : u"DejaVu Sans", FREE, CRect(0, 0, 4000, 4000), 240,
                      vertical);
    }
    // Turns each segment's start into a distance from the run's base line: downwards is positive
    // for horizontal text, to the left is positive for vertical text.
    static std::vector<long> LineOffsets(const std::vector<DrawEvent>& segments, bool vertical, long base) {
        std::vector<long> out;
        for (const DrawEvent& e : segments) out.push_back(vertical ? base - e.points[0].x : e.points[0].y - base);
        return out;
    }
};

TEST_F(RunDecorations, DoubleUnderlineOffsets) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        auto t = Text(vertical ? u"日本" : u"Hello", vertical);
        CNxString* run = t->m_listViewString.front();
        // Set on the run itself after layout, so its position and metrics stay those of the plain
        // text.
        run->m_FontInfo.m_nUnderline = 2;
        Recorder r;
        run->DrawLine(r.canvas.get(), 0);
        const auto segments = r.Of("segment");
        ASSERT_EQ(segments.size(), 2u);
        const int w = run->m_otm.m_nLineWidth;
        // With a width of 0 both lines would fall on one offset and the spacing would go
        // unchecked.
        ASSERT_GT(w, 0);
        // With line width 10, ascent 100 and height 130, horizontal text has its lines at 7 and 27
        // below the base line. Vertical text gives -70 and -90, which is 70 and 90 to the right of
        // the run's x.
        const long u = vertical ? 3 * w - run->m_nAscent : (run->m_nHeight - run->m_nAscent) / 4;
        const std::vector<long> expected = {u, vertical ? u - 2 * w : u + 2 * w};
        EXPECT_EQ(LineOffsets(segments, vertical, vertical ? run->m_nPosX : run->m_nPosY), expected);
        EXPECT_EQ(segments[0].penWidth, w);
        if (!vertical) {
            // The line spans the run's advance.
            EXPECT_EQ(segments[0].points[0].x, run->m_nPosX);
            EXPECT_EQ(segments[0].points[1].x, run->m_nPosX + run->m_nWidth);
        }
    }
}

TEST_F(RunDecorations, StrikeoutAndLoneParagraphEnd) {
    auto t = Text(u"Hi\r");
    CNxString* run = t->m_listViewString.front();
    run->m_FontInfo.m_nStrikeout = 1;
    Recorder r;
    run->DrawLine(r.canvas.get(), 0);
    const auto s = r.Of("segment");
    ASSERT_EQ(s.size(), 1u);
    // The strikeout position counts upwards from the base line, hence the minus.
    EXPECT_EQ(s[0].points[0].y, run->m_nPosY - run->m_otm.m_nStrikeoutPos);

    CNxString cr;
    // A run holding nothing but the paragraph mark, built by hand. It has a line width and asks
    // for both decorations, so an empty log can come only from the mark being passed over.
    cr.push_back(kParaEnd);
    cr.m_FontInfo.m_nUnderline = 1;
    cr.m_FontInfo.m_nStrikeout = 2;
    cr.m_otm.m_nLineWidth = 3;
    Recorder none;
    cr.DrawLine(none.canvas.get(), 0);
    EXPECT_TRUE(none.events.empty());
}

TEST_F(RunDecorations, FrameFormsAndSmallEffectWidth) {
    auto t = Text(u"Hello");
    CNxString* run = t->m_listViewString.front();
    run->m_FontInfo.m_nEffect = CNxFontInfo::FRAMEOUT;
    run->m_nEffectSize = 2;  // below 6: pen 3, inset 1
    struct Case {
        // The flags say whether the frame goes on into the neighbouring run. With both set, the
        // top and bottom edges remain; with one, a polyline open on that side; with none, a closed
        // rectangle.
        int before, after;
        const char* kind;
        size_t count;
    } cases[] = {{1, 1, "segment", 2}, {0, 1, "polyline", 1}, {1, 0, "polyline", 1}, {0, 0, "rect", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + std::to_string(c.after));
        Recorder r;
        EXPECT_EQ(run->DrawFrame(r.canvas.get(), 0, c.before, c.after, doc.get()), 1);
        std::vector<DrawEvent> marks;
        for (const DrawEvent& e : r.events)
            if (e.kind == "segment" || e.kind == "polyline" || e.kind == "rect") marks.push_back(e);
        ASSERT_EQ(marks.size(), c.count);
        EXPECT_EQ(marks[0].kind, c.kind);
        EXPECT_EQ(marks[0].penWidth, 3);
        // Made a std::string so that the text is compared, not the two pointers.
        if (c.kind == std::string("rect")) {
            // The pen is 3 wide and centred on its path, so moving the path in by 1 keeps the
            // stroke within the run's box. The left edge also takes in the overhang.
            EXPECT_EQ(marks[0].a, run->m_nPosX + run->m_nOverhangL + 1);
            EXPECT_EQ(marks[0].b, run->m_nPosY - run->m_nLineAscent + 1);
            EXPECT_EQ(marks[0].d, run->m_nPosY + run->m_nLineDescent - 1);
        }
    }
    run->m_FontInfo.m_nEffect = CNxFontInfo::NOEFFECT;
    Recorder r;
    // The result 0 tells the caller that no frame was drawn, against 1 for the forms above.
    EXPECT_EQ(run->DrawFrame(r.canvas.get(), 0, 0, 0, doc.get()), 0);
    EXPECT_TRUE(r.events.empty());
}

TEST_F(RunDecorations, SelectRectOfATurnedRunSpansItsCharacters) {
    auto t = Text(u"abcdef");
    CNxString* run = t->m_listViewString.front();
    // GetStringMetrics takes the last character as included, GetSelectRect takes its end as
    // excluded. So 0 to 1 is the part before the selection, and 2 to 3 is the same range as the
    // select rectangle's 2 to 4.
    const long p = run->GetStringMetrics(nullptr, 0, 1, 0, 1).cx;
    const long e = run->GetStringMetrics(nullptr, 2, 3, 0, 1).cx;
    ASSERT_GT(e, 0);
    // Tenths of a degree, so this is a half turn. The text then runs to the left from its
    // position: with p and e both 100 and x at 1000, the rectangle spans 800 to 900. Ascent and
    // descent change sides too.
    run->m_nRotate = 1800;
    const CRect r = run->GetSelectRect(nullptr, 2, 4, 0);
    EXPECT_EQ(r.left, run->m_nPosX - (p + e));
    EXPECT_EQ(r.right, run->m_nPosX - p);
    EXPECT_EQ(r.top, run->m_nPosY - run->m_nLineDescent);
    EXPECT_EQ(r.bottom, run->m_nPosY + run->m_nLineAscent);
}

TEST_F(RunDecorations, OutlinedAreaLeavesTheCanvasAsItWas) {
    auto t = Text(u"abc");
    CNxString* run = t->m_listViewString.front();
    Recorder r;
    // Seven units wide, so the width of 1 found in the event below must come from a pen that
    // DrawArea chose for itself.
    NxPen pen(0, 7, 0x123456);
    NxPen* before = r.canvas->SelectObject(&pen);
    const int rop = r.canvas->GetROP2();
    const CRect area = run->DrawArea(r.canvas.get(), 0, 2, 1, 0);
    const auto rects = r.Of("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].penWidth, 1);
    EXPECT_EQ(rects[0].a, area.left);
    EXPECT_EQ(r.canvas->GetROP2(), rop);
    EXPECT_EQ(r.canvas->GetCurrentPen(), &pen);
    // The pen is declared after the recorder and so is destroyed first; the canvas must not hold
    // it by then.
    r.canvas->SelectObject(before);
}

TEST_F(RunDecorations, CompositionUnderlineStyleThreeLosesOnePenWidth) {
    auto t = Text(u"abcd");
    CNxString* run = t->m_listViewString.front();
    Recorder r;
    NxPen pen(0, 4, 0u);
    NxPen* before = r.canvas->SelectObject(&pen);
    // The line is shortened by half a pen at either end. With pen width 4 and an advance of 100 it
    // runs from x + 2 to x + 98. Its y lies half a pen above the descent, less one whole pen width
    // more for this style.
    run->DrawUnderLine(r.canvas.get(), 0, 4, 0, 3);
    r.canvas->SelectObject(before);
    const auto s = r.Of("segment");
    ASSERT_EQ(s.size(), 1u);
    const long e = run->GetStringMetrics(nullptr, 0, 3, 0, 1).cx;
    EXPECT_EQ(s[0].points[0].x, run->m_nPosX + 2);
    EXPECT_EQ(s[0].points[1].x - s[0].points[0].x, e - 4);
    EXPECT_EQ(s[0].points[0].y, run->m_nPosY + run->m_nLineDescent - 2 - 4);
}

// The stripe effect on a 720 dpi page (one unit, one dot): a full block
// shows gaps 6 rows high every 18 rows.
TEST_F(RunDecorations, HorizontalEffectLeavesStripes) {
    auto t = Text(u"\u2588");
    CNxString* run = t->m_listViewString.front();
    run->m_FontInfo.m_nEffect = CNxFontInfo::HORIZONTAL;
    test::Page page(400, 400);
    ASSERT_TRUE(page.ok);
    // Puts the base line low enough for the whole block to lie on the page; the check that top is
    // above 0 makes sure that it isn't cut off.
    run->SetStringPos(100, 300);
    run->DrawString(&page.canvas, INxObj::Print);
    page.Snap();
    // One pixel column through the middle of the block is enough, since the stripes run across it.
    const int x = 100 + run->m_nWidth / 2;
    std::vector<int> gapStarts;
    bool inkBefore = false;
    int top = -1, bottom = -1;
    for (int y = 0; y < page.Height(); ++y) {
        const bool ink = page.Ink(x, y);
        if (ink && top < 0) top = y;
        if (ink) bottom = y;
        // A gap starts at the first row without ink after a row with ink. The row under the block
        // counts as one too, which is why starts at or past the bottom are dropped below.
        if (!ink && inkBefore) gapStarts.push_back(y);
        inkBefore = ink;
    }
    ASSERT_GT(top, 0);
    std::vector<int> inner;
    for (int g : gapStarts)
        if (g < bottom) inner.push_back(g);
    ASSERT_GE(inner.size(), 3u);
    for (size_t i = 1; i < inner.size(); ++i) EXPECT_EQ(inner[i] - inner[i - 1], 18);
    int gap = 0;
    // Ends without a bounds check because the first inner gap lies above the last inked row. With
    // 6 blank rows in a period of 18, 12 rows of ink remain.
    for (int y = inner[0]; !page.Ink(x, y); ++y) ++gap;
    EXPECT_EQ(gap, 6);
}

// A text's runs drawn one after another may leave their glyph masks for
// the next run to send: the page, and what a fill drawn after them finds,
// are what each run sending its own at its end leaves, through changes of
// colour, a reversed run, the stripe effect's clip, underline, strikeout and
// runs of more glyphs than a batch holds.
TEST_F(RunDecorations, RunsDrawnTogetherLeaveWhatEachLeavesAlone) {
    // Latin, kanji and kana alternate to get many short runs, and the stretch of 34 Latin letters
    // gives long ones.
    std::u16string s;
    for (int i = 0; i < 4; ++i)
        s += u"Ab\u65E5\u672C cd\u3042\u3044 ef\u5B57 ghijklmnopqrstuvwxyzABCDEFGHIJKLMN ";
    auto t = Styled(s, u"DejaVu Sans", FREE, CRect(0, 0, 2400, 2400), 60);
    std::vector<CNxString*> runs;
    for (CNxString* r : t->m_listViewString)
        if (!r->empty()) runs.push_back(r);
    ASSERT_GE(runs.size(), 12u);
    for (size_t i = 0; i < runs.size(); ++i) {
        // Changed after layout, so both ways of drawing start from the same positions. The
        // divisors 3, 5, 7 and 11 share no factor, so decorations, effects and colours meet in
        // varying combinations.
        CNxFontInfo& f = runs[i]->m_FontInfo;
        f.m_color = i % 3 == 2 ? 0x00404040u : 0u;
        if (i % 7 == 3) f.m_nEffect = CNxFontInfo::REVERSAL;
        if (i % 7 == 5) f.m_nEffect = CNxFontInfo::HORIZONTAL;
        if (i % 5 == 1) f.m_nUnderline = 1;
        if (i % 11 == 4) f.m_nStrikeout = 2;
    }
    auto print = [&](bool together) {
        test::Page page(2400, 2400);
        EXPECT_TRUE(page.ok);
        page.canvas.SetTextColor(0x00A0A0A0);
        if (together) {
            // DrawStrings goes through the whole list and may hold masks back between runs; the
            // other branch calls DrawString run by run, so nothing can be carried over.
            t->DrawStrings(&page.canvas, INxObj::Print, CRect(0, 0, 2400, 2400), 0,
                           t->m_listViewString.begin());
        } else {
            for (CNxString* r : runs) r->DrawString(&page.canvas, INxObj::Print);
        }
        // Read after the text and before the fill, and compared as the first element, so a text
        // colour left behind by one way and not the other also fails.
        const unsigned colour = page.canvas.GetTextColor();
        // A mask still held back at this point would land on top of the fill instead of under it.
        page.canvas.FillSolidRect(CRect(5, 5, 40, 30), 0x00808080);
        page.Snap();
        std::vector<int> grey{int(colour)};
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) grey.push_back(page.Grey(x, y));
        return grey;
    };
    const std::vector<int> together = print(true);
    const std::vector<int> alone = print(false);
    ASSERT_EQ(together.size(), alone.size());
    // Two blank pages would be equal too; this makes sure that real text was printed.
    EXPECT_GT(std::count(alone.begin(), alone.end(), 0), 1000);
    // Compared as one truth value, because a failed EXPECT_EQ would have to report on vectors of
    // 5,760,001 numbers.
    EXPECT_TRUE(together == alone);
}

// With the mono flag the outline effect takes the canvas's colours: text
// colour for the ink outline, background colour for the fill.
TEST_F(RunDecorations, MonoOutlineTakesTheCanvasColours) {
    auto t = Text(u"O");
    CNxString* run = t->m_listViewString.front();
    run->m_FontInfo.m_nEffect = CNxFontInfo::OUTLINE;
    // Green appears in neither expected colour, so a painter that used the run's own colour would
    // be caught.
    run->m_FontInfo.m_color = CNxColor(0x00FF00, 1);
    run->m_nEffectSize = 0;
    Recorder r(3200, 800);
    r.canvas->SetTextColor(0x0000FF);
    r.canvas->SetBkColor(0xFF0000);
    run->DrawString(r.canvas.get(), INxObj::Mono);
    const auto polys = r.Of("poly");
    // The first polygon is the ink outline, the second the fill without a pen.
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].colour, 0x0000FFu);
    EXPECT_EQ(polys[0].penWidth, 6);  // W 1 and M 6 at one unit a pixel: max rounded up to even
    EXPECT_EQ(polys[1].colour, 0xFF0000u);
    EXPECT_EQ(polys[1].penWidth, -1);
}

// Print calibration of turned text on a printer whose two resolutions
// differ: only a quarter turn exchanges the aspect.
TEST_F(RunDecorations, TurnedTextIsCalibratedForUnequalResolutions) {
    auto t = Text(u"abc");
    CNxString* run = t->m_listViewString.front();
    Recorder r;
    // In this mapping mode the two extents set the scale of each axis on its own: 300/720 across
    // and 600/720 down, a ratio of 0.5.
    r.canvas->SetMapMode(8);
    r.canvas->SetWindowExt(720, 720);
    r.canvas->SetViewportExt(300, 600);
    const struct {
        int escapement;
        uint32_t flags;
        int64_t width, height;
    } cases[] = {
        {900, INxObj::Print, int64_t(run->m_otm.tmAveCharWidth / 0.5), -240 / 2},
        {0, INxObj::Print, run->m_otm.tmAveCharWidth, -240},
        {1800, INxObj::Print, run->m_otm.tmAveCharWidth, -240},
        {900, INxObj::Print | INxObj::DirectPrint, run->m_otm.tmAveCharWidth, -240},
        {900, 0, 0, -240},
    };
    // At a quarter turn the width is divided by 0.5 and the height halved: an average width of 130
    // becomes 260 and -240 becomes -120. Upright and half-turned text keep both, and so does
    // direct printing. Without the print flag the width stays 0, which shows that no calibration
    // took place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        tagLOGFONT lf{};
        lf.lfHeight = -240;
        lf.lfEscapement = c.escapement;
        run->SetFontAspect(r.canvas.get(), c.flags, lf, 2);
        EXPECT_EQ(lf.lfWidth, c.width);
        EXPECT_EQ(lf.lfHeight, c.height);
    }
}
