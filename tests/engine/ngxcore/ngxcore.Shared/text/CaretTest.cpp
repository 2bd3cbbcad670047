// Caret moves, the caret rectangle and the index under a point, and the
// selection of text objects.
#include "DrawRecorder.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/NxCanvas.h"

using namespace ngxcore;
using text_test::TextTest;

// Checks the caret of a text object from both sides: where a key or a point moves it, and which
// rectangle, hit code or painted area follows from its index. Text builds an object that is
// already laid out, the tests then move its caret or read its geometry through the fixture's
// canvas, and RoundTrip feeds a caret rectangle back in as a point. Indices count UTF-16 units and
// stand in front of a unit, with a paragraph mark taking one, so in "ab\r" index 2 is before the
// mark and 3 is on the new line behind it.
class Caret : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures text
        // on a canvas that was not created.
        ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    }
    // Returns an object rooted in doc and laid out at the given angle. A test that changes the
    // line spacing afterwards has to call ResizeBlock again before it reads positions.
    std::unique_ptr<CTextObj> Text(const std::u16string& s, int angle = 0) {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 3000, 1200));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_nTextControl = FIXEDFRAME;
        t->m_nVAlign = VALIGN_TOP;
        t->m_bUndetermined = false;
        t->m_nAngle = angle;
        t->SetText(s, false);
        t->ResizeBlock(true, true, 0);
        return t;
    }
    // The index under the middle of the caret cell at i.
    int RoundTrip(CTextObj& t, int i) {
        CSize size;
        CPoint pos;
        t.GetCaretPosSize(&canvas, &size, &pos, i);
        // Half the height puts the point well inside the caret's own line. For upright text the
        // caret is 1 wide, so size.cx / 2 is 0 and the point stays on the caret's own x.
        return t.GetCaretPos(&canvas, tagPOINT{pos.x + size.cx / 2, pos.y + size.cy / 2});
    }
    // GoogleTest makes a new fixture for each test, so a caret shown on this canvas does not carry
    // over to the next one.
    NxCanvas canvas;
};

TEST_F(Caret, ArrowKeysFollowTheEffectiveAngle) {
    // Which key steps back and which forward, at each object angle and in
    // vertical writing (a quarter turn more).
    struct Case {
        int angle;
        bool vertical;
        // Virtual key codes: 37 is Left, 38 Up, 39 Right and 40 Down. Vertical writing at 90
        // degrees adds up to a half turn, hence the same pair as plain text at 180.
        int back, forward;
    } cases[] = {{0, false, 37, 39}, {90, false, 38, 40}, {180, false, 39, 37}, {270, false, 40, 38},
                 {0, true, 38, 40},  {90, true, 39, 37}};
    for (const Case& c : cases) {
        auto t = Text(u"abcdef", c.angle);
        t->m_bVertical = c.vertical;
        t->SetCaret(&canvas, 3);
        EXPECT_EQ(t->MoveCaret(&canvas, c.back, false, false), 2) << c.angle << " " << c.vertical;
        // The step back left the caret at 2, so it is put back to 3; without this the forward step
        // would end at 3, not 4.
        t->SetCaret(&canvas, 3);
        EXPECT_EQ(t->MoveCaret(&canvas, c.forward, false, false), 4) << c.angle << " " << c.vertical;
    }
}

TEST_F(Caret, UpAndDownMoveBetweenLines) {
    // The lines start at 0, 5 and 10, and the text ends at 12. Index 2 is two characters into its
    // line, so Down gives 5 + 2 = 7 and then 10 + 2 = 12.
    auto t = Text(u"abcd\rabcd\rab");
    t->SetCaret(&canvas, 2);
    EXPECT_EQ(t->MoveCaretDown(&canvas, false, false), 7) << "same place on the next line";
    EXPECT_EQ(t->MoveCaretDown(&canvas, false, false), 12);
    EXPECT_EQ(t->MoveCaretUp(&canvas, false, false), 7);
    EXPECT_EQ(t->MoveCaretUp(&canvas, false, false), 2);
    EXPECT_EQ(t->MoveCaretUp(&canvas, false, false), 2) << "above the first line stays in it";
    // Index 9 is four characters into the second line. The third has only two, so the move ends at
    // 12 instead of running on to 14.
    t->SetCaret(&canvas, 9);
    EXPECT_EQ(t->MoveCaretDown(&canvas, false, false), 12) << "past a shorter line's end: its end";
    // At 90 degrees Left goes to the next line.
    auto v = Text(u"abcd\rabcd", 90);
    v->SetCaret(&canvas, 2);
    EXPECT_EQ(v->MoveCaretLeft(&canvas, false, false), 7);
    EXPECT_EQ(v->MoveCaretRight(&canvas, false, false), 2);
}

