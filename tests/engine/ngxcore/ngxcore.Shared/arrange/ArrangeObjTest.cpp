// The arranged-text object: guides, editing, properties, panel and element.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../outline/PrintPage.h"
#include "ArrangeTestSupport.h"
#include "fonts/NxFreeType.h"
#include "arrange/ArrangeObj.h"
#include "arrange/SineObj.h"
#include "base/MulDiv.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/FontStatus.h"
#include "objects/NxObjRegistry.h"
#include "shapes/PolyObj.h"
#include "shapes/RectObj.h"
#include "table/TableFontDispatch.h"

using namespace ngxcore;

namespace {

// Base of the tests below. Each object made here works on the fixture's document through a raw
// pointer, so it has to go before the fixture does.
class Arrange : public arrange_test::ArrangeTest {
protected:
    std::unique_ptr<CArrangeObj> Make(int category, const CRect& frame = CRect(0, 0, 1000, 500),
                                      const std::u16string& text = u"") {
        // The font goes in before SetProperties, because a change of category may refit the frame
        // to the measured text. Reading the properties first leaves the fields not set here at the
        // object's own values. A circle's range is in degrees, from 270 through 0 to 90; the other
        // shapes run from 0 to 100 along their guide.
        auto o = std::make_unique<CArrangeObj>(frame);
        o->SetRoot(doc.get());
        o->m_fontCur.SetFaceName(u"DejaVu Sans");
        o->m_fontCur.SetPoint(120, 120);
        _ArrangeProperty p;
        o->GetProperties(p);
        p.category = category;
        p.textData = text;
        p.startAngle = category == CAT_CIRCLE ? 270 : 0;
        p.endAngle = category == CAT_CIRCLE ? 90 : 100;
        o->SetProperties(p);
        return o;
    }
    static std::vector<tagPOINT> Points(CNxObj* guide) {
        // A guide that is null or no polygon gives an empty list, so a caller's check of the size
        // fails before any point is indexed.
        auto* poly = dynamic_cast<CPolyObj*>(guide);
        std::vector<tagPOINT> pts;
        for (int i = 0; poly && i < poly->m_nCount; ++i) pts.push_back(poly->GetPoint(i));
        return pts;
    }
};

}  // namespace

// The default line guides lie at fixed shares of the frame. In 1000 x 500 both run from a tenth to
// nine tenths of the width; the base line climbs from 80% to 60% of the height and the second line
// from 40% to 20%.
TEST_F(Arrange, NewLineGuidesAndTheWidthFitOfAnEmptyObject) {
    CArrangeObj o(CRect(0, 0, 1000, 500));
    o.SetRoot(doc.get());
    o.m_nCategory = CAT_LINE;
    o.SetInitParam();
    auto base = Points(o.m_pGuideLine), sub = Points(o.m_pSubLine);
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(CPoint(base[0]), CPoint(100, 400));
    EXPECT_EQ(CPoint(base[1]), CPoint(900, 300));
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_EQ(CPoint(sub[0]), CPoint(100, 200));
    EXPECT_EQ(CPoint(sub[1]), CPoint(900, 100));
    // With no text to measure, the width becomes the frame's height, 500. The guide scales with
    // it: x 100 and 900 are halved to 50 and 450, while y 300 to 400 stays.
    o.InitObjBase();
    EXPECT_EQ(o.m_rect, CRect(0, 0, 500, 500));
    EXPECT_EQ(o.m_pGuideLine->m_rect, CRect(50, 300, 450, 400)) << "the guide follows the narrower frame";

    // The new category must be in m_nCategory before the call, since the guide's kind comes from
    // there; the argument is the category the object had until now. The ellipse sits a quarter in
    // from each side, 500 / 4 = 125, and the second guide fills the frame.
    o.m_nCategory = CAT_CIRCLE;
    o.UpdateEditProperties(CAT_LINE);
    ASSERT_NE(dynamic_cast<CRectObj*>(o.m_pGuideLine), nullptr);
    EXPECT_EQ(dynamic_cast<CRectObj*>(o.m_pGuideLine)->m_nShape, IRectObj::ELLIPSE);
    EXPECT_EQ(o.m_pGuideLine->m_rect, CRect(125, 125, 375, 375));
    EXPECT_EQ(o.m_pSubLine->m_rect, CRect(0, 0, 500, 500));
}

