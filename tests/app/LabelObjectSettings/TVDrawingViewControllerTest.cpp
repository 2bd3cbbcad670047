/*
 * Drives the line, pattern and end controls of the shape panel over a real document, checking
 * which objects a choice writes, what the popups show afterwards and how many undo steps are left.
 * The fixture loads the outer shape panel and takes the drawing panel from it, so the document
 * reaches the inner panel through the outer one. Cases prepare objects directly, select them, then
 * choose a row through a helper that sends the signal of a click and drains events before the
 * checks. The width table is tested on its own, without a document.
 */
#include "SidebarTestSupport.h"

#include "Document/NCWObjectDrawing.h"
#include "LabelObjectSettings/LineWidth.h"
#include "LabelObjectSettings/TVDrawingViewController.h"
#include "LabelObjectSettings/TVShapeSettingViewController.h"
#include "LabelColor/ColorSelectView.h"

#include "Object/NCWFrame.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using Edge = NCWFigureLineEdgeStyle;

// The shape panel is a member, and panel is a plain pointer taken from it, so it must not be
// deleted here or used before SetUp has filled it.
class DrawingPanel : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        shape.loadViewIfNeeded();
        shape.setRepresentedObject(QVariant::fromValue(document));
        shape.show();
        panel = shape.drawingViewController;
        // Stops the case in SetUp, because every later use goes through this pointer without a
        // check.
        ASSERT_TRUE(panel);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    // Chooses an item as a click would.
    static void choose(QComboBox* popup, int index) {
        // setCurrentIndex does not send activated, the signal of a user's choice. Sending it
        // separately also allows the row already shown to be chosen again.
        popup->setCurrentIndex(index);
        emit popup->activated(index);
        drainEvents();
    }
    // Both ends are written, so a case does not depend on the ends a new line starts with.
    std::shared_ptr<NCWPoly> line(Edge begin, Edge end) {
        auto l = document->createPolyObject();
        l->setArrowBegin(begin);
        l->setArrowEnd(end);
        return l;
    }

    TVShapeSettingViewController shape;
    TVDrawingViewController* panel = nullptr;
};

TEST(LineWidthTable, UnknownWidthsReadAsThreeQuarterPointsAndEveryCaseRoundTrips) {
    // Stored widths are quarters of a point: 3 is 0.75 pt and 24 is 6.00 pt. The 3 is a known
    // width in this list, and the others fall back to the same entry.
    for (int64_t w : {0, 3, 5, 7, 100, -1, -24}) EXPECT_EQ(LineWidth::toEnum(w), LineWidth::W075) << w;
    EXPECT_EQ(LineWidth::toEnum(24), LineWidth::W600);
    EXPECT_EQ(LineWidth(LineWidth::W600).toString(), QStringLiteral("6.00 pt"));
    for (LineWidth w : LineWidth::lineWidthList()) EXPECT_EQ(LineWidth::toEnum(w.toInt()), w);
    // init is the strict way in: it gives nothing for an unknown width, where toEnum gives the
    // 0.75 pt entry.
    EXPECT_FALSE(LineWidth::init(9));
    EXPECT_FALSE(LineWidth::init(-1));
}

TEST_F(DrawingPanel, DrawingAreaAndEdgeSplitShapesLinesAndOthers) {
    auto polyline = document->createPolyObject();
    // A new poly object counts as a line, so the polyline needs its style set to be a case of its
    // own.
    polyline->setPolyStyle(NCWPolyStyle::Polyline);
    // No object has both an area and an edge, and text and frames have neither. The panel's split
    // between patterns and line ends rests on this.
    const struct {
        const char* what;
        std::shared_ptr<NCWObject> object;
        bool area, edge;
    } cases[] = {
        {"rectangle", document->createRectObject(), true, false},
        {"rounded rectangle", document->createRoundRectObject(), true, false},
        {"ellipse", document->createEllipseObject(), true, false},
        {"table", document->createTableObject(2, 2), true, false},
        {"polygon", document->createPolygonObject({{0, 0}, {100, 0}, {0, 100}}), true, false},
        {"line", document->createPolyObject(), false, true},
        {"polyline", polyline, false, true},
        {"text", text(), false, false},
        {"frame", document->createFrameObject(NCWFrameCategory(NCWFrameCategory::Basic), 0), false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.object) << c.what;
        EXPECT_EQ(hasDrawingArea(*c.object), c.area) << c.what;
        EXPECT_EQ(hasDrawingEdge(*c.object), c.edge) << c.what;
    }
}