TEST_F(Caret, ShiftExtendsAndAPlainMoveCollapses) {
    auto t = Text(u"abcdefgh");
    t->SetCaret(&canvas, 3);
    t->MoveCaretRight(&canvas, true, false);
    EXPECT_EQ(t->MoveCaretRight(&canvas, true, false), 5);
    EXPECT_EQ(t->GetSelectionStart(), 3);
    EXPECT_EQ(t->GetSelectionEnd(), 5);
    EXPECT_EQ(t->GetCaret(), 5);
    // A plain move steps from the caret, not from an edge of the selection: the selection 3 to 5
    // with its caret at 5 collapses to 4, not to 3.
    EXPECT_EQ(t->MoveCaretLeft(&canvas, false, false), 4);
    EXPECT_EQ(t->GetSelectionStart(), t->GetSelectionEnd());
}

TEST_F(Caret, SelectionIsOrderedAndClamped) {
    auto t = Text(u"abcde");
    // Both repairs happen in one call: the ends are swapped into order and 7 is cut to the text
    // length, giving 2 to 5 with the caret at the end.
    t->SetSelection(7, 2);
    EXPECT_EQ(t->GetSelectionStart(), 2);
    EXPECT_EQ(t->GetSelectionEnd(), 5);
    EXPECT_EQ(t->GetCaret(), 5);
    t->SetSelectionStart(-3);
    EXPECT_EQ(t->GetSelectionStart(), 0);
    t->SelectText(&canvas, 1, 99);
    EXPECT_EQ(t->GetSelectionStart(), 1);
    EXPECT_EQ(t->GetCaret(), 5);
    // SetCaret clamps in the same way and also drops the selection, so the start that was 1
    // follows the caret to 5.
    t->SetCaret(&canvas, 9);
    EXPECT_EQ(t->GetCaret(), 5);
    EXPECT_EQ(t->GetSelectionStart(), 5);
}

TEST_F(Caret, RightToLeftDocumentsMirrorTheSteps) {
    // The mode is set before the text is built, so the object is laid out in a right-to-left
    // document from the start.
    doc->SetRTLMode(true);
    auto t = Text(u"one two three");
    t->SetCaret(&canvas, 5);
    EXPECT_EQ(t->MoveCaretLeft(&canvas, false, false), 6) << "Left moves forward in the text";
    EXPECT_EQ(t->MoveCaretRight(&canvas, false, false), 5);
    t->SetCaret(&canvas, 8);
    // The words start at 0, 4 and 8. From 8, the start of "three", the previous word is "two" at
    // 4.
    EXPECT_EQ(t->MoveCaretRight(&canvas, false, true), 4) << "Ctrl+Right: start of the previous word";
}

TEST_F(Caret, ACaretAtADirectionChangeStandsAtTheEndOfTheRunBefore) {
    auto t = Text(u"abc\u05D0\u05D1\u05D2");
    // Index 3 is a direction change only if the Latin and Hebrew letters became separate runs;
    // otherwise the comparison below would prove nothing.
    ASSERT_GE(t->m_listString.size(), 2u);
    const CNxString* ltr = t->m_listString.front();
    ASSERT_EQ(ltr->size(), 3u);
    CSize expectSize, size;
    CPoint expect, pos;
    // The first run starts at text index 0, so its own index 3, behind its last character, is also
    // index 3 of the text. The same index opens the Hebrew run, whose first letter begins at that
    // run's right side, so the two runs would place the caret differently.
    ltr->GetCaretInfo(&canvas, 3, &expectSize, &expect, 0);
    t->GetCaretPosSize(&canvas, &size, &pos, 3);
    EXPECT_EQ(pos.x, expect.x);
    EXPECT_EQ(pos.y, expect.y);
    EXPECT_EQ(size.cy, expectSize.cy);
}

