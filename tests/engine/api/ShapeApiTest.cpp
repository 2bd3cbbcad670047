// Rectangles, polygons, frames, symbols, clip art and groups through the API:
// previews read back by Pillow, hit areas, first points, records and the
// object manager's list around grouping.
#include "ShapeApiSupport.h"
#include "INxCanvasIOS.h"
#include "NCWAngle.h"
#include "NCWDatabaseManager.h"
#include "Object/NCWBackground.h"
#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWGroup.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWSymbol.h"
#include "fonts/objects/FontPanel.h"

#include <functional>
#include <optional>

using api_test::ShapeApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

const char* kPixels =
    "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
    "print(' '.join('%02x%02x%02x' % im.getpixel((x, y)) for y in range(im.height) for x in "
    "range(im.width)))\" ";
const char* kInkBox =
    "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageOps; im = "
    "Image.open(sys.argv[1]).convert('L'); "
    "print(ImageOps.invert(im).getbbox())\" ";

class ShapeObjectTest : public ShapeApiTest {
protected:
    void SetUp() override {
        ShapeApiTest::SetUp();
        doc = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
    }
    NCWObjectManager& manager() { return doc->sheet().objectManager(); }
    std::unique_ptr<NCWNgx> doc;
};

}  // namespace

TEST_F(ShapeObjectTest, ObjectPreviewKeepsItsBorderInTheFillColour) {
    TempFolder tmp;
    auto rect = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(100, 100, 400, 300));
    ASSERT_NE(rect, nullptr);
    rect->setFillMethod(NCWFillType::None);
    ColorPropertyIOS colours = rect->colorProperty();
    colours.rgbBrush = colours.rgbPen = 0;
    rect->iNxObj()->setColorProperty(colours);
    EXPECT_FALSE(rect->getObjectImage({2, 100}, {1, 0, 0}));
    EXPECT_FALSE(rect->getObjectImage({100, 2}));
    auto image = rect->getObjectImage({3, 3}, {1, 0, 0});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 3);
    ASSERT_TRUE(SaveForOracle(*image, tmp / "rect.tif"));
    const std::string pixels = Shell(kPixels + tmp / "rect.tif");
    ASSERT_EQ(pixels.size(), 9 * 7u) << pixels;
    for (int i = 0; i < 9; ++i) {
        const std::string p = pixels.substr(i * 7, 6);
        if (i == 4)
            EXPECT_NE(p, "ff0000") << "the object is drawn into the middle pixel";
        else
            EXPECT_EQ(p, "ff0000") << i;
    }
}

TEST_F(ShapeObjectTest, ObjectPreviewWithoutAColourHasAWhiteBorder) {
    TempFolder tmp;
    auto rect = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(100, 100, 400, 300));
    ASSERT_NE(rect, nullptr);
    rect->setFillMethod(NCWFillType::None);
    ColorPropertyIOS colours = rect->colorProperty();
    colours.rgbBrush = colours.rgbPen = 0;
    rect->iNxObj()->setColorProperty(colours);
    auto image = rect->getObjectImage({3, 3});
    ASSERT_TRUE(image);
    ASSERT_TRUE(SaveForOracle(*image, tmp / "rect.tif"));
    const std::string pixels = Shell(kPixels + tmp / "rect.tif");
    ASSERT_EQ(pixels.size(), 9 * 7u) << pixels;
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(pixels.substr(i * 7, 6), "ffffff") << i;
}

TEST_F(ShapeObjectTest, RectangleStyleGoesToTheEngineAndRefreshes) {
    auto rect = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(100, 100, 400, 300));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(NCWObjectType::type(*rect), NCWObjectType(NCWObjectType::RECT));
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    rect->setRectStyle(NCWRectStyle::Ellipse);
    EXPECT_EQ(rect->iRectObj()->getShape(), 2);
    EXPECT_EQ(rect->rectStyle(), NCWRectStyle(NCWRectStyle::Ellipse));
    EXPECT_TRUE(Modified(*doc));
    EXPECT_EQ(NCWRectStyle::values().size(), 3u);
}

