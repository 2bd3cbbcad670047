// The sine and arc guide: its 100 points, handles, band and element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "ArrangeTestSupport.h"
#include "arrange/SineObj.h"

using namespace ngxcore;

TEST(SineGuide, DefaultWaveRisesToTheTopAtAQuarterAndEndsAt99Steps) {
    CSineObj s(CRect(0, 0, 1000, 400));
    CPoint p[100];
    // The step is the whole number 1000 / 99 = 10, so point 25 lies at 250 and the last one at 99
    // x 10 = 990, short of the right edge. The baseline is half the height, 200.
    ASSERT_EQ(s.CalcPoints(p, 100, s.m_rect), 100);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 200);
    EXPECT_EQ(p[25].x, 250);
    EXPECT_LE(std::llabs(p[25].y), 1);
    EXPECT_GE(p[75].y, 399);
    EXPECT_EQ(p[99].x, 990);

    // Turned by 90, the points advance down the height in steps of 400 / 99 = 4 and the wave
    // swings in x.
    s.m_nAngle = 90;
    s.CalcPoints(p, 100, s.m_rect);
    EXPECT_EQ(p[0].x, 500) << "the baseline lies at R - W/2";
    EXPECT_GE(p[25].x, 999) << "the first extreme lies at the right edge";
    EXPECT_EQ(p[25].y, 25 * (400 / 99));
}

TEST(SineGuide, ArcRunsThroughBothBaselineEndsAndItsApex) {
    CSineObj s(CRect(0, 0, 1000, 400));
    s.shape = 1;
    CPoint p[100];
    s.CalcPoints(p, 100, s.m_rect);
    EXPECT_NEAR(double(p[0].y), 200, 2);
    EXPECT_NEAR(double(p[50].y), 0, 2);
    EXPECT_EQ(p[50].x, 500);
}

TEST(SineGuide, ArcHandlesKeepTheirDistanceAndReportNoChange) {
    CSineObj s(CRect(0, 0, 1000, 400));
    s.shape = 1;
    s.minMax = 20;
    // Base handle dragged to 10 percent stops at minMax + 10.
    EXPECT_TRUE(s.MoveHandleTo(nullptr, 1, tagPOINT{0, 40}, INxObj::SelectPoint, false));
    EXPECT_EQ(s.base, 30);
    // minMax dragged past base - 10 stops there.
    EXPECT_TRUE(s.MoveHandleTo(nullptr, 2, tagPOINT{0, 300}, INxObj::SelectPoint, false));
    EXPECT_EQ(s.minMax, 20);
    EXPECT_FALSE(s.MoveHandleTo(nullptr, 1, tagPOINT{0, 120}, INxObj::SelectPoint, false)) << "already 30";
    // A point beyond the rectangle is 0 or 100 percent; a flat guide gives 0.
    EXPECT_EQ(s.GetRatioFromPoint(tagPOINT{0, -50}), 0);
    EXPECT_EQ(s.GetRatioFromPoint(tagPOINT{0, 900}), 100);
    // With a height of 0 there is nothing to divide by, hence the fixed 0.
    CSineObj flat(CRect(0, 0, 1000, 0));
    EXPECT_EQ(flat.GetRatioFromPoint(tagPOINT{0, 10}), 0);
    EXPECT_EQ(s.GetHandleCount(INxObj::SelectPoint), 2);
    EXPECT_EQ(s.GetHandle(2, INxObj::SelectPoint).x, 500);
    EXPECT_EQ(s.GetHandleCursor(1, INxObj::SelectPoint), 32645);
}

TEST(SineGuide, BandLiesBetweenTheExtremes) {
    CSineObj s(CRect(0, 0, 1000, 400));
    s.minMax = 20;
    s.base = 50;
    CRect band;
    ASSERT_TRUE(s.GetInnerRect(band));
    // The top is 20 percent of 400; the bottom mirrors it about the base, 200 + 120 = 320.
    EXPECT_EQ(band.top, 80);
    EXPECT_EQ(band.bottom, 320);
    // The hit area is the whole band and not just the line: near x 400 the wave itself runs at
    // about y 129, well above this rectangle.
    EXPECT_TRUE(s.Intersects(tagRECT{400, 190, 410, 200}));
    EXPECT_FALSE(s.Intersects(tagRECT{400, 10, 410, 20})) << "above the band";
}

// A guide read from a file may hold any percentage: the curve, its band and
// its handles lie where the numbers put them, however far off the frame.
TEST(SineGuide, PercentagesFarOutsideTheFrameStillPlaceTheCurve) {
    const int64_t far = 10000000;  // far x 400 overflows 32 bits
    // The wave's first point has a phase of 3.14 rather than exact pi, so its sine is about
    // 0.0016. With a swing of 200 that is a fraction of a unit and is cut off; with far x 8 it is
    // over 127000 units and has to be in the expected value.
    const double lift = std::sin(3.14);
    for (int shape : {0, 1}) {
        CSineObj s(CRect(0, 0, 1000, 400));
        s.shape = shape;
        s.base = int32_t(far);
        s.minMax = -int32_t(far);
        CPoint pts[100];
        s.CalcPoints(pts, 100, s.m_rect);
        if (shape == 0)
            EXPECT_EQ(pts[0].y, far * 4 + int64_t(lift * double(far * 8)));
        else
            EXPECT_EQ(pts[0].x, 0) << "the arc starts on the left edge";
        EXPECT_EQ(s.GetHandle(1, INxObj::SelectPoint).y, far * 4) << shape;
        EXPECT_EQ(s.GetHandle(2, INxObj::SelectPoint).y, -far * 4) << shape;
        CRect band;
        // The extremes lie far outside on both sides, so the band is cut to the frame.
        s.GetInnerRect(band);
        EXPECT_EQ(band, s.m_rect) << "the band spans the frame";
    }
}

class SineXml : public arrange_test::ArrangeTest {};

TEST_F(SineXml, StyleRoundTripsAndAMissingStyleKeepsTheDefaults) {
    CSineObj s(CRect(0, 0, 1000, 400));
    s.shape = 1;
    s.base = 60;
    s.minMax = 15;
    xmlNodePtr node = ctrl.CreateNode("draw:sine", body);
    s.SerializeXML(ctrl, node, true);
    xmlNodePtr style = ctrl.GetNode("draw:sineStyle", node, 0);
    ASSERT_NE(style, nullptr);
    xmlChar* v = xmlGetProp(style, BAD_CAST "base");
    // Lengths are written in points at a tenth of the member's value, so 60 becomes 6pt and
    // reading has to scale it back.
    EXPECT_STREQ(reinterpret_cast<char*>(v), "6pt");
    xmlFree(v);
    CSineObj back;
    back.SerializeXML(ctrl, node, false);
    EXPECT_EQ(back.base, 60);
    EXPECT_EQ(back.minMax, 15);
    EXPECT_EQ(back.shape, 1);

    // This element has no draw:sineStyle child, which must read as the defaults and not as zeros.
    xmlNodePtr bare = ctrl.CreateNode("draw:sine", body);
    CSineObj plain;
    plain.SerializeXML(ctrl, bare, false);
    EXPECT_EQ(plain.base, 50);
    EXPECT_EQ(plain.minMax, 0);
}
