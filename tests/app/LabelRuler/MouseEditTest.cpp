// Mouse gestures on the real canvas: moves, rubber band, resizes applied at
// release, polygon entry and its closing distance, and the alignment guides.
#include "EditingSupport.h"

#include "Database/Grid/DatabaseTableHeaderView.h"
#include "Document/LabelVersions.h"

#include "Object/NCWImage.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class MouseEditTest : public EditingTest {};

TEST_F(MouseEditTest, DraggingOneObjectMovesItByTheDeviceDistanceWithOneUndoPoint) {
    AppPreferences::Label::setIsAllowShowGuideLine(false);
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {200, 150});
    document.setSelectedObjects({rect});
    const DRect before = view().canvas.lpToDPRect(rect->getPositionRect());
    const int steps = undoSteps();
    const QPoint from = deviceCentre(*rect);
    QTest::mousePress(&view(), Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 40; dx += 10) QTest::mouseMove(&view(), from + QPoint(dx, 0));
    EXPECT_TRUE(std::holds_alternative<NGXView::MoveObjects>(view().editMode()));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, from + QPoint(40, 0));
    const DRect after = view().canvas.lpToDPRect(rect->getPositionRect());
    EXPECT_DOUBLE_EQ(after.origin.x - before.origin.x, 40);
    EXPECT_DOUBLE_EQ(after.origin.y, before.origin.y);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
    document.undoManager().undo();
    ASSERT_EQ(document.allObjects(false).size(), 1u);
    EXPECT_DOUBLE_EQ(view().canvas.lpToDPRect(document.allObjects(false).front()->getPositionRect()).origin.x,
                     before.origin.x);
}