// A new shape refits the frame's width to the text at the mean height
// between its guides: for the default arc guides of a 1670 high frame
// that height is (584 + 835) / 2, so twenty glyphs ask 709 x 20 / 2. A
// circle or rectangle keeps the frame it is given.
TEST_F(Arrange, ANewShapeRefitsTheWidthToTheTextAtItsGuidesHeight) {
    auto o = Make(CAT_CIRCLE, CRect(0, 0, 1670, 1670), u"Twenty glyphs around");
    ASSERT_EQ(o->m_Glyphs.size(), 20u);
    EXPECT_EQ(o->m_rect, CRect(0, 0, 1670, 1670));
    // The guide of a circle lies a quarter of 1670 inside the frame, and 417.5 is cut to 417.
    EXPECT_EQ(o->GetAveFontHeight(), 417) << "a circle's is the least distance, a quarter of the frame";
    _ArrangeProperty p;
    o->GetProperties(p);
    p.category = CAT_ARC;
    p.endAngle = 100;
    o->SetProperties(p);
    // The sum of the two distances is 1419; half of it, 709.5, is cut to 709 before the width is
    // worked out, which is why the width is 7090 and not 7095.
    EXPECT_EQ(o->GetAveFontHeight(), 709);
    EXPECT_EQ(o->m_rect, CRect(0, 0, 7090, 1670));
    p.category = CAT_RECTANGLE;
    o->SetProperties(p);
    EXPECT_EQ(o->m_rect, CRect(0, 0, 7090, 1670));
}

// A carriage return and a line feed side by side, in either order, count as one break and give one
// space, but two carriage returns are two breaks. The cluster map has an entry for each unit of
// the text after this replacement, so "A\r\nB" gives three and not four.
TEST_F(Arrange, LineBreaksBecomeSpacesAndALockedObjectKeepsItsText) {
    struct {
        std::u16string in, out;
    } cases[] = {{u"A\r\nB", u"A B"}, {u"A\n\rB", u"A B"}, {u"A\r\rB", u"A  B"}, {u"A\nB", u"A B"}};
    for (const auto& c : cases) {
        auto o = Make(CAT_LINE);
        o->SetText(c.in, false);
        EXPECT_EQ(o->m_strText, c.out);
        EXPECT_EQ(o->m_ClusterMap.size(), c.out.size());
    }
    auto o = Make(CAT_LINE, CRect(0, 0, 1000, 500), u"ab");
    o->m_nLock = 1;
    o->SetText(u"xyz", false);
    EXPECT_EQ(o->m_strText, u"ab");
    o->m_nLock = 0;
    // Empty text has to drop the old glyphs too, or the layout would go on placing them for a
    // string that is gone.
    o->SetText(u"", false);
    EXPECT_TRUE(o->m_Glyphs.empty());
}

TEST_F(Arrange, PropertiesAreClampedAndTheSingleSettersAreNot) {
    auto o = Make(CAT_LINE);
    _ArrangeProperty p;
    o->GetProperties(p);
    // Every value here is out of order or out of range. On a line the two ends are swapped into
    // rising order, 80 and 20 becoming 20 and 80.
    p.startAngle = 80, p.endAngle = 20, p.charWidth = 5, p.charGap = 500, p.offsetFromBaseline = -150;
    o->SetProperties(p);
    EXPECT_EQ(o->m_nBeginOfRange, 20);
    EXPECT_EQ(o->m_nEndOfRange, 80);
    EXPECT_EQ(o->m_nCharWidth, 10);
    EXPECT_EQ(o->m_nCharGap, 300);
    EXPECT_EQ(o->m_nOffsetFromBaseline, -100);
    // A circle's ends are held within 0 to 359 but not swapped, because a range such as 270 to 90
    // rightly passes through 0. So 400 and -5 stay in their order as 359 and 0.
    p.category = CAT_CIRCLE, p.startAngle = 400, p.endAngle = -5;
    o->SetProperties(p);
    EXPECT_EQ(o->m_nBeginOfRange, 359);
    EXPECT_EQ(o->m_nEndOfRange, 0);
    // This setter stores what it is given, past the limit of 300 above, so the layout can't count
    // on a gap within the limits.
    o->SetTextCharSpace(500);
    EXPECT_EQ(o->m_nCharGap, 500);

    // The alignment is also remembered outside the object and outlives it. A test that depends on
    // the alignment of a new object should therefore set it itself.
    o->SetTextHAlign(ARRANGE_RIGHT);
    CArrangeObj fresh(CRect(0, 0, 100, 100));
    EXPECT_EQ(fresh.m_nHAlign, ARRANGE_RIGHT) << "a new object starts with the last settings";
    // Changing direction turns right into left and back, while justified text has no side and
    // stays as it is.
    o->SetRTLMode(false);
    EXPECT_EQ(o->m_nHAlign, ARRANGE_LEFT);
    o->SetRTLMode(true);
    EXPECT_EQ(o->m_nHAlign, ARRANGE_RIGHT);
    o->SetTextHAlign(ARRANGE_JUSTIFY);
    o->SetRTLMode(false);
    EXPECT_EQ(o->m_nHAlign, ARRANGE_JUSTIFY);
}