TEST_F(ShapeObjectTest, ThinShapesHaveAWiderClickArea) {
    auto line = New<NCWPoly>(*doc, NCWObjectType::POLY);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->polyStyle(), NCWPolyStyle(NCWPolyStyle::Line)) << "a new polygon is a line";
    EXPECT_EQ(line->clickAreaSize, (DSize{80, 80}));
    manager().add(line);
    line->setObjRect(DRect(1000, 1000, 300, 2));
    line->initialize();
    // The engine keeps a line at least a pen high.
    const DRect r = line->objRect();
    EXPECT_EQ(r.size.width, 300);
    EXPECT_LT(r.size.height, 10);

    INxCanvasIOS canvas;
    const DPoint above{1150, r.origin.y - 30};
    EXPECT_EQ(line->hitTest(above, canvas, {10, 10}, 0), 1);
    EXPECT_EQ(line->hitTest(above, canvas, {10, 10}, 1), 0);
    EXPECT_EQ(line->hitTest({1150, r.origin.y - 41}, canvas, {10, 10}, 0), 0);

    auto square = Added<NCWPoly>(*doc, NCWObjectType::POLY, DRect(2000, 2000, 100, 100));
    ASSERT_NE(square, nullptr);
    square->setPolyStyle(NCWPolyStyle::Polygon);
    square->initialize();
    EXPECT_EQ(square->hitTest({2050, 1990}, canvas, {10, 10}, 0), 0) << "no widened area from 80 across";

    // The hit test asks about the rectangle; it does not change the document.
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    line->hitTest(above, canvas, {10, 10}, 0);
    EXPECT_FALSE(Modified(*doc));
}

TEST_F(ShapeObjectTest, NewFramesGoBehindAndGroupsOnlyComeAsCopies) {
    auto rect = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(100, 100, 400, 300));
    ASSERT_NE(rect, nullptr);
    auto frame = New<NCWFrame>(*doc, NCWObjectType::FRAME);
    ASSERT_NE(frame, nullptr);
    manager().add(frame);
    ASSERT_EQ(manager().objectList().size(), 2u);
    EXPECT_EQ(*manager().objectList().back(), *frame) << "a new frame is back-most";
    auto front = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(600, 100, 100, 100));
    EXPECT_EQ(*manager().objectList().front(), *front) << "anything else is front-most";

    auto a = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(0, 500, 100, 100));
    auto b = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(300, 500, 100, 100));
    auto group = New<NCWGroup>(*doc, NCWObjectType::GROUP);
    ASSERT_TRUE(a && b && group);
    testing::internal::CaptureStdout();
    manager().add(group);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Group and background object and cannot be added\n");
    group->group({a, b});
    manager().initObjects();
    const size_t entries = manager().objectList().size();

    testing::internal::CaptureStdout();
    auto copy = std::dynamic_pointer_cast<NCWGroup>(manager().cloneObject(*group));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Group and background object and cannot be added\n");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager().objectList().size(), entries) << "the copy is in neither the list";
    EXPECT_FALSE(doc->iNgx()->hasCoreObject(copy->coreObject())) << "nor the document";
    manager().add(copy, NCWAddMode::Copy);
    EXPECT_EQ(manager().objectList().size(), entries + 1) << "as a copy a group is taken";

    testing::internal::CaptureStdout();
    manager().add(std::shared_ptr<NCWObject>(manager().background()), NCWAddMode::Copy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Group and background object and cannot be added\n");
}

// An object of another label is no member: the group would hold it while
// that label still does, and both would free it.
TEST_F(ShapeObjectTest, AGroupTakesNoObjectOfAnotherLabel) {
    auto here = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(0, 500, 100, 100));
    auto also = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(300, 500, 100, 100));
    ASSERT_TRUE(here && also);
    {
        NCWNgx other(NCWPrinter::HV_620W);
        auto there = Added<NCWRect>(other, NCWObjectType::RECT, DRect(0, 0, 100, 100));
        auto group = New<NCWGroup>(other, NCWObjectType::GROUP);
        ASSERT_TRUE(there && group);
        group->group({there, here});
        EXPECT_TRUE(group->objects().empty());
        EXPECT_EQ(other.iNgx()->getObjects().size(), 1u);
    }
    EXPECT_EQ(doc->iNgx()->getObjects().size(), 2u);
    auto group = New<NCWGroup>(*doc, NCWObjectType::GROUP);
    ASSERT_TRUE(group);
    group->group({here, also});
    EXPECT_EQ(group->objects().size(), 2u);
}