// A drag that brings what it moved back to where it stood changes nothing:
// no step whose Undo does nothing, and a label that still counts as saved.
TEST_F(MouseEditTest, AMoveThatEndsWhereItBeganRecordsNoStep) {
    AppPreferences::Label::setIsAllowShowGuideLine(false);
    auto a = add([](NGXDocument& d) { return d.createRectObject(); });
    auto b = add([](NGXDocument& d) { return d.createRectObject(); });
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abcdef");
        return t;
    });
    struct Case {
        double scale;
        bool both;
        bool byTextHandle;
    };
    for (Case c :
         {Case{1.0, false, false}, Case{0.5, true, false}, Case{3.0, false, false}, Case{1.5, false, true}}) {
        setScale(c.scale);
        placeAt(*a, {100, 100});
        placeAt(*b, {300, 100});
        placeAt(*text, {150, 250});
        QPoint from;
        if (c.byTextHandle) {
            document.setSelectedObjects({text});
            view().startTextEdit(text, 0);
            const DRect r = deviceRect(*text);
            from = QPoint(int(r.origin.x + 3), int(r.origin.y + r.size.height / 2));
        } else {
            document.setSelectedObjects(c.both ? NGXDocument::ObjectList{a, b} : NGXDocument::ObjectList{a});
            view().setEditMode(NGXView::SelectObjects{});
            from = deviceCentre(*a);
        }
        const DRect before = c.byTextHandle ? deviceRect(*text) : deviceRect(*a);
        const int steps = undoSteps();
        QTest::mousePress(&view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&view(), from + QPoint(40, 25));
        QTest::mouseMove(&view(), from);
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, from);
        EXPECT_EQ(c.byTextHandle ? deviceRect(*text) : deviceRect(*a), before) << c.scale;
        EXPECT_EQ(undoSteps(), steps) << c.scale;
        if (c.byTextHandle) view().stopTextEdit();
    }
    // A move that ends elsewhere is still one step.
    document.setSelectedObjects({a});
    view().setEditMode(NGXView::SelectObjects{});
    const int steps = undoSteps();
    const QPoint from = deviceCentre(*a);
    QTest::mousePress(&view(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&view(), from + QPoint(40, 25));
    QTest::mouseMove(&view(), from + QPoint(1, 0));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, from + QPoint(1, 0));
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(MouseEditTest, ClickWithoutDragSelectsAndRegistersNothing) {
    auto a = add([](NGXDocument& d) { return d.createRectObject(); });
    auto b = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*a, {100, 100});
    placeAt(*b, {400, 100});
    const int steps = undoSteps();
    QTest::mouseClick(&view(), Qt::LeftButton, {}, deviceCentre(*a));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(*document.selectedObjects().front() == *a);
    // Shift adds, Shift on a selected object removes, a plain click on empty space clears.
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ShiftModifier, deviceCentre(*b));
    EXPECT_EQ(document.selectedObjects().size(), 2u);
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ControlModifier, deviceCentre(*a));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(*document.selectedObjects().front() == *b);
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 500));
    EXPECT_EQ(document.selectedObjects().size(), 1u);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(5, 500));
    EXPECT_TRUE(document.selectedObjects().empty());
    EXPECT_TRUE(std::holds_alternative<NGXView::None>(view().editMode()));
    EXPECT_EQ(undoSteps(), steps);

    // A click on the move handle of a text being edited moves nothing and
    // records nothing; dragging it moves the text as one step.
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abcdef");
        return t;
    });
    placeAt(*text, {150, 300});
    document.setSelectedObjects({text});
    view().startTextEdit(text, 0);
    const DRect r = deviceRect(*text);
    const QPoint edge(int(r.origin.x + 3), int(r.origin.y + r.size.height / 2));
    const auto hit = document.handle(view().convertToNGX(QPointF(edge), &view()), view().canvas);
    ASSERT_TRUE(hit && hit->second == NCWText::RUBBER_BAND_HANDLE_NUMBER);
    const int editing = undoSteps();
    QTest::mouseClick(&view(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(undoSteps(), editing);
    EXPECT_TRUE(view().isEditingText());
    QTest::mousePress(&view(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(&view(), edge + QPoint(30, 0));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_EQ(undoSteps(), editing + 1);
    EXPECT_NEAR(deviceRect(*text).origin.x - r.origin.x, 30, 1);
}

// A press on the move handle that moves nothing leaves the editing as it
// was: what was typed before it is still the editing's one step at its end.
TEST_F(MouseEditTest, TypingBeforeAMoveHandleGestureThatMovesNothingIsStillRecorded) {
    AppPreferences::Label::setIsAllowShowGuideLine(false);
    for (bool dragBack : {false, true}) {
        auto text = add([](NGXDocument& d) {
            auto t = d.createTextObject();
            t->setText("ab");
            return t;
        });
        placeAt(*text, {150, 300});
        document.setSelectedObjects({text});
        view().startTextEdit(text, 2);
        QTest::keyClicks(&view(), "cd");
        const int steps = undoSteps();
        const DRect r = deviceRect(*text);
        const QPoint edge(int(r.origin.x + 3), int(r.origin.y + r.size.height / 2));
        QTest::mousePress(&view(), Qt::LeftButton, {}, edge);
        if (dragBack) {
            QTest::mouseMove(&view(), edge + QPoint(30, 10));
            QTest::mouseMove(&view(), edge);
        }
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, edge);
        ASSERT_TRUE(view().isEditingText());
        EXPECT_EQ(undoSteps(), steps) << dragBack;
        view().stopTextEdit();
        EXPECT_EQ(undoSteps(), steps + 1) << dragBack;
        document.undoManager().undo();
        ASSERT_FALSE(document.allObjects(false).empty());
        auto back = std::dynamic_pointer_cast<NCWText>(document.allObjects(false).back());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text(), "ab") << dragBack;
        document.edit([&](NGXDocument& d) {
            d.deleteObjects(d.allObjects(false));
            return true;
        });
    }
}

TEST_F(MouseEditTest, RubberBandSelectsWhatItCatchesAndShiftKeepsItSquare) {
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {150, 120});
    const DRect r = deviceRect(*rect);
    const int steps = undoSteps();
    const QPoint start(int(r.origin.x) - 20, int(r.origin.y) - 20);
    QTest::mousePress(&view(), Qt::LeftButton, Qt::ShiftModifier, start);
    dragTo(start + QPoint(1, 1), Qt::ShiftModifier);
    dragTo(start + QPoint(int(r.size.width) + 60, 30), Qt::ShiftModifier);
    auto* band = std::get_if<NGXView::DragSelectRect>(&view().editMode());
    ASSERT_NE(band, nullptr);
    EXPECT_DOUBLE_EQ(std::abs(band->dragRect.size.width), std::abs(band->dragRect.size.height));
    canvas_test::keepScreenshot(view().grab().toImage(), QStringLiteral("rubber-band"));
    // Upwards and to the left the band stays square, with negative sides.
    dragTo(start - QPoint(30, 10), Qt::ShiftModifier);
    band = std::get_if<NGXView::DragSelectRect>(&view().editMode());
    ASSERT_NE(band, nullptr);
    EXPECT_LT(band->dragRect.size.width, 0);
    EXPECT_LT(band->dragRect.size.height, 0);
    EXPECT_DOUBLE_EQ(band->dragRect.size.width, band->dragRect.size.height);
    dragTo(start + QPoint(int(r.size.width) + 60, int(r.size.width) + 60), Qt::ShiftModifier);
    QTest::mouseRelease(&view(), Qt::LeftButton, Qt::ShiftModifier,
                        start + QPoint(int(r.size.width) + 60, int(r.size.width) + 60));
    EXPECT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
    EXPECT_EQ(undoSteps(), steps);
    // A band still flat in one direction has no proportion to keep: Shift
    // then squares it rather than stretching it without end.
    for (const QPoint flat : {QPoint(40, 0), QPoint(0, 40)}) {
        QTest::mousePress(&view(), Qt::LeftButton, {}, start);
        dragTo(start + flat);
        dragTo(start + QPoint(60, 20), Qt::ShiftModifier);
        band = std::get_if<NGXView::DragSelectRect>(&view().editMode());
        ASSERT_NE(band, nullptr);
        EXPECT_DOUBLE_EQ(band->dragRect.size.width, 60) << flat.x();
        EXPECT_DOUBLE_EQ(band->dragRect.size.height, 60) << flat.x();
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, start + QPoint(60, 20));
    }
}

