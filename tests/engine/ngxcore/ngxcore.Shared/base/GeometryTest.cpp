/*
 * Checks integer scaling, rectangle and point types, and static rectangle helpers against worked
 * numbers. Most tests are tables or short chains of calls whose results go through SameRect, so a
 * failing rectangle is printed beside the expected one. The helpers build on the scaling rules, so
 * the rounding fixed for MulDiv shows up again in the stretched and scaled rectangles. Several
 * tests reuse one rectangle as input and output of successive calls, so their statements can't be
 * reordered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "base/CNxRect.h"
#include "base/CRect.h"
#include "base/MulDiv.h"

using namespace ngxcore;

namespace {

::testing::AssertionResult SameRect(const tagRECT& got, int64_t l, int64_t t, int64_t r, int64_t b) {
    // The expected edges are int64_t because the rectangle fields can hold more than 32 bits;
    // narrower parameters would hide lost high bits.
    if (got.left == l && got.top == t && got.right == r && got.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.left << "," << got.top << "," << got.right << "," << got.bottom << ") want ("
           << l << "," << t << "," << r << "," << b << ")";
}

}  // namespace

TEST(MulDiv, RoundsHalvesUpForPositiveAndFollowsFormulaForNegative) {
    struct Case {
        int a, b, c, want;
    };
    // The wanted values follow (a*b + c/2) / c with division cutting toward zero. So -5*1/2 gives
    // (-5+1)/2 = -2, and 10*720/254 gives 7327/254 = 28. A zero divisor yields -1, and a result
    // too big for an int keeps its low 32 bits.
    const Case cases[] = {
        {7, 3, 0, -1},
        {5, 1, 2, 3},
        {-5, 1, 2, -2},
        {5, 1, -2, -2},
        {-5, 1, 4, 0},
        {10, 720, 254, 28},
        {-7, -3, 2, 11},
        {0, 5, -3, 0},
        {70000, 70000, 1, static_cast<int>(static_cast<uint32_t>(4900000000ULL))},
        {INT32_MIN, 1, 1, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
    EXPECT_DOUBLE_EQ(MulDivDouble(1e308, 10.0, 100.0), 1e307);  // intermediate beyond double range
}

TEST(MulDivRounded, RoundsHalvesAwayFromZeroWhateverTheSigns) {
    struct Case {
        int a, b, c, want;
    };
    // Here the sign no longer shifts the rounding: -5/2 is -2.5 and gives -3, where MulDiv gives
    // -2, and -3/4 gives -1 where the other formula would give 0. A zero divisor still yields -1.
    const Case cases[] = {
        {7, 3, 0, -1},  {5, 1, 2, 3},           {-5, 1, 2, -3},         {5, 1, -2, -3}, {-5, -1, -2, -3},
        {-5, 1, 4, -1}, {255, -255, 255, -255}, {128, -255, 255, -128}, {-3, 1, 4, -1}, {-1, 1, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(CRect, EmptinessNullnessAndPointTest) {
    // Null means that all four edges are zero, while empty means no positive width or height. So
    // (3,3,3,3) is empty but not null, and (10,0,0,10) is empty because its width is -10.
    EXPECT_TRUE(CRect(0, 0, 0, 0).IsRectNull());
    EXPECT_FALSE(CRect(3, 3, 3, 3).IsRectNull());
    EXPECT_TRUE(CRect(0, 0, 0, 0).IsRectEmpty());
    EXPECT_TRUE(CRect(3, 3, 3, 3).IsRectEmpty());
    EXPECT_TRUE(CRect(10, 0, 0, 10).IsRectEmpty());
    EXPECT_FALSE(CRect(-10, -10, -5, -5).IsRectEmpty());
    const CRect r(0, 0, 10, 10);
    // The left and top edges belong to the rectangle, the right and bottom edges don't, so x = 10
    // is already outside a rectangle ending at 10.
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
    // Width and height are 32-bit differences even though the fields are wider.
    CRect wide;
    wide.left = 0;
    // 2^32 + 5 has 5 in its low 32 bits, which is what Width() returns, while Size() keeps the
    // full difference.
    wide.right = (int64_t{1} << 32) + 5;
    EXPECT_EQ(wide.Width(), 5);
    EXPECT_EQ(wide.Size().cx, (int64_t{1} << 32) + 5);
}

TEST(CRect, NormaliseIntersectUnionTable) {
    enum Op { Normalize, Intersect, Union, And };
    struct Case {
        Op op;
        tagRECT a, b;
        bool ok;
        tagRECT want;
    };
    // Union skips an operand with zero width or height, so {5,5,5,9} adds nothing, and two such
    // operands give false and a zero rectangle. Intersect and And differ on touching edges:
    // Intersect reports false and zeros, while And keeps the zero-width strip {10,0,10,10}. And
    // gives zeros once there is a real gap, as with 10 against 11.
    const std::vector<Case> cases = {
        {Normalize, {10, 20, 0, 5}, {}, true, {0, 5, 10, 20}},
        {Normalize, {-3, -1, -8, -9}, {}, true, {-8, -9, -3, -1}},
        {Normalize, {1, 2, 3, 4}, {}, true, {1, 2, 3, 4}},
        {Intersect, {0, 0, 10, 10}, {5, -5, 20, 5}, true, {5, 0, 10, 5}},
        {Intersect, {0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},
        {Intersect, {-20, -20, -5, -5}, {-10, -30, 0, -8}, true, {-10, -20, -5, -8}},
        {Intersect, {10, 10, 0, 0}, {0, 0, 10, 10}, false, {0, 0, 0, 0}},  // reversed meets nothing
        {Union, {5, 5, 5, 9}, {0, 0, 2, 2}, true, {0, 0, 2, 2}},
        {Union, {0, 3, 7, 3}, {1, 4, 9, 4}, false, {0, 0, 0, 0}},
        {Union, {-5, -5, 0, 0}, {2, 2, 4, 4}, true, {-5, -5, 4, 4}},
        {Union, {10, 0, 0, 10}, {2, 2, 4, 4}, true, {2, 0, 4, 10}},  // negative width still counts
        {And, {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},
        {And, {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {And, {0, 0, 10, 10}, {-5, -5, 5, 20}, true, {0, 0, 5, 10}},
        {And, {0, 0, 10, 10}, {11, 0, 20, 10}, true, {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CRect r(c.a);
        // Normalize and And have no success value to check here, so their rows rely on this
        // staying true.
        bool ok = true;
        switch (c.op) {
            case Normalize:
                r.NormalizeRect();
                break;
            case Intersect:
                ok = r.IntersectRect(&c.a, &c.b);
                break;
            case Union:
                ok = r.UnionRect(&c.a, &c.b);
                break;
            case And:
                r = CRect(c.a) & c.b;
                break;
        }
        EXPECT_EQ(ok, c.ok) << "case " << i;
        EXPECT_TRUE(SameRect(r, c.want.left, c.want.top, c.want.right, c.want.bottom)) << "case " << i;
    }
    // The result may be one of the operands.
    CRect self(0, 0, 10, 10);
    // If edges were written to the target before both operands had been read, this aliased call
    // would intersect with half-changed values.
    const tagRECT other{5, 5, 15, 15};
    EXPECT_TRUE(self.IntersectRect(&self, &other));
    EXPECT_TRUE(SameRect(self, 5, 5, 10, 10));
}

TEST(CRect, MovesKeepSizeAndPointsWrapIn32Bits) {
    CRect r(1, 2, 11, 22);
    r.MoveToX(-4);
    r.MoveToY(100);
    EXPECT_TRUE(SameRect(r, -4, 100, 6, 120));
    // From (-4,100,6,120) the offset gives (-3,99,7,119). Inflating then subtracts 1 and 2 from
    // left and top and adds 3 and 4 to right and bottom, giving (-4,97,10,123).
    r.OffsetRect(CPoint(1, -1));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(SameRect(r, -4, 97, 10, 123));
    r.DeflateRect(CSize(2, 2));
    EXPECT_TRUE(SameRect(r, -2, 99, 8, 121));
    EXPECT_TRUE(CRect(-3, -3, 4, 4).CenterPoint() == CPoint(0, 0));  // truncation toward zero
    EXPECT_TRUE(CRect(CPoint(1, 2), CSize(3, 4)) == CRect(1, 2, 4, 6));

    // Negating INT32_MIN has no 32-bit answer and wraps to itself; likewise INT32_MAX minus -1
    // wraps to INT32_MIN on the next line.
    EXPECT_TRUE(-CPoint(INT32_MIN, 5) == CPoint(INT32_MIN, -5));
    EXPECT_TRUE(CSize(INT32_MAX, 0) - CPoint(-1, 0) == CPoint(INT32_MIN, 0));
    CPoint p(1, 1);
    p += CSize(2, 3);
    p -= CPoint(1, 1);
    EXPECT_TRUE(p == CPoint(2, 3));
}

TEST(CNxRect, FittingHelpers) {
    tagRECT out{};
    const tagRECT box{0, 0, 100, 100}, ratio{0, 0, 200, 100};
    // With the first flag false, the 2:1 shape is fitted inside the 100 by 100 box, giving 100 by
    // 50. With it true the box is covered instead, so the result is 200 wide and sticks out. Both
    // start at the box's left and top edges, and a reversed box gives a result reversed the same
    // way.
    CNxRect::ProperRect(&box, &ratio, &out, false, false);
    EXPECT_TRUE(SameRect(out, 0, 0, 100, 50));
    CNxRect::ProperRect(&box, &ratio, &out, true, false);
    EXPECT_TRUE(SameRect(out, 0, 0, 200, 100));
    const tagRECT flipped{100, 0, 0, 100};
    CNxRect::ProperRect(&flipped, &ratio, &out, false, false);
    EXPECT_TRUE(SameRect(out, 100, 0, 0, 50));

    const tagRECT to{100, 200, 300, 600};
    tagRECT rc{5, 5, 10, 10};
    const tagRECT dot{7, 7, 7, 7};
    // A source without width and height can't define a scale, so the whole target is returned.
    // When just the width is zero, as with the line below, both x edges land on the target's
    // middle, (100+300)/2 = 200, and y still scales: 200 + 5*400/10 = 400.
    CNxRect::StretchRect(&to, &dot, &rc);
    EXPECT_TRUE(SameRect(rc, 100, 200, 300, 600));
    const tagRECT line{7, 0, 7, 10};
    rc = {1, 0, 3, 5};
    CNxRect::StretchRect(&to, &line, &rc);
    EXPECT_TRUE(SameRect(rc, 200, 200, 200, 400));
    const tagRECT from{0, 0, 10, 10};
    rc = {-5, 5, 5, 10};
    CNxRect::StretchRect(&to, &from, &rc);
    EXPECT_TRUE(SameRect(rc, 1, 400, 200, 600));  // MulDiv(-5, 200, 10) is -99

    tagSIZE num{3, 1}, den{2, 0};
    const tagRECT ext{1, 4, 3, 6};
    // The left edge is MulDiv(1, 3, 2) = 2. The right edge 4 equals MulDiv(2, 3, 2) + 1; scaling
    // the edge itself, MulDiv(3, 3, 2), would give 5.
    CNxRect::MulDivRect(&out, &ext, num, den);
    EXPECT_TRUE(SameRect(out, 2, -1, 4, 0));  // zero vertical divisor: -1 and 0

    rc = {0, 0, 10, 4};
    CNxRect::CenterRect(&to, &rc);
    EXPECT_TRUE(SameRect(rc, 195, 398, 205, 402));
    rc = {0, 0, 10, 4};
    // The longer side shrinks to the shorter one about the middle: 10 by 4 becomes 4 by 4 with 3
    // units cut from each end. A reversed rectangle with equal sides stays as it is.
    CNxRect::SquareRect(&rc);
    EXPECT_TRUE(SameRect(rc, 3, 0, 7, 4));
    rc = {10, 10, 0, 0};
    CNxRect::SquareRect(&rc);
    EXPECT_TRUE(SameRect(rc, 10, 10, 0, 0));
    rc = {-50, 100, 50, 900};  // taller than the bound: the top edge wins
    // The rectangle is moved and keeps its 100 by 800 size, so its bottom edge ends at 1000,
    // beyond the bound's 600.
    CNxRect::WithinRect(&to, &rc);
    EXPECT_TRUE(SameRect(rc, 100, 200, 200, 1000));
}

TEST(CNxRect, RotateAndUnion) {
    const tagRECT frame{0, 0, 10, 10};
    using P = std::tuple<int, int64_t, int64_t>;
    // The centre is (5,5), so the point's offset (5,0) becomes (0,5) after 90 degrees, which is
    // clockwise with y pointing down. An angle of 45 is no quarter turn and leaves the point where
    // it was.
    for (auto [angle, wx, wy] : {P{90, 5, 10}, P{-270, 5, 10}, P{180, 0, 5}, P{-90, 5, 0}, P{45, 10, 5}}) {
        tagPOINT pt{10, 5};
        CNxRect::RotatePoint(&frame, &pt, 1, angle);
        EXPECT_EQ(pt.x, wx) << angle;
        EXPECT_EQ(pt.y, wy) << angle;
    }
    tagPOINT pt{10, 5};
    // A count of zero must leave the point alone even though the pointer is valid.
    CNxRect::RotatePoint(&frame, &pt, 0, 90);
    EXPECT_EQ(pt.x, 10);

    tagRECT out{};
    const tagRECT zero{0, 0, 0, 0}, rev{10, 10, 0, 0}, far{20, 20, 30, 30};
    // This union puts reversed edges in order first. CRect::UnionRect compares edges as they stand
    // and leaves zero-sized operands out, so the two aren't interchangeable.
    CNxRect::UnionRect(&out, &zero, &rev);
    EXPECT_TRUE(SameRect(out, 0, 0, 10, 10));
    CNxRect::UnionRect(&out, &far, &zero);  // an all-zero second rectangle pulls in the origin
    EXPECT_TRUE(SameRect(out, 0, 0, 30, 30));
}

// A rectangle whose width and height differ in parity turns about a centre on
// a half unit: a quarter turn there and back, or four of them, must still give
// back every point exactly, and a turned rectangle keeps its size.
TEST(CNxRect, QuarterTurnsOfOddRectanglesComeBackExactly) {
    // Turns the rectangle and its points together. For {0,0,11,4} the centre is (5.5,2), and an
    // exact 90 degree turn would take (0,0) to (7.5,-3.5), so rounding is unavoidable and has to
    // cancel out on the way back.
    auto turn = [](tagRECT& r, std::vector<tagPOINT>& points, int angle) {
        // The corners and the points must turn about the same rectangle, so the old one is copied
        // and r is replaced last.
        const tagRECT around = r;
        tagPOINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        CNxRect::RotatePoint(&around, corners, 2, angle);
        CNxRect::RotatePoint(&around, points.data(), int(points.size()), angle);
        CRect turned(corners[0], corners[1]);
        // A turn swaps which corner is left or top, so the edges need sorting before the size can
        // be compared.
        turned.NormalizeRect();
        r = turned;
    };
    for (const tagRECT start : {tagRECT{0, 0, 11, 4}, tagRECT{3, 8, 10, 17}, tagRECT{-7, -3, 2, 3},
                                tagRECT{-9, 5, -2, 14}, tagRECT{1, 1, 6, 6}, tagRECT{0, 0, 10, 4}}) {
        const std::vector<tagPOINT> inside = {{start.left, start.top},
                                              {start.right - 1, start.top + 1},
                                              {(start.left + start.right) / 2, start.bottom}};
        // Each list adds up to 0, 360 or -360 degrees, which is why the start position is expected
        // back.
        for (const auto& turns : {std::vector<int>{90, 270}, std::vector<int>{270, 90},
                                  std::vector<int>{-90, 90}, std::vector<int>{90, 90, 90, 90},
                                  std::vector<int>{-90, -90, -90, -90}, std::vector<int>{90, 180, 90}}) {
            tagRECT r = start;
            std::vector<tagPOINT> points = inside;
            for (int angle : turns) {
                // Taken before the turn, because turn() overwrites r. Quarter turns swap the two
                // values, a half turn doesn't.
                const int64_t w = r.right - r.left, h = r.bottom - r.top;
                turn(r, points, angle);
                EXPECT_EQ(r.right - r.left, angle % 180 == 0 ? w : h);
                EXPECT_EQ(r.bottom - r.top, angle % 180 == 0 ? h : w);
            }
            EXPECT_TRUE(SameRect(r, start.left, start.top, start.right, start.bottom))
                << turns.size() << " turns";
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(points[i].x, inside[i].x) << i;
                EXPECT_EQ(points[i].y, inside[i].y) << i;
            }
        }
    }
}
