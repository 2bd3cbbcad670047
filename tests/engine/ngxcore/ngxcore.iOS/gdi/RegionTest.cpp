/*
 * Checks region arithmetic against plain predicates: a region is built or combined, and its
 * answers are compared with a function giving the expected area. Most tests do this for every
 * pixel of a small window; the rest probe single points, bounding boxes or masks. Besides the
 * pixels, the tests fix which type code CombineRgn returns, when a region has a mask and how large
 * it is. Later tests cover copies, which have to keep their area when the region they came from is
 * cut again or deleted.
 */
#include "gdi/NxRgnIOS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace ngxcore;

namespace {

using Shape = std::function<bool(int, int)>;

// Left and top belong to the area, right and bottom do not: InRect(0, 0, 10, 10) holds x = 9 but
// not x = 10. The bounds are captured by value, so the shape can outlive this call.
Shape InRect(int l, int t, int r, int b) {
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b; };
}

// Every pixel of a window around the shapes against the expected area.
void ExpectPixels(const NxRgnIOS& region, const Shape& want, const std::string& what) {
    // Counts mismatches only, because && evaluates the increment after the comparison has failed;
    // the first five are reported, so a wholly wrong region does not flood the log.
    int wrong = 0;
    // The window runs from -3 to 29 on both axes. Expected shapes have to fit in it, since a stray
    // pixel at 30 or beyond goes unnoticed.
    for (int y = -3; y < 30; ++y)
        for (int x = -3; x < 30; ++x)
            if (region.Contains(x, y) != want(x, y) && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " should be "
                              << (want(x, y) ? "in" : "out");
}

NxRgnIOS Rect(int l, int t, int r, int b) {
    NxRgnIOS region;
    region.CreateRectRgn(l, t, r, b);
    return region;
}

}  // namespace

TEST(Region, CombinationsOfOverlappingAndDisjointRectangles) {
    const Shape a = InRect(0, 0, 10, 10), overlapping = InRect(5, 5, 15, 15), disjoint = InRect(20, 0, 25, 5);
    struct Case {
        const char* name;
        int mode;
        bool overlap;
        // kRgnComplex does not mean the area is no rectangle: the overlapping "and" gives the
        // plain square 5..10 and the disjoint "diff" leaves the first rectangle whole, yet both
        // expect it.
        int type;
        // Works on one pixel: p says whether it lies in the first rectangle, q whether it lies in
        // the second.
        std::function<bool(bool, bool)> op;
    } cases[] = {
        {"or, overlapping", RGN_OR, true, kRgnComplex, [](bool p, bool q) { return p || q; }},
        {"or, disjoint", RGN_OR, false, kRgnComplex, [](bool p, bool q) { return p || q; }},
        {"and, overlapping", RGN_AND, true, kRgnComplex, [](bool p, bool q) { return p && q; }},
        {"and, disjoint", RGN_AND, false, kRgnNull, [](bool p, bool q) { return p && q; }},
        {"diff, overlapping", RGN_DIFF, true, kRgnComplex, [](bool p, bool q) { return p && !q; }},
        {"diff, disjoint", RGN_DIFF, false, kRgnComplex, [](bool p, bool q) { return p && !q; }},
        {"xor, overlapping", RGN_XOR, true, kRgnComplex, [](bool p, bool q) { return p != q; }},
        {"xor, disjoint", RGN_XOR, false, kRgnComplex, [](bool p, bool q) { return p != q; }},
    };
    for (const Case& c : cases) {
        NxRgnIOS first = Rect(0, 0, 10, 10);
        NxRgnIOS second = c.overlap ? Rect(5, 5, 15, 15) : Rect(20, 0, 25, 5);
        // Has to describe the same rectangle as `second`, or the expected area would belong to
        // another case.
        const Shape& other = c.overlap ? overlapping : disjoint;
        NxRgnIOS result;
        EXPECT_EQ(result.CombineRgn(&first, &second, c.mode), c.type) << c.name;
        ExpectPixels(
            result, [&](int x, int y) { return c.op(a(x, y), other(x, y)); }, c.name);
    }
}

