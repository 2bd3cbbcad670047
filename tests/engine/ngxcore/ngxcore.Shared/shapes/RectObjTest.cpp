// The rectangle object: corner size through moves, handles and turns, the
// shape hit test, drawing, and the "rectStyle" element.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cairo.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "canvas/NxCanvas.h"
#include "gdi/NxRgn.h"
#include "objects/NxObjRegistry.h"
#include "ObjectXml.h"
#include "package/NgxCtrl.h"
#include "shapes/RectObj.h"

namespace ngxcore {
namespace {

using S = IRectObj::Shape;

// The constructor sets both corner values to a quarter of the shorter side in whole numbers: 400 x
// 100 gives 100 / 4 = 25, and 3 x 100 gives 3 / 4 = 0. Construction does not lift that 0 to 1;
// RecalcRoundness and MoveTo do keep a minimum of 1.
TEST(RectObj, ConstructionAndRoundnessRules) {
    CRectObj d;
    std::u16string name;
    d.GetClassName(name);
    EXPECT_EQ(name, u"Rectangle");
    EXPECT_EQ(d.GetShape(), IRectObj::RECTANGLE);
    EXPECT_EQ(d.m_ptRoundness, CPoint(0, 0));
    EXPECT_EQ(d.GetHandleCount(INxObj::SelectObject), 8);
    EXPECT_FALSE(d.IsAtrEnable(0x40)) << "rectangles take no arrow heads";

    EXPECT_EQ(CRectObj(CRect(0, 0, 400, 100)).m_ptRoundness, CPoint(25, 25));
    EXPECT_EQ(CRectObj(CRect(0, 0, 3, 100)).m_ptRoundness, CPoint(0, 0));

    // The shorter side is 40, so the corners start at 10. SetShape changes the kind and nothing
    // else, and the rounded rectangle then reports a ninth handle in all three selection modes.
    CRectObj r(CRect(0, 0, 100, 40));
    r.SetShape(IRectObj::ROUNDRECTANGLE);
    EXPECT_EQ(r.m_ptRoundness, CPoint(10, 10)) << "SetShape alone keeps the corners";
    for (auto mode : {INxObj::SelectNone, INxObj::SelectObject, INxObj::SelectPoint})
        EXPECT_EQ(r.GetHandleCount(mode), 9);

    r.m_ptRoundness = CPoint(500, -7);
    // With false the current corners are only clamped, x to 1..width and y to 1..height, so (500,
    // -7) in a 100 x 40 box becomes (100, 1). With true they are thrown away and set anew to a
    // quarter of the shorter side.
    r.RecalcRoundness(false);
    EXPECT_EQ(r.m_ptRoundness, CPoint(100, 1));
    r.RecalcRoundness(true);
    EXPECT_EQ(r.m_ptRoundness, CPoint(10, 10));

    // Corners scale with the box: 100 x 40 to 200 x 80 doubles 10 to 20. Moving to the rectangle
    // the object already has returns false.
    EXPECT_TRUE(r.MoveTo(CRect(0, 0, 200, 80)));
    EXPECT_EQ(r.m_ptRoundness, CPoint(20, 20));
    EXPECT_FALSE(r.MoveTo(CRect(0, 0, 200, 80)));

    // From a zero side MulDiv answers -1, which the clamp lifts to 1.
    CRectObj flat(CRect(0, 0, 100, 0));
    flat.m_ptRoundness = CPoint(10, 10);
    EXPECT_TRUE(flat.MoveTo(CRect(0, 0, 50, 50)));
    // Both values fall to 1, although x scaled by the width alone would be 10 * 50 / 100 = 5. One
    // zero side is therefore enough to reset both axes.
    EXPECT_EQ(flat.m_ptRoundness, CPoint(1, 1));
}

TEST(RectObj, RoundnessHandleAndTurns) {
    CRectObj r(CRect(0, 0, 100, 40));
    r.SetShape(IRectObj::ROUNDRECTANGLE);
    r.m_ptRoundness = CPoint(20, 10);
    // The ninth handle sits at half the roundness from the top left corner, because the roundness
    // is the full width and height of the corner ellipse and not its radii: (20, 10) puts it at
    // (10, 5).
    EXPECT_EQ(CPoint(r.GetHandle(9, INxObj::SelectObject)), CPoint(10, 5));
    struct {
        tagPOINT to;
        // Dragging doubles the offset from the corner and then clamps: (30, 12) gives (60, 24),
        // (-5, -5) gives (-10, -10) and is lifted to (1, 1), and (500, 500) is cut to the box,
        // (100, 40).
        CPoint roundness;
    } drags[] = {{{30, 12}, {60, 24}}, {{-5, -5}, {1, 1}}, {{500, 500}, {100, 40}}};
    for (const auto& d : drags) {
        EXPECT_TRUE(r.MoveHandleTo(nullptr, 9, d.to, INxObj::SelectObject, true));
        EXPECT_EQ(r.m_ptRoundness, d.roundness) << d.to.x;
    }

    // The tracker's drag and move back leave the corners as they were.
    r.m_ptRoundness = CPoint(20, 10);
    // A plain resize to (300, 300) and back would scale and clamp the corners twice, so rounding
    // could change them; both the corners and the rectangle have to come back exactly.
    r.DrawTrackerHandle(nullptr, 8, tagPOINT{300, 300}, INxObj::SelectObject, nullptr, false);
    EXPECT_EQ(r.m_ptRoundness, CPoint(20, 10));
    EXPECT_EQ(r.m_rect, CRect(0, 0, 100, 40));

    // Rotate takes the absolute angle. Going to 90 is a quarter turn and swaps x and y; going on
    // from 90 to 270 is a half turn, so there is no second swap. Read as a relative angle, 270
    // would have swapped them back to (20, 10).
    EXPECT_TRUE(r.Rotate(90));
    EXPECT_EQ(r.m_ptRoundness, CPoint(10, 20));
    EXPECT_TRUE(r.Rotate(270));
    EXPECT_EQ(r.m_ptRoundness, CPoint(10, 20)) << "a half turn keeps them";

    // Only the rounded rectangle has a handle 9 of its own. For the other shapes the number falls
    // through to the base, which answers with the centre and refuses the drag, so the corners stay
    // at the constructed 40 / 4 = 10.
    for (S shape : {IRectObj::RECTANGLE, IRectObj::ELLIPSE}) {
        CRectObj o(CRect(0, 0, 100, 40));
        o.SetShape(shape);
        EXPECT_EQ(CPoint(o.GetHandle(9, INxObj::SelectObject)), CPoint(50, 20)) << "the base's centre";
        EXPECT_FALSE(o.MoveHandleTo(nullptr, 9, tagPOINT{5, 5}, INxObj::SelectObject, false));
        EXPECT_EQ(o.m_ptRoundness, CPoint(10, 10));
    }
}

TEST(RectObj, HitTestFollowsTheShape) {
    struct {
        S shape;
        bool hit;
    } cases[] = {{IRectObj::RECTANGLE, true}, {IRectObj::ELLIPSE, false}, {IRectObj::ROUNDRECTANGLE, false}};
    for (const auto& c : cases) {
        CRectObj o(CRect(100, 100, 300, 200));
        o.SetShape(c.shape);
        // The large corner matters. With 80 the radius is 40, and the probe's inner corner (8, 8)
        // lies about 45 from the arc's centre at (40, 40), so it misses. The constructed 100 / 4 =
        // 25 gives a radius of 12.5, and the same probe would hit. The plain rectangle ignores the
        // value.
        o.m_ptRoundness = CPoint(80, 80);
        EXPECT_EQ(o.Intersects(CRect(100, 100, 108, 108)), c.hit) << int(c.shape);
        EXPECT_TRUE(o.Intersects(CRect(190, 140, 210, 160))) << "the middle hits";
        EXPECT_FALSE(o.Intersects(CRect(400, 400, 410, 410)));
    }
}

// The hit test answers as a region of the shape would, pixel for pixel,
// without making one: for boxes large and small, corners of any size or
// sign, and probes inside, across and beside the edge. A shape larger than a
// region's mask may be (a metre-square ellipse is most of a gigabyte) still
// meets what lies on it.
TEST(RectObj, HitTestAnswersAsTheShapesRegion) {
    struct Shape {
        S shape;
        CRect box;
        CPoint corner;
    };
    // The boxes include a tiny one and one with its sides reversed. The corners include one wider
    // than the box (300 against 101), a negative one and a zero one. Ellipses leave the corner at
    // zero, as their region is built without it.
    const Shape shapes[] = {
        {IRectObj::ELLIPSE, CRect(100, 100, 300, 200), {}},
        {IRectObj::ELLIPSE, CRect(0, 0, 7, 3), {}},
        {IRectObj::ELLIPSE, CRect(300, 200, 100, 100), {}},
        {IRectObj::ROUNDRECTANGLE, CRect(100, 100, 300, 200), CPoint(80, 80)},
        {IRectObj::ROUNDRECTANGLE, CRect(-50, 10, 51, 91), CPoint(300, 7)},
        {IRectObj::ROUNDRECTANGLE, CRect(0, 0, 64, 40), CPoint(-20, 30)},
        {IRectObj::ROUNDRECTANGLE, CRect(0, 0, 64, 40), CPoint(0, 30)},
    };
    // The seed is fixed and the values are reduced with %, not through a standard distribution
    // whose mapping may differ between libraries, so a failing probe can be repeated.
    std::mt19937 rng(97);
    for (const Shape& k : shapes) {
        SCOPED_TRACE(testing::Message() << int(k.shape) << " " << k.box.left << "," << k.box.top << " "
                                        << k.box.right << "," << k.box.bottom);
        CRectObj o(k.box);
        o.SetShape(k.shape);
        o.m_ptRoundness = k.corner;
        CRect n = k.box;
        // The region below is made at the origin from a positive width and height, so the reversed
        // box has to be put in order first. The object itself keeps the box as given.
        n.NormalizeRect();
        NxRgn region;
        if (k.shape == IRectObj::ELLIPSE)
            region.CreateEllipticRgn(0, 0, n.Width(), n.Height());
        else
            region.CreateRoundRectRgn(0, 0, n.Width(), n.Height(), int(k.corner.x), int(k.corner.y));
        int hits = 0;
        for (int i = 0; i < 4000; ++i) {
            // The start runs from 20 before the box to 19 past it, and a probe is 1 to 12 long, so
            // some probes lie wholly outside while others cross the edge.
            const int x = int(n.left) - 20 + int(rng() % unsigned(n.Width() + 40));
            const int y = int(n.top) - 20 + int(rng() % unsigned(n.Height() + 40));
            const int w = 1 + int(rng() % 12), h = 1 + int(rng() % 12);
            const CRect probe(x, y, x + w, y + h);
            // The region starts at (0, 0), so the probe is shifted by the box's top left corner
            // before it is asked.
            tagRECT local{probe.left - n.left, probe.top - n.top, probe.right - n.left, probe.bottom - n.top};
            // The expected answer needs both tests: the qualified call runs the base class's own
            // check, not the override under test, and the region then decides on the shape.
            const bool want = o.CNxObj::Intersects(probe) && region.RectInRegion(&local);
            ASSERT_EQ(o.Intersects(probe), want) << "probe " << x << "," << y << " " << w << "x" << h;
            hits += want;
        }
        // If no probe ever met the shape, the comparison above would pass on misses alone.
        EXPECT_GT(hits, 0);
    }
    CRectObj huge(CRect(0, 0, 40000, 40000));
    huge.SetShape(IRectObj::ELLIPSE);
    EXPECT_TRUE(huge.Intersects(CRect(19990, 19990, 20010, 20010)));
    // This probe straddles the ellipse's leftmost point, (0, 20000). The next one reaches only to
    // (100, 100), about 28,100 from the centre where the radius is 20,000, so it misses.
    EXPECT_TRUE(huge.Intersects(CRect(0, 19990, 10, 20010)));
    EXPECT_FALSE(huge.Intersects(CRect(0, 0, 100, 100)));
}

TEST(RectObj, RegisteredUnderItsElement) {
    const tagNGXTAG* row = CNxObjRegistry::FindByElement("rect", CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW]);
    ASSERT_NE(row, nullptr);
    // The registry's key is the C++ class name, not the "Rectangle" that GetClassName reports; the
    // element's row leads to the key and the key to the creator.
    EXPECT_STREQ(row->className, "CRectObj");
    std::unique_ptr<CNxObj> made(CNxObjRegistry::FindCreator("CRectObj")());
    EXPECT_NE(dynamic_cast<CRectObj*>(made.get()), nullptr);

