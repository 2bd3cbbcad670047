// Handles, cursors, hit testing, moves and turns, and the decorations the
// base object draws on a screen canvas.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FixtureKinds.h"
#include "canvas/NxCanvas.h"
#include "files/NxFolders.h"
#include "qek/QEKdata.h"

namespace ngxcore {
namespace {

// The operator sits in the unnamed namespace, which argument-dependent lookup does not search, so
// the templates behind EXPECT_EQ would not find it. The point checks therefore compare in place,
// inside EXPECT_TRUE.
bool operator==(const tagPOINT& a, const tagPOINT& b) {
    return a.x == b.x && a.y == b.y;
}

// Handles count row by row from the top left and skip the middle: 1 to 3 on the top edge, 4 and 5
// at the sides, 6 to 8 on the bottom edge. The centre comes last, as 9.
TEST(NxObjHandles, PositionsOfTheNineHandles) {
    CNxObj o(CRect(0, 0, 100, 50));
    const tagPOINT expected[] = {{0, 0},  {50, 0},  {100, 0},  {0, 25}, {100, 25},
                                 {0, 50}, {50, 50}, {100, 50}, {50, 25}};
    for (int h = 1; h <= 9; ++h) EXPECT_TRUE(o.GetHandle(h, INxObj::SelectObject) == expected[h - 1]) << h;
    // A number outside 1 to 9 gives (-1, -1), which is also a possible point, so a caller has to
    // check the number and not the result.
    EXPECT_TRUE(o.GetHandle(0, INxObj::SelectObject) == (tagPOINT{-1, -1}));
    EXPECT_TRUE(o.GetHandle(10, INxObj::SelectPoint) == (tagPOINT{-1, -1}));
    // The centre has a position but is not counted, and the count stays 8 even when nothing is
    // selected.
    EXPECT_EQ(o.GetHandleCount(INxObj::SelectNone), 8);
    // The size is added on both sides of the handle's point: handle 3 is at (100, 0), so {4, 2}
    // gives x 96 to 104 and y -2 to 2, twice the size passed in.
    EXPECT_EQ(o.GetHandleRect(3, tagSIZE{4, 2}, INxObj::SelectObject), CRect(96, -2, 104, 2));

    // Splitting a position into its column and row and joining them again must give the same
    // number, for the centre as well.
    for (int p = 1; p <= 9; ++p)
        EXPECT_EQ(CNxObj::GetPosIndex(CNxObj::GetHorizontalIndex(p), CNxObj::GetVerticalIndex(p)), p);
    EXPECT_EQ(CNxObj::GetHorizontalIndex(0), -1);
    EXPECT_EQ(CNxObj::GetVerticalIndex(10), -1);
    EXPECT_EQ(CNxObj::GetPosIndex(3, 0), 0);
    // Position 9 centres the inner rectangle: (100 - 10) / 2 = 45 and (100 - 20) / 2 = 40.
    // Position 8 aligns it to the bottom right, at 100 - 10 = 90 and 100 - 20 = 80.
    EXPECT_EQ(CNxObj::GetPositionRect(CRect(0, 0, 100, 100), CRect(0, 0, 10, 20), 9), CRect(45, 40, 55, 60));
    EXPECT_EQ(CNxObj::GetPositionRect(CRect(0, 0, 100, 100), CRect(0, 0, 10, 20), 8),
              CRect(90, 80, 100, 100));
    // An unknown position returns the inner rectangle where it was; it is not even moved to the
    // outer one's corner at (50, 50).
    EXPECT_EQ(CNxObj::GetPositionRect(CRect(50, 50, 100, 100), CRect(0, 0, 10, 20), 11), CRect(0, 0, 10, 20));
}

// Mirroring one axis swaps the cursors of the two diagonals, and mirroring both restores them. The
// cursors of handles 2, 5 and 9 are the same in all four cases.
TEST(NxObjHandles, CursorsFollowMirroring) {
    struct Case {
        CRect rect;
        int h1, h3;
    } cases[] = {{CRect(0, 0, 10, 10), 32642, 32643},
                 {CRect(10, 0, 0, 10), 32643, 32642},
                 {CRect(0, 10, 10, 0), 32643, 32642},
                 {CRect(10, 10, 0, 0), 32642, 32643}};
    for (const auto& c : cases) {
        CNxObj o(c.rect);
        EXPECT_EQ(o.GetHandleCursor(1, INxObj::SelectObject), c.h1);
        EXPECT_EQ(o.GetHandleCursor(8, INxObj::SelectObject), c.h1);
        EXPECT_EQ(o.GetHandleCursor(3, INxObj::SelectObject), c.h3);
        EXPECT_EQ(o.GetHandleCursor(6, INxObj::SelectObject), c.h3);
        EXPECT_EQ(o.GetHandleCursor(2, INxObj::SelectObject), 32645);
        EXPECT_EQ(o.GetHandleCursor(5, INxObj::SelectObject), 32644);
        EXPECT_EQ(o.GetHandleCursor(9, INxObj::SelectObject), 51);
    }
}

TEST(NxObjHandles, HitTesting) {
    // A small object whose handles overlap: the higher number wins.
    CNxObj o(CRect(0, 0, 10, 10));
    // (5, 0) lies in the handles 1 to 5.
    EXPECT_EQ(o.HitTest(tagPOINT{5, 0}, nullptr, tagSIZE{8, 8}, INxObj::SelectObject), 5);
    // The centre handle takes no part: at (5, 5) with size 8 it would cover -3 to 13 on both axes
    // and so contain this point and the one before, yet the answers are 8 and 5.
    EXPECT_EQ(o.HitTest(tagPOINT{9, 9}, nullptr, tagSIZE{8, 8}, INxObj::SelectObject), 8);
    EXPECT_EQ(o.HitTest(tagPOINT{50, 50}, nullptr, tagSIZE{8, 8}, INxObj::SelectObject), 0);
    CNxObj big(CRect(0, 0, 100, 50));
    EXPECT_EQ(big.HitTest(tagPOINT{51, 2}, nullptr, tagSIZE{4, 4}, INxObj::SelectObject), 2);
    EXPECT_EQ(big.HitTest(tagPOINT{104, 25}, nullptr, tagSIZE{4, 4}, INxObj::SelectObject), 0)
        << "the right edge of a handle is outside";
    // With SelectNone the result is no handle number but 1 for inside and 0 for outside. The right
    // edge is exclusive here too, so x = 100 misses.
    EXPECT_EQ(big.HitTest(tagPOINT{99, 49}, nullptr, tagSIZE{4, 4}, INxObj::SelectNone), 1);
    EXPECT_EQ(big.HitTest(tagPOINT{100, 25}, nullptr, tagSIZE{4, 4}, INxObj::SelectNone), 0);
    // A reversed rectangle is hit as if its edges were in order, 0 to 100 by 0 to 50.
    CNxObj reversed(CRect(100, 50, 0, 0));
    EXPECT_EQ(reversed.HitTest(tagPOINT{10, 10}, nullptr, tagSIZE{4, 4}, INxObj::SelectNone), 1);
    EXPECT_TRUE(reversed.Intersects(CRect(90, 40, 200, 200)));
    // Sharing just the edge x = 100 is no intersection, as the rectangles have no area in common.
    EXPECT_FALSE(reversed.Intersects(CRect(100, 0, 200, 50)));
}

// The corner opposite the dragged handle stays fixed, and the shorter pull is stretched to the
// reference's 2:1. From (0, 0), the pull (80, 10) becomes (80, 40) and (10, 40) becomes (80, 40).
TEST(NxObjHandles, ShiftKeepsTheReferenceProportions) {
    CNxObj o(CRect(0, 0, 100, 50));
    const CRect ref(0, 0, 100, 50);
    auto at = [&](int h, tagPOINT p) { return o.GetShiftPoint(h, p, INxObj::SelectObject, ref); };
    EXPECT_TRUE(at(8, {80, 10}) == (tagPOINT{80, 40}));
    EXPECT_TRUE(at(8, {10, 40}) == (tagPOINT{80, 40}));
    // Each axis keeps its own sign, so a drag past the fixed corner still mirrors the object: -80
    // stays negative while y grows to 40.
    EXPECT_TRUE(at(8, {-80, 10}) == (tagPOINT{-80, 40}));
    // Handle 1 is measured from the fixed corner (100, 50): the pull is (-80, -10), stretched to
    // (-80, -40), which ends at (20, 10).
    EXPECT_TRUE(at(1, {20, 40}) == (tagPOINT{20, 10}));
    EXPECT_TRUE(at(6, {60, 10}) == (tagPOINT{60, 20}));
    // Edge handles change one dimension and are left alone, as are corner handles when points
    // rather than the object are being edited.
    EXPECT_TRUE(at(2, {7, 9}) == (tagPOINT{7, 9}));
    EXPECT_TRUE(o.GetShiftPoint(8, {7, 9}, INxObj::SelectPoint, ref) == (tagPOINT{7, 9}));
    EXPECT_TRUE(at(8, {7, 9}) == (tagPOINT{18, 9}));
    // A reference without width or height has no usable ratio. The axis that is zero in the
    // reference collapses onto the fixed corner and the other follows the pointer, with no
    // division by zero.
    EXPECT_TRUE(o.GetShiftPoint(8, {7, 9}, INxObj::SelectObject, CRect(0, 0, 0, 50)) == (tagPOINT{0, 9}));
    EXPECT_TRUE(o.GetShiftPoint(8, {7, 9}, INxObj::SelectObject, CRect(0, 0, 10, 0)) == (tagPOINT{7, 0}));
}

TEST(NxObjHandles, MovesAndTurns) {
    CNxObj o(CRect(0, 0, 100, 50));
    // The result tells whether anything changed, so moving an object to where it already is gives
    // false.
    EXPECT_FALSE(o.MoveTo(CRect(0, 0, 100, 50)));
    EXPECT_FALSE(o.MoveTo(0, 0));
    EXPECT_TRUE(o.MoveTo(5, -5));
    EXPECT_EQ(o.m_rect, CRect(5, -5, 105, 45));
    // Handle 8 sets right and bottom and leaves left and top at 5 and -5. The edges are stored as
    // they fall, without being put in order.
    EXPECT_TRUE(o.MoveHandleTo(nullptr, 8, tagPOINT{0, -10}, INxObj::SelectObject, false));
    EXPECT_EQ(o.m_rect, CRect(5, -5, 0, -10)) << "a handle may turn the rectangle inside out";
    EXPECT_FALSE(o.MoveHandleTo(nullptr, 11, tagPOINT{0, 0}, INxObj::SelectObject, false));

    CNxObj square(CRect(0, 0, 10, 10));
    // With 1 as the second argument the object keeps its proportions: a square in 200 x 100
    // becomes 100 x 100. Position 0 leaves it at the top left, and position 9 centres it at (200 -
    // 100) / 2 = 50. With 0 it fills the whole target.
    EXPECT_TRUE(square.MoveTo(CRect(0, 0, 200, 100), 1, 0, CRect()));
    EXPECT_EQ(square.m_rect, CRect(0, 0, 100, 100));
    CNxObj centred(CRect(0, 0, 10, 10));
    EXPECT_TRUE(centred.MoveTo(CRect(0, 0, 200, 100), 1, 9, CRect()));
    EXPECT_EQ(centred.m_rect, CRect(50, 0, 150, 100));
    EXPECT_TRUE(centred.MoveTo(CRect(0, 0, 200, 100), 0, 9, CRect()));
    EXPECT_EQ(centred.m_rect, CRect(0, 0, 200, 100));

    CNxObj turned(CRect(0, 0, 100, 50));
    EXPECT_TRUE(turned.Rotate(90));
    // A quarter turn swaps width and height about the centre (50, 25): 50 wide gives x 25 to 75,
    // and 100 high gives y -25 to 75.
    EXPECT_EQ(turned.m_rect, CRect(25, -25, 75, 75));
    EXPECT_EQ(turned.GetObjectAngle(), 90);
    // The angle is absolute, not added to the present one, so asking for 90 again changes nothing.
    EXPECT_FALSE(turned.Rotate(90));
    CNxObj odd(CRect(0, 0, 100, 50));
    EXPECT_TRUE(odd.Rotate(45));
    // At an angle that is no quarter turn the rectangle stays as it is and just the angle is
    // recorded.
    EXPECT_EQ(odd.m_rect, CRect(0, 0, 100, 50));
    EXPECT_EQ(odd.m_nAngle, 45);
}

// A canvas on a white image; the screen canvas reports 160 pixels per inch,
// one logical unit a pixel.
class DrawnObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string fonts, data, nxd, icu;
        GetResourceDir(fonts, data, nxd, icu);
        InitQEKdata(data);
    }
    DrawnObject()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    ~DrawnObject() override {
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Cairo may hold back drawing, so the surface is flushed before its memory is read. The stride
    // counts bytes, hence the byte pointer up to the row; the top byte of an RGB24 pixel is
    // undefined and is masked off.
    uint32_t Pixel(int x, int y) {
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;  // 0xRRGGBB
    }
    // The right and bottom limits are exclusive: 131, 10, 150, 29 covers 19 x 19 pixels.
    int CountPixels(uint32_t rgb, int x0 = 0, int y0 = 0, int x1 = 200, int y1 = 100) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y) == rgb;
        return n;
    }
    // Counts columns holding at least one such pixel, so the width of a badge is measured even
    // where its text interrupts the face.
    int ColumnsWith(uint32_t rgb) {
        int n = 0;
        for (int x = 0; x < 200; ++x) n += CountPixels(rgb, x, 0, x + 1, 100) > 0;
        return n;
    }

    NxCanvas canvas;
    // The surface must stay declared before the context: members are initialised in this order,
    // and the context is created from the surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// These are in the order Pixel returns, red in the high byte. Colours stored in objects have red