TEST(Region, IntersectionIsCroppedAndRectangleUnionsStayRectangles) {
    NxRgnIOS a = Rect(0, 0, 10, 10), b = Rect(5, 5, 15, 15);
    // The destination is also a source, so its old area must be read before it is replaced. The
    // box is the larger of the left and top edges and the smaller of the right and bottom ones: 5,
    // 5, 10, 10.
    a.CombineRgn(&a, &b, RGN_AND);
    tagRECT box{};
    EXPECT_EQ(a.GetRgnBox(&box), kRgnComplex);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    // An assertion, because the next line dereferences the mask.
    ASSERT_NE(a.GetMaskContext(), nullptr);
    EXPECT_EQ(a.GetMaskContext()->Width(), 5);

    // Unions that fill their bounding box exactly. In the first, one rectangle ends at x = 10
    // where the other starts, which leaves no gap as right edges are exclusive.
    struct Case {
        tagRECT second;
        tagRECT united;
    } unions[] = {
        {{10, 0, 20, 10}, {0, 0, 20, 10}},  // side by side
        {{2, 2, 5, 5}, {0, 0, 10, 10}},     // inside
        {{0, 5, 10, 30}, {0, 0, 10, 30}},   // overlapping, same width
    };
    for (const Case& c : unions) {
        NxRgnIOS r = Rect(0, 0, 10, 10), s;
        s.CreateRectRgnIndirect(&c.second);
        EXPECT_EQ(r.CombineRgn(&r, &s, RGN_OR), kRgnSimple);
        r.GetRgnBox(&box);
        EXPECT_EQ(box.left, c.united.left);
        EXPECT_EQ(box.right, c.united.right);
        EXPECT_EQ(box.bottom, c.united.bottom);
        // A region that stays kRgnSimple is described by its box alone and answers null for its
        // mask.
        EXPECT_EQ(r.GetMaskContext(), nullptr);
    }
}

TEST(Region, EmptyAndRepeatedSources) {
    NxRgnIOS a = Rect(0, 0, 10, 10);
    EXPECT_EQ(a.CombineRgn(&a, &a, RGN_OR), kRgnSimple);
    ExpectPixels(a, InRect(0, 0, 10, 10), "combined with itself");

    NxRgnIOS empty, result;
    EXPECT_EQ(result.CombineRgn(&empty, &a, RGN_AND), kRgnNull);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(result.CombineRgn(&empty, &a, RGN_OR), kRgnSimple);
    ExpectPixels(result, InRect(0, 0, 10, 10), "or with an empty region");
    NxRgnIOS alsoEmpty;
    // On entry `result` still holds the 10 x 10 rectangle, so the first mode has to clear it, not
    // merely leave it alone.
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
        EXPECT_EQ(result.CombineRgn(&empty, &alsoEmpty, mode), kRgnNull) << mode;
        EXPECT_TRUE(result.IsEmpty());
    }

    // Taking away sets nothing: from nothing it leaves nothing, and a strip
    // as wide as the coordinates go, cut from a small rectangle, leaves a
    // mask of the rectangle's size.
    NxRgnIOS strip = Rect(-1000000000, 4, 1000000000, 6);
    // The strip is 2,000,000,000 wide, which still fits a 32-bit int; a mask sized from it, not
    // from the first source, would be enormous.
    EXPECT_EQ(result.CombineRgn(&empty, &strip, RGN_DIFF), kRgnNull);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(result.CombineRgn(&a, &strip, RGN_DIFF), kRgnComplex);
    ASSERT_NE(result.GetMaskContext(), nullptr);
    EXPECT_EQ(result.GetMaskContext()->Width(), 10);
    ExpectPixels(
        result, [](int x, int y) { return x >= 0 && x < 10 && y >= 0 && y < 10 && (y < 4 || y >= 6); },
        "a strip cut from a rectangle");

    NxRgnIOS same = Rect(0, 0, 10, 10);
    // Nothing is left set, yet the type is kRgnComplex and the mask keeps its width of 10. A
    // caller cannot take kRgnComplex as proof that some pixel is inside.
    EXPECT_EQ(result.CombineRgn(&a, &same, RGN_XOR), kRgnComplex);
    ASSERT_NE(result.GetMaskContext(), nullptr);
    EXPECT_EQ(result.GetMaskContext()->Width(), 10);
    ExpectPixels(
        result, [](int, int) { return false; }, "xor of equal rectangles");

    NxRgnIOS ellipse;
    ellipse.CreateEllipticRgn(0, 0, 20, 10);
    NxRgnIOS copy;
    // RGN_COPY needs only the first source, so the second may be null.
    EXPECT_EQ(copy.CombineRgn(&ellipse, nullptr, RGN_COPY), kRgnComplex);
    NxRgnIOS far = Rect(100, 100, 110, 110);
    EXPECT_EQ(copy.CombineRgn(&copy, &far, RGN_AND), kRgnNull);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(Region, ShapesPixelByPixel) {
    NxRgnIOS ellipse;
    ellipse.CreateEllipticRgn(2, 4, 22, 14);
    ExpectPixels(
        ellipse,
        [](int x, int y) {
            // A pixel counts by its centre, hence the 0.5. The box 2..22 by 4..14 gives centre
            // (12, 9) and radii 10 and 5. Pixel (2, 9) yields 0.9025 + 0.01 and is in; pixel (2,
            // 4) yields 0.9025 + 0.81 and is out.
            const double dx = (x + 0.5 - 12) / 10, dy = (y + 0.5 - 9) / 5;
            return dx * dx + dy * dy <= 1;
        },
        "ellipse");

    NxRgnIOS rounded;
    // The last two arguments are the full width and height of the corner ellipse, so the radii are
    // 4 and 3. The straight edges therefore begin at x = 4 on the top row and y = 3 in the left
    // column.
    rounded.CreateRoundRectRgn(0, 0, 20, 10, 8, 6);
    EXPECT_FALSE(rounded.Contains(0, 0));
    EXPECT_TRUE(rounded.Contains(4, 0));
    EXPECT_TRUE(rounded.Contains(0, 3));
    EXPECT_FALSE(rounded.Contains(19, 9));
    EXPECT_TRUE(rounded.Contains(10, 5));

    // A five-pointed star: its centre is inside by winding, outside by even-odd.
    tagPOINT star[] = {{12, 0}, {19, 22}, {0, 8}, {24, 8}, {5, 22}};
    NxRgnIOS winding, evenOdd;
    // Fill mode 2 is winding, 1 is even-odd. A ray going right from the centre crosses two edges,
    // both running downwards: the winding number is 2, so inside, but the crossing count is even,
    // so outside. In the top arm, at (12, 3), it crosses one edge.
    winding.CreatePolygonRgn(star, 5, 2);
    evenOdd.CreatePolygonRgn(star, 5, 1);
    tagRECT box{};
    winding.GetRgnBox(&box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 24);
    EXPECT_EQ(box.bottom, 22);
    EXPECT_TRUE(winding.Contains(12, 12));
    EXPECT_FALSE(evenOdd.Contains(12, 12));
    EXPECT_TRUE(evenOdd.Contains(12, 3));

    // Two squares as one poly-polygon.
    tagPOINT squares[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {10, 10}, {14, 10}, {14, 14}, {10, 14}};
    // Splits the eight points into two closed outlines of four.
    int counts[] = {4, 4};
    NxRgnIOS pair;
    ASSERT_TRUE(pair.CreatePolyPolygonRgn(squares, counts, 2, 1));
    ExpectPixels(
        pair, [](int x, int y) { return InRect(0, 0, 4, 4)(x, y) || InRect(10, 10, 14, 14)(x, y); },
        "two squares");
    EXPECT_FALSE(pair.CreatePolyPolygonRgn(squares, counts, 0, 1));
}