TEST_F(Arrange, QueriesMovesAndRotation) {
    auto o = Make(CAT_LINE);
    EXPECT_EQ(o->QueryObject(22, 0, 0), 197);
    EXPECT_EQ(o->QueryObject(14, 0, 0), 264959);
    // The same query answers 0 once the object is linked.
    o->m_nLinkState = 1;
    EXPECT_EQ(o->QueryObject(14, 0, 0), 0);
    // False means that nothing changed: the frame already stands at 0, 0 and the angle is the
    // current one.
    EXPECT_FALSE(o->MoveTo(0, 0));
    EXPECT_FALSE(o->Rotate(o->m_nAngle));
    // The guide has coordinates of its own, so a move must shift it along with the frame or the
    // text would stay behind.
    const CRect guide = o->m_pGuideLine->m_rect;
    EXPECT_TRUE(o->MoveTo(10, 20));
    CRect moved = guide;
    moved.OffsetRect(10, 20);
    EXPECT_EQ(o->m_pGuideLine->m_rect, moved);
    std::u16string name;
    o->GetClassName(name);
    EXPECT_EQ(name, u"ArrangeText");
    // The table finds the accessor by the very name GetClassName returns, so the two strings have
    // to change together.
    const TableFontPropertyAccess* access = FindTableFontProperties(u"ArrangeText");
    ASSERT_NE(access, nullptr) << "a table reaches arranged-text fonts";
    _FontProperty font;
    access->get(*o, font);
    EXPECT_EQ(font.fontName, o->m_fontCur.FaceName());
    CNxObj* inserted = CNxObjRegistry::CreateInsertObject(6000, CRect(0, 0, 300, 300));
    ASSERT_NE(dynamic_cast<CArrangeObj*>(inserted), nullptr);
    // The registry hands out a plain pointer, and here the caller deletes it.
    delete inserted;
}

TEST_F(Arrange, CircleHandleGrowsTheGuideAboutTheCentre) {
    auto o = Make(CAT_CIRCLE, CRect(0, 0, 1000, 1000));
    // With the rate free, width and height may change apart, as the 60 x 40 result shows.
    o->m_bFixRate = false;
    EXPECT_EQ(o->GetHandleCount(INxObj::SelectPoint), 2);
    EXPECT_EQ(o->GetHandleCursor(1, INxObj::SelectPoint), 32642);
    // The guide's centre is 500, 500. The handle lands 30 left of it and 20 above, and the
    // opposite corner mirrors that to 530, 520.
    EXPECT_TRUE(o->MoveHandleTo(nullptr, 1, tagPOINT{470, 480}, INxObj::SelectPoint, false));
    EXPECT_EQ(o->m_pGuideLine->m_rect, CRect(470, 480, 530, 520));
}

TEST_F(Arrange, OrientationAndCircleSlope) {
    auto o = Make(CAT_CIRCLE, CRect(0, 0, 1000, 1000));
    long slope = 0;
    // Positions and slopes on a circle are in tenths of a degree: 450 is an eighth of the way
    // round, up and to the right of the centre, where the curve falls at 45 degrees, hence -450.
    // The slope pointer may be null when only the point is wanted.
    o->GetPointKatamukiOnLine(o->m_pGuideLine, 450, &slope);
    EXPECT_EQ(slope, -450);
    const CPoint p = o->GetPointKatamukiOnLine(o->m_pGuideLine, 450, nullptr);
    EXPECT_GT(p.x, 500);
    EXPECT_LT(p.y, 500);
    o->Rotate(90);
    o->m_nOrient = ORIENT_TOP;
    o->GetPointKatamukiOnLine(o->m_pGuideLine, 100, &slope);
    // Glyphs that keep facing the top undo the object's turn instead of following the curve: 3600
    // - 900 = 2700, with no trace of the position 100.
    EXPECT_EQ(slope, 2700);
}

