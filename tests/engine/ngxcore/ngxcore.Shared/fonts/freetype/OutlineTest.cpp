// Outlines flattened into polygons, and the synthetic bold and italic.
#include "FreeTypeFixture.h"

using namespace ngxcore;
using ngxtest::Font;

namespace {

// An outline made of the given 26.6 points and contours.
struct Outline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    FT_Outline o{};
    void Add(long x, long y, char tag = FT_CURVE_TAG_ON) {
        points.push_back({x, y});
        tags.push_back(tag);
    }
    // FreeType stores the index of a contour's last point, not a count, so this comes after the
    // contour's points and needs at least one.
    void EndContour() { contours.push_back(static_cast<short>(points.size() - 1)); }
    // The outline points into the vectors and owns nothing. Call this after the last Add, since a
    // growing vector may move its data, and keep the object alive while the result is used.
    FT_Outline* Get() {
        o.n_points = static_cast<short>(points.size());
        o.n_contours = static_cast<short>(contours.size());
        o.points = points.data();
        o.tags = tags.data();
        o.contours = contours.data();
        return &o;
    }
};

TEST(GlyphOutline, SquareAndEmptyOutlines) {
    Outline square;
    square.Add(0, 0);
    square.Add(640, 0);
    square.Add(640, 640);
    square.Add(0, 640);
    square.EndContour();
    std::vector<tagPOINTF> points;
    std::vector<int> counts;
    ASSERT_EQ(NxFreeType::GetTTFPolygon(square.Get(), points, counts), 1);
    // Four corners and the closing line back to the first make five points.
    ASSERT_EQ(counts[0], 5);
    // Input is in 26.6 and output in pixels: 640 / 64 is 10.
    EXPECT_FLOAT_EQ(points[2].x, 10.0f);
    EXPECT_FLOAT_EQ(points[4].x, points[0].x);
    EXPECT_FLOAT_EQ(points[4].y, points[0].y);
    // Buffers too small for the outline fail instead of overflowing.
    tagPOINTF few[4];
    int fewCounts[NxFreeType::kMaxPolygons];
    // The square needs five points, so room for four is one short and the result is 0 polygons.
    EXPECT_EQ(NxFreeType::GetTTFPolygon(square.Get(), few, fewCounts, 4), 0);

    Outline empty;
    EXPECT_EQ(NxFreeType::GetTTFPolygon(empty.Get(), points, counts), 0);
}

TEST(GlyphOutline, ConicPiecesFollowTheDeviation) {
    struct Case {
        // The deviation is the distance of twice the control point from the sum of the ends: 2 *
        // 125 is 250 in 26.6, or 1000 in 24.8. Each halving of the curve quarters it and doubles
        // the pieces, so 1000 takes two halvings and gives four.
        long controlY;  // 26.6; the deviation in 24.8 is 8 times it
        int points;     // move, the conic's pieces, and the closing line
    };
    // 8 → 64 (one piece); 125 → 1000 → 250 → 62 (four pieces).
    const Case cases[] = {{8, 1 + 1 + 1}, {125, 1 + 4 + 1}};
    for (const Case& c : cases) {
        Outline arc;
        arc.Add(0, 0);
        arc.Add(320, c.controlY, FT_CURVE_TAG_CONIC);
        arc.Add(640, 0);
        arc.EndContour();
        std::vector<tagPOINTF> points;
        std::vector<int> counts;
        ASSERT_EQ(NxFreeType::GetTTFPolygon(arc.Get(), points, counts), 1);
        EXPECT_EQ(counts[0], c.points) << c.controlY;
        // The last point is the closing line, so the one before it is the end of the curve.
        EXPECT_FLOAT_EQ(points[counts[0] - 2].x, 10.0f);
    }
}

TEST(GlyphOutline, FlatCubicAddsOnlyItsEndPoint) {
    Outline cubic;
    cubic.Add(0, 0);
    cubic.Add(200, 0, FT_CURVE_TAG_CUBIC);
    cubic.Add(400, 0, FT_CURVE_TAG_CUBIC);
    cubic.Add(640, 0);
    cubic.Add(640, 640);
    cubic.EndContour();
    std::vector<tagPOINTF> points;
    std::vector<int> counts;
    ASSERT_EQ(NxFreeType::GetTTFPolygon(cubic.Get(), points, counts), 1);
    // Both control points lie on the line between the ends, so the curve is not split and neither
    // of them reaches the polygon.
    EXPECT_EQ(counts[0], 4);  // move, cubic end, line, closing line
}

