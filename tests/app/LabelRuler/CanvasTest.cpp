// The canvas's drawing pass through the label view controller: the engine's
// label with the selection overlays, the cell outline, the continuation band
// and the label header, at the zooms a user picks.
#include "CanvasTestSupport.h"

#include "Database/DatabaseHighlightColor.h"
#include "LabelRuler/LabelTitleImage.h"
#include "LabelRuler/LabelView.h"
#include "LabelRuler/LabelViewController.h"
#include "LabelRuler/LabelViewParameter.h"
#include "NGXView.h"

#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using canvas_test::near;

// Shows a label view controller over a real document, grabs its canvas as an image and checks
// single pixels and areas for frames, outlines, text and tints. Setup turns the rulers on,
// connects the document and shows the window before a test adds or selects objects. Tests then set
// the scale, take a picture with grab and use device to find where a logical rectangle landed in
// it. Both follow the canvas's current mapping, so a picture and a rectangle belong together only
// if the scale did not change between them. Other tests ask the view and controller directly about
// sizes, cursors, offsets and the unit field.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preference lives outside the fixture, so it is set again for each test; one test
        // below switches the rulers off for a while.
        AppPreferences::Label::setIsNeedShowRulers(true);
        controller.resize(700, 450);
        controller.setRepresentedObject(&document);
        controller.show();
        QApplication::processEvents();
    }
    QImage grab() {
        // The view's size has to catch up with the present scale and objects before the picture is
        // taken, and pending events are run so that the new layout is in force.
        controller.updateScrollViewSize();
        QApplication::processEvents();
        return controller.ngxView->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    void setScale(double scale) {
        document.setScale(scale);
        // The document holds the scale, but device reads the canvas's mapping, so the view port is
        // updated at once and not left for the next drawing.
        controller.ngxView->updateViewPort();
    }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> object, const DRect& rect) {
        // Only places the object and hands it back, so that creating and placing fit in one
        // expression.
        object->setObjRect(rect);
        return object;
    }
    // Device rectangle of a logical one, as the canvas maps it.
    QRect device(const DRect& logical) {
        // Normalising turns a negative width or height into a positive one, and toRect rounds to
        // whole pixels; tests therefore allow a few pixels around the position they expect.
        const DRect d = controller.ngxView->canvas.lpToDPRect(logical);
        return QRectF(d.origin.x, d.origin.y, d.size.width, d.size.height).normalized().toRect();
    }
    // Both loops include the last row and column, as QRect's bottom and right name pixels inside
    // the rectangle. The area may stick out of the image; pixels outside it are skipped.
    int countColour(const QImage& image, const QRect& area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y) && near(image.pixel(x, y), colour, 2)) ++n;
        return n;
    }
    // Declared before the controller, so it is destroyed after it and the controller does not
    // outlive its document.
    NGXDocument document;
    LabelViewController controller;
};

TEST_F(CanvasTest, SelectionFrameIsOnePixelOfTheFrameColourAtEveryZoom) {
    auto rect = add(document.createRectObject(), DRect{100, 60, 900, 300});
    document.setSelectedObjects({rect});
    for (double scale : {1.5, 3.0}) {
        setScale(scale);
        const QImage image = grab();
        canvas_test::keepScreenshot(image, QStringLiteral("selection-%1").arg(int(scale * 100)));
        const QRect r = device(rect->objRect());
        // A quarter along the top edge, clear of the handles.
        const int x = r.left() + r.width() / 4;
        int column = 0;
        // Walks nine pixels across the top edge and adds 1 for each match. A total of exactly 1
        // rules out both a missing frame and one that thickens with the zoom.
        for (int y = r.top() - 4; y <= r.top() + 4; ++y) column += near(image.pixel(x, y), selectedObjectFrameColor(), 2);
        EXPECT_EQ(column, 1) << scale;
        const int y = r.top() + r.height() / 4;
        int row = 0;
        for (int xx = r.left() - 4; xx <= r.left() + 4; ++xx) row += near(image.pixel(xx, y), selectedObjectFrameColor(), 2);
        EXPECT_EQ(row, 1) << scale;
    }
    document.setSelectedObjects({});
    const QImage plain = grab();
    const QRect r = device(rect->objRect());
    // The area is 3 pixels larger on each side, so a frame left standing just outside the object
    // would be found too.
    EXPECT_EQ(countColour(plain, r.adjusted(-3, -3, 3, 3), selectedObjectFrameColor()), 0);
}