TEST_F(Arrange, ALongTextTakesTheGapDownInProportionalSteps) {
    auto o = Make(CAT_LINE, CRect(0, 0, 3000, 500), u"abcdefgh");
    std::vector<int> pitch;
    // The gap is a percentage of the average width, so at a width of 100 one percent is one unit
    // and each glyph adds the gap itself.
    const int w = 100, n = int(o->m_Glyphs.size());
    int none = 0;
    // A limit this large never forces the gap down, so with a gap of 0 the result is the bare
    // width of the glyphs.
    const int ink = o->GetAllPitch(nullptr, 1 << 30, w, pitch, none, 128);
    const int available = (ink + 50 * n) * 10 / 16;  // the text at gap 50 is 1.6 times too long
    // Proportional while more than half again too long, then one at a time.
    int expected = 50;
    // This repeats the layout's rule step by step. From 50, a text 1.6 times too long goes to
    // about 50 x 12 / 16, near 37. Only the gap shrinks and not the glyphs, so the text is still
    // too long and the gap goes on down by ones. The wide type keeps the products from
    // overflowing.
    for (int T = ink + n * expected; T > available && expected > 0; T = ink + n * expected)
        expected = 2 * int64_t(T) > 3 * int64_t(available) && expected >= 21 ? MulDiv(expected, 12 * available, 10 * T)
                                                                              : expected - 1;
    int gap = 50;
    EXPECT_LE(o->GetAllPitch(nullptr, available, w, pitch, gap, 128), available);
    EXPECT_EQ(gap, expected);
    EXPECT_LT(gap, 50 * 12 / 16) << "the first step already lands below the proportional value";
}

// A gap or a character width read from a file may be any number: the text
// still comes down at once to what fits, not one unit at a time.
TEST_F(Arrange, AStoredGapOrWidthOfAnySizeComesDownToWhatFits) {
    auto o = Make(CAT_LINE, CRect(0, 0, 3000, 500), u"abcdefgh");
    std::vector<int> pitch;
    const int n = int(o->m_Glyphs.size());
    int none = 0;
    const int ink = o->GetAllPitch(nullptr, 1 << 30, 10, pitch, none, 128);
    // At an average width of 10 the gap comes down one at a time; 79 is the
    // widest gap whose share (79 x 10 / 100 = 7) still fits.
    for (int stored : {INT32_MAX, 1000000, 80}) {
        int gap = stored;
        // For eight glyphs the room is ink + 59. A gap of 80 adds 8 x 8 = 64 and is too wide; 79
        // adds 8 x 7 = 56 and fits. The spare 3 is less than the 8 a further unit would take.
        EXPECT_EQ(o->GetAllPitch(nullptr, ink + 7 * n + 3, 10, pitch, gap, 128), ink + 7 * n) << stored;
        EXPECT_EQ(gap, 79) << stored;
    }
    // Drawn at a tiny font, where the widths are below the proportional steps.
    test::Page page(300, 150, 72);
    ASSERT_TRUE(page.ok);
    o->m_fontCur.SetPoint(10, 10);
    for (auto [gap, width] : {std::pair{INT32_MAX, 100}, {0, 400000}}) {
        // Written straight into the fields, past the clamping in SetProperties, as a stored value
        // would be. Nothing is compared afterwards; Draw only has to come back.
        o->m_nCharGap = gap, o->m_nCharWidth = width;
        o->Draw(&page.canvas, INxObj::Print);
    }
}

TEST_F(Arrange, CircleGlyphsStandOnTheEllipseAndStayInTheRange) {
    auto o = Make(CAT_CIRCLE, CRect(0, 0, 2000, 1200), u"Around the guide");
    // At the bottom alignment the glyphs' points lie on the guide itself, which is what the
    // distance below measures.
    o->m_nVAlign = ARRANGE_BOTTOM;
    std::vector<int32_t> pos(o->m_Glyphs.size());
    test::Page page(200, 120, 72);
    ASSERT_TRUE(page.ok);
    // DivBaseline writes one position per glyph, so the array must be as long as m_Glyphs.
    o->DivBaseline(&page.canvas, pos.data());
    const CRect g = o->m_pGuideLine->m_rect;
    const double A = g.Width() / 2, b = g.Height() / 2, cx = (g.left + g.right) / 2, cy = (g.top + g.bottom) / 2;
    for (size_t i = 0; i < pos.size(); ++i) {
        long slope = 0;
        int h = 0;
        const CPoint p = o->GetEachLineInfo(pos[i], &slope, &h);
        // Dividing by the half axes turns the ellipse into a unit circle, and y is negated because
        // it grows downwards. The point of the ellipse at that angle should be the glyph's own
        // point, give or take the rounding to whole units.
        const double t = std::atan2((cy - double(p.y)) / b, (double(p.x) - cx) / A);
        const double ex = cx + A * std::cos(t), ey = cy - b * std::sin(t);
        EXPECT_LE(std::hypot(ex - double(p.x), ey - double(p.y)), 1.5) << i;
        EXPECT_GT(h, 0);
    }
}