// in the low byte.
constexpr uint32_t kMoveBlue = 0x1F4EB4, kEditRed = 0xC83C1E, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;

TEST_F(DrawnObject, LockIconShowsItsCellWithMagentaTransparent) {
    // The pixel boxes below hold just at this resolution, where the icon is not scaled, so the
    // test stops here if it differs.
    ASSERT_EQ(canvas.GetDeviceCaps(88), 160);
    CNxObj both(CRect(10, 10, 150, 60));
    // Lock 5 combines the move lock, 4, with the edit lock, 1, so both colours must appear. The
    // box starts at 150 - 19 = 131.
    both.m_nLock = 5;
    both.Draw(&canvas, INxObj::LockIcon);
    // At 160 dpi the 19-pixel cell is drawn at its own size in the top right corner.
    EXPECT_GT(CountPixels(kMoveBlue, 131, 10, 150, 29), 20);
    EXPECT_GT(CountPixels(kEditRed, 131, 10, 150, 29), 20);
    EXPECT_EQ(CountPixels(kMagenta), 0);
    EXPECT_EQ(Pixel(131, 10), kWhite) << "the strip's magenta corner lets the page through";
    EXPECT_EQ(CountPixels(kWhite, 0, 0, 200, 100) + CountPixels(kMoveBlue) + CountPixels(kEditRed) +
                  CountPixels(0x3C3C3C),
              200 * 100)
        << "nothing outside the icon's own colours is drawn";
    EXPECT_EQ(CountPixels(kWhite, 0, 0, 131, 100), 131 * 100);

    // The first icon is still on the image, so this object sits lower down, where its icon's box
    // starts unpainted.
    CNxObj move(CRect(10, 70, 150, 95));
    move.m_nLock = 4;
    move.Draw(&canvas, INxObj::LockIcon);
    EXPECT_GT(CountPixels(kMoveBlue, 131, 70, 150, 89), 20);
    EXPECT_EQ(CountPixels(kEditRed, 131, 70, 150, 89), 0) << "the move lock is the left-hand cell";
}