TEST(Region, RectInRegionAnswersFromTheArea) {
    NxRgnIOS ellipse;
    ellipse.CreateEllipticRgn(0, 0, 20, 20);
    // `corner` lies within the ellipse's bounding box but touches none of its pixels: even (1, 1)
    // gives 0.7225 + 0.7225, above 1. `reversed` is `middle` with its edges swapped and has to
    // answer alike.
    tagRECT far{100, 100, 120, 120}, corner{0, 0, 2, 2}, middle{9, 9, 11, 11}, reversed{11, 11, 9, 9};
    EXPECT_FALSE(ellipse.RectInRegion(&far));
    EXPECT_FALSE(ellipse.RectInRegion(&corner));
    EXPECT_TRUE(ellipse.RectInRegion(&middle));
    EXPECT_TRUE(ellipse.RectInRegion(&reversed));

    NxRgnIOS rect = Rect(0, 0, 10, 10);
    tagRECT touching{10, 0, 20, 10};
    EXPECT_FALSE(rect.RectInRegion(&touching));
    EXPECT_TRUE(rect.RectInRegion(&middle));
    NxRgnIOS empty;
    EXPECT_FALSE(empty.RectInRegion(&middle));
}

TEST(Region, CopiesOwnTheirMasks) {
    auto* ellipse = new NxRgnIOS;
    ellipse->CreateEllipticRgn(0, 0, 10, 10);
    NxRgnIOS copy(*ellipse);
    NxRgnIOS assigned;
    // Gives the target an area of its own first, so the assignment has to replace it.
    assigned.CreateRectRgn(1, 2, 3, 4);
    assigned = *ellipse;
    // From here on the copies must not depend on the source; one that merely pointed into it would
    // read freed memory.
    delete ellipse;
    EXPECT_EQ(copy.Type(), kRgnComplex);
    EXPECT_TRUE(copy.Contains(5, 5));
    EXPECT_FALSE(assigned.Contains(0, 0));
    EXPECT_TRUE(assigned.Contains(5, 5));
    assigned.Empty();
    // The box pointer may be null when only the type is wanted.
    EXPECT_EQ(assigned.GetRgnBox(nullptr), kRgnCleared);
    EXPECT_EQ(assigned.GetMaskContext(), nullptr);
}