TEST_F(DrawingPanel, ListsAreBuiltOnceWithThumbnailsAndTheShapeStylesLackNone) {
    EXPECT_EQ(panel->representedObject().value<QObject*>(), document);
    // The count is the None row and 60 patterns, so the row is one more than the hatch it stands
    // for.
    EXPECT_EQ(panel->patternPopup->count(), 61);
    EXPECT_EQ(panel->patternPopup->itemText(0), noneString());
    EXPECT_FALSE(panel->patternPopup->itemIcon(1).isNull());
    EXPECT_EQ(panel->patternPopup->itemIcon(1).availableSizes().value(0), TVDrawingViewController::menuImageSize);
    EXPECT_EQ(panel->lineStylePopup->count(), 5);
    EXPECT_EQ(panel->lineStylePopup->findText(noneString()), -1);
    EXPECT_EQ(panel->lineWidthPopup->count(), 9);
    ASSERT_EQ(panel->arrowBeginPopup->count(), 5);
    EXPECT_EQ(panel->arrowEndPopup->count(), 5);
    // A row's data is the raw value of the edge and not its place in the list: row 3 carries 18.
    EXPECT_EQ(panel->arrowBeginPopup->itemData(3).toLongLong(), 18);
    EXPECT_FALSE(panel->arrowBeginPopup->itemIcon(3).isNull());
    EXPECT_FALSE(panel->lineStylePopup->itemIcon(0).isNull());
    // Setting the document again and asking for the items again must not append a second set, so
    // the counts below equal the ones above.
    shape.setRepresentedObject(QVariant::fromValue(document));
    panel->createMenuItems(true);
    EXPECT_EQ(panel->patternPopup->count(), 61);
    EXPECT_EQ(panel->lineStylePopup->count(), 5);
    EXPECT_EQ(panel->lineWidthPopup->count(), 9);
    EXPECT_EQ(panel->arrowEndPopup->count(), 5);
    EXPECT_FALSE(panel->invertColorButton->isVisible());
}

TEST_F(DrawingPanel, TheTableVariantEndsItsStylesWithNone) {
    QComboBox popup;
    // Adding every style gives six rows, one more than the shape panel has. The extra one is None,
    // which has a text and no picture.
    for (NCWFigureLineStyle s : NCWFigureLineStyle::values()) addLineStyleItem(popup, s);
    ASSERT_EQ(popup.count(), 6);
    EXPECT_EQ(popup.itemText(5), noneString());
    EXPECT_TRUE(popup.itemIcon(5).isNull());
    EXPECT_EQ(popup.itemData(5).toLongLong(), 5);
    EXPECT_TRUE(popup.itemText(0).isEmpty());
}