TEST_F(CanvasTest, SelectedCellsShowTheOutlineAndNoTableFrameOrHandles) {
    setScale(1.5);
    auto table = add(document.createTableObject(2, 2), DRect{100, 60, 1200, 400});
    document.setSelectedObjects({table});
    const QImage framed = grab();
    const QRect r = device(table->objRect());
    const int framePixels = countColour(framed, r.adjusted(-2, -2, 2, 2), selectedObjectFrameColor());
    // Confirms that the frame is there and can be counted; without this the zero counts further
    // down would prove nothing.
    ASSERT_GT(framePixels, r.width());

    // The table itself stays selected in the document. Naming one of its cells is what swaps the
    // frame and handles for the cell outline.
    table->selectedCells = {table->allCells().front()};
    const QImage cells = grab();
    canvas_test::keepScreenshot(cells, QStringLiteral("selected-cell"));
    // The outline stands off the cell by 3 points plus 15 units: its top edge
    // lies above the table's, where the frame and handles would be.
    const QRect cell = device(table->selectedCells.front()->size());
    // The 3 is in pixels whatever the zoom, while the 15 units are mapped at the current scale: if
    // they came to 4 pixels, d would be 7.
    const int d = 3 + int(std::floor(device(DRect{0, 0, 15, 15}).width()));
    int outline = 0;
    // Looks down the middle of the cell, two pixels either way of the expected line, and wants one
    // matching pixel.
    for (int y = cell.top() - d - 2; y <= cell.top() - d + 2; ++y)
        outline += near(cells.pixel(cell.left() + cell.width() / 2, y), selectedTableCellColor(), 2);
    EXPECT_EQ(outline, 1);
    // The table's own far edges carry no frame and no handles any more.
    EXPECT_EQ(countColour(cells, QRect(r.right() - 4, r.top() + r.height() / 2 - 4, 9, 9), selectedObjectFrameColor()), 0);
    EXPECT_EQ(countColour(cells, QRect(r.right() - 6, r.bottom() - 6, 13, 13), selectedObjectFrameColor()), 0);
}

TEST_F(CanvasTest, ContinuationBandOnlyOnAutoLengthAndHeaderBesideTheLabel) {
    setScale(1.5);
    NCWPaper& paper = document.ngx().sheet().paper();
    // Samples a point 20 pixels past the end of the label, halfway across it: to the right of a
    // landscape label, below a portrait one.
    auto bandAt = [&](const QImage& image) {
        const DRect s = paper.getRealSheetRect();
        const QRect label = device(s);
        const bool landscape = paper.orientation().value() == NCWPaperOrientation::Landscape;
        const QPoint p = landscape ? QPoint(label.right() + 20, label.center().y())
                                   : QPoint(label.center().x(), label.bottom() + 20);
        return QColor(image.pixel(p));
    };
    ASSERT_TRUE(paper.autoLength());
    const QImage endless = grab();
    canvas_test::keepScreenshot(endless, QStringLiteral("endless-tape"));
    // The band has to be clearly lighter than the surroundings, by more than 5 in red; with a
    // fixed length the same point must match the background again.
    EXPECT_GT(bandAt(endless).red(), labelBackgroundColor().red() + 5);
    paper.setAutoLength(false);
    const QImage fixed = grab();
    EXPECT_TRUE(near(bandAt(fixed).rgb(), labelBackgroundColor(), 2));
    paper.setAutoLength(true);

    // The header text, white on the grey around the label, above a portrait
    // label and left of a landscape one.
    const QColor ink = Qt::white;
    EXPECT_EQ(LabelTitleImage(QSizeF(1, 1)).labelForeColor, ink);
    for (NCWPaperOrientation o : {NCWPaperOrientation(NCWPaperOrientation::Portrait),
                                  NCWPaperOrientation(NCWPaperOrientation::Landscape)}) {
        paper.setOrientation(o);
        const QImage image = grab();
        const QRect label = device(paper.getRealSheetRect());
        const bool portrait = o.value() == NCWPaperOrientation::Portrait;
        EXPECT_EQ(LabelViewParameter::share().labelDirection,
                  portrait ? LabelDirection::vertically : LabelDirection::horizontally);
        // The strips run from the view's edge up to one pixel before the label. Taking at least 1
        // keeps a strip from being empty or negative when the label touches that edge.
        const QRect above(label.left(), 0, label.width(), std::max(1, label.top() - 1));
        const QRect left(0, label.top(), std::max(1, label.left() - 1), label.height());
        // White must turn up in the strip for the current orientation and be wholly absent from
        // the other, so a header drawn on both sides fails as well.
        EXPECT_GT(countColour(image, portrait ? above : left, ink), 3) << portrait;
        EXPECT_EQ(countColour(image, portrait ? left : above, ink), 0) << portrait;
    }
}