TEST_F(ShapeObjectTest, NumberingOfATextInsideAGroupCounts) {
    auto text = AddText(*doc, "No 1");
    auto rect = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(2000, 100, 200, 200));
    ASSERT_TRUE(text && rect);
    text->setSelection(0, 4);
    text->activateNumbering(true);
    text->setSelection(0, 0);
    ASSERT_TRUE(text->hasNumberingArea());
    auto group = New<NCWGroup>(*doc, NCWObjectType::GROUP);
    ASSERT_NE(group, nullptr);
    group->group({text, rect});
    manager().initObjects();
    ASSERT_EQ(manager().objectList().size(), 1u);
    EXPECT_TRUE(manager().hasNumberingObject()) << "found among the group's members";

    // Linked to a database field, the same text has no numbering area.
    NCWDatabaseManager& db = doc->sheet().databaseManager();
    db.connect("/tmp/names.csv");
    db.setFieldList({std::make_shared<DBFieldIOS>(DBFieldIOS{"Name", false, false})});
    auto member = group->objects().front();
    db.link(*member, "Name");
    EXPECT_FALSE(manager().hasNumberingObject());
}

TEST_F(ShapeObjectTest, OnlyANewLineGetsItsFirstPointsWhenAdded) {
    struct Case {
        std::optional<NCWPolyStyle> style;  // none: as newObject made it, a line
        NCWAddMode mode;
        int64_t added;
    } cases[] = {
        {std::nullopt, NCWAddMode::New, 2},
        {NCWPolyStyle(NCWPolyStyle::Polygon), NCWAddMode::New, 0},
        {NCWPolyStyle(NCWPolyStyle::Polyline), NCWAddMode::New, 0},
        {std::nullopt, NCWAddMode::Copy, 0},
    };
    for (const Case& c : cases) {
        auto poly = New<NCWPoly>(*doc, NCWObjectType::POLY);
        ASSERT_NE(poly, nullptr);
        if (c.style) poly->setPolyStyle(*c.style);
        const int64_t before = poly->getPointNum();
        manager().add(poly, c.mode);
        EXPECT_EQ(poly->getPointNum(), before + c.added)
            << poly->polyStyle().rawValue() << (c.mode == NCWAddMode::New ? " new" : " copy");
    }
}

TEST_F(ShapeObjectTest, FirstPointsRunCornerToCornerOfTheRectangle) {
    auto poly = New<NCWPoly>(*doc, NCWObjectType::POLY);
    ASSERT_NE(poly, nullptr);
    manager().add(poly);
    poly->setObjRect(DRect(100, 200, 300, 50));
    const int64_t before = poly->getPointNum();
    poly->initialize();
    ASSERT_EQ(poly->getPointNum(), before + 2);
    EXPECT_EQ(poly->objRect(), DRect(100, 200, 300, 50));
    // The engine keeps its points half a pen inside the rectangle, the same
    // at both corners.
    const DPoint first = poly->getPoint(before), second = poly->getPoint(before + 1);
    EXPECT_NEAR(first.x - 100, 400 - second.x, 1);
    EXPECT_NEAR(first.y - 200, 250 - second.y, 1);
    EXPECT_LT(first.x - 100, 10);
    EXPECT_LT(first.y - 200, 10);
}