TEST_F(DrawingPanel, PatternsShowTheCommonHatchAndAChoiceFillsEveryArea) {
    auto a = document->createRectObject(), b = document->createRectObject();
    // Different hatches leave nothing in common to show, so the popup has no current row but can
    // still be used.
    for (auto& [o, hatch] : {std::pair{a, 3}, std::pair{b, 7}}) {
        o->setFillMethod(NCWFillType::Pattern);
        o->setBrushHatch(hatch);
    }
    select({a, b});
    EXPECT_EQ(panel->patternPopup->currentIndex(), -1);
    EXPECT_TRUE(panel->patternPopup->isEnabled());
    const int before = steps();
    // Row 5 writes hatch 4, because row 0 is None.
    choose(panel->patternPopup, 5);
    EXPECT_EQ(steps(), before + 1);
    for (auto& o : {a, b}) {
        EXPECT_EQ(o->fillMethod(), NCWFillType::Pattern);
        EXPECT_EQ(o->brushHatch(), 4);
    }
    EXPECT_EQ(panel->patternPopup->currentIndex(), 5);
    shape.resize(280, 420);
    keepScreenshot(shape.grab().toImage(), QStringLiteral("shape-panel-pattern"));
    choose(panel->patternPopup, 5);
    EXPECT_EQ(steps(), before + 1) << "the same pattern again records nothing";
    // None clears the hatch as well as the fill method, so no old hatch number stays behind in the
    // object.
    choose(panel->patternPopup, 0);
    for (auto& o : {a, b}) {
        EXPECT_EQ(o->fillMethod(), NCWFillType::None);
        EXPECT_EQ(o->brushHatch(), 0);
    }
    EXPECT_EQ(panel->patternPopup->currentIndex(), 0);

    // A hatch no item stands for, and a texture, show no item; a texture
    // also hides the pattern colours.
    a->setFillMethod(NCWFillType::Pattern);
    // The 60 pattern rows stand for hatches 0 to 59, so 75 has no row.
    a->setBrushHatch(75);
    select({a});
    EXPECT_EQ(panel->patternPopup->currentIndex(), -1);
    a->setFillMethod(NCWFillType::Texture);
    // The object was changed directly and the selection stays the same, so the document has to
    // announce the change before the panel reads it.
    document->notifyObjectsParameterModification();
    drainEvents();
    EXPECT_EQ(panel->patternPopup->currentIndex(), -1);
    EXPECT_FALSE(panel->fillColorSelectView->isVisible());
}

TEST_F(DrawingPanel, AMixedSelectionTakesLinesButNoPatternOrEnds) {
    auto r = document->createRectObject();
    auto l = line(Edge::Square, Edge::Square);
    // Patterns need a selection made up of areas, and ends need one made up of lines. Line width
    // and style apply to both kinds, so those two popups stay on.
    select({r, l});
    EXPECT_FALSE(panel->patternPopup->isEnabled());
    EXPECT_FALSE(panel->arrowBeginPopup->isEnabled());
    EXPECT_FALSE(panel->arrowEndPopup->isEnabled());
    EXPECT_TRUE(panel->lineStylePopup->isEnabled());
    EXPECT_TRUE(panel->targetAreaObjects().empty());
    // Row 8 is the last of the nine widths and writes 24, which is 6.00 pt.
    choose(panel->lineWidthPopup, 8);
    EXPECT_EQ(r->lineWidth(), 24);
    EXPECT_EQ(l->lineWidth(), 24);
    choose(panel->lineStylePopup, 2);
    EXPECT_EQ(r->lineStyle(), NCWFigureLineStyle::BrokenLine2);
    EXPECT_EQ(l->lineStyle(), NCWFigureLineStyle::BrokenLine2);
}

TEST_F(DrawingPanel, AnOddWidthShowsThreeQuarterPointsAndChoosingItWritesThree) {
    auto r = document->createRectObject();
    r->setLineWidth(5);
    select({r});
    EXPECT_EQ(panel->lineWidthPopup->currentText(), QStringLiteral("0.75 pt"));
    // The row is already the current one, yet the stored 5 is not the 3 it stands for. The write
    // has to compare with the object, not with what the popup shows.
    choose(panel->lineWidthPopup, panel->lineWidthPopup->currentIndex());
    EXPECT_EQ(r->lineWidth(), 3);
}