TEST_F(CanvasTest, EngineDrawsTextBarcodeAndRectangleUnderTheOverlays) {
    setScale(1.5);
    auto text = add(document.createTextObject(), DRect{60, 40, 700, 250});
    text->setText("Nuvex");
    auto barcode = document.createBarcodeObject();
    ASSERT_TRUE(barcode);
    barcode->setData("12345");
    NGXDocument::addObject(barcode, document.ngx());
    // The barcode gets a position but no rectangle; its extent is read back through objRect below.
    barcode->setPosition(DPoint{900, 40});
    auto rect = add(document.createRectObject(), DRect{2700, 60, 500, 250});
    document.setSelectedObjects({rect});
    const QImage image = grab();
    canvas_test::keepScreenshot(image, QStringLiteral("text-barcode-rectangle"));
    for (const auto& o : std::vector<std::shared_ptr<NCWObject>>{text, barcode, rect}) {
        // The inset of 2 leaves out the outermost pixels, where the one-pixel selection frame of
        // the rectangle runs.
        const QRect r = device(o->objRect()).adjusted(2, 2, -2, -2);
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 10) << o->className();
    }

    // The objects of the highlighted database field take the record grid's
    // highlight over what the engine drew.
    document.setSelectedObjects({});
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("cities.csv"));
    {
        // The inner scope closes the file, and so writes it out, before the database is created
        // from it.
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Name,City\nAnn,Oslo\nBob,Rome\n");
    }
    ASSERT_TRUE(document.createDatabase(csv, true));
    document.setDatabaseField({});
    document.ngx().sheet().databaseManager().link(*text, "City");
    // Measured after the field is linked, so that a change in the text's size would be followed.
    const QRect inside = device(text->objRect());
    // A point 3 pixels inside the lower right corner, read before and after highlighting, so that
    // the highlight is what differs between the two colours.
    const QPoint spot(inside.right() - 3, inside.bottom() - 3);
    const QColor under(grab().pixel(spot));
    document.setHighlightFiled(std::string("City"));
    const QColor lit(grab().pixel(spot));
    const QColor tint = DatabaseHighlightColor();
    // Ordinary alpha blending per channel: with a base of 255, a top of 55 and an alpha of 0.5 the
    // result is 127.5 + 27.5 = 155.
    auto over = [&](int base, int top) { return int(std::lround(base * (1 - tint.alphaF()) + top * tint.alphaF())); };
    EXPECT_TRUE(near(lit.rgb(), QColor(over(under.red(), tint.red()), over(under.green(), tint.green()),
                                       over(under.blue(), tint.blue()))))
        << lit.name().toStdString() << " over " << under.name().toStdString();
}