TEST_F(MouseEditTest, ABandDrawnInAnyDirectionSelectsWhatItOnlyPartlyCovers) {
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {150, 120});
    const DRect r = deviceRect(*rect);
    const QPoint middle(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    const QPoint right(int(r.origin.x + r.size.width) + 40, int(r.origin.y) - 20);
    const QPoint left(int(r.origin.x) - 40, int(r.origin.y) - 20);
    const QPoint below(int(r.origin.x + r.size.width) + 40, int(r.origin.y + r.size.height) + 20);
    // From beside the object to its middle: up-right to the left, down-left,
    // up-left, and the usual way down-right.
    const std::pair<QPoint, QPoint> bands[] = {{right, middle}, {left, middle}, {below, middle}, {middle, below}};
    for (const auto& [from, to] : bands) {
        document.setSelectedObjects({});
        view().setEditMode(NGXView::None{});
        QTest::mousePress(&view(), Qt::LeftButton, {}, from);
        dragTo(from + (to - from) / 2);
        dragTo(to);
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
        EXPECT_EQ(document.selectedObjects().size(), 1u)
            << "from " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    }
}

TEST_F(MouseEditTest, ResizeIsAppliedAtReleaseOnly) {
    AppPreferences::Label::setIsAllowShowGuideLine(false);
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {200, 150});
    document.setSelectedObjects({rect});
    const DRect before = deviceRect(*rect);
    // The bottom-right corner's handle.
    std::optional<QPoint> corner;
    for (int64_t h = 1; h <= rect->handleCount() && !corner; ++h) {
        const DRect hr = rect->handleRect(h, view().canvas);
        const QPointF c(hr.origin.x + hr.size.width / 2, hr.origin.y + hr.size.height / 2);
        if (std::abs(c.x() - (before.origin.x + before.size.width)) < 4 &&
            std::abs(c.y() - (before.origin.y + before.size.height)) < 4)
            corner = c.toPoint();
    }
    ASSERT_TRUE(corner);
    const int steps = undoSteps();
    QTest::mousePress(&view(), Qt::LeftButton, {}, *corner);
    QTest::mouseMove(&view(), *corner + QPoint(30, 20));
    QTest::mouseMove(&view(), *corner + QPoint(60, 40));
    EXPECT_TRUE(std::holds_alternative<NGXView::ResizeObject>(view().editMode()));
    EXPECT_EQ(deviceRect(*rect), before);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, *corner + QPoint(60, 40));
    const DRect after = deviceRect(*rect);
    EXPECT_NEAR(after.size.width - before.size.width, 60, 2);
    EXPECT_NEAR(after.size.height - before.size.height, 40, 2);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(view().visibleGuideLines.empty());
}

// A handle the label does not let go where it was dragged (a text sized by
// its characters, a table line at its limit) changes nothing: the release
// records a step exactly when the saved label differs.
TEST_F(MouseEditTest, AResizeRecordsAStepOnlyWhenTheLabelChanged) {
    AppPreferences::Label::setIsAllowShowGuideLine(false);
    setScale(1.5);
    QTemporaryDir dir;
    auto saved = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(document.saveNGX(path));
        return LabelVersions::contentHash(path);
    };
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abc");
        return t;
    });
    auto table = add([](NGXDocument& d) { return d.createTableObject(2, 2); });
    placeAt(*text, {100, 300});
    placeAt(*table, {200, 100});
    int unchanged = 0, changed = 0;
    for (const std::shared_ptr<NCWObject>& object :
         {std::shared_ptr<NCWObject>(text), std::shared_ptr<NCWObject>(table)})
        for (int64_t h = 1; h <= object->handleCount(); ++h) {
            document.setSelectedObjects({object});
            view().setEditMode(NGXView::SelectObjects{});
            const DPoint at = object->handlePoint(h, view().canvas);
            const QPoint from = QPointF(at.x, at.y).toPoint();
            const QByteArray before = saved("before.ngx");
            const int steps = undoSteps();
            QTest::mousePress(&view(), Qt::LeftButton, {}, from);
            QTest::mouseMove(&view(), from + QPoint(25, 15));
            QTest::mouseRelease(&view(), Qt::LeftButton, {}, from + QPoint(25, 15));
            const bool differs = saved("after.ngx") != before;
            (differs ? changed : unchanged) += 1;
            EXPECT_EQ(undoSteps() - steps, differs ? 1 : 0) << object->className() << " handle " << h;
        }
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(changed, 0);
}

TEST_F(MouseEditTest, PolygonClosesWithinTenViewPointsOfItsFirstPointOrOnADoubleClick) {
    const int steps = undoSteps();
    view().startInsertPolygon();
    for (QPoint p : {QPoint(100, 100), QPoint(250, 100), QPoint(250, 250)}) QTest::mouseClick(&view(), Qt::LeftButton, {}, p);
    // Exactly 10 away is not close enough: the point is added.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(110, 100));
    auto* entry = std::get_if<NGXView::InsertPolygon>(&view().editMode());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->points.size(), 4u);
    EXPECT_FALSE(document.undoManager().canUndo());
    canvas_test::keepScreenshot(view().grab().toImage(), QStringLiteral("polygon-preview"));
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(109, 100));
    ASSERT_EQ(document.allObjects(false).size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<NCWPoly>(document.allObjects(false).front()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<NCWPoly>(document.allObjects(false).front())->getPointNum(), 4);
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
    EXPECT_EQ(undoSteps(), steps + 1);
    document.undoManager().undo();
    EXPECT_TRUE(document.allObjects(false).empty());

    // A double click closes as well.
    view().startInsertPolygon();
    for (QPoint p : {QPoint(100, 100), QPoint(250, 100)}) QTest::mouseClick(&view(), Qt::LeftButton, {}, p);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, QPoint(250, 250));
    EXPECT_FALSE(std::holds_alternative<NGXView::InsertPolygon>(view().editMode()));
    EXPECT_EQ(document.allObjects(false).size(), 1u);
}