TEST(GlyphOutline, FlatCurveOnEitherEdgeOfTheBoxKeepsTheCorner) {
    // A 10-pixel square whose top or bottom edge is drawn as a flat curve.
    struct Case {
        const char* name;
        bool top;
        bool cubic;
    };
    const Case cases[] = {
        {"conic on top", true, false},
        {"conic on bottom", false, false},
        {"cubic on top", true, true},
        {"cubic on bottom", false, true},
    };
    for (const Case& c : cases) {
        Outline square;
        // Adds the control points alone; the corners added before and after the call are the ends
        // of the curve. From 640 to 0 a cubic gets 427 and 214, a conic 320.
        auto flatEdge = [&](long y, long fromX, long toX) {
            if (c.cubic) {
                square.Add(fromX + (toX - fromX) / 3, y, FT_CURVE_TAG_CUBIC);
                square.Add(fromX + 2 * (toX - fromX) / 3, y, FT_CURVE_TAG_CUBIC);
            } else {
                square.Add((fromX + toX) / 2, y, FT_CURVE_TAG_CONIC);
            }
        };
        square.Add(0, 0);
        // A contour is defined by the order of its points, so the controls have to go between the
        // two corners of their edge.
        if (!c.top) flatEdge(0, 0, 640);
        square.Add(640, 0);
        square.Add(640, 640);
        if (c.top) flatEdge(640, 640, 0);
        square.Add(0, 640);
        square.EndContour();
        std::vector<tagPOINTF> points;
        std::vector<int> counts;
        ASSERT_EQ(NxFreeType::GetTTFPolygon(square.Get(), points, counts), 1) << c.name;
        // A flat curve must give the same polygon as a straight edge: no control point, no
        // repeated corner and none lost. Multiples of 64 convert exactly, so the comparison needs
        // no tolerance.
        const std::vector<std::pair<float, float>> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        std::vector<std::pair<float, float>> got;
        for (const tagPOINTF& p : points) got.emplace_back(p.x, p.y);
        EXPECT_EQ(got, corners) << c.name;
    }
}

// These tests need a real loaded glyph and so the font set-up, while the outlines above are built
// by hand.
class GlyphSlot : public ngxtest::FreeTypeTest {};

TEST_F(GlyphSlot, LetterOHasTwoPolygonsAndSyntheticStylesChangeTheGlyph) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"DejaVu Sans", -720);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    ASSERT_EQ(FT_Load_Char(face, 'O', 0x208), 0);
    std::vector<tagPOINTF> points;
    std::vector<int> counts;
    // The outer and the inner contour each give a polygon.
    EXPECT_EQ(NxFreeType::GetTTFPolygon(&face->glyph->outline, points, counts), 2);

    const FT_Pos advance = face->glyph->metrics.horiAdvance;
    // The wanted weight equals the face's own, so nothing is emboldened and the advance stays.
    NxFreeType::FT_GlyphSlot_Embolden2(face->glyph, 400, 400);
    EXPECT_EQ(face->glyph->metrics.horiAdvance, advance);
    // Weight 800 over an unknown face weight: em / 24.
    NxFreeType::FT_GlyphSlot_Embolden2(face->glyph, 800, 0);
    // 720 * 64 / 24 is 1920 in 26.6, so the advance grows by 30 pixels.
    EXPECT_NEAR(face->glyph->metrics.horiAdvance - advance, 720 * 64 / 24, 2);

    // The shear: a point one pixel up moves right by xy.
    struct Case {
        long escapement;
        CSize size;
        FT_Pos dx, dy;  // of the point (0, 65536) and (65536, 0)
    };
    // 0x5800 is a slope of 0.34375. Half the vertical size doubles it to 0xB000, and a quarter
    // turn moves the shear to the y axis with its sign reversed.
    const Case cases[] = {
        {0, CSize(720, 720), 0x5800, 0}, {0, CSize(720, 360), 0xB000, 0}, {900, CSize(720, 720), 0, -0x5800}};
    for (const Case& c : cases) {
        // Shearing changes the outline in the slot, so each case starts from a fresh load.
        ASSERT_EQ(FT_Load_Char(face, 'l', 0x208), 0);
        FT_Outline& o = face->glyph->outline;
        // Points one unit of 16.16 along each axis turn into the matrix entries themselves, so the
        // shear can be read from the moved coordinates.
        o.points[0] = {0, 65536};
        o.points[1] = {65536, 0};
        NxFreeType::FT_GlyphSlot_Oblique2(face->glyph, c.escapement, 0, c.size);
        EXPECT_EQ(o.points[0].x, c.dx) << c.escapement;
        EXPECT_EQ(o.points[1].y, c.dy) << c.escapement;
    }
}

}  // namespace