TEST_F(Arrange, DrawsInkInsideItsFrameAndSurvivesManyBrackets) {
    test::Page page(300, 150, 72);
    ASSERT_TRUE(page.ok);
    auto o = Make(CAT_LINE, CRect(0, 0, 1500, 750), u"Hello");
    o->m_fontCur.SetPoint(300, 300);
    o->Draw(&page.canvas, INxObj::Print);
    page.Snap();
    // An empty box leaves all ink outside it, so this counts the whole drawing; the next check
    // allows only the frame's own area.
    EXPECT_GT(page.MarkedOutside(0, 0, 0, 0), 20);
    EXPECT_EQ(page.MarkedOutside(0, 0, 151, 76), 0) << "drawn clipped to the frame";

    // Ranges from a file are taken as they are, however wide.
    auto wide = Make(CAT_CIRCLE, CRect(0, 0, 1500, 750), u"Wide");
    // The two ends are 4,000,000,000 apart, more than a 32-bit int holds, so the span can't be
    // worked out in one.
    wide->m_nBeginOfRange = -2000000000;
    wide->m_nEndOfRange = 2000000000;
    wide->Draw(&page.canvas, INxObj::Print);

    test::Page second(300, 150, 72);
    auto many = Make(CAT_SINE, CRect(0, 0, 3000, 1500), std::u16string(300, u'('));
    // Each effect goes through its own drawing of 300 glyphs on a sine guide; reaching the end is
    // the whole check.
    for (int effect : {0, 1, 2, 3, 4, 5, 6, 7}) {
        many->m_fontCur.m_nEffect = effect;
        many->Draw(&second.canvas, INxObj::Print);
    }
    SUCCEED();
}

TEST_F(Arrange, ElementRoundTripsWithItsGuides) {
    for (int category : {CAT_LINE, CAT_CIRCLE, CAT_SINE}) {
        auto o = Make(category, CRect(100, 200, 1100, 700), u"Guide text");
        o->m_nOrient = ORIENT_BOTTOM;
        o->m_bReverse = true;
        xmlNodePtr node = ctrl.CreateNode("text:arrangetext", body);
        // The last argument picks the direction: true writes the object into the element, false
        // reads it back.
        o->SerializeXML(ctrl, node, true);
        CArrangeObj back;
        back.SetRoot(doc.get());
        back.SerializeXML(ctrl, node, false);
        EXPECT_EQ(back.m_nCategory, category);
        EXPECT_EQ(back.m_strText, u"Guide text");
        EXPECT_TRUE(back.m_bReverse);
        EXPECT_EQ(back.m_rcBaseParam, o->m_rcBaseParam);
        ASSERT_NE(back.m_pGuideLine, nullptr);
        EXPECT_EQ(back.m_pGuideLine->m_rect, o->m_pGuideLine->m_rect);
        // The guide's class depends on the category, so equal rectangles alone wouldn't show that
        // the right kind was rebuilt.
        EXPECT_EQ(typeid(*back.m_pGuideLine), typeid(*o->m_pGuideLine));
        EXPECT_EQ(back.m_Glyphs, o->m_Glyphs);
        xmlNodePtr again = ctrl.CreateNode("text:arrangetext", body);
        back.SerializeXML(ctrl, again, true);
        // Writing the copy again and comparing the elements catches any written value that reading
        // lost and no check above looks at.
        EXPECT_EQ(C14n(node), C14n(again)) << category;

        std::unique_ptr<CArrangeObj> clone(o->Clone());
        ASSERT_NE(clone->m_pCenterLine, nullptr);
        // A clone needs guides of its own: moving an object moves its guide, and a shared one
        // would shift under the other object.
        EXPECT_NE(clone->m_pGuideLine, o->m_pGuideLine);
        EXPECT_EQ(clone->m_Glyphs, o->m_Glyphs);
    }
    xmlNodePtr bare = ctrl.CreateNode("text:arrangetext", body);
    CArrangeObj plain;
    plain.SerializeXML(ctrl, bare, false);
    EXPECT_EQ(plain.m_nBeginOfRange, 270);
    EXPECT_EQ(plain.m_nEndOfRange, 90);
    // An element without content leaves the object with no guide at all, so code that runs after a
    // read must allow for null.
    EXPECT_EQ(plain.m_pGuideLine, nullptr);
}

