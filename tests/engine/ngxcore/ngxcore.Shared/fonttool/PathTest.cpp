/*
 * Checks the matrix helpers, the integer and real point lists, the duplicate-path search and the
 * parameter scaling on small inputs whose results can be worked out by hand. The point lists go
 * through init, moveto, drawing calls and end, and their count, current point and box are read
 * straight from the struct. Paths for the duplicate search are built by MakePath and joined into a
 * list that is freed as a whole.
 */
#include <gtest/gtest.h>

#include "fonttool/PhParmScale.h"
#include "fonttool/PhPath.h"

using namespace ngxcore;

TEST(Matrix, InvertsAndRejectsSingular) {
    // m maps x to 2x + 10 and y to 4y + 20, so the inverse has scales 0.5 and 0.25 and offsets -10
    // / 2 and -20 / 4, both -5.
    const DCTM m{2, 0, 0, 4, 10, 20};
    DCTM inv{};
    ASSERT_EQ(ph_calc_invert_dctm(&m, &inv), 0);
    EXPECT_DOUBLE_EQ(inv.a, 0.5);
    EXPECT_DOUBLE_EQ(inv.b, 0);
    EXPECT_DOUBLE_EQ(inv.c, 0);
    EXPECT_DOUBLE_EQ(inv.d, 0.25);
    EXPECT_DOUBLE_EQ(inv.tx, -5);
    EXPECT_DOUBLE_EQ(inv.ty, -5);
    DCTM both{};
    ph_combine_dctm(&m, &inv, &both);
    EXPECT_DOUBLE_EQ(both.a, 1);
    EXPECT_DOUBLE_EQ(both.d, 1);
    EXPECT_DOUBLE_EQ(both.tx, 0);
    EXPECT_DOUBLE_EQ(both.ty, 0);
    // 2 * 1.3 + 10 is 12.6 and gives 13, so the result is rounded to nearest. A null matrix acts
    // as the identity, and -2.6 goes to -3.
    EXPECT_EQ(ph_int_dctm_x(&m, 1.3, 0), 13);
    EXPECT_EQ(ph_int_dctm_x(nullptr, -2.6, 0), -3);

    // The determinant is 1 * 4 - 2 * 2 = 0. out starts as ones so that the zeros below show that a
    // failed call still clears it.
    const CTM s{1, 2, 2, 4, 7, 7};
    CTM out{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ph_calc_invert_ctm(&s, &out), PH_ERR_SINGULAR);
    EXPECT_EQ(out.a, 0);
    EXPECT_EQ(out.tx, 0);
}

TEST(Matrix, IntegerSquareRoot) {
    // The root is rounded down: 181 squared is 32761 and 182 squared is 33124, so 32768 gives 181.
    // Negative input gives 0.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {32768, 181}, {32769, 181}, {1000000000000LL, 1000000}, {0, 0}, {-5, 0}, {1, 1}, {3, 1}, {4, 2},
        {INT64_MAX, 3037000499LL}};
    for (auto [n, r] : cases) EXPECT_EQ(ph_isqrt(n), r) << n;
}

TEST(PointList, AddsDistinctPointsAndCloses) {
    PH_POINT_LIST l;
    ph_pl_init(&l);
    ph_pl_moveto(&l, 5, 5);
    // A point equal to the current one is not stored, and closing a path that is already at its
    // start adds nothing either.
    ph_pl_lineto(&l, 5, 5);
    EXPECT_EQ(l.count, 1);
    ph_pl_close_path(&l);
    EXPECT_EQ(l.count, 1);
    ph_pl_lineto(&l, 20, -3);
    // Closing from (20, -3) stores the start (5, 5) again, which makes the third point.
    ph_pl_close_path(&l);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.xMin, 5);
    EXPECT_EQ(l.yMin, -3);
    EXPECT_EQ(l.xMax, 20);
    // Growth past the first 32 points keeps every point.
    for (int i = 0; i < 100; ++i) ph_pl_lineto(&l, i, 100 + i);
    ASSERT_EQ(l.count, 103);
    // Points are stored as x, y pairs of 16-bit values, so point 102, the last one, sits at index
    // 204 and 205.
    auto* p = static_cast<std::int16_t*>(GlobalLock(l.hPoints));
    EXPECT_EQ(p[2 * 102], 99);
    EXPECT_EQ(p[2 * 102 + 1], 199);
    ph_pl_end(&l);
    EXPECT_EQ(l.hPoints, 0u);
    l.count = -1;
    EXPECT_EQ(ph_pl_add(&l, 1, 1), PH_ERR_POINT_LIST);
}

