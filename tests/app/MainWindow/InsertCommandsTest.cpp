// The insert commands over a real window: tags to objects, the selected
// table's cells as target, one undo step per insertion, and an edit in
// progress ended first.
#include "WindowTestSupport.h"

#include "../../engine/bridge/PrintImageGrey.h"
#include "BarcodeTestImage.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"

#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/TagNumber.h"
#include "NCWNgx.h"
#include "NGXView.h"

#include "Object/NCWBarcode.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InsertCommandsTest : public DocumentWindowTest {};

TEST_F(InsertCommandsTest, TableTagsGiveTheirSizeSelectedAndUnknownTagsNothing) {
    const int before = steps();
    window->addTable(tagged(405));
    auto table = window->editTargetTableObject();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowNumber(), 3);
    EXPECT_EQ(table->columnNumber(), 4);
    EXPECT_EQ(steps(), before + 1);
    for (int tag : {409, 399, 0}) window->addTable(tagged(tag));
    window->addTimestamp(tagged(302));
    EXPECT_EQ(document->allObjects(false).size(), 1u);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(TagNumber::barcode(219));
    EXPECT_FALSE(TagNumber::arrangeText(104));
    ASSERT_TRUE(TagNumber::barcode(201));
    EXPECT_EQ(TagNumber::barcodeProtocol(*TagNumber::barcode(201)), 7);
    EXPECT_EQ(TagNumber::barcodeProtocol(*TagNumber::barcode(218)), 787);
}

TEST_F(InsertCommandsTest, ShapeCommandsAddTheirShapeSelectedInOneStep) {
    const struct {
        const char* selector;
        bool (*isKind)(const std::shared_ptr<NCWObject>&);
    } cases[] = {
        {"addRectObject:", [](const auto& o) { return bool(std::dynamic_pointer_cast<NCWRect>(o)); }},
        {"addRoundRectObject:", [](const auto& o) { return bool(std::dynamic_pointer_cast<NCWRect>(o)); }},
        {"addEllipseObject:", [](const auto& o) { return bool(std::dynamic_pointer_cast<NCWRect>(o)); }},
        {"addPolyObject:", [](const auto& o) { return bool(std::dynamic_pointer_cast<NCWPoly>(o)); }},
        {"addFrameObject:", [](const auto& o) { return bool(std::dynamic_pointer_cast<NCWFrame>(o)); }},
    };
    size_t count = 0;
    for (const auto& c : cases) {
        const int before = steps();
        ASSERT_TRUE(window->perform(QString::fromLatin1(c.selector), nullptr)) << c.selector;
        EXPECT_EQ(document->allObjects(false).size(), ++count) << c.selector;
        ASSERT_EQ(document->selectedObjects().size(), 1u) << c.selector;
        EXPECT_TRUE(c.isKind(document->selectedObjects().front())) << c.selector;
        EXPECT_EQ(steps(), before + 1) << c.selector;
    }

    // The polygon is made by the canvas from the points clicked next.
    const int before = steps();
    ASSERT_TRUE(window->perform(QStringLiteral("addPolygonObject:"), nullptr));
    EXPECT_TRUE(std::holds_alternative<NGXView::InsertPolygon>(window->editingView()->editMode()));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(document->allObjects(false).size(), count);
}

TEST_F(InsertCommandsTest, TheToolbarShapePullDownRunsTheCommandOfItsPosition) {
    ASSERT_TRUE(window->shapeToolbarMenu);
    const QList<QAction*> items = window->shapeToolbarMenu->actions();
    ASSERT_EQ(items.size(), 6);
    ASSERT_TRUE(window->perform(items[4]->property("selector").toString(), items[4]));  // Line
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWPoly>(document->selectedObjects().front()));
    ASSERT_TRUE(window->perform(items[0]->property("selector").toString(), items[0]));  // Rectangle
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWRect>(document->selectedObjects().front()));
    EXPECT_EQ(document->allObjects(false).size(), 2u);
}

TEST_F(InsertCommandsTest, ABarcodeIntoTwoCellsGivesTwoIndependentCopiesInOneStep) {
    auto table = tableWithCells(2);
    ASSERT_TRUE(table);
    auto barcode = document->createBarcodeObject();
    ASSERT_TRUE(barcode);
    const int before = steps();
    window->insertBarcode(barcode, InsertTargetMode::TableCell);
    EXPECT_EQ(steps(), before + 1);
    auto first = std::dynamic_pointer_cast<NCWBarcode>(table->cell(1, 1, true)->object());
    auto second = std::dynamic_pointer_cast<NCWBarcode>(table->cell(1, 2, true)->object());
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(*first == *second);
    EXPECT_FALSE(*first == *barcode);
    // The editor's own barcode stays off the label.
    EXPECT_EQ(document->allObjects(false).size(), 1u);
}