TEST_F(MouseEditTest, DoubleClickOnATextEditsItWithEverythingSelected) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abcdef");
        return t;
    });
    placeAt(*text, {150, 150});
    QTest::mouseClick(&view(), Qt::LeftButton, {}, deviceCentre(*text));
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, deviceCentre(*text));
    ASSERT_TRUE(view().isEditingText());
    EXPECT_EQ(text->selectionStart(), 0);
    EXPECT_EQ(text->selectionEnd(), 6);
}

TEST_F(MouseEditTest, PressesOnHandlesTablesAndCellsFollowTheSelectionRules) {
    setScale(1.5);
    auto table = add([](NGXDocument& d) { return d.createTableObject(2, 2); });
    placeAt(*table, {100, 100});
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {500, 100});
    auto cellPoint = [&](int row, int column) {
        const DRect r = view().canvas.lpToDPRect(table->cell(row, column, true)->size());
        return QPointF(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2).toPoint();
    };
    auto cells = [&] {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const auto& c : table->selectedCells) out.emplace_back(c->address().row, c->address().column);
        return out;
    };
    using Cells = std::vector<std::pair<int64_t, int64_t>>;

    // The first click on a table selects it; a second one enters cell mode
    // with no cell; the release selects the cell under the pointer.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, cellPoint(1, 1));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
    QTest::mousePress(&view(), Qt::LeftButton, {}, cellPoint(1, 1));
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectTableCells>(view().editMode()));
    EXPECT_TRUE(table->selectedCells.empty());
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, cellPoint(1, 1));
    EXPECT_EQ(cells(), (Cells{{1, 1}}));
    // A modifier toggles cells; a right press on a selected cell keeps them all.
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(2, 2));
    EXPECT_EQ(cells(), (Cells{{1, 1}, {2, 2}}));
    QTest::mousePress(&view(), Qt::RightButton, {}, cellPoint(2, 2));
    QTest::mouseRelease(&view(), Qt::RightButton, {}, cellPoint(2, 2));
    EXPECT_EQ(cells(), (Cells{{1, 1}, {2, 2}}));
    // A right press on an unselected cell selects it alone.
    QTest::mousePress(&view(), Qt::RightButton, {}, cellPoint(1, 2));
    QTest::mouseRelease(&view(), Qt::RightButton, {}, cellPoint(1, 2));
    EXPECT_EQ(cells(), (Cells{{1, 2}}));
    // Toggling the last cell off leaves cell mode for the table.
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ControlModifier, cellPoint(1, 2));
    EXPECT_TRUE(table->selectedCells.empty());
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));

    // A press on a selection handle keeps the selection as it is.
    document.setSelectedObjects({table, rect});
    view().setEditMode(NGXView::SelectObjects{});
    const DRect h = rect->handleRect(1, view().canvas);
    QTest::mouseClick(&view(), Qt::LeftButton, {},
                      QPointF(h.origin.x + h.size.width / 2, h.origin.y + h.size.height / 2).toPoint());
    EXPECT_EQ(document.selectedObjects().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
}

TEST_F(MouseEditTest, RightPressShowsTheMenuExceptDuringPolygonEntry) {
    int asked = 0;
    NGXView::contextMenuProvider = [&]() -> QMenu* {
        ++asked;
        return nullptr;
    };
    auto rightClick = [&](QPoint p) {
        QTest::mousePress(&view(), Qt::RightButton, {}, p);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, view().mapToGlobal(p));
        QApplication::sendEvent(&view(), &menu);
        QTest::mouseRelease(&view(), Qt::RightButton, {}, p);
    };
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {100, 100});
    view().startInsertPolygon();
    rightClick(deviceCentre(*rect));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(document.selectedObjects().empty());
    view().stopInsertPolygon();
    rightClick(deviceCentre(*rect));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(document.selectedObjects().size(), 1u);
    NGXView::contextMenuProvider = nullptr;
}

class GuideLineTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        setScale(1.5);
        moving = add([](NGXDocument& d) { return d.createRectObject(); });
        other = add([](NGXDocument& d) { return d.createRectObject(); });
        placeAt(*moving, {300, 250});
        placeAt(*other, {100, 60});
        document.setSelectedObjects({moving});
        otherRect = deviceRect(*other);
        movingRect = deviceRect(*moving);
    }
    std::shared_ptr<NCWRect> moving, other;
    DRect otherRect, movingRect;
};