TEST_F(DrawnObject, PrintDrawsNoDecorations) {
    CNxObj o(CRect(10, 10, 150, 60));
    o.m_nLock = 5;
    o.m_nLinkState = 2;
    o.m_nLinkID = 3;
    o.m_strMergeField = u"Name";
    o.Draw(&canvas, INxObj::Print | INxObj::LockIcon | INxObj::LinkIcon | INxObj::MergeIcon);
    EXPECT_EQ(CountPixels(kWhite), 200 * 100);
    o.Draw(&canvas, INxObj::Print | INxObj::Frame);
    EXPECT_GT(200 * 100 - CountPixels(kWhite), 0) << "the frame is drawn even when printing";
    // The checked area lies 10 pixels inside the object, clear of the frame's own thickness.
    EXPECT_EQ(CountPixels(kWhite, 20, 20, 140, 50), 120 * 30);
}

TEST_F(DrawnObject, LinkBadgeWidthFollowsTheIdentifier) {
    // Red in the canvas's 0xRRGGBB; the face of a parent's badge.
    for (uint32_t id : {99u, 100u}) {
        // ColumnsWith looks at the whole image, so the previous badge has to be painted over
        // before the next is measured.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        CNxObj o(CRect(10, 10, 150, 60));
        o.m_nLinkState = 2;
        o.m_nLinkID = id;
        o.Draw(&canvas, INxObj::LinkIcon);
        // Two digits give a face of 8 * 2 = 16 columns and three digits 12 * 2 = 24; 99 and 100
        // are the two sides of that step.
        EXPECT_EQ(ColumnsWith(0xFF0000), (id > 99 ? 12 : 8) * 2) << id;
        EXPECT_GT(CountPixels(0x808080), 0) << "the shadow shows";
    }
    CNxObj child(CRect(10, 10, 150, 60));
    child.m_nLinkState = 1;
    child.m_nLinkID = 1;
    child.Draw(&canvas, INxObj::LinkIcon);
    EXPECT_GT(CountPixels(0x0000FF), 0) << "a child's badge is blue";
}