TEST_F(DrawingPanel, ANewCapAtOneEndKeepsBothCapsAlike) {
    // Square and Round are caps, the others arrows. In the first two rows the far end is a cap and
    // takes the new one; in the third it is Arrow2 and stays.
    const struct {
        Edge begin, end, chosen, endAfter;
    } cases[] = {
        {Edge::Square, Edge::Round, Edge::Round, Edge::Round},
        {Edge::Arrow1, Edge::Round, Edge::Square, Edge::Square},
        {Edge::Square, Edge::Arrow2, Edge::Round, Edge::Arrow2},
    };
    for (const auto& c : cases) {
        auto l = line(c.begin, c.end);
        select({l});
        // The row is looked up by raw value, as the data of the items holds that and not the row
        // number.
        choose(panel->arrowBeginPopup, panel->arrowBeginPopup->findData(qlonglong(c.chosen.rawValue())));
        EXPECT_EQ(l->arrowBegin(), c.chosen);
        EXPECT_EQ(l->arrowEnd(), c.endAfter) << c.begin.rawValue() << "/" << c.end.rawValue();
    }
}

TEST_F(DrawingPanel, NothingSelectedShowsNoneAndLeavesEveryPopupOn) {
    select({});
    // With nothing selected the pattern popup shows None in row 0, while the others show no row at
    // all.
    EXPECT_EQ(panel->patternPopup->currentIndex(), 0);
    for (QComboBox* p : {panel->lineStylePopup, panel->lineWidthPopup, panel->arrowBeginPopup, panel->arrowEndPopup}) {
        EXPECT_EQ(p->currentIndex(), -1);
        EXPECT_TRUE(p->isEnabled());
    }
}

// The selector's presentation follows the medium before it is given the
// colours: written first, they went to the swatches or menus being left, and
// the pair now shown read the first menu row or the swatch of an earlier
// selection.
TEST_F(DrawingPanel, ColoursShowInThePresentationOfTheNewMedium) {
    auto rgb = [](int r, int g, int b) { return NCWColor::init(NCWColor::convertRGBIntToHex(r, g, b)); };
    ColorSelectView* line = panel->lineColorSelectView;
    // The printer is changed and the show mode updated before the selection, since the selection
    // is what makes the panel choose between swatches and menu.
    document->changePrinter(NCWPrinter::XU_300W);
    document->updateLabelShowMode();
    auto blue = document->createRectObject();
    blue->setPenColor(rgb(0, 0, 255));
    select({blue});
    ASSERT_EQ(line->currentSelectMode(), ColorSelectView::SelectMode::Full);
    EXPECT_EQ(line->mainButtonColor(), QColor(0, 0, 255));

    document->changePrinter(NCWPrinter::HV_620W);
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
    document->updateLabelShowMode();
    auto red = document->createRectObject();
    red->setPenColor(NCWColor::named(NCWColor::RED));
    // The case turns on a single refresh, which has to switch to the menu and fill it. A second
    // selection here would hide a wrong order.
    select({red});
    ASSERT_EQ(line->currentSelectMode(), ColorSelectView::SelectMode::Menu);
    ASSERT_EQ(line->tripleColorMainPopUp->count(), 3);
    EXPECT_EQ(line->tripleColorMainPopUp->currentIndex(), 1) << "the red row";

    document->changePrinter(NCWPrinter::XU_300W);
    document->updateLabelShowMode();
    auto green = document->createRectObject();
    green->setPenColor(rgb(0, 255, 0));
    select({green});
    ASSERT_EQ(line->currentSelectMode(), ColorSelectView::SelectMode::Full);
    // Blue was the last colour shown by the swatches, so reading green proves that they were
    // written after the switch back.
    EXPECT_EQ(line->mainButtonColor(), QColor(0, 255, 0));
}

TEST_F(DrawingPanel, AColourGoesToTheTargetsThatDifferInOneStep) {
    auto a = document->createRectObject(), b = document->createRectObject();
    a->setPenColor(NCWColor::named(NCWColor::BLACK));
    b->setPenColor(NCWColor::named(NCWColor::RED));
    select({a, b});
    const int before = steps();
    // b is red already, so a is the one that needs the write. The second call finds both alike and
    // leaves no step.
    panel->lineColorSelectView->applyMainColorProc(QColor(255, 0, 0));
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(a->penColor(), b->penColor());
    panel->lineColorSelectView->applyMainColorProc(QColor(255, 0, 0));
    EXPECT_EQ(steps(), before + 1);
}

}  // namespace