TEST_F(GuideLineTest, AnEdgeWithinThreePointsSnapsAndTheCentreWinsOverAnEdge) {
    ASSERT_DOUBLE_EQ(otherRect.origin.x, 100);
    const double y = movingRect.origin.y;
    const double w = movingRect.size.width, h = movingRect.size.height;
    struct Case {
        double left;
        bool guide;
    };
    for (Case c : {Case{102.6, true}, Case{97.0, true}, Case{104.0, false}, Case{96.5, false}}) {
        // Twice as wide, so the centres do not meet when the edges do.
        auto guides = GuideLine::detect(DRect{c.left, y, 2 * w, h}, document, view().canvas);
        const bool found = !guides.empty() && guides.front().isVertical() &&
                           guides.front().kind == GuideLine::ObjectVerticalLeft;
        EXPECT_EQ(found, c.guide) << c.left;
    }
    // A rectangle whose left edge and centre both come near: the centre's guide.
    const double centre = otherRect.origin.x + otherRect.size.width / 2;
    auto guides = GuideLine::detect(DRect{centre - w / 2 + 1, y, w, h}, document, view().canvas);
    ASSERT_FALSE(guides.empty());
    EXPECT_EQ(guides.front().kind, GuideLine::ObjectVerticalCenter);

    // Snapping an object moves its edge onto the guide.
    placeAt(*moving, {102.6, y});
    view().moveGuideLineProcess({moving});
    ASSERT_FALSE(view().visibleGuideLines.empty());
    EXPECT_NEAR(deviceRect(*moving).origin.x, 100, 0.5);
}

TEST_F(GuideLineTest, DraggingShowsGuidesForOneObjectOnlyAndNoneWithTheSettingOff) {
    const QPoint from = deviceCentre(*moving);
    const QPoint to = from + QPoint(int(otherRect.origin.x - movingRect.origin.x) + 2, 0);
    QTest::mousePress(&view(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&view(), to);
    EXPECT_FALSE(view().visibleGuideLines.empty());
    EXPECT_NEAR(deviceRect(*moving).origin.x, otherRect.origin.x, 0.5);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(view().visibleGuideLines.empty());

    auto third = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*third, {500, 300});
    document.setSelectedObjects({moving, third});
    const QPoint from2 = deviceCentre(*moving);
    QTest::mousePress(&view(), Qt::LeftButton, {}, from2);
    QTest::mouseMove(&view(), from2 + QPoint(3, 1));
    EXPECT_TRUE(view().visibleGuideLines.empty());
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, from2 + QPoint(3, 1));

    AppPreferences::Label::setIsAllowShowGuideLine(false);
    document.setSelectedObjects({moving});
    const DRect r = deviceRect(*moving);
    const QPoint from3 = deviceCentre(*moving);
    const QPoint to3 = from3 + QPoint(int(otherRect.origin.x - r.origin.x) + 2, 0);
    QTest::mousePress(&view(), Qt::LeftButton, {}, from3);
    QTest::mouseMove(&view(), to3);
    EXPECT_TRUE(view().visibleGuideLines.empty());
    EXPECT_NEAR(deviceRect(*moving).origin.x, otherRect.origin.x + 2, 0.5);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, to3);
}


TEST_F(GuideLineTest, AHitBoxIsThreeWholePointsEitherSideAndALineEndSnapsOntoItsFixedEnd) {
    const GuideLine left(GuideLine::ObjectVerticalLeft, other);
    const int at = int(std::trunc(otherRect.origin.x));
    const GuideLine::HitBox box = left.hitBox(document.ngx(), view().canvas);
    EXPECT_EQ(box.lower, at - guideRange);
    EXPECT_EQ(box.upper, at + guideRange);
    struct Case {
        double x;
        bool hits;
    };
    for (Case c : {Case{at + 3.9, true}, Case{at + 4.0, false}, Case{at - 3.0, true}, Case{at - 3.5, false},
                   Case{at - 4.0, false}})
        EXPECT_EQ(left.isHitting({c.x, 0}, document.ngx(), view().canvas), c.hits) << c.x;

    // A two-point line whose free end comes within 3 points of the fixed
    // end's x: a guide along that edge of the line's own rectangle.
    auto line = add([](NGXDocument& d) { return d.createPolygonObject({{720, 720}, {1440, 2160}}); });
    ASSERT_TRUE(line);
    ASSERT_EQ(line->getPointNum(), 2);
    const DRect r = deviceRect(*line);
    const DPoint fixed{r.origin.x, r.origin.y};
    const auto guides = GuideLine::detect(line, fixed, {fixed.x + 2.5, fixed.y + 80}, document, view().canvas);
    ASSERT_FALSE(guides.empty());
    EXPECT_TRUE(guides.front().isVertical());
    DPoint dragged{fixed.x + 2.5, fixed.y + 80};
    EXPECT_TRUE(guides.front().move(dragged, document.ngx(), view().canvas));
    EXPECT_EQ(dragged.x, std::trunc(fixed.x));
    // Five points off is too far for the vertical guide.
    for (const GuideLine& g : GuideLine::detect(line, fixed, {fixed.x + 5, fixed.y + 80}, document, view().canvas))
        EXPECT_FALSE(g.isVertical());
}