TEST_F(ShapeObjectTest, FramePreviewDrawsTheDesignInsideItsMargin) {
    TempFolder tmp;
    auto frame = New<NCWFrame>(*doc, NCWObjectType::FRAME);
    ASSERT_NE(frame, nullptr);
    manager().add(frame);
    frame->setCategory(NCWFrameCategory::Thick);
    EXPECT_EQ(frame->frameProperty().nCategory, 1);
    EXPECT_EQ(frame->category(), NCWFrameCategory(NCWFrameCategory::Thick));
    frame->setCategory(NCWFrameCategory::Special);
    frame->setStyle(1);
    EXPECT_EQ(NCWFrameCategory::fromEngine(6), NCWFrameCategory(NCWFrameCategory::Basic));
    EXPECT_EQ(NCWFrameCategory(NCWFrameCategory::Basic).rawValue(), 3);

    auto image = frame->getImage({100, 40});
    ASSERT_TRUE(image);
    ASSERT_TRUE(SaveForOracle(*image, tmp / "frame.tif"));
    // Logical (4, 4, 392, 152) at four units a pixel: pixels 1 to 98 across
    // and 1 to 38 down, give or take the outline's stroke.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(Shell(kInkBox + tmp / "frame.tif").c_str(), "(%d, %d, %d, %d)", &x0, &y0, &x1, &y1),
              4);
    EXPECT_NEAR(x0, 1, 1);
    EXPECT_NEAR(y0, 1, 1);
    EXPECT_NEAR(x1 - 1, 98, 1);
    EXPECT_NEAR(y1 - 1, 38, 1);
    EXPECT_FALSE(frame->getImage({2, 40}));

    // Bitmap designs come in whole repeat steps of a third of their cell,
    // centred on the drawing rectangle: a 24-pixel cell steps by 32 units, so
    // 393 x 153 units draw as 384 x 128; a 36-pixel cell steps by 48, 384 x 144.
    const struct {
        NCWFrameCategory::Case category;
        int64_t style;
        const char* inkBox;
    } steps[] = {{NCWFrameCategory::Thin, 0, "(2, 4, 98, 36)\n"},
                 {NCWFrameCategory::Basic, 12, "(2, 2, 98, 38)\n"}};
    for (const auto& step : steps) {
        frame->setCategory(step.category);
        frame->setStyle(step.style);
        auto design = frame->getImage({100, 40});
        ASSERT_TRUE(design);
        ASSERT_TRUE(SaveForOracle(*design, tmp / "design.tif"));
        EXPECT_EQ(Shell(kInkBox + tmp / "design.tif"), step.inkBox) << step.category << " " << step.style;
    }

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    frame->setStyle(2);
    frame->setStretchCenterOnly(true);
    EXPECT_FALSE(Modified(*doc)) << "the frame's setters write only";
    frame->updateProperties();
    EXPECT_EQ(frame->style(), 2);
    EXPECT_TRUE(frame->stretchCenterOnly());
}

TEST_F(ShapeObjectTest, SymbolTakesOnlyListedFontsAndWritesWithoutTheModifiedFlag) {
    ngxcore::CFontPanel().EnumFont();
    auto symbol = New<NCWSymbol>(*doc, NCWObjectType::SYMBOL);
    ASSERT_NE(symbol, nullptr);
    manager().add(symbol);
    const std::vector<std::string> fonts = doc->iNgx()->getSymbolFont();
    ASSERT_FALSE(fonts.empty());
    const std::string before = symbol->fontName();
    testing::internal::CaptureStdout();
    symbol->setFontName("No Such Symbols");
    symbol->setIndex(-1);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "FontName did NOT update because of invalid value\nIndex did NOT update because of invalid value\n");
    EXPECT_EQ(symbol->fontName(), before);

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    symbol->setFontName(fonts.front());
    symbol->setIndex(5);
    EXPECT_FALSE(Modified(*doc));
    SymbolPropertyIOS engine;
    symbol->iSymbolObj()->getProperty(engine);
    EXPECT_EQ(engine.fontName, fonts.front());
    EXPECT_EQ(engine.index, 5);

    auto image = symbol->getImage({24, 24}, {1, 1, 1});
    ASSERT_TRUE(image);
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ink += (image->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 0);
    EXPECT_FALSE(symbol->getImage({24, 2}));
}

TEST_F(ShapeObjectTest, SymbolTakesTheCataloguesFaceNamesThatTheFontsBundleMapsOntoInstalledFaces) {
    ngxcore::CFontPanel().EnumFont();
    auto symbol = New<NCWSymbol>(*doc, NCWObjectType::SYMBOL);
    ASSERT_NE(symbol, nullptr);
    manager().add(symbol);
    for (const char* name : {"Symbol", "Webdings", "Wingdings", "Wingdings 2", "Wingdings 3"}) {
        symbol->setFontName(name);
        symbol->setIndex(40);
        SymbolPropertyIOS engine;
        symbol->iSymbolObj()->getProperty(engine);
        EXPECT_EQ(engine.fontName, name);
        auto image = symbol->getImage({32, 32}, {1, 1, 1});
        ASSERT_TRUE(image) << name;
        int ink = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ink += (image->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(ink, 0) << name;
    }
}

TEST_F(ShapeObjectTest, SymbolPreviewOfThreePixelsDrawsAcrossTheWholeBitmap) {
    ngxcore::CFontPanel().EnumFont();
    auto symbol = New<NCWSymbol>(*doc, NCWObjectType::SYMBOL);
    ASSERT_NE(symbol, nullptr);
    manager().add(symbol);
    symbol->setFontName("Webdings");
    symbol->setIndex(40);
    auto image = symbol->getImage({3, 3});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 3);
    int ink = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) ink += (image->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 1) << "the symbol is drawn into the whole bitmap, not only inside the margin";
}