TEST_F(Caret, PointsMapToTheNearestIndex) {
    auto t = Text(u"Hello\rWorld wide");
    // The second line starts at 6, behind the mark at 5, and the text ends at 6 + 10 = 16, which
    // is also where a point beyond the bottom right corner lands.
    for (int i : {0, 1, 4, 6, 9, 16}) EXPECT_EQ(RoundTrip(*t, i), i) << i;
    const CRect inner = t->m_rcInner;
    EXPECT_EQ(t->GetCaretPos(&canvas, tagPOINT{inner.right + 500, inner.bottom + 500}), 16);
    EXPECT_EQ(t->GetCaretPos(&canvas, tagPOINT{inner.left + 1, inner.top - 500}), 0) << "above: into the first line";
    auto rtl = Text(u"\u05D0\u05D1\u05D2\u05D3");
    for (int i : {0, 2, 4}) EXPECT_EQ(RoundTrip(*rtl, i), i) << "right to left " << i;
}

TEST_F(Caret, EmptyLinesTakeTheCaretFromTheFont) {
    auto empty = Text(u"");
    CSize size;
    CPoint pos;
    empty->GetCaretPosSize(&canvas, &size, &pos, -1);
    const int h = CTextObj::GetHeightFromPoint(&canvas, empty->m_fontCur, 240);
    EXPECT_GT(h, 240) << "the cell height, not the em";
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(size.cy, h);
    EXPECT_EQ(pos.y, empty->m_rcInner.top);
    EXPECT_EQ(empty->m_rcInner.Height(), h) << "the empty line is as high as its caret";
    // With no canvas to measure on, the height is a tenth of the 240 asked for, not a cell height.
    EXPECT_EQ(CTextObj::GetHeightFromPoint(nullptr, empty->m_fontCur, 240), 24);

    // Behind a final paragraph mark: the new last line, with line spacing.
    auto t = Text(u"ab\r");
    t->m_nLineSpace = 50;
    t->ResizeBlock(true, true, 0);
    t->GetCaretPosSize(&canvas, &size, &pos, 3);
    // A line spacing of 50 adds half a font height, halved in integers: a height of 281 would give
    // 281 + 140 = 421.
    EXPECT_EQ(size.cy, h + h / 2);
    // The caret of the last line stands on the bottom of the inner rectangle, but never starts
    // above its top when the line is taller than the room left.
    EXPECT_EQ(pos.y, std::max<int64_t>(t->m_rcInner.top, t->m_rcInner.bottom - size.cy));
    EXPECT_EQ(t->MoveCaretHome(&canvas, false, false), 0) << "the line that mark ends";
    t->SetCaret(&canvas, 3);
    // End goes in front of the mark, to 2, so from behind a final mark both Home and End work on
    // the line before it.
    EXPECT_EQ(t->MoveCaretEnd(&canvas, false, false), 2);

    // A frame that follows its text holds the caret of that last line.
    auto free = Styled(u"ab\r");
    free->m_nLineSpace = 50;
    free->ResizeBlock(true, true, 0);
    free->GetCaretPosSize(&canvas, &size, &pos, 3);
    // The line is the font's at one and a half times the size, the caret one
    // and a half font heights: the same but for the rounding of the metrics.
    EXPECT_NEAR(free->m_vecLine.back().m_nHeight, size.cy, 1);
    EXPECT_EQ(pos.y + size.cy, free->m_rcInner.bottom);
}