TEST_F(InsertCommandsTest, InsertingWhileATextIsEditedEndsThatEditFirst) {
    window->addTextObject(nullptr);
    NGXView& view = *window->editingView();
    ASSERT_TRUE(view.isEditingText());
    view.insertText(QStringLiteral("typed"));
    const int before = steps();
    window->addTimestamp(tagged(int(TagNumber::Timestamp::Date)));
    EXPECT_FALSE(view.isEditingText());
    // The edit's own step, then the stamp's.
    EXPECT_EQ(steps(), before + 2);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWDatetime>(document->selectedObjects().front()));
}

TEST_F(InsertCommandsTest, TextIntoCellsLeavesTheLastCellInEditing) {
    auto table = tableWithCells(2);
    ASSERT_TRUE(table);
    window->insertTextInCell(nullptr);
    auto a = std::dynamic_pointer_cast<NCWText>(table->cell(1, 1, true)->object());
    auto b = std::dynamic_pointer_cast<NCWText>(table->cell(1, 2, true)->object());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->text(), "");
    auto* edit = std::get_if<NGXView::EditText>(&window->editingView()->editMode());
    ASSERT_TRUE(edit && edit->textObject);
    EXPECT_TRUE(*edit->textObject == *b);
}

// The cells fit their new texts after the insertion: left as inserted, the
// texts add no step of their own, and what is typed is one step.
TEST_F(InsertCommandsTest, TextIntoCellsLeftAsInsertedAddsNoStepOfItsOwn) {
    for (const char* typed : {"", "typed"}) {
        SCOPED_TRACE(typed);
        for (const auto& o : document->allObjects(false))
            document->ngx().sheet().objectManager().deleteObject(*o);
        auto table = tableWithCells(2);
        ASSERT_TRUE(table);
        const int before = steps();
        window->insertTextInCell(nullptr);
        NGXView& view = *window->editingView();
        ASSERT_TRUE(view.isEditingText());
        if (*typed) view.insertText(QString::fromLatin1(typed));
        view.stopTextEdit();
        EXPECT_EQ(steps(), before + (*typed ? 2 : 1));
    }
}

// A barcode put into a cell of a 3 x 4 table: the other columns keep their
// widths, the barcode lies inside its cell, a decoder reads it from the
// print image, and its characters show in a row too low for them at first.
// On a label of fixed width a barcode that no module width fits into its
// cell would push the table past the print area: it stays out, and the user
// is told.
TEST_F(InsertCommandsTest, ABarcodeInACellFitsItAndShowsItsCharacters) {
    QStringList told;
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { told << text; });
    const struct {
        bool wideLabel;  // the 62 mm label of the HV-2120NWB, else the new document's tape
        const char* data;
        bool fits;
    } cases[] = {{false, "AB1", true}, {true, "ABCDEFGHIJ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        for (const auto& o : document->allObjects(false)) document->ngx().sheet().objectManager().deleteObject(*o);
        if (c.wideLabel) {
            document->changePrinter(NCWPrinter::HV_2120NWB);
            document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
        }
        window->addTable(tagged(405));
        auto table = window->editTargetTableObject();
        ASSERT_TRUE(table);
        std::vector<double> widths;
        for (int column = 1; column <= 4; ++column) widths.push_back(table->cell(1, column, true)->size().size.width);
        table->selectedCells = {table->cell(1, 1, true)};

        auto barcode = document->createBarcodeObject();
        ASSERT_TRUE(barcode);
        barcode->setBcdProtocol(7);
        barcode->setData(c.data);
        ASSERT_TRUE(barcode->showChar());
        const double tableWidth = table->objRect().size.width;
        told.clear();
        window->insertBarcode(barcode, InsertTargetMode::TableCell);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        auto inCell = std::dynamic_pointer_cast<NCWBarcode>(table->cell(1, 1, true)->object());
        if (!c.fits) {
            EXPECT_FALSE(inCell);
            EXPECT_EQ(table->objRect().size.width, tableWidth);
            EXPECT_EQ(told, QStringList{QStringLiteral("The barcode does not fit in the cell.")});
            continue;
        }
        ASSERT_TRUE(inCell);
        EXPECT_TRUE(told.isEmpty());

        for (int column = 2; column <= 4; ++column)
            EXPECT_EQ(table->cell(1, column, true)->size().size.width, widths[size_t(column - 1)]) << column;
        const DRect cell = table->cell(1, 1, true)->size(), b = inCell->objRect();
        EXPECT_GE(b.origin.x, cell.origin.x);
        EXPECT_GE(b.origin.y, cell.origin.y);
        EXPECT_LE(b.origin.x + b.size.width, cell.origin.x + cell.size.width);
        EXPECT_LE(b.origin.y + b.size.height, cell.origin.y + cell.size.height);

        const auto shown = document->ngx().getPrintingImage(0);
        ASSERT_TRUE(shown);
        const nuvex::testing::GreyImage with = bridge_test::ToGrey(*shown);
        nuvex::testing::DecodeOptions options;
        options.formats = "Code128";
        const auto decoded = nuvex::testing::Decode(with, options);
        EXPECT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.text, c.data);

        // The characters' ink: dark with them, light where the bars run on
        // without them.
        inCell->setShowChar(false);
        const auto bare = document->ngx().getPrintingImage(0);
        ASSERT_TRUE(bare);
        const nuvex::testing::GreyImage without = bridge_test::ToGrey(*bare);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        size_t ink = 0;
        for (size_t i = 0; i < with.pixels.size(); ++i)
            if (with.pixels[i] < 128 && without.pixels[i] >= 128) ++ink;
        EXPECT_GT(ink, 40u) << "no characters drawn";
    }
    DocumentAlerts::setPresenter({});
}

}  // namespace