// A label shrunk onto a narrow tape leaves its symbols a few units across,
// smaller than a cell of their font: the label still prints, the rectangle
// beside the symbol included.
TEST_F(ShapeObjectTest, ASymbolSmallerThanItsFontsCellLeavesTheLabelPrinting) {
    for (const std::string& font : doc->getSymbolFontList())
        for (const double side : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE(font + ", " + std::to_string(int(side)) + " units");
            NCWNgx tape(NCWPrinter::NX_S140W);
            const DPoint at = tape.sheet().paper().printRect().origin;
            auto symbol =
                Added<NCWSymbol>(tape, NCWObjectType::SYMBOL, DRect(at.x + 20, at.y + 20, side, side));
            ASSERT_NE(symbol, nullptr);
            symbol->setFontName(font);
            symbol->setIndex(5);
            symbol->updateProperties();
            ASSERT_NE(Added<NCWRect>(tape, NCWObjectType::RECT, DRect(at.x + 60, at.y + 20, 40, 20)),
                      nullptr);
            const auto print = tape.getPrintingImage(0);
            ASSERT_TRUE(print) << "no print image";
            int ink = 0;
            for (int y = 0; y < print->height; ++y)
                for (int x = 0; x < print->width; ++x) ink += (print->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(ink, 0) << "the rectangle is not printed";
        }
}

TEST_F(ShapeObjectTest, ClipartCategoryChangeStartsAtTheFirstPicture) {
    auto clip = New<NCWClipart>(*doc, NCWObjectType::CLIPART);
    ASSERT_NE(clip, nullptr);
    manager().add(clip);
    const std::vector<std::string> categories = clip->categoryList();
    ASSERT_GE(categories.size(), 2u);
    clip->setCategory(categories[0]);
    clip->setIndex(3);
    EXPECT_EQ(clip->index(), 3);

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    clip->setCategory(categories[0]);
    EXPECT_EQ(clip->index(), 3) << "the current category changes nothing";
    EXPECT_FALSE(Modified(*doc));
    clip->setCategory(categories[1]);
    EXPECT_EQ(clip->index(), 0);
    EXPECT_EQ(clip->category(), categories[1]);
    EXPECT_TRUE(Modified(*doc));

    EXPECT_FALSE(clip->maxIndex("No Such Category"));
    ASSERT_TRUE(clip->maxIndex(categories[1]));
    EXPECT_EQ(*clip->maxIndex(categories[1]), clip->iClipartObj()->getMaxIndex(categories[1]));
    testing::internal::CaptureStdout();
    clip->setIndex(-1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Index did NOT update because of invalid value\n");
    EXPECT_TRUE(clip->getImage({32, 32}));
}

TEST_F(ShapeObjectTest, GroupStandsWhereItsFirstMemberStoodAndUngroupsBack) {
    auto a = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(0, 0, 200, 200));
    auto b = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(300, 0, 200, 200));
    auto c = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(600, 0, 200, 200));
    ASSERT_TRUE(a && b && c);
    auto group = New<NCWGroup>(*doc, NCWObjectType::GROUP);
    ASSERT_NE(group, nullptr);
    auto listed = [&] {
        std::vector<ngxcore::INxObj*> out;
        for (const auto& o : manager().objectList()) out.push_back(o->coreObject());
        return out;
    };

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    group->group({a});
    EXPECT_EQ(listed(), (std::vector<ngxcore::INxObj*>{c->coreObject(), b->coreObject(), a->coreObject()}));
    EXPECT_FALSE(Modified(*doc));

    group->group({c, a});
    const auto members = group->objects();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->coreObject(), a->coreObject()) << "document order, whatever the list's";
    EXPECT_EQ(members[1]->coreObject(), c->coreObject());
    // The group took A's place, behind B.
    EXPECT_EQ(listed(), (std::vector<ngxcore::INxObj*>{b->coreObject(), group->coreObject()}));
    const auto all = manager().allObjectList();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2]->coreObject(), a->coreObject());
    EXPECT_EQ(group->objRect(), DRect(0, 0, 800, 200));
    EXPECT_TRUE(Modified(*doc));

    const auto back = group->ungroup();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->coreObject(), a->coreObject());
    EXPECT_EQ(back[1]->coreObject(), c->coreObject());
    EXPECT_EQ(back[0]->posProperty().rcPos, DRect(0, 0, 200, 200));
    const auto after = listed();
    EXPECT_EQ(after.size(), 3u);
    for (const auto& o : {a, b, c})
        EXPECT_NE(std::find(after.begin(), after.end(), o->coreObject()), after.end());
}