    CRectObj r(CRect(0, 0, 100, 40));
    r.SetShape(IRectObj::ELLIPSE);
    // Values other than the constructed (10, 10) show that Clone and Copy carry the corners over
    // and do not work them out again from the rectangle.
    r.m_ptRoundness = CPoint(7, 9);
    std::unique_ptr<CRectObj> c(r.Clone());
    EXPECT_EQ(c->GetShape(), IRectObj::ELLIPSE);
    EXPECT_EQ(c->m_ptRoundness, CPoint(7, 9));
    EXPECT_EQ(c->m_rect, r.m_rect);

    CRectObj copy;
    copy.Copy(&r);
    EXPECT_EQ(copy.GetShape(), IRectObj::ELLIPSE);
    EXPECT_EQ(copy.m_ptRoundness, CPoint(7, 9));
    EXPECT_EQ(copy.m_rect, r.m_rect);
}

// A white device-pixel canvas.
class DrawnRect : public ::testing::Test {
protected:
    DrawnRect()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 120)), cr(cairo_create(surface)) {
        // A new image surface is zeroed, which in RGB24 is black, so without this paint every
        // pixel would count as ink.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    ~DrawnRect() override {
        // The canvas lets go of the context before it is destroyed.
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    bool Black(int x, int y) {
        // Pending drawing has to be flushed before the pixels are read directly. The stride is in
        // bytes, and the top byte of an RGB24 pixel is unused, hence the mask.
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return (reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF) == 0;
    }
    int CountBlack() {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) n += Black(x, y);
        return n;
    }
    NxCanvas canvas;
    // Members are initialised in the order of declaration, so surface must stay ahead of cr, which
    // is created from it.
    cairo_surface_t* surface;
    cairo_t* cr;
};