// Each inserted object lands inside the print area, and below or beside what
// is already there while there is room: never on top of an earlier object.
TEST_F(InsertCommandsTest, NewObjectsLandInsideThePrintAreaBesideEarlierOnes) {
    const DRect area = document->ngx().sheet().paper().printRect();
    ASSERT_GT(area.size.width, 0);
    auto normal = [](DRect r) {
        if (r.size.width < 0) r.origin.x += r.size.width, r.size.width = -r.size.width;
        if (r.size.height < 0) r.origin.y += r.size.height, r.size.height = -r.size.height;
        return r;
    };
    // The new label is of a tape that grows in length: the print area bounds
    // an object above, below and on the left.
    auto inside = [&](const DRect& r) {
        return r.origin.x >= area.origin.x - 1 && r.origin.y >= area.origin.y - 1 &&
               r.origin.y + r.size.height <= area.origin.y + area.size.height + 1;
    };
    // A text takes the height of its font, which may be more than a narrow tape has.
    auto starts = [&](const DRect& r) { return r.origin.x >= area.origin.x - 1 && r.origin.y >= area.origin.y - 1; };
    auto overlap = [](const DRect& a, const DRect& b) {
        return a.origin.x < b.origin.x + b.size.width - 1 && b.origin.x < a.origin.x + a.size.width - 1 &&
               a.origin.y < b.origin.y + b.size.height - 1 && b.origin.y < a.origin.y + a.size.height - 1;
    };
    std::vector<DRect> placed;
    for (const char* selector : {"addTextObject:", "addRectObject:", "addEllipseObject:"}) {
        ASSERT_TRUE(window->perform(QString::fromLatin1(selector), nullptr)) << selector;
        ASSERT_EQ(document->selectedObjects().size(), 1u) << selector;
        // The user types into a new text before going on.
        if (auto text = std::dynamic_pointer_cast<NCWText>(document->selectedObjects().front())) text->setText("Hello");
        const DRect r = normal(document->selectedObjects().front()->objRect());
        const bool isText = std::string(selector) == "addTextObject:";
        EXPECT_TRUE(isText ? starts(r) : inside(r)) << selector << " at " << r.origin.x << "," << r.origin.y << " " << r.size.width << "x"
                               << r.size.height << " area " << area.origin.x << "," << area.origin.y << " "
                               << area.size.width << "x" << area.size.height;
        for (const DRect& earlier : placed) EXPECT_FALSE(overlap(r, earlier)) << selector;
        placed.push_back(r);
    }
}

// The Shape button of the toolbar is drawn raised again once its menu closes
// with the pointer elsewhere, not left pressed.
TEST_F(InsertCommandsTest, TheShapeButtonIsNoLongerPressedAfterItsMenuCloses) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QToolBar* bar = window->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(window->shapeToolbarButton));
    ASSERT_TRUE(button);
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() / 2, window->height() - 5)));
    // Hovered and pressed, as the click that opened the menu left it.
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->setDown(true);
    emit window->shapeToolbarMenu->aboutToHide();
    QTest::qWait(20);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->underMouse());
}