TEST_F(Caret, TheCanvasCaretIsPlacedInDeviceUnits) {
    auto t = Text(u"abc");
    t->SetCaret(&canvas, 2);
    CSize size;
    CPoint pos;
    // Index -1 asks for the caret the object holds, here 2, which is the one ShowCaret puts on the
    // canvas.
    t->GetCaretPosSize(&canvas, &size, &pos, -1);
    t->ShowCaret(&canvas);
    tagPOINT at{};
    tagSIZE extent{};
    ASSERT_TRUE(canvas.GetCaretPos(&at));
    ASSERT_TRUE(canvas.GetCaretSize(&extent));
    EXPECT_EQ(at.x, pos.x);
    EXPECT_EQ(at.y, pos.y);
    EXPECT_EQ(extent.cx, 1);
    EXPECT_EQ(extent.cy, size.cy);
}

TEST_F(Caret, TheCaretStaysInsideAFrameThatHoldsItsText) {
    auto t = Text(u"abc");
    t->m_nTextControl = LONGTEXT;
    const CRect f = t->m_rect;
    struct Case {
        CSize size;
        CPoint pos;
        CSize wantSize;
        CPoint wantPos;
    } cases[] = {
        {CSize(1, 100), CPoint(-50, 10), CSize(1, 100), CPoint(0, 10)},
        {CSize(1, 100), CPoint(int(f.right) + 5, 10), CSize(1, 100), CPoint(int(f.right) - 1, 10)},
        {CSize(1, 300), CPoint(10, int(f.bottom) - 100), CSize(1, 100), CPoint(10, int(f.bottom) - 100)},
    };
    // A caret off to the side is moved: with the right edge at 3000, x 3005 becomes 2999, leaving
    // room for its width of 1. One that reaches below the frame keeps its position and is cut
    // instead, from 300 to the 100 left.
    for (const Case& c : cases) {
        CSize s = c.size;
        CPoint p = c.pos;
        t->SetCaretInObject(s, p);
        EXPECT_EQ(s.cx, c.wantSize.cx);
        EXPECT_EQ(s.cy, c.wantSize.cy);
        EXPECT_EQ(p.x, c.wantPos.x);
        EXPECT_EQ(p.y, c.wantPos.y);
    }
}