// With several objects selected, the one resized by its handle may be any
// of them: its own edges are no guides, or a handle dragged less than the
// snap distance would be pulled back where it stood.
TEST_F(GuideLineTest, AHandleOfAnyOfSeveralSelectedObjectsIsNotHeldByItsOwnEdges) {
    document.setSelectedObjects({other, moving});
    view().setEditMode(NGXView::SelectObjects{});
    const DPoint corner{movingRect.origin.x + movingRect.size.width,
                        movingRect.origin.y + movingRect.size.height};
    std::optional<QPoint> handle;
    for (int64_t h = 1; h <= moving->handleCount() && !handle; ++h) {
        const DPoint c = moving->handlePoint(h, view().canvas);
        if (std::abs(c.x - corner.x) < 1 && std::abs(c.y - corner.y) < 1)
            handle = QPointF(c.x, c.y).toPoint();
    }
    ASSERT_TRUE(handle);
    QTest::mousePress(&view(), Qt::LeftButton, {}, *handle);
    dragTo(*handle + QPoint(1, 1));
    dragTo(*handle + QPoint(2, 2));
    for (const GuideLine& g : view().visibleGuideLines)
        EXPECT_FALSE(g.object && *g.object == *moving) << g.kind;
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, *handle + QPoint(2, 2));
    EXPECT_NEAR(deviceRect(*moving).size.width - movingRect.size.width, 2, 1.01);
    EXPECT_NEAR(deviceRect(*moving).size.height - movingRect.size.height, 2, 1.01);
}

TEST_F(GuideLineTest, AResizedHandleSnapsOntoAnotherObjectsEdge) {
    std::optional<QPoint> topLeft;
    for (int64_t h = 1; h <= moving->handleCount() && !topLeft; ++h) {
        const DRect hr = moving->handleRect(h, view().canvas);
        const QPointF c(hr.origin.x + hr.size.width / 2, hr.origin.y + hr.size.height / 2);
        if (std::abs(c.x() - movingRect.origin.x) < 4 && std::abs(c.y() - movingRect.origin.y) < 4) topLeft = c.toPoint();
    }
    ASSERT_TRUE(topLeft);
    const double edge = std::trunc(otherRect.origin.x + otherRect.size.width);
    const QPoint to(int(edge) + 2, topLeft->y() + 30);
    QTest::mousePress(&view(), Qt::LeftButton, {}, *topLeft);
    dragTo(to);
    auto* resize = std::get_if<NGXView::ResizeObject>(&view().editMode());
    ASSERT_NE(resize, nullptr);
    EXPECT_DOUBLE_EQ(resize->dragPoint.x, edge);
    EXPECT_FALSE(view().visibleGuideLines.empty());
    // The guide is drawn across the canvas, one point wide, in the guide colour.
    const QImage picture = view().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    canvas_test::keepScreenshot(picture, QStringLiteral("resize-guide"));
    const QColor blended = QColor::fromRgbF(0.5 * 64 / 255 + 0.5, 0.5 * 112 / 255 + 0.5, 0.5 * 245 / 255 + 0.5);
    int onGuide = 0;
    for (int y = 0; y < picture.height(); y += 7) onGuide += canvas_test::near(picture.pixel(int(edge), y), blended, 40);
    EXPECT_GT(onGuide, picture.height() / 7 / 2);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
    EXPECT_NEAR(deviceRect(*moving).origin.x, edge, 1);
    EXPECT_TRUE(view().visibleGuideLines.empty());
}
}  // namespace

namespace {

class DropTest : public EditingTest {
protected:
    // The file at the name, holding the text.
    QString writeFile(const char* name, const QByteArray& text) {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // The two records the field drops link to.
    QString peopleCSV() { return writeFile("people.csv", "Name,Code\nAda,123\nBea,456\n"); }
    QTemporaryDir files;
};

TEST_F(DropTest, TwoPicturesAndATextFileBecomeThreeObjectsSelectedInOrderAsOneStep) {
    QList<QUrl> urls;
    for (const char* name : {"a.png", "b.png"}) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(files.filePath(QString::fromLatin1(name))));
        urls << QUrl::fromLocalFile(files.filePath(QString::fromLatin1(name)));
    }
    const QString note = writeFile("note.txt", "text");
    urls << QUrl::fromLocalFile(note);
    QMimeData data;
    data.setUrls(urls);
    const int steps = undoSteps();
    EXPECT_TRUE(view().performDrop(&data));
    const auto& selected = document.selectedObjects();
    ASSERT_EQ(selected.size(), 3u);
    auto a = std::dynamic_pointer_cast<NCWImage>(selected[0]);
    auto b = std::dynamic_pointer_cast<NCWImage>(selected[1]);
    auto t = std::dynamic_pointer_cast<NCWText>(selected[2]);
    ASSERT_TRUE(a && b && t);
    EXPECT_EQ(a->imageName(), "a.png");
    EXPECT_EQ(b->imageName(), "b.png");
    EXPECT_EQ(QString::fromStdString(t->text()), note);
    EXPECT_EQ(undoSteps(), steps + 1);

    // Plain text makes a text; nothing usable changes nothing.
    QMimeData words;
    words.setText(QStringLiteral("dropped"));
    EXPECT_TRUE(view().performDrop(&words));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    QMimeData empty;
    EXPECT_FALSE(view().performDrop(&empty));
    EXPECT_EQ(undoSteps(), steps + 2);
}