// A pass draws only the part of the view it is asked for (a long text makes
// the view far larger than the window): each part, header, label, objects,
// overlays and handles, lands where the whole view's drawing puts it.
TEST_F(CanvasTest, APartOfTheViewDrawnAloneIsThatPartOfTheWholeDrawing) {
    setScale(1.5);
    auto text = add(document.createTextObject(), DRect{60, 40, 700, 250});
    text->setText("Nuvex");
    auto rect = add(document.createRectObject(), DRect{900, 60, 500, 250});
    document.setSelectedObjects({rect});
    const QImage whole = grab();
    NGXView& view = *controller.ngxView;
    const QRect r = device(rect->objRect());
    // The parts are the view's own corner, an area around the selected rectangle's top left corner
    // with its frame and handle, and one that starts inside the text and runs past its right and
    // lower edges.
    for (const QRect part : {QRect(0, 0, 173, 91), QRect(r.left() - 7, r.top() - 9, 131, 77),
                             device(text->objRect()).adjusted(3, 5, 40, 20)}) {
        QImage drawn(part.size(), QImage::Format_ARGB32);
        // Magenta marks what the pass leaves undrawn, so a forgotten pixel counts as a difference
        // and does not pass as background.
        drawn.fill(Qt::magenta);
        // The part's top left corner lands at 0, 0 of the image, which lines it up with the piece
        // copied from the whole picture.
        view.render(&drawn, QPoint(), QRegion(part));
        const QImage expected = whole.copy(part);
        int differing = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                differing += !near(drawn.pixel(x, y), QColor(expected.pixel(x, y)), 8);
        EXPECT_EQ(differing, 0) << part.x() << "," << part.y();
    }
}

TEST(CanvasConstants, CaretRubberBandAndTheTypesADropMayCarry) {
    EXPECT_EQ(textCaretBlinkInterval, std::chrono::milliseconds(400));
    const auto grey = RubberBandColor.rgbIntValue();
    EXPECT_EQ(grey.red, 170);
    EXPECT_EQ(grey.green, 170);
    EXPECT_EQ(grey.blue, 170);
    // File names, then plain text, then every picture format the platform reads.
    const QStringList types = NGXView::supportDragFileTypes();
    // Stops the test before the fixed positions are read from a list that is too short.
    ASSERT_GE(types.size(), 3);
    EXPECT_EQ(types.at(0), QStringLiteral("text/uri-list"));
    EXPECT_EQ(types.at(1), QStringLiteral("text/plain"));
    for (const char* image : {"image/png", "image/jpeg", "image/bmp"})
        EXPECT_TRUE(types.contains(QLatin1String(image))) << image;
}

TEST_F(CanvasTest, HidingRulersTakesBackTheirBandsAndTheUnitFieldNamesTheUnit) {
    setScale(1.0);
    controller.updateScrollViewSize();
    // Taken while the rulers are on, as the reference for the size without them.
    const QSizeF withRulers = controller.ngxViewSize();
    AppPreferences::Label::setIsNeedShowRulers(false);
    controller.updateScrollViewOffset();
    controller.updateUnitFieldStatus();
    EXPECT_EQ(controller.scrollViewVerticalOffset(), 0);
    EXPECT_EQ(controller.scrollViewHorizontalOffset(), 0);
    EXPECT_TRUE(controller.labelView->unitField->isHidden());
    // One ruler takes a strip from the width and the other from the height, so hiding them gives
    // back rulerWidth in both directions.
    EXPECT_EQ(controller.ngxViewSize(), withRulers + QSizeF(rulerWidth, rulerWidth));
    AppPreferences::Label::setIsNeedShowRulers(true);
    controller.updateScrollViewOffset();
    controller.updateUnitFieldStatus();
    EXPECT_FALSE(controller.labelView->unitField->isHidden());

    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    const QImage inches = controller.grab().toImage();
    canvas_test::keepScreenshot(inches, QStringLiteral("label-area-inch"));
    EXPECT_EQ(controller.labelView->unitField->text(), QStringLiteral("inch"));
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    // The picture is dropped; the grab is made for the drawing it causes before the unit field is
    // read. The unit is left at millimetres.
    controller.grab();
    EXPECT_EQ(controller.labelView->unitField->text(), QStringLiteral("mm"));
}