TEST(PointList, FlattensCurves) {
    PH_POINT_LIST l;
    ph_pl_init(&l);
    ph_pl_moveto(&l, 0, 0);
    // The control points lie on the chord, so just the end point is added.
    ph_pl_curveto(&l, 10, 10, 20, 20, 30, 30, 1);  // straight
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.curX, 30);
    EXPECT_EQ(l.curY, 30);
    // A quarter circle of radius 1000 stays within the tolerance of its points.
    ph_pl_curveto(&l, 30 + 552, 30, 1030, 30 + 448, 1030, 1030, 2);
    EXPECT_GT(l.count, 8);
    EXPECT_EQ(l.curX, 1030);
    EXPECT_EQ(l.curY, 1030);
    ph_pl_end(&l);

    PH_REAL_POINT_LIST r;
    ph_rpl_init(&r);
    ph_rpl_moveto(&r, 0, 0);
    ph_rpl_curveto(&r, 1, 1, 2, 2, 3.5, 3.5, 0.1);
    EXPECT_EQ(r.count, 2);
    ph_rpl_curveto(&r, 3.5, 100, 200, 100, 200, 3.5, 0.25);
    EXPECT_GT(r.count, 10);
    // The shift moves the stored points and the box alike: the last x goes from 200 to 210 and
    // xMin from 0 to 10.
    const CTM shift{1, 0, 0, 1, 10, 0};
    ph_rpl_ctm_change(&r, &shift);
    float x, y;
    ASSERT_EQ(ph_rpl_get(&r, r.count - 1, &x, &y), 0);
    EXPECT_FLOAT_EQ(x, 210);
    EXPECT_FLOAT_EQ(r.xMin, 10);
    ph_rpl_end(&r);
}

TEST(PointList, MultiListUnionBox) {
    PH_MULTI_POINT_LIST m{};
    for (int k = 0; k < 10; ++k) {
        PH_POINT_LIST l;
        ph_pl_init(&l);
        ph_pl_moveto(&l, k, -k);
        ph_pl_lineto(&l, 2 * k, k);
        ASSERT_EQ(ph_pl_st_add_mpl(&m, &l), 0);
    }
    EXPECT_EQ(m.count, 10);
    EXPECT_EQ(m.xMin, 0);
    // The last list, k = 9, reaches x 18 and y -9; the first one supplies xMin 0.
    EXPECT_EQ(m.xMax, 18);
    EXPECT_EQ(m.yMin, -9);
    ph_mpl_end(&m);
    EXPECT_EQ(m.count, 0);
}

namespace {

PH_DPATH MakePath(const std::vector<std::pair<int, int>>& pts, int prefer) {
    PH_DPATH p{};
    p.count = static_cast<std::int32_t>(pts.size());
    p.prefer = prefer;
    p.hPoints = GlobalAlloc(GHND, pts.size() * sizeof(PH_PATH_POINT));
    auto* q = static_cast<PH_PATH_POINT*>(GlobalLock(p.hPoints));
    // The box starts inside out at the 16-bit limits, so the first point sets all four sides.
    p.xMin = p.yMin = 32767;
    p.xMax = p.yMax = -32768;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        q[i].kind = 1;
        q[i].x = static_cast<std::int16_t>(pts[i].first);
        q[i].y = static_cast<std::int16_t>(pts[i].second);
        p.xMin = std::min(p.xMin, q[i].x);
        p.xMax = std::max(p.xMax, q[i].x);
        p.yMin = std::min(p.yMin, q[i].y);
        p.yMax = std::max(p.yMax, q[i].y);
    }
    return p;
}

}  // namespace

TEST(DuplicatePath, FindsReversedAndHonoursPreference) {
    // The same square listed forwards from one corner and backwards from another.
    const std::vector<std::pair<int, int>> fwd = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<std::pair<int, int>> rev = {{10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}};
    // Same corners and same box as the square, but joined in a crossing order, so a match on the
    // box or on the set of points would be wrong.
    const std::vector<std::pair<int, int>> other = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 0}};
    struct Case {
        int preferFirst, preferSecond, firstMarked, secondMarked;
    };
    // When exactly one of the two equal paths has prefer set, that one is marked as the duplicate;
    // otherwise the later one is.
    for (const Case c : {Case{0, 0, 0, 1}, Case{1, 0, 1, 0}, Case{0, 1, 0, 1}, Case{1, 1, 0, 1}}) {
        PH_DPATH_LIST list{};
        PH_DPATH a = MakePath(fwd, c.preferFirst), b = MakePath(rev, c.preferSecond), o = MakePath(other, 0);
        ph_add_dpath_list(&list, &a);
        ph_add_dpath_list(&list, &o);
        ph_add_dpath_list(&list, &b);
        std::int32_t n = -1;
        ASSERT_EQ(ph_check_duplicate_path(&list, &n), 0);
        EXPECT_EQ(n, 1);
        auto* paths = static_cast<PH_DPATH*>(GlobalLock(list.hPaths));
        EXPECT_EQ(paths[0].duplicate, c.firstMarked) << c.preferFirst << c.preferSecond;
        EXPECT_EQ(paths[2].duplicate, c.secondMarked) << c.preferFirst << c.preferSecond;
        EXPECT_EQ(paths[1].duplicate, 0);
        ph_free_dpath_list(&list);
    }
}

TEST(ParmScale, PositionAndDistance) {
    PH_FONT_PARM p{};
    p.xScale = 0.5;
    p.xCentre = 100;
    p.yScale = 1.0;
    p.yOffset = 7;
    // A position scales about the centre, (300 - 100) * 0.5 + 100 = 200, while a distance ignores
    // centre and offset, 300 * 0.5 = 150.
    EXPECT_EQ(ph_x_scale(&p, 300), 200);
    EXPECT_EQ(ph_x_scale_distance(&p, 300), 150);
    EXPECT_EQ(ph_x_scale(&p, -300), -100);
    EXPECT_EQ(ph_y_scale(&p, 300), 307);
    EXPECT_EQ(ph_y_scale_distance(&p, 300), 300);
}