// Text from another program longer than a text object holds is dropped as
// its leading characters; the engine refuses a longer text whole, and the
// drop once made an empty text.
TEST_F(DropTest, TextLongerThanATextHoldsIsDroppedAsItsLeadingCharacters) {
    const QString words =
        QString(QLatin1Char('y')).repeated(NCWText::MAX_TEXT_LENGTH) + QStringLiteral("past the end");
    QMimeData data;
    data.setText(words);
    EXPECT_TRUE(view().performDrop(&data));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    auto dropped = std::dynamic_pointer_cast<NCWText>(document.selectedObjects().front());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->text(), words.left(NCWText::MAX_TEXT_LENGTH).toStdString());

    // So is the path of a file that is no picture, deep in its folders.
    QString folder = files.path();
    for (int i = 0; i < 3; ++i) {
        folder += u'/' + QString(QLatin1Char('d')).repeated(200);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString note = folder + QStringLiteral("/note.txt");
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("text") == 4);
    file.close();
    ASSERT_GT(note.size(), NCWText::MAX_TEXT_LENGTH);
    QMimeData deep;
    deep.setUrls({QUrl::fromLocalFile(note)});
    EXPECT_TRUE(view().performDrop(&deep));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    auto named = std::dynamic_pointer_cast<NCWText>(document.selectedObjects().front());
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text(), note.left(NCWText::MAX_TEXT_LENGTH).toStdString());
}

// What was typed into a text edited in place is a step of its own when
// something is dropped in the middle of the editing: Undo takes away the
// drop and leaves the typing.
TEST_F(DropTest, ADropWhileATextIsEditedLeavesTheTypingItsOwnStep) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("ab");
        return t;
    });
    placeAt(*text, {100, 80});
    document.setSelectedObjects({text});
    view().startTextEdit(text, 2);
    QTest::keyClicks(&view(), "cd");
    const int steps = undoSteps();
    QMimeData words;
    words.setText(QStringLiteral("dropped"));
    EXPECT_TRUE(view().performDrop(&words));
    EXPECT_EQ(undoSteps(), steps + 2);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& o : document.allObjects(false))
            if (auto t = std::dynamic_pointer_cast<NCWText>(o)) out.push_back(t->text());
        return out;
    };
    document.undoManager().undo();
    EXPECT_EQ(texts(), std::vector<std::string>{"abcd"});
    document.undoManager().undo();
    EXPECT_EQ(texts(), std::vector<std::string>{"ab"});
}

// A link dragged from a web page comes as a list of URLs that names no file,
// beside the link as text: it is no file drop, and the text makes a text.
TEST_F(DropTest, ALinkThatNamesNoFileIsDroppedAsItsText) {
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/labels"))});
    link.setText(QStringLiteral("https://example.org/labels"));
    const int steps = undoSteps();
    EXPECT_TRUE(view().performDrop(&link));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    auto text = std::dynamic_pointer_cast<NCWText>(document.selectedObjects().front());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "https://example.org/labels");
    EXPECT_EQ(undoSteps(), steps + 1);
}

// A field name dragged from the record grid's header: on empty space a new
// text linked to it, showing the current record, as one undo step; on an
// existing object the link (and its value), redrawn at once, as a step of
// its own, and nothing for a field the object already shows.
TEST_F(DropTest, FieldNamesFromTheGridLinkWhatIsUnderThePointer) {
    const QString csv = peopleCSV();
    QMimeData field;
    field.setText(QStringLiteral("Name"));
    const int before = undoSteps();
    // No database linked: the field goes nowhere.
    EXPECT_FALSE(view().performDrop(&field, true, QPointF(40, 40)));
    EXPECT_TRUE(document.allObjects(false).empty());

    ASSERT_TRUE(document.createDatabase(csv, true));
    document.setDatabaseField({});
    const std::optional<QStringList> record = document.database->rowArray(int(document.databaseCurrentRecord()));
    ASSERT_TRUE(record);
    const QString name = record->value(document.database->fieldName().indexOf(QStringLiteral("Name")));
    const QString codeValue = record->value(document.database->fieldName().indexOf(QStringLiteral("Code")));
    ASSERT_FALSE(name.isEmpty() || codeValue.isEmpty());
    const int linked = undoSteps();
    EXPECT_TRUE(view().performDrop(&field, true, QPointF(40, 40)));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    auto text = std::dynamic_pointer_cast<NCWText>(document.selectedObjects().front());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->mergeField(), "Name");
    EXPECT_EQ(QString::fromStdString(text->text()), name);
    EXPECT_EQ(undoSteps(), linked + 1);
    EXPECT_GE(linked, before);

    QMimeData code;
    code.setText(QStringLiteral("Code"));
    view().highLightObject = text;
    // The linked object is redrawn at once, with its link icon and value.
    QCoreApplication::processEvents();
    struct DropPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    view().installEventFilter(&paints);
    EXPECT_TRUE(view().performDrop(&code, true, QPointF(deviceCentre(*text))));
    QCoreApplication::processEvents();
    view().removeEventFilter(&paints);
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(text->mergeField(), "Code");
    EXPECT_EQ(QString::fromStdString(text->text()), codeValue);
    EXPECT_EQ(undoSteps(), linked + 2);
    EXPECT_FALSE(view().highLightObject);
    EXPECT_EQ(document.allObjects(false).size(), 1u);
    // Undo takes the new link away and Redo brings it back; the same field
    // dropped again changes nothing and records nothing.
    auto onlyText = [&] { return std::dynamic_pointer_cast<NCWText>(document.allObjects(false).at(0)); };
    document.undoManager().undo();
    ASSERT_TRUE(onlyText());
    EXPECT_EQ(onlyText()->mergeField(), "Name");
    document.undoManager().redo();
    text = onlyText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->mergeField(), "Code");
    view().performDrop(&code, true, QPointF(deviceCentre(*text)));
    EXPECT_EQ(undoSteps(), linked + 2);

    // A field drag that leaves the view keeps its highlight; once the object
    // is removed, or undo reloads the label, the highlight draws nothing.
    view().highLightObject = text;
    document.edit([&](NGXDocument& d) {
        d.deleteObjects({text});
        return true;
    });
    text.reset();
    view().grab();
    EXPECT_FALSE(view().highLightObject);
    document.undoManager().undo();
    view().highLightObject = document.allObjects(false).at(0);
    document.undoManager().undo();
    view().grab();
    EXPECT_FALSE(view().highLightObject && document.allObjects(false).empty());
}