// The selection of characters 2 to 4 covers the page between their carets,
// and a click between those carets lands in it, at every angle: a
// right-to-left run turned with its object runs the other way on the page
// too.
TEST_F(Caret, TheSelectionLiesBetweenTheCaretsOfItsEndsAtEveryAngle) {
    for (const char16_t* s : {u"abcdef", u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5"})
        for (int angle : {0, 90, 180, 270}) {
            auto t = Text(s, angle);
            t->SetSelection(2, 4);
            CSize s2, s4;
            CPoint p2, p4;
            t->GetCaretPosSize(&canvas, &s2, &p2, 2);
            t->GetCaretPosSize(&canvas, &s4, &p4, 4);
            const bool alongX = angle % 180 == 0;
            // Which caret comes first on the page depends on the direction of the run and on the
            // angle, so the ends are sorted before they are compared with the rectangle, whose
            // edges are in page order.
            const long from = std::min(alongX ? p2.x : p2.y, alongX ? p4.x : p4.y);
            const long to = std::max(alongX ? p2.x : p2.y, alongX ? p4.x : p4.y);
            const CRect sel = t->m_listString.front()->GetSelectRect(&canvas, 2, 4, 0);
            EXPECT_EQ(alongX ? sel.left : sel.top, from) << angle << " " << int(s[0]);
            EXPECT_EQ(alongX ? sel.right : sel.bottom, to) << angle << " " << int(s[0]);
            // Near either end of the selection, inside it.
            for (const long at : {from + (to - from) / 8, to - (to - from) / 8}) {
                // The point lies an eighth of the selection's length inside an end, clear of
                // rounding at the edge: for 100 to 180 the clicks are at 110 and 170. Across the
                // line it takes the middle of the caret at 2, whose long side is cx once the text
                // is turned by 90 degrees.
                const tagPOINT click =
                    alongX ? tagPOINT{at, p2.y + s2.cy / 2} : tagPOINT{p2.x + s2.cx / 2, at};
                EXPECT_EQ(t->HitTest(click, &canvas, tagSIZE{20, 20}, INxObj::SelectPoint), 11)
                    << angle << " " << int(s[0]) << " at " << at;
            }
        }
}

TEST_F(Caret, HitCodesAroundAndInsideTheFrame) {
    auto t = Text(u"abcdefgh");  // frame (0, 0, 3000, 1200)
    t->SetSelection(2, 5);
    const CRect sel = t->m_listString.front()->GetSelectRect(&canvas, 2, 5, 0);
    const tagPOINT inSelection{(sel.left + sel.right) / 2, (sel.top + sel.bottom) / 2};
    // The table below expects the plain text code 10 at x 400, so the selection has to start to
    // the right of it; a point inside it would answer 11.
    ASSERT_GT(sel.left, 400);
    const tagSIZE handle{20, 20};
    struct Case {
        tagPOINT point;
        INxObj::SelectMode mode;
        int code;
    } cases[] = {
        {{-30, 300}, INxObj::SelectObject, 9},  // just outside, within twice the handle size
        {{-50, 300}, INxObj::SelectObject, 0},
        {{5, 300}, INxObj::SelectPoint, 12},  // the leading edge, editing only
        {{5, 300}, INxObj::SelectObject, 9},
        {{1500, 900}, INxObj::SelectObject, 0},  // the text area answers nothing in mode 1
        {inSelection, INxObj::SelectPoint, 11},
        {{400, 900}, INxObj::SelectPoint, 10},
        {{-20, -20}, INxObj::SelectObject, 1},  // the top-left handle
        {{3020, 1220}, INxObj::SelectPoint, 8},
        {{1500, 900}, INxObj::SelectNone, 1},
        {{3500, 900}, INxObj::SelectNone, 0},
    };
    // With a handle size of 20 the ring reaches 40 outside the frame, so x -30 is on it and -50 is
    // not.
    for (const Case& c : cases)
        EXPECT_EQ(t->HitTest(c.point, &canvas, handle, c.mode), c.code) << c.point.x << "," << c.point.y << " " << c.mode;
    EXPECT_EQ(t->HitTest(tagPOINT{1500, 900}, nullptr, handle, INxObj::SelectPoint), 0) << "no canvas";
    // Turned by 180 degrees, the leading edge is the right one: 2995 is as far from 3000 as 5 was
    // from 0, and the left edge is now plain ring.
    t->m_nAngle = 180;
    EXPECT_EQ(t->HitTest(tagPOINT{2995, 300}, &canvas, handle, INxObj::SelectPoint), 12) << "lines start at the right";
    EXPECT_EQ(t->HitTest(tagPOINT{5, 300}, &canvas, handle, INxObj::SelectPoint), 9);
    t->m_nLock |= 1;
    EXPECT_EQ(t->HitTest(tagPOINT{1500, 900}, &canvas, handle, INxObj::SelectPoint), 0) << "a locked text is not edited";

    // The cursors of the ring and of the text area: an I-beam across the
    // lines while editing, turned when the lines run down the page.
    const struct {
        int angle, vertical, code;
        INxObj::SelectMode mode;
        int cursor;
    } cursors[] = {
        {0, 0, 9, INxObj::SelectPoint, 52},
        {0, 0, 10, INxObj::SelectObject, 52},
        {0, 0, 10, INxObj::SelectPoint, 32513},
        {0, 1, 10, INxObj::SelectPoint, 56},
        {90, 0, 10, INxObj::SelectPoint, 56},
        {90, 1, 10, INxObj::SelectPoint, 32513},
        {0, 0, 8, INxObj::SelectPoint, t->CNxObj::GetHandleCursor(8, INxObj::SelectPoint)},
    };
    // The rows set angle and writing direction themselves, while the lock from above stays on. Two
    // quarter turns bring back the upright I-beam 32513, and code 8, a frame handle, gets the
    // answer of the base class.
    for (const auto& c : cursors) {
        t->m_nAngle = c.angle;
        t->m_bVertical = c.vertical;
        EXPECT_EQ(t->GetHandleCursor(c.code, c.mode), c.cursor)
            << c.angle << " " << c.vertical << " " << c.code;
    }
}

TEST_F(Caret, StepsKeepCombiningMarksWithTheirBase) {
    // The units are x, a, two combining marks and y, so index 4 is in front of y, and one step
    // left passes three units to reach 1.
    auto t = Text(u"xa\u0301\u0302y");
    t->SetCaret(&canvas, 4);
    EXPECT_EQ(t->MoveCaretLeft(&canvas, false, false), 1) << "in front of the base character";
    EXPECT_EQ(t->MoveCaretRight(&canvas, false, false), 4);
    t->SetCaret(&canvas, 1);
    EXPECT_EQ(t->MoveCaretLeft(&canvas, false, false), 0);
    t->m_bVertical = 1;
    t->SetCaret(&canvas, 4);
    // The step ends at 3, between the two marks, since combining marks are kept together only in
    // horizontal writing.
    EXPECT_EQ(t->MoveCaretUp(&canvas, false, false), 3) << "vertical text steps one unit";
}

TEST_F(Caret, SelectingPaintsTheChangeAndCollapsingPaintsItBack) {
    auto t = Text(u"abcdefgh");
    text_test::Recorder r(3200, 1300);
    t->SetCaret(r.canvas.get(), 3);
    t->MoveCaretRight(r.canvas.get(), true, false);
    t->MoveCaretRight(r.canvas.get(), true, false);
    const auto steps = r.Of("patblt");
    ASSERT_EQ(steps.size(), 2u) << "each step paints only what it added";
    EXPECT_LT(steps[0].a, steps[1].a);
    t->MoveCaretLeft(r.canvas.get(), false, false);
    const auto all = r.Of("patblt");
    // The recorder still holds the two earlier paints, so the one made by collapsing is the third.
    // It starts where the first step did and spans the sum of both.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].a, steps[0].a) << "the whole selection is painted back";
    EXPECT_EQ(all[2].c, steps[0].c + steps[1].c);
}

namespace {

// A parent that says it is a table, with the cell the lookup hands out.
struct CellParent : CNxObj {
    bool IsTableObject() const override { return true; }
    CRect cell;
};

// The cast relies on the parent being a CellParent, which holds for the one object this test gives
// a parent.
bool CellOf(CNxObj* parent, CNxObj*, CRect& out) {
    out = static_cast<CellParent*>(parent)->cell;
    return true;
}

}  // namespace

TEST_F(Caret, AnEmptyTextInACellKeepsItsCaretInTheCell) {
    CellParent table;
    table.cell = CRect(0, 0, 3000, 1200);
    // The lookup is static and shared by all text objects, so the previous one is kept and put
    // back at the end.
    const CTextObj::CellRectLookup previous = CTextObj::m_pCellRectLookup;
    CTextObj::RegisterCellRectLookup(&CellOf);
    auto t = Text(u"");
    t->m_pParent = &table;
    t->m_nVAlign = VALIGN_CENTER;
    const CRect r = t->m_rcInner;
    CSize size;
    CPoint pos;
    t->GetCaretPosSize(&canvas, &size, &pos, -1);
    EXPECT_EQ(pos.y, (r.top + r.bottom) / 2 - size.cy / 2) << "centred across the line";
    CSize tall(1, 5000);
    CPoint above(10, -100);
    t->AdjustCaretSizeToCellSize(tall, above);
    EXPECT_EQ(tall.cy, 1200);
    EXPECT_EQ(above.y, 0);
    CSize low(1, 300);
    // Unlike the frame case, a caret that fits the cell keeps its height and moves: 1100 + 300 is
    // 200 past the bottom of 1200, so y becomes 900. Only one taller than the cell, like the 5000
    // above, is cut.
    CPoint below(10, 1100);
    t->AdjustCaretSizeToCellSize(low, below);
    EXPECT_EQ(below.y, 900) << "moved back inside the cell";
    // The text was linked to the table by hand, so it is unlinked by hand. The checks since the
    // lookup was registered are EXPECTs, because a failing ASSERT would return early and leave
    // CellOf in place for later tests.
    t->m_pParent = nullptr;
    CTextObj::RegisterCellRectLookup(previous);
}