TEST_F(DrawnObject, HandlesTemplatesAndInvalidation) {
    CNxObj o(CRect(40, 30, 120, 70));
    o.DrawHandle(&canvas, INxObj::SelectNone, 0);
    EXPECT_EQ(CountPixels(kWhite), 200 * 100);
    o.DrawHandle(&canvas, INxObj::SelectObject, 0);
    // The default style fills the first eight handles with 0x00F0A06E (0x6EA0F0 here).
    EXPECT_GT(CountPixels(0x6EA0F0, 32, 22, 48, 38), 0);
    EXPECT_GT(CountPixels(0x6EA0F0, 112, 62, 128, 78), 0);
    EXPECT_EQ(CountPixels(0x6EA0F0, 60, 40, 100, 60), 0);

    canvas.SetBkColor(0x00FF00);
    o.DrawTemplateObject(&canvas, 0);
    EXPECT_EQ(Pixel(80, 50), 0x00FF00u);
    EXPECT_NE(Pixel(40, 30), 0x00FF00u) << "a grey border inside the rectangle";

    // Earlier invalid areas are cleared first, so the rectangle read next belongs to this object
    // alone. It reaches 9 units beyond the object on each side, as 40 - 9 = 31 and 120 + 9 = 129,
    // and so takes in the handles.
    canvas.ValidateRect();
    o.Invalidate(&canvas);
    EXPECT_EQ(canvas.GetInvalidRect(), CRect(31, 21, 129, 79));
    o.Invalidate(nullptr);

    // The tracker reports the rectangle the drag would give, here with the bottom right corner at
    // (160, 90), without leaving the object changed.
    tagRECT out{};
    o.DrawTrackerHandle(&canvas, 8, tagPOINT{160, 90}, INxObj::SelectObject, &out, false);
    EXPECT_EQ(CRect(out), CRect(40, 30, 160, 90));
    EXPECT_EQ(o.m_rect, CRect(40, 30, 120, 70)) << "the object is put back";
    o.DrawTrackerHandleBase(&canvas, 1, tagPOINT{0, 0}, INxObj::SelectObject, &out);
    EXPECT_EQ(CRect(out), CRect(0, 0, 120, 70));
}