// A drop event carries no source unless the platform's own drag loop runs
// (a drop handed on by another program, or posted): the header's field
// format still makes it a field, and a plain text stays a text.
TEST_F(DropTest, ADropWithTheFieldFormatLinksLikeTheHeadersDrag) {
    const QString csv = peopleCSV();
    ASSERT_TRUE(document.createDatabase(csv, true));
    document.setDatabaseField({});
    auto drop = [&](const QMimeData& data, QPointF at) {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
    };
    QMimeData plain;
    plain.setText(QStringLiteral("Name"));
    drop(plain, QPointF(40, 40));
    ASSERT_EQ(document.allObjects(false).size(), 1u);
    auto typed = std::dynamic_pointer_cast<NCWText>(document.allObjects(false).front());
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text(), "Name");
    EXPECT_EQ(typed->mergeField(), "");

    QMimeData field;
    field.setText(QStringLiteral("Code"));
    field.setData(QString::fromLatin1(DatabaseTableHeaderView::fieldMimeType), "Code");
    drop(field, QPointF(deviceCentre(*typed)));
    EXPECT_EQ(document.allObjects(false).size(), 1u);
    EXPECT_EQ(typed->mergeField(), "Code");
    const std::optional<QStringList> record = document.database->rowArray(int(document.databaseCurrentRecord()));
    ASSERT_TRUE(record);
    EXPECT_EQ(QString::fromStdString(typed->text()), record->value(document.database->fieldName().indexOf(QStringLiteral("Code"))));
}

// Label files open through the application and make nothing here; a PDF
// beside them becomes a picture of its first page.
TEST_F(DropTest, LabelFilesOpenAndPdfPagesBecomePictures) {
    QStringList opened;
    bool alreadyOpen = false;
    NGXView::openLabelFile = [&](const QString& path) {
        opened << path;
        return !alreadyOpen;
    };
    const QString label = files.filePath(QStringLiteral("shelf.ngx"));
    const QString pdf = files.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(30, 20), QPageSize::Millimeter));
        QPainter p(&writer);
        p.fillRect(QRect(0, 0, 200, 100), Qt::black);
    }
    QMimeData only;
    only.setUrls({QUrl::fromLocalFile(label)});
    EXPECT_TRUE(view().performDrop(&only));
    alreadyOpen = true;
    EXPECT_FALSE(view().performDrop(&only));
    EXPECT_EQ(opened, (QStringList{label, label}));
    EXPECT_TRUE(document.allObjects(false).empty());

    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(label), QUrl::fromLocalFile(pdf)});
    EXPECT_TRUE(view().performDrop(&both));
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    auto image = std::dynamic_pointer_cast<NCWImage>(document.selectedObjects().front());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageName(), "page.pdf");
    NGXView::openLabelFile = {};
}

// A large file that is no picture is known by its header: a drop of a film
// is not read into memory in full to become the text of its path.
TEST_F(DropTest, ALargeFileThatIsNoPictureIsNotReadThrough) {
    const QString film = writeFile("film.mp4", QByteArray("\0\0\0\x18"
                                                          "ftypmp42",
                                                          12));
    constexpr qint64 size = qint64(1) << 30;
    ASSERT_TRUE(QFile::resize(film, size));  // sparse: nothing is written
    auto peakKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
        return qint64(-1);
    };
    const qint64 before = peakKiB();
    ASSERT_GT(before, 0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(film)});
    EXPECT_TRUE(view().performDrop(&data));
    ASSERT_EQ(document.allObjects(false).size(), 1u);
    auto text = std::dynamic_pointer_cast<NCWText>(document.allObjects(false).front());
    ASSERT_TRUE(text);
    EXPECT_EQ(QString::fromStdString(text->text()), film);
    EXPECT_LT(peakKiB() - before, size / 1024 / 4) << "the file was read into memory";
}

// A PDF whose page cannot be read is a file like any other: it becomes a
// text of its path, never an image object without a picture.
TEST_F(DropTest, ADamagedPdfBecomesATextOfItsPath) {
    const QString broken = writeFile("broken.pdf", "%PDF-1.4\nno objects, no trailer\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(broken)});
    const int steps = undoSteps();
    EXPECT_TRUE(view().performDrop(&data));
    ASSERT_EQ(document.allObjects(false).size(), 1u);
    auto text = std::dynamic_pointer_cast<NCWText>(document.allObjects(false).front());
    ASSERT_TRUE(text);
    EXPECT_EQ(QString::fromStdString(text->text()), broken);
    EXPECT_EQ(undoSteps(), steps + 1);
}

}  // namespace