// Stripes cut from a region one after another, as a striped run's clip is
// made, leave every other row band; a copy taken between two cuts keeps
// the region as it was when copied.
TEST(Region, StripesCutInTurnLeaveTheBandsBetween) {
    NxRgnIOS region = Rect(0, 0, 20, 27);
    NxRgnIOS copy;
    for (int s = 0, i = 0; s < 27; s += 5, ++i) {
        // Cuts rows 0-1, 5-6 and so on to 25-26, overshooting the region on both sides.
        NxRgnIOS band = Rect(-2, s, 24, std::min(s + 2, 27));
        EXPECT_EQ(region.CombineRgn(&region, &band, RGN_DIFF), kRgnComplex);
        // Taken after the second cut, so the copy lacks rows 0, 1, 5 and 6 but keeps row 10, which
        // the next cut removes from `region`.
        if (i == 1) copy = region;
    }
    ExpectPixels(
        region, [](int x, int y) { return x >= 0 && x < 20 && y >= 0 && y < 27 && y % 5 >= 2; },
        "all stripes cut");
    ExpectPixels(
        copy,
        [](int x, int y) { return x >= 0 && x < 20 && y >= 0 && y < 27 && !(y < 2 || (y >= 5 && y < 7)); },
        "copy after two stripes");
    // Cut from a copy that shares its mask, the copy's source stays whole.
    NxRgnIOS shared = copy;
    NxRgnIOS corner = Rect(0, 0, 10, 27);
    EXPECT_EQ(shared.CombineRgn(&shared, &corner, RGN_DIFF), kRgnComplex);
    ExpectPixels(
        shared,
        [](int x, int y) { return x >= 10 && x < 20 && y >= 0 && y < 27 && !(y < 2 || (y >= 5 && y < 7)); },
        "copy cut again");
    ExpectPixels(
        copy,
        [](int x, int y) { return x >= 0 && x < 20 && y >= 0 && y < 27 && !(y < 2 || (y >= 5 && y < 7)); },
        "the copy it came from");
}

// The overlap of two rectangles is all set: its copies, taken before its
// mask is first asked for, answer the same full mask; a stripe cut from it
// leaves them whole; and one too large to hold a mask is empty.
TEST(Region, OverlapOfRectanglesIsWholeAndSharedByItsCopies) {
    // The overlap of the first two runs from (5, 2) to (10, 10), hence the mask of 5 x 8 below.
    NxRgnIOS a = Rect(0, 0, 10, 10), b = Rect(5, 2, 15, 12), stripe = Rect(0, 4, 20, 6);
    const Shape whole = InRect(5, 2, 10, 10);
    const Shape cut = [&](int x, int y) { return whole(x, y) && (y < 4 || y >= 6); };
    NxRgnIOS overlap;
    EXPECT_EQ(overlap.CombineRgn(&a, &b, RGN_AND), kRgnComplex);
    NxRgnIOS copy = overlap;
    tagRECT inside{6, 3, 7, 4}, outside{0, 0, 5, 2};
    EXPECT_TRUE(copy.RectInRegion(&inside));
    EXPECT_FALSE(copy.RectInRegion(&outside));
    ExpectPixels(copy, whole, "copy of the overlap");
    const RegionMask* mask = copy.GetMaskContext();
    ASSERT_NE(mask, nullptr);
    // Compares addresses: both regions hand out one mask object, not two equal ones.
    EXPECT_EQ(overlap.GetMaskContext(), mask);
    EXPECT_EQ(mask->Width(), 5);
    EXPECT_EQ(mask->Height(), 8);
    EXPECT_TRUE(mask->IsFull());

    // The mask is shared at this point, so the cut has to go into a separate one, or `copy` would
    // lose rows 4 and 5 too.
    EXPECT_EQ(overlap.CombineRgn(&overlap, &stripe, RGN_DIFF), kRgnComplex);
    ExpectPixels(overlap, cut, "stripe cut from the overlap");
    ExpectPixels(copy, whole, "its copy");
    EXPECT_TRUE(copy.GetMaskContext()->IsFull());

    NxRgnIOS alone;
    alone.CombineRgn(&a, &b, RGN_AND);
    EXPECT_EQ(alone.CombineRgn(&alone, &stripe, RGN_DIFF), kRgnComplex);
    ExpectPixels(alone, cut, "stripe cut from an overlap no copy shares");

    // The overlap would be 65,535 x 65,535 = 4,294,836,225 pixels, more than a signed 32-bit int
    // can count. `alone` still holds the earlier cut and must end up empty, not keep it.
    NxRgnIOS huge = Rect(0, 0, 65536, 65536), alsoHuge = Rect(1, 1, 65536, 65536);
    EXPECT_EQ(alone.CombineRgn(&huge, &alsoHuge, RGN_AND), kRgnNull);
    EXPECT_TRUE(alone.IsEmpty());
}