TEST_F(CanvasTest, HandlesGiveTheNamedResizeCursorsAndEmptySpaceNone) {
    setScale(1.5);
    auto rect = add(document.createRectObject(), DRect{100, 60, 900, 300});
    NGXView& view = *controller.ngxView;
    // Handles are numbered from 1, so the loop below runs from 1 up to and including handleCount.
    // Their rectangles are used directly as positions in the view.
    const DRect corner = rect->handleRect(1, view.canvas);
    const QPointF onHandle(corner.origin.x + corner.size.width / 2, corner.origin.y + corner.size.height / 2);
    EXPECT_FALSE(view.cursorAt(onHandle)) << "no cursor before the object is selected";
    document.setSelectedObjects({rect});
    int cursors = 0;
    for (int64_t h = 1; h <= rect->handleCount(); ++h) {
        const DRect r = rect->handleRect(h, view.canvas);
        const std::optional<QCursor> c =
            view.cursorAt(QPointF(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
        // A handle without a cursor is passed over here but still fails the test, since the number
        // found must equal handleCount.
        if (!c) continue;
        ++cursors;
        // The hot spot is the centre of the 20 by 20 picture, so the cursor sits squarely on the
        // handle.
        EXPECT_EQ(c->hotSpot(), QPoint(10, 10));
        EXPECT_EQ(c->pixmap().size(), QSize(20, 20));
    }
    EXPECT_EQ(cursors, rect->handleCount());
    EXPECT_FALSE(view.cursorAt(QPointF(5, 5)));
}

TEST_F(CanvasTest, CanvasIsAtLeastTheVisibleAreaAndGrowsWithObjects) {
    setScale(1.0);
    controller.updateScrollViewSize();
    // The rulers take rulerWidth from each direction of the label view; what remains is the least
    // size the canvas may have.
    const QSizeF visible(controller.labelView->width() - rulerWidth, controller.labelView->height() - rulerWidth);
    EXPECT_EQ(controller.scrollViewHorizontalOffset(), rulerWidth);
    EXPECT_GE(controller.ngxViewSize().width(), visible.width());
    EXPECT_GE(controller.ngxViewSize().height(), visible.height());
    auto far = add(document.createRectObject(), DRect{60000, 100, 400, 400});
    const DRect r = document.ngx().sheet().objectManager().getSelectedObjRect(*far, *controller.ngxView->canvas.iNxCanvas());
    // The far object's right edge on the canvas plus a margin of 50 sets the width: an edge at
    // 5000 would give 5050.
    EXPECT_NEAR(controller.ngxViewSize().width(), r.origin.x + r.size.width + 50, 1e-6);
}

}  // namespace

// A header picture too large for the margin beside or above the label is
// shrunk into it, keeping the side that faces the label; one that fits keeps
// its place and size.
TEST_F(CanvasTest, ALargeLabelHeaderShrinksIntoTheMarginInsteadOfBeingCutOff) {
    NCWPaper& paper = document.ngx().sheet().paper();
    const QRectF frame(0, 0, 800, 600);
    for (NCWPaperOrientation o : {NCWPaperOrientation(NCWPaperOrientation::Portrait),
                                  NCWPaperOrientation(NCWPaperOrientation::Landscape)}) {
        paper.setOrientation(o);
        grab();  // the shared parameters follow the document
        const bool portrait = o.value() == NCWPaperOrientation::Portrait;
        // The header stands upright beside a landscape label, so width and height are exchanged.
        // Six times larger, it becomes 720 by 360 or 360 by 720.
        const QSizeF small = portrait ? QSizeF(120, 60) : QSizeF(60, 120);
        const QSizeF large = small * 6;
        const QRectF fits = NGXView::labelHeaderRect(frame, small);
        // The header is placed at half its picture's size, so the 120 by 60 picture takes up 60 by
        // 30 when it fits.
        EXPECT_EQ(fits.size(), small / 2) << portrait;
        const QRectF big = NGXView::labelHeaderRect(frame, large);
        // The 0.01 leaves room for floating-point rounding and not for a visible overhang.
        EXPECT_GE(big.left(), frame.left() - 0.01) << portrait;
        EXPECT_GE(big.top(), -0.01) << portrait;
        EXPECT_GT(big.width(), 0) << portrait;
        // The side towards the label stays where the unshrunk picture had it.
        if (portrait)
            EXPECT_NEAR(big.bottom(), fits.bottom(), 0.01);
        else
            EXPECT_NEAR(big.right(), fits.right(), 0.01);
    }
}