// A member the manager's list does not hold is passed over when the members
// leave the list; the group still joins it.
TEST_F(ShapeObjectTest, GroupingAMemberTheListDoesNotHoldStillListsTheGroup) {
    auto a = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(0, 0, 200, 200));
    auto b = Added<NCWRect>(*doc, NCWObjectType::RECT, DRect(300, 0, 200, 200));
    ASSERT_TRUE(a && b);
    manager().removeEntry(*b);
    ASSERT_EQ(manager().objectList().size(), 1u);
    auto group = New<NCWGroup>(*doc, NCWObjectType::GROUP);
    ASSERT_NE(group, nullptr);
    group->group({a, b});
    ASSERT_EQ(group->objects().size(), 2u);
    ASSERT_EQ(manager().objectList().size(), 1u);
    EXPECT_EQ(manager().objectList()[0]->coreObject(), group->coreObject());
}

// The engine moves and sizes objects by itself: a line or a rectangle takes
// room for a wider pen, a text follows its lines. A turn or a move made
// after such a change starts from where the object is, whether or not its
// place was read since: two labels given the same settings, one of them
// read in between, print the same and hold their objects in one place.
TEST_F(ShapeObjectTest, ATurnOrAMoveStartsFromWhereTheEngineLeftTheObject) {
    struct Kind {
        const char* name;
        NCWObjectType type;
        // What changes the object's place in the engine.
        std::function<void(NCWObject&)> change;
    };
    const Kind kinds[] = {
        {"line", NCWObjectType::POLY, [](NCWObject& o) { o.setLineWidth(24); }},
        {"rectangle", NCWObjectType::RECT, [](NCWObject& o) { o.setLineWidth(24); }},
        {"text", NCWObjectType::TEXT,
         [](NCWObject& o) {
             dynamic_cast<NCWText&>(o).setText("A longer text than before\nand a line more");
         }},
    };
    const std::pair<const char*, std::function<void(NCWObject&)>> edits[] = {
        {"turned half round", [](NCWObject& o) { o.setAngle(NCWAngle::Angle_180); }},
        {"turned a quarter", [](NCWObject& o) { o.setAngle(NCWAngle::Angle_90); }},
        {"moved",
         [](NCWObject& o) {
             o.setPosition(DPoint{300, 200});
         }},
    };
    for (const Kind& kind : kinds)
        for (const auto& [edit, apply] : edits) {
            SCOPED_TRACE(std::string(kind.name) + " " + edit);
            DRect places[2];
            std::optional<NCWRasterImage> prints[2];
            for (const bool read : {false, true}) {
                doc = std::make_unique<NCWNgx>(NCWPrinter::HV_2100);
                auto o = manager().newObject(kind.type);
                ASSERT_TRUE(o);
                if (auto t = std::dynamic_pointer_cast<NCWText>(o)) t->setText("Bin 7");
                manager().add(o);
                o->setObjRect(DRect(150, 100, 900, 600));
                kind.change(*o);
                if (read) (void)o->objRect();
                apply(*o);
                places[read] = o->objRect();
                prints[read] = doc->getPrintingImage(0);
                ASSERT_TRUE(prints[read]);
            }
            EXPECT_EQ(places[0].origin.x, places[1].origin.x);
            EXPECT_EQ(places[0].origin.y, places[1].origin.y);
            EXPECT_EQ(places[0].size.width, places[1].size.width);
            EXPECT_EQ(places[0].size.height, places[1].size.height);
            EXPECT_EQ(DotsDiffer(*prints[0], *prints[1]), 0);
        }
}