TEST_F(DrawnRect, FilledShapesWithoutPen) {
    for (S shape : {IRectObj::RECTANGLE, IRectObj::ELLIPSE, IRectObj::ROUNDRECTANGLE}) {
        // One surface serves all three shapes, so the previous one is painted over first.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        CRectObj o(CRect(20, 20, 120, 100));
        o.SetShape(shape);
        o.m_pen.m_nStyle = 5;
        o.m_brush.m_nStyle = 0;
        o.m_brush.m_rgbColor = 0;
        o.Draw(&canvas, INxObj::Print);
        EXPECT_TRUE(Black(70, 60)) << int(shape);
        EXPECT_FALSE(Black(10, 10)) << int(shape);
        EXPECT_FALSE(Black(130, 60)) << int(shape);
        if (shape == IRectObj::RECTANGLE) {
            // The right and bottom edges are exclusive: columns 20 to 119 and rows 20 to 99 are
            // inked, 8000 pixels. A drawn outline would change the count.
            EXPECT_EQ(CountBlack(), 100 * 80);
        } else {
            // The rounded rectangle has its constructed corner, 80 / 4 = 20, so a radius of 10
            // around (30, 30). The pixel's centre (21.5, 21.5) is about 12 away and stays white.
            EXPECT_FALSE(Black(21, 21)) << "the corner is cut, shape " << int(shape);
            EXPECT_LT(CountBlack(), 100 * 80);
        }
    }
}