TEST_F(DrawnObject, WidePensPullTheFarEdgesInAndSampleColours) {
    CNxObj o;
    NxPen wide(0, 10, 0u);
    NxPen* old = canvas.SelectObject(&wide);
    CRect r(0, 0, 50, 40), reversed(50, 40, 0, 0);
    o.AdjustRect(&canvas, r);
    // The larger coordinate is pulled in by one whichever member holds it: in the reversed
    // rectangle left goes from 50 to 49 and top from 40 to 39.
    o.AdjustRect(&canvas, reversed);
    EXPECT_EQ(r, CRect(0, 0, 49, 39));
    EXPECT_EQ(reversed, CRect(49, 39, 0, 0));
    EXPECT_EQ(canvas.GetCurrentPen(), &wide) << "the pen is selected back";
    NxPen thin(0, 1, 0u);
    canvas.SelectObject(&thin);
    CRect untouched(0, 0, 50, 40);
    o.AdjustRect(&canvas, untouched);
    EXPECT_EQ(untouched, CRect(0, 0, 50, 40));
    // The wide pen is selected again so that m_nAdjustDraw alone accounts for the rectangle
    // staying as it is.
    canvas.SelectObject(&wide);
    o.m_nAdjustDraw = 0;
    o.AdjustRect(&canvas, untouched);
    EXPECT_EQ(untouched, CRect(0, 0, 50, 40));
    // The canvas outlives the two local pens, so its former pen goes back before they are
    // destroyed.
    canvas.SelectObject(old);

    canvas.SetTextColor(0x0000FF);
    canvas.SetBkColor(0x00FF00);
    // Mono takes the canvas's text and background colours, while Normal uses the object's own,
    // still white here.
    EXPECT_EQ(o.GetDrawColor(INxObj::Pen, &canvas, INxObj::Mono), 0x0000FFu);
    EXPECT_EQ(o.GetDrawColor(INxObj::Back, &canvas, INxObj::Mono), 0x00FF00u);
    EXPECT_EQ(o.GetDrawColor(INxObj::Back, &canvas, INxObj::Normal), 0xFFFFFFu);
    // Black (the system colour of this platform) unless a colour is black already.
    EXPECT_EQ(o.GetAltBkColor(), 0xFFFFFFu);
    o.SetSampleColor(&canvas);
    EXPECT_EQ(o.GetColor(INxObj::Brush), 0x0000FFu);
    EXPECT_EQ(o.GetColor(INxObj::Pen), 0x0000FFu);
    EXPECT_EQ(o.GetColor(INxObj::Back), 0x00FF00u);
    EXPECT_EQ(o.GetAltBkColor(), 0u);
}

TEST(NxObjBitmaps, CommittedIconsAreTheGeneratorsOutput) {
    const std::string root = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle";
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/nxobj-bitmaps-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string command = "/usr/bin/python3 '" + root + "/tools/make_bitmaps.py' --out '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    for (const char* name : {"merge.bmp", "LockIcon.bmp"}) {
        const std::string generated = read(std::string(dir) + "/" + name);
        // A file that cannot be opened reads as an empty string, so without this check two missing
        // files would compare equal.
        EXPECT_FALSE(generated.empty()) << name;
        EXPECT_EQ(generated, read(root + "/" + name)) << name;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

}  // namespace
}  // namespace ngxcore
