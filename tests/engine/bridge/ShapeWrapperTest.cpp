// The shape, symbol, frame, clip-art, image and group wrappers over real
// engine objects: what crosses, what is refused and what the kinds answer.
#include "BridgeTestSupport.h"
#include "IBitmapObjIOS.h"
#include "IClipartObjIOS.h"
#include "IFrameObjIOS.h"
#include "IGroupObjIOS.h"
#include "IMontageObjIOS.h"
#include "INgxIOS.h"
#include "INxCanvasIOS.h"
#include "IPictObjIOS.h"
#include "IPolyObjIOS.h"
#include "IRectObjIOS.h"
#include "ISymbolObjIOS.h"
#include "NCWPrinter.h"
#include "ShapeKindsLinked.h"
#include "fonts/objects/FontPanel.h"
#include "picture/IBitmapObj.h"
#include "picture/IClipartObj.h"
#include "shapes/IFrameObj.h"
#include "shapes/IPolyObj.h"

#include <cairo.h>

#include <cstring>
#include <typeinfo>

using bridge_test::BridgeTest;

namespace {

// Each test drives the wrappers against a live document set up for one printer model. Objects come
// from the document by type number, are put on its page where the test needs that, and are then
// given a property record. The result is read back through the wrapper or straight from the engine
// object beneath, so a conversion that is wrong in both directions can still show. Page contents
// are compared as engine pointers, which makes both identity and order count. The bitmap record
// test stands apart: it calls static conversions and needs no document.
class ShapeWrapperTest : public BridgeTest {
protected:
    // The kinds are linked in before the document makes its first object, since creation by type
    // number depends on them. Model name and id are both taken from the one printer value, so they
    // can't disagree.
    void SetUp() override {
        BridgeTest::SetUp();
        bridge_test::LinkShapeKinds();
        Start();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc.initialize(p.modelName(), p.printerId());
    }
    // Gives null both when the document makes nothing for the type and when it makes a wrapper of
    // another class, so callers assert the result before using it. The object is not on the page
    // yet, which the group tests rely on.
    template <class W>
    std::shared_ptr<W> Make(int64_t type, const DRect& rect = DRect(100, 100, 400, 200)) {
        return std::dynamic_pointer_cast<W>(doc.createObject(type, rect));
    }
    // Puts the object on the page as well. A failed make adds nothing and comes back as null.
    template <class W>
    std::shared_ptr<W> Add(int64_t type, const DRect& rect = DRect(100, 100, 400, 200)) {
        auto made = Make<W>(type, rect);
        if (made) doc.add(*made, false, false, nullptr);
        return made;
    }
    // The engine objects in page order. Pointers are compared because two wrappers may stand over
    // one engine object.
    std::vector<ngxcore::INxObj*> Page() {
        std::vector<ngxcore::INxObj*> out;
        for (const auto& w : doc.getObjects()) out.push_back(w->getObject());
        return out;
    }
    INgxIOS doc;
};

}  // namespace

TEST_F(ShapeWrapperTest, EachKindHasItsWrapperByTypeByClassAndByClone) {
    // The wrapper type is held by reference because std::type_info can't be copied.
    struct Case {
        int64_t type;
        const char* className;
        const std::type_info& wrapper;
    } cases[] = {
        {1, "Symbol", typeid(ISymbolObjIOS)}, {2, "Rectangle", typeid(IRectObjIOS)},
        {3, "Polygon", typeid(IPolyObjIOS)},  {4, "Frame", typeid(IFrameObjIOS)},
        {5, "Bitmap", typeid(IBitmapObjIOS)}, {6, "Clipart", typeid(IClipartObjIOS)},
        {16, "Group", typeid(IGroupObjIOS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::shared_ptr<INxObjIOS> made = doc.createObject(c.type);
        ASSERT_NE(made, nullptr);
        // typeid on the dereferenced pointer gives the exact dynamic class; a dynamic cast would
        // also accept a class derived from the wanted one.
        EXPECT_EQ(typeid(*made), c.wrapper);
        EXPECT_EQ(made->getClassName(), c.className);
        // A second wrapper built from the bare engine object must find the same class without
        // being told the type number.
        auto again = INxObjIOS::objectWithCoreObject(made->getObject());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(typeid(*again), c.wrapper);
        auto copy = made->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), c.wrapper);
        // The clone has an engine object of its own, so changing the copy can't change the source.
        EXPECT_NE(copy->getObject(), made->getObject());
    }
    // Type numbers 7 and 8 have no object to give here, and the answer is null.
    EXPECT_EQ(doc.createObject(7), nullptr);
    EXPECT_EQ(doc.createObject(8), nullptr);
}