class RectXml : public test::ObjectXml {
protected:
    xmlNodePtr Write(CRectObj& o) {
        xmlNodePtr element = ctx.CreateNode("draw:rect", body);
        o.SerializeXML(ctx, element, true);
        return element;
    }
    std::unique_ptr<CRectObj> Read(const std::string& rectStyle) {
        const std::string main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN],
                          draw = CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW];
        // The main namespace is bound both as the default and to nx, so either spelling names the
        // same element; rectStyle has to carry the draw prefix.
        const std::string text = "<nx:document xmlns=\"" + main + "\" xmlns:nx=\"" + main +
                                 "\" xmlns:draw=\"" + draw + "\"><nx:body><draw:rect>" + rectStyle +
                                 "</draw:rect></nx:body></nx:document>";
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        auto o = std::make_unique<CRectObj>();
        // A marker that neither the constructor nor the reader's default produces, so a test can
        // tell corners that were read from corners left untouched.
        o->m_ptRoundness = CPoint(-3, -3);
        o->SerializeXML(ctx, Child(Child(ctx.GetDocNode(), "body"), "rect"), false);
        return o;
    }
};

TEST_F(RectXml, WritesShapeByNameAndCornersInPoints) {
    struct {
        S shape;
        // Units are tenths of a point: 25 is written as 2.5pt, and 30 as 3pt without a trailing
        // zero. The 0 is written as it stands, not lifted to 1.
        int64_t roundness;
        const char *name, *text;
    } cases[] = {{IRectObj::RECTANGLE, 25, "RECTANGLE", "2.5pt"},
                 {IRectObj::ELLIPSE, 0, "ELLIPSE", "0pt"},
                 {IRectObj::ROUNDRECTANGLE, 30, "ROUNDRECTANGLE", "3pt"}};
    for (const auto& c : cases) {
        CRectObj o(CRect(0, 0, 100, 40));
        o.SetShape(c.shape);
        o.m_ptRoundness = CPoint(int(c.roundness), int(c.roundness));
        xmlNodePtr element = Write(o);
        ASSERT_NE(Child(element, "objectStyle"), nullptr) << "the common part comes first";
        xmlNodePtr style = Child(element, "rectStyle");
        ASSERT_NE(style, nullptr);
        ASSERT_NE(style->ns, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(style->ns->href), CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW]);
        EXPECT_EQ(Attr(style, "shape"), c.name);
        EXPECT_EQ(Attr(style, "roundnessX"), c.text);
        EXPECT_EQ(Attr(style, "roundnessY"), c.text);
    }
}

TEST_F(RectXml, ReadsAsStoredWithoutClamping) {
    auto absent = Read("<draw:rectStyle/>");
    // A missing attribute still overwrites the marker, with 1; only a missing rectStyle element
    // leaves it in place.
    EXPECT_EQ(absent->m_ptRoundness, CPoint(1, 1));
    EXPECT_EQ(absent->GetShape(), IRectObj::RECTANGLE);

    auto cm = Read("<draw:rectStyle shape=\"ROUNDRECTANGLE\" roundnessX=\"1cm\" roundnessY=\"900pt\"/>");
    EXPECT_EQ(cm->GetShape(), IRectObj::ROUNDRECTANGLE);
    // At 720 units to the inch, 1cm is 720 / 2.54 = 283.46, stored as 283, and 900pt is 9000.
    EXPECT_EQ(cm->m_ptRoundness, CPoint(283, 9000)) << "larger than the rectangle, kept as read";

    EXPECT_EQ(Read("<draw:rectStyle shape=\"HEXAGON\"/>")->GetShape(), IRectObj::RECTANGLE);
    EXPECT_EQ(Read("")->m_ptRoundness, CPoint(-3, -3)) << "no rectStyle leaves the corners alone";
}

}  // namespace
}  // namespace ngxcore