// Glyphs along a guide carry no underline or strikeout, so no way in may
// leave the font claiming them: not the font record, not a font status, not
// an element written with them.
TEST_F(Arrange, TheFontNeverCarriesUnderlineOrStrikeout) {
    auto o = Make(CAT_LINE, CRect(0, 0, 1000, 500), u"Marks");
    const auto expectNone = [&](const char* way) {
        _FontProperty f;
        o->GetFontProperties(f);
        EXPECT_EQ(f.nUnderline, 0) << way;
        EXPECT_EQ(f.nStrikeout, 0) << way;
    };
    _FontProperty f;
    o->GetFontProperties(f);
    f.nUnderline = 1, f.nStrikeout = 2;
    o->SetFontProperties(f);
    expectNone("font record");
    EXPECT_EQ(CFontObj::GetFontPanel()->m_fontSB.m_nUnderline, 0) << "the next objects' font";

    CFontStatus status;
    status.SetFontStatus(o->m_fontCur);
    status.m_nUnderline = 2, status.m_nStrikeout = 1;
    o->UpdateAttributes(0x100, 0x30, &status);
    expectNone("font status");

    // The marks go straight into the font, past both ways tried above, and the same object then
    // writes the element and reads it back.
    o->m_fontCur.m_nUnderline = 1, o->m_fontCur.m_nStrikeout = 1;
    xmlNodePtr node = ctrl.CreateNode("text:arrangetext", body);
    o->SerializeXML(ctrl, node, true);
    o->SerializeXML(ctrl, node, false);
    expectNone("element");
}

namespace ngxcore {
namespace {

TEST_F(Arrange, LayoutMeasuresTheFontInTextModeAndGivesTheCanvasBack) {
    test::Page page(300, 150, 300);
    ASSERT_TRUE(page.ok);
    auto o = Make(CAT_LINE, CRect(0, 0, 1500, 750), u"Hello");
    // A width unlike the natural one, so that measuring with the object's own font would show in
    // the metrics.
    o->m_fontCur.elfLogFont.lfWidth = 55;
    const int mapping = page.canvas.GetMapMode();
    // If the page began in mode 1, the check after the call would prove nothing.
    ASSERT_NE(mapping, 1);

    int saved = 0;
    tagTEXTMETRIC metrics{};
    // The call leaves the canvas in its changed state and hands back the saved one, which the
    // caller must restore.
    o->InitDCFontData(&page.canvas, saved, metrics);
    EXPECT_EQ(page.canvas.GetMapMode(), 1) << "the font is measured in the text mapping mode";
    tagLOGFONT natural = o->m_fontCur.elfLogFont;
    natural.lfWidth = 0;
    tagTEXTMETRIC expected{};
    ASSERT_TRUE(g_FreeType.GetTextMetric(natural, &expected, false));
    EXPECT_EQ(metrics.tmAveCharWidth, expected.tmAveCharWidth) << "at natural width, whatever the object's width";
    EXPECT_EQ(metrics.tmHeight, expected.tmHeight);
    EXPECT_EQ(o->m_fontCur.elfLogFont.lfWidth, 55) << "the object's own font is left alone";
    page.canvas.RestoreCanvas(saved);
    EXPECT_EQ(page.canvas.GetMapMode(), mapping);

    // A whole layout leaves the canvas as it found it.
    std::vector<int32_t> positions(o->m_Glyphs.size());
    o->DivBaseline(&page.canvas, positions.data());
    EXPECT_EQ(page.canvas.GetMapMode(), mapping);

    CSize viewport;
    int aspect = 0;
    o->SetInitDrawArrangeText(&page.canvas, saved, viewport, aspect);
    EXPECT_EQ(viewport, page.canvas.GetViewportExt());
    // The aspect is width over height in percent, 100 for equal extents, and a height of 0 also
    // gives 100 rather than a division by zero.
    EXPECT_EQ(aspect, viewport.cy ? int(viewport.cx * 100 / viewport.cy) : 100);
    EXPECT_TRUE(page.canvas.RestoreCanvas(saved));
}

}  // namespace
}  // namespace ngxcore