TEST_F(ShapeWrapperTest, ShapesIgnoreUnknownCodesAndTruncatePoints) {
    auto rect = Add<IRectObjIOS>(2);
    auto poly = Add<IPolyObjIOS>(3);
    ASSERT_TRUE(rect && poly);
    rect->setShape(2);
    poly->setShape(1);
    // The last value exceeds 32 bits and its low half is 2. Cut down before the range check, it
    // would pass as a valid code and turn the polygon's shape from 1 to 2; the rectangle already
    // has 2 and couldn't show it.
    for (int64_t bad : {int64_t{3}, int64_t{-1}, int64_t{0x100000002}}) {
        rect->setShape(bad);
        poly->setShape(bad);
    }
    EXPECT_EQ(rect->getShape(), 2);
    EXPECT_EQ(poly->getShape(), 1);

    // Points count from 0, so the old count is the index of the point about to be added.
    const int64_t before = poly->getPointCount();
    poly->addPoint({10.9, -3.7}, false);
    ASSERT_EQ(poly->getPointCount(), before + 1);
    // Read from the engine itself to see what was stored. Coordinates are cut toward zero: 10.9
    // becomes 10 and -3.7 becomes -3, where rounding down would give -4.
    const ngxcore::tagPOINT engine = poly->getPolyObj()->GetPoint(static_cast<int32_t>(before));
    EXPECT_EQ(engine.x, 10);
    EXPECT_EQ(engine.y, -3);
    EXPECT_EQ(poly->getPoint(before).x, 10);
}

TEST_F(ShapeWrapperTest, FrameCategoriesOutsideTheTableAreNotPassedOn) {
    auto frame = Add<IFrameObjIOS>(4);
    ASSERT_NE(frame, nullptr);
    // One past the highest category and one below the lowest. Only the category falls back to 0;
    // style and stretch flag of the same record still reach the engine.
    for (int64_t bad : {int64_t{7}, int64_t{-1}}) {
        FramePropertyIOS p;
        p.nCategory = bad;
        p.nStyle = 2;
        p.bStretchCenterOnly = true;
        frame->setProperty(p);
        ngxcore::_FrameProperty r{};
        frame->getFrameObj()->GetProperties(r);
        EXPECT_EQ(r.nCategory, 0) << bad;
        EXPECT_EQ(r.nStyle, 2);
        EXPECT_TRUE(r.bStretchCenterOnly);
    }
    EXPECT_EQ(IFrameObjIOS::convertCategory(6), 6);
    // The low 32 bits are 3, a category in range, so the answer 0 shows that the whole 64-bit
    // value is checked before it is narrowed.
    EXPECT_EQ(IFrameObjIOS::convertCategory(0x100000003), 0);
}

TEST_F(ShapeWrapperTest, SymbolRecordCrossesBothWays) {
    auto symbol = Add<ISymbolObjIOS>(1);
    ASSERT_NE(symbol, nullptr);
    // The application lists the faces once; so does this test.
    ngxcore::CFontPanel().EnumFont();
    const std::vector<std::string> fonts = doc.getSymbolFont();
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(fonts.empty());
    SymbolPropertyIOS p;
    p.fontName = fonts.back();
    p.index = 5;
    symbol->setProperty(p);
    SymbolPropertyIOS back;
    symbol->getProperty(back);
    EXPECT_EQ(back.fontName, fonts.back());
    EXPECT_EQ(back.index, 5);
}

TEST_F(ShapeWrapperTest, ClipartListsTheEngineCategoriesInItsOrder) {
    auto clip = Add<IClipartObjIOS>(6);
    ASSERT_NE(clip, nullptr);
    std::vector<std::u16string> engine;
    clip->getClipartObj()->GetCategoryList(engine);
    const std::vector<std::string> listed = clip->getCategoryList();
    // The loop below indexes both lists by one counter, so their sizes have to match first.
    ASSERT_EQ(listed.size(), engine.size());
    ASSERT_FALSE(listed.empty());
    for (size_t i = 0; i < engine.size(); ++i) EXPECT_EQ(listed[i], bridge::FromEngineString(engine[i]));
    // The same category is asked for twice, by the wrapper's string and by the engine's UTF-16
    // one, so the name has to survive the conversion back.
    EXPECT_EQ(clip->getMaxIndex(listed.front()), clip->getClipartObj()->GetMaxIndex(engine.front()));

    ClipArtPropertyIOS p;
    p.categoryName = listed.back();
    p.index = 2;
    clip->setProperty(p);
    ClipArtPropertyIOS back;
    clip->getProperty(back);
    EXPECT_EQ(back.categoryName, listed.back());
    EXPECT_EQ(back.index, 2);
}

TEST(BitmapRecordTest, CodesAndRectanglesCrossAsTheEngineTakesThem) {
    BitmapPropertyIOS p;
    // Origin and size are added before the cut to whole numbers: 0.5 + 10.6 = 11.1 gives a right
    // edge of 11. Cutting each first would give 0 + 10 = 10.
    p.rcTrimmingRect = DRect(0.5, 0.5, 10.6, 10.6);
    p.nBinaryPoint = 200;
    // Brightness is narrowed, not refused: the low 32 bits of this value are 7, and 7 arrives.
    p.nBrightness = 0x100000007;
    // The first row is one past the highest accepted code of each field, the second lies below
    // zero, and both become 0. The third row holds the highest codes, which pass unchanged.
    struct Case {
        int64_t shape, effect, method, dither;
        int32_t shapeOut, effectOut, methodOut, ditherOut;
    } cases[] = {{8, 7, 4, 3, 0, 0, 0, 0}, {-1, -1, -1, -1, 0, 0, 0, 0}, {7, 6, 3, 2, 7, 6, 3, 2}};
    for (const Case& c : cases) {
        p.trimmingShape = c.shape;
        p.effect = c.effect;
        p.binarizationMethod = c.method;
        p.ditherKind = c.dither;
        // A new record for each case, so no code can be left over from the case before.
        ngxcore::_BitmapProperty r;
        IBitmapObjIOS::writeRecord(p, r);
        EXPECT_EQ(r.trimmingShape, c.shapeOut) << c.shape;
        EXPECT_EQ(r.effect, c.effectOut);
        EXPECT_EQ(r.binarizationMethod, c.methodOut);
        EXPECT_EQ(r.ditherKind, c.ditherOut);
        EXPECT_EQ(r.rcTrimmingRect.left, 0);
        EXPECT_EQ(r.rcTrimmingRect.right, 11);
        EXPECT_EQ(r.rcTrimmingRect.bottom, 11);
        EXPECT_EQ(r.nBrightness, 7);
        EXPECT_EQ(r.nBinaryPoint, 200);
    }
    // Codes the engine should not hold leave a reused value's own.
    ngxcore::_BitmapProperty odd;
    odd.trimmingShape = 9;
    odd.effect = -2;
    odd.rcTrimmingRect = ngxcore::CRect(2, 3, 12, 8);
    BitmapPropertyIOS reused;
    reused.trimmingShape = 4;
    reused.effect = 3;
    // Reading differs from writing here: a code out of range is skipped and the caller's 4 and 3
    // stay, where writing would replace it with 0.
    IBitmapObjIOS::readRecord(odd, reused);
    EXPECT_EQ(reused.trimmingShape, 4);
    EXPECT_EQ(reused.effect, 3);
    // The engine keeps edges and the wrapper a size: 12 - 2 = 10 wide and 8 - 3 = 5 high.
    EXPECT_EQ(reused.rcTrimmingRect, DRect(2, 3, 10, 5));
}

TEST_F(ShapeWrapperTest, ImageBytesComeBackAndAValueWithoutBytesWritesNothing) {
    auto image = Add<IBitmapObjIOS>(5);
    ASSERT_NE(image, nullptr);
    // A 2 x 1 24-bit BMP file: red, then blue.
    std::vector<uint8_t> bmp = {'B', 'M', 62, 0, 0, 0, 0,    0,    0,   0,   54,   0,    0,  0, 40, 0,
                                0,   0,   2,  0, 0, 0, 1,    0,    0,   0,   1,    0,    24, 0, 0,  0,
                                0,   0,   8,  0, 0, 0, 0x13, 0x0B, 0,   0,   0x13, 0x0B, 0,  0, 0,  0,
                                0,   0,   0,  0, 0, 0, 0,    0,    255, 255, 0,    0,    0,  0};
    ASSERT_TRUE(image->makeObjectFromBinary("two.bmp", bmp));
    BitmapPropertyIOS p;
    image->getProperty(p);
    // The lines below dereference the bytes, so a missing buffer has to end the test.
    ASSERT_NE(p.pImageData, nullptr);
    EXPECT_EQ(p.imageSize, int64_t(p.pImageData->size()));
    EXPECT_EQ(p.imageName, "two.bmp");
    // Reading an image out does not mark it as changed.
    EXPECT_FALSE(p.bChangeImage);

    // Written back unchanged, the engine holds what it gave.
    p.nBrightness = 70;
    p.imageSize = 7;  // not read: the bytes' own count is sent
    image->setProperty(p);
    BitmapPropertyIOS again;
    image->getProperty(again);
    // The contents are compared, not the shared pointers.
    EXPECT_EQ(*again.pImageData, *p.pImageData);
    EXPECT_EQ(again.imageSize, int64_t(p.pImageData->size()));
    EXPECT_EQ(again.nBrightness, 70);

    BitmapPropertyIOS empty;
    empty.nBrightness = 10;
    // A record without bytes is dropped whole, so the brightness 10 isn't applied and 70 stays. To
    // change one setting, read the record first and write it back with its bytes.
    image->setProperty(empty);
    image->getProperty(again);
    EXPECT_EQ(again.nBrightness, 70);
}

TEST_F(ShapeWrapperTest, GroupingTakesTheObjectsOffThePageAndUngroupingPutsThemBack) {
    auto a = Add<IRectObjIOS>(2, DRect(0, 0, 100, 100));
    auto b = Add<IPolyObjIOS>(3, DRect(200, 0, 100, 100));
    auto c = Add<IRectObjIOS>(2, DRect(400, 0, 100, 100));
    ASSERT_TRUE(a && b && c);
    // Made but not added: grouping itself puts the group on the page.
    auto group = Make<IGroupObjIOS>(16);
    ASSERT_NE(group, nullptr);
    // A group with no members yet releases nothing.
    EXPECT_TRUE(group->ungroup().empty());

    // One object is too few for a group. The refusal must also leave page and order as they were.
    EXPECT_FALSE(group->group({a}));
    EXPECT_EQ(Page(), (std::vector<ngxcore::INxObj*>{a->getObject(), b->getObject(), c->getObject()}));

    // The members leave the page and the group takes their place, so it is the only object listed.
    ASSERT_TRUE(group->group({a, b, c}));
    EXPECT_EQ(Page(), (std::vector<ngxcore::INxObj*>{group->getObject()}));
    const auto members = group->objects();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->getObject(), a->getObject());
    EXPECT_EQ(members[2]->getObject(), c->getObject());
    EXPECT_EQ(typeid(*members[1]), typeid(IPolyObjIOS));
    group->updateSize();
    // The members' common bounds: the last one starts at 400 and is 100 wide, so the group spans 0
    // to 500.
    EXPECT_EQ(group->getPosition(), DRect(0, 0, 500, 100));

    const std::vector<ngxcore::INxObj*> released = group->ungroup();
    EXPECT_EQ(released, (std::vector<ngxcore::INxObj*>{a->getObject(), b->getObject(), c->getObject()}));
    EXPECT_EQ(Page(), released);
    // Once ungrouped, the wrapper has no engine object, while the members are the same objects as
    // before and their own wrappers still match them.
    EXPECT_EQ(group->getObject(), nullptr);
}

TEST_F(ShapeWrapperTest, SymbolPartDrawsTheRequestedSymbolInTheTruncatedRectangle) {
    auto symbol = Add<ISymbolObjIOS>(1);
    ASSERT_NE(symbol, nullptr);
    ngxcore::CFontPanel().EnumFont();
    const std::vector<std::string> fonts = doc.getSymbolFont();
    ASSERT_FALSE(fonts.empty());
    SymbolPropertyIOS own;
    own.fontName = fonts.front();
    own.index = 1;
    symbol->setProperty(own);

    // Ink of one drawPart call on a white 80 by 80 surface at one unit a pixel.
    const auto draw = [&](const std::string& font, int64_t index) {
        // The context is declared after the surface and is therefore released before it.
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80), &cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        // A new ARGB32 surface is transparent black, which would count as ink everywhere, so it is
        // painted white first.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        INxCanvasIOS canvas;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns one.
        EXPECT_TRUE(canvas.Attach(cr.get(), 1.0));
        symbol->drawPart(canvas, DRect(0.9, 0.9, 40.0, 40.0), font, index);
        canvas.Detach();
        // Cairo asks for a flush before the pixels are read directly, or pending drawing may be
        // missing.
        cairo_surface_flush(surface.get());
        std::vector<bool> ink(80 * 80);
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        // Rows are stepped by the stride cairo reports, which may be larger than the width times
        // 4.
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                uint32_t px;
                // Copied out as a native 32-bit value, which avoids an aliasing cast. The mask
                // drops alpha, so any colour other than white counts as ink.
                std::memcpy(&px, data + y * stride + x * 4, 4);
                ink[y * 80 + x] = (px & 0xFFFFFF) != 0xFFFFFF;
            }
        return ink;
    };
    const std::vector<bool> other = draw(fonts.back(), 7);
    size_t inside = 0, outside = 0;
    // Edges 0.9 + 40 = 40.9 are cut to 40. Pixels up to 41 still count as inside, which leaves
    // room for ink touching the edge.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (other[y * 80 + x]) (x <= 41 && y <= 41 ? inside : outside)++;
    EXPECT_GT(inside, 0u);
    EXPECT_EQ(outside, 0u) << "the engine rectangle is 0, 0, 40, 40";
    EXPECT_NE(other, draw(own.fontName, own.index)) << "the requested symbol, not the receiver's";

    // Drawing another symbol must not leave its font or index in the receiver.
    SymbolPropertyIOS after;
    symbol->getProperty(after);
    EXPECT_EQ(after.fontName, own.fontName);
    EXPECT_EQ(after.index, own.index);
}
