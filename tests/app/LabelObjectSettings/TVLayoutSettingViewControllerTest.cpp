/*
 * Runs the layout panel against a real document and checks two things after each action: the
 * geometry of the objects and the number of undo steps. The fixture creates rectangles in
 * millimetres, selects them and shows the panel, so its panel pointer is usable only after rects()
 * has run. Object geometry is in units of 1/720 inch, into which mm() converts; a tolerance of 1
 * is thus about 0.035 mm. Actions are followed by settle() before results that depend on pending
 * events are read, and objects are fetched again after an undo.
 */
#include "LayoutPanelsTestSupport.h"

#include "LabelObjectSettings/TVLayoutSettingViewController.h"
#include "LabelObjectSettings/TVSegmentedControl.h"

#include "NCWNgx.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Fixture that holds the shown panel and imitates the user's input on its fields and steppers.
class LayoutPanel : public PanelWindow {
protected:
    void SetUp() override {
        PanelWindow::SetUp();
        // Starts each test with alignment to the print area off; the enabling test relies on this
        // when it expects a single object to have no alignment choice.
        document->alignToPrintArea = false;
    }
    // Rectangles (x, y, width, height in mm) made in one edit, so that undo
    // comes back to them; then selected with the Layout tab in front.
    NGXDocument::ObjectList rects(std::initializer_list<std::array<double, 4>> boxes) {
        NGXDocument::ObjectList made;
        document->edit([&](NGXDocument& d) {
            for (const auto& b : boxes) {
                auto r = d.createRectObject();
                r->setObjRect(DRect(mm(b[0]), mm(b[1]), mm(b[2]), mm(b[3])));
                made.push_back(r);
            }
            return true;
        });
        select(made);
        panel = show<TVLayoutSettingViewController>(SidebarTabItem::layout);
        // Only an EXPECT, because the function returns a value and an ASSERT would not compile. A
        // missing panel is reported here but does not stop the test.
        EXPECT_TRUE(panel);
        return made;
    }
    // Typed as the user types: the field counts as edited.
    void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        // Has to come after setText(), which clears the modified flag. Without it the panel would
        // take the field as left untouched and ignore the new text.
        field->setModified(true);
        emit field->editingFinished();
        settle();
    }
    // Imitates one tick of a stepper that is still held down. The release is a separate call to
    // the panel's stepper() with the start and end values, and that call records the undo step.
    void step(TVStepper* stepper, double to) {
        stepper->setValue(to);
        emit stepper->action(to);
    }

    TVLayoutSettingViewController* panel = nullptr;
};

TEST_F(LayoutPanel, ReadOnlyFieldsStayOutOfTheTabOrder) {
    rects({{10, 5, 20, 10}});
    ASSERT_TRUE(panel);
    const QStringList fields = readOnlyFields(*panel);
    // An empty list would let the next check pass without having looked at a single field.
    ASSERT_FALSE(fields.isEmpty()) << "the panel's heading";
    EXPECT_FALSE(fields.join(u'|').contains(QStringLiteral("(Tab)"))) << fields.join(u'|').toStdString();
}

TEST_F(LayoutPanel, AHeldStepMovesEveryObjectAndTheReleaseIsOneUndoStep) {
    const auto objects = rects({{10, 5, 20, 10}, {20, 5, 20, 10}});
    EXPECT_TRUE(panel->xText->text().isEmpty());
    // The two x values differ, so the text field is empty, yet the stepper still needs a number to
    // count from: here 10, from the first rectangle.
    EXPECT_EQ(panel->xStepper->value(), 10);
    const int before = steps();
    step(panel->xStepper, 11);
    EXPECT_EQ(panel->xText->text(), QStringLiteral("11mm"));
    // Both objects take the stepper's value itself and not the difference: the second goes from 20
    // mm to 11 mm, not to 21 mm.
    for (const auto& o : objects) EXPECT_NEAR(o->position().x, mm(11), 0.1 * 10);
    EXPECT_EQ(steps(), before) << "nothing is recorded while the stepper is held";
    panel->stepper(panel->xStepper, 10, 11);
    settle();
    EXPECT_EQ(steps(), before + 1);
    // Equal start and end values mean that nothing moved, so no step is added.
    panel->stepper(panel->xStepper, 11, 11);
    EXPECT_EQ(steps(), before + 1) << "released where it started";
    document->undoManager().undo();
    settle();
    std::vector<double> xs;
    // Read from the document again, since the undo replaces its objects, and sorted below so that
    // the check does not depend on their order.
    for (const auto& o : document->allObjects(false)) xs.push_back(std::round(o->position().x));
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], mm(10), 1);
    EXPECT_NEAR(xs[1], mm(20), 1);
}

// The Up and Down keys on a focused stepper move the objects as its arrows
// do, and each press is one undo step: before, the keys' moves belonged to
// no step, and one Undo of the next change took them back with it.
TEST_F(LayoutPanel, AKeyOnAStepperIsOneUndoStep) {
    const auto objects = rects({{10, 5, 20, 10}});
    const int before = steps();
    panel->xStepper->setFocus();
    QTest::keyClick(panel->xStepper, Qt::Key_Up);
    QTest::keyClick(panel->xStepper, Qt::Key_Up);
    settle();
    EXPECT_NEAR(objects[0]->position().x, mm(12), 1);
    // Two presses of 1 mm take x from 10 to 12 and count as two steps, unlike a held stepper,
    // whose ticks share one.
    EXPECT_EQ(steps(), before + 2);
    type(panel->widthText, QStringLiteral("30"));
    EXPECT_EQ(steps(), before + 3);
    document->undoManager().undo();
    settle();
    const auto now = document->ngx().sheet().objectManager().objectList();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NEAR(now[0]->position().x, mm(12), 1) << "one Undo takes back the typed width alone";
    EXPECT_NEAR(now[0]->objRect().size.width, mm(20), 1);
}

TEST_F(LayoutPanel, TypedValuesAreClampedInDisplayUnitsAndKeepTheRatio) {
    const struct {
        const char* what;
        std::array<double, 4> box;
        bool fixRatio;
        const char* field;
        const char* typed;
        double x, width, height;  // mm afterwards
    } cases[] = {
        {"width beyond the bound", {0, 0, 20, 10}, false, "widthText", "5000", 0, 3000, 10},
        {"x below the bound", {5, 0, 20, 10}, false, "xText", "-100", -30, 20, 10},
        {"ratio kept", {0, 0, 20, 10}, true, "widthText", "40", 0, 40, 20},
        {"zero width keeps its height", {0, 0, 0, 10}, true, "widthText", "30", 0, 30, 10},
        {"no number", {0, 0, 20, 10}, false, "heightText", "abc", 0, 20, 10},
    };
    for (const auto& c : cases) {
        auto objects = rects({c.box});
        // Set for each row, so that the choice of the row before does not carry over.
        panel->fixRatioCheck->setChecked(c.fixRatio);
        auto* field = panel->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_TRUE(field);
        type(field, QString::fromLatin1(c.typed));
        const DRect r = objects[0]->objRect();
        EXPECT_NEAR(r.origin.x, mm(c.x), 1) << c.what;
        EXPECT_NEAR(r.size.width, mm(c.width), 1) << c.what;
        EXPECT_NEAR(r.size.height, mm(c.height), 1) << c.what;
        // Removed so that the next row begins without this rectangle.
        document->deleteObjects(objects);
    }
    // The proportional height 4000 mm is beyond the bound: the height goes to
    // 3000 mm and the width follows at about 1 : 10 (the engine keeps whole units).
    auto tall = rects({{0, 0, 10, 100}});
    panel->fixRatioCheck->setChecked(true);
    type(panel->widthText, QStringLiteral("400"));
    const DRect r = tall[0]->objRect();
    // Checks the ratio and not an exact width: at 3000 mm high the width should be near 300 mm,
    // and rounding to whole units shifts it a little.
    EXPECT_NEAR(r.size.height / r.size.width, 10, 0.03);
    EXPECT_GT(r.size.height, mm(2990));
    EXPECT_LE(r.size.height, mm(3000) + 1);
}

// A field the user leaves without typing shows the objects' value rounded
// for display (a whole millimetre, a tenth of an inch): leaving it moves and
// resizes nothing and records nothing. A value typed and confirmed with
// Return is taken once; the focus leaving the field afterwards adds nothing.
TEST_F(LayoutPanel, AFieldLeftAsShownChangesNothing) {
    const LabelDisplayUnit saved = AppPreferences::Label::labelUnit();
    for (LabelDisplayUnit unit : {LabelDisplayUnit::millimeter, LabelDisplayUnit::inch}) {
        AppPreferences::Label::setLabelUnit(unit);
        // The sizes are chosen so that the shown text differs from the real value in both units:
        // 10.37 mm reads as 10 mm, or as 0.4 inch, which is 10.16 mm. Writing the text back would
        // therefore move the object visibly.
        auto objects = rects({{10.37, 5.21, 20.37, 10.42}});
        const DRect before = objects[0]->objRect();
        const int stepsBefore = steps();
        for (QLineEdit* f : {panel->xText, panel->yText, panel->widthText, panel->heightText}) {
            // Emitted without setting the modified flag, as happens when the focus merely passes
            // through the field.
            emit f->editingFinished();
            settle();
            const DRect now = objects[0]->objRect();
            // Exact equality on purpose; a tolerance could hide a small shift caused by rounding.
            EXPECT_TRUE(now == before)
                << f->objectName().toStdString() << " showing " << f->text().toStdString() << ": "
                << now.origin.x << "," << now.origin.y << " " << now.size.width << "x" << now.size.height;
        }
        EXPECT_EQ(steps(), stepsBefore);
        // 1.5 inch is 38.1 mm, the width expected below.
        type(panel->widthText, unit == LabelDisplayUnit::inch ? QStringLiteral("1.5") : QStringLiteral("30"));
        const DRect typed = objects[0]->objRect();
        EXPECT_NEAR(typed.size.width, mm(unit == LabelDisplayUnit::inch ? 38.1 : 30), 1);
        EXPECT_EQ(steps(), stepsBefore + 1);
        // QLineEdit emits this signal both on Return and when the focus leaves, so one typed value
        // can arrive twice.
        emit panel->widthText->editingFinished();
        settle();
        EXPECT_TRUE(objects[0]->objRect() == typed);
        EXPECT_EQ(steps(), stepsBefore + 1);
        document->deleteObjects(objects);
    }
    AppPreferences::Label::setLabelUnit(saved);
}

TEST_F(LayoutPanel, ValuesReadInTheChosenUnitAndLocale) {
    // An object placed beyond the stepper's bounds shows its own place, the
    // halves rounded away from zero; only the stepper holds at its bound.
    rects({{0, 0, 25.4, 7.5}});
    // 1800 units are 2.5 inch or 63.5 mm, exactly a half, so the fields must show -64 and 64.
    document->selectedObjects().front()->setObjRect(DRect(-1800, 1800, 720, 360));
    // The rectangle was set directly on the object; this notification makes the panel read it
    // again.
    document->notifyObjectsParameterModification();
    settle();
    EXPECT_EQ(panel->xText->text(), QStringLiteral("-64mm"));
    EXPECT_EQ(panel->yText->text(), QStringLiteral("64mm"));
    EXPECT_DOUBLE_EQ(panel->xStepper->value(), -30);
    document->selectedObjects().front()->setObjRect(DRect(0, 0, 720, 212));
    document->notifyObjectsParameterModification();
    settle();
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    EXPECT_EQ(panel->widthText->text(), QStringLiteral("1.0\""));
    EXPECT_DOUBLE_EQ(panel->widthStepper->increment(), 0.1);
    // The 3000 mm bound is 118.11 inch, given to one decimal.
    EXPECT_DOUBLE_EQ(panel->widthStepper->maximum(), 118.1);
    // 900 units are 1.25 inch, which must show as 1.3; rounding halves to the even digit would
    // give 1.2.
    document->selectedObjects().front()->setObjRect(DRect(0, 0, 900, 360));
    document->notifyObjectsParameterModification();
    settle();
    EXPECT_EQ(panel->widthText->text(), QStringLiteral("1.3\""));

    // A default-constructed QLocale takes the current default, so this keeps it for restoring at
    // the end. The default applies to the whole process and would otherwise reach later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type(panel->widthText, QStringLiteral("1,5"));
    EXPECT_EQ(panel->widthText->text(), QStringLiteral("1,5\""));
    // The comma is read as the decimal sign: 1.5 inch times 720 gives 1080.
    EXPECT_NEAR(document->selectedObjects().front()->objRect().size.width, 1080, 1);
    QLocale::setDefault(saved);
}

TEST_F(LayoutPanel, EnablingFollowsTheSelectionAndThePrintAreaChoice) {
    rects({{0, 0, 10, 10}});
    EXPECT_TRUE(panel->widthText->isEnabled());
    EXPECT_FALSE(panel->positionHorizontalSegment->isEnabled());
    panel->alignPrintAreaCheck->click();
    settle();
    EXPECT_TRUE(document->alignToPrintArea);
    EXPECT_TRUE(panel->positionHorizontalSegment->isEnabled());

    auto barcode = document->createBarcodeObject();
    ASSERT_TRUE(barcode);
    // With a barcode and a text selected, the size controls are disabled, while moving, turning,
    // stacking and aligning remain available.
    select({barcode, text()});
    for (QWidget* w : std::initializer_list<QWidget*>{panel->widthText, panel->heightStepper, panel->fixRatioCheck,
                                                      panel->fitSizePrintAreaButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{panel->xText, panel->rotateLeftButton, panel->forwardButton,
                                                      panel->positionVerticalSegment})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Called directly with an empty list to check the panel's empty state: disabled and with no
    // value left over from the last selection.
    panel->reflectSelectedObjectsInfo({});
    EXPECT_FALSE(panel->xText->isEnabled());
    EXPECT_TRUE(panel->xText->text().isEmpty());
}

TEST_F(LayoutPanel, QuarterTurnsAreOneStepEach) {
    const auto objects = rects({{0, 0, 20, 10}});
    const int before = steps();
    for (int i = 0; i < 4; ++i) {
        panel->rotateRightButton->click();
        settle();
    }
    // Four turns of 90 degrees come back to 0 and not 360; the left turn that follows wraps below
    // zero to 270.
    EXPECT_EQ(document->selectedObjects().front()->angle().rawValue(), 0);
    EXPECT_EQ(steps(), before + 4);
    panel->rotateLeftButton->click();
    settle();
    EXPECT_EQ(document->selectedObjects().front()->angle().rawValue(), 270);
}

TEST_F(LayoutPanel, StackingMovesRecordOnlyWhenTheOrderChanges) {
    const auto objects = rects({{0, 0, 10, 10}, {5, 5, 10, 10}});
    // The rectangles lie at different x positions, so the list of x values is enough to tell which
    // comes first in the stack.
    const auto order = [this] {
        std::vector<double> xs;
        for (const auto& o : document->allObjects(false)) xs.push_back(std::round(o->position().x));
        return xs;
    };
    const auto start = order();
    // The first rectangle made is at the bottom, so moving it back can change nothing, and one
    // move forward already brings it to the top.
    select({objects[0]});
    int before = steps();
    panel->backwardButton->click();
    settle();
    EXPECT_EQ(steps(), before) << "already at the bottom";
    panel->forwardButton->click();
    settle();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(order(), (std::vector<double>{start[1], start[0]}));
    before = steps();
    panel->forwardButton->click();
    settle();
    EXPECT_EQ(steps(), before) << "already at the top";
}

TEST_F(LayoutPanel, AlignAndScaleToThePrintAreaMatchTheEngine) {
    auto objects = rects({{20, 20, 20, 10}});
    panel->alignPrintAreaCheck->setChecked(true);
    // Unlike click(), setChecked() does not emit clicked(), so the handler is called by hand.
    panel->alignPrintAreaChanged();
    settle();
    panel->positionHorizontalSegment->setSelectedSegment(0);
    emit panel->positionHorizontalSegment->activated(0);
    settle();
    const double aligned = objects[0]->position().x;
    // Puts the object back where it started, so that the engine's own alignment begins from the
    // same place and the two results can be compared exactly.
    objects[0]->setPosition({mm(20), mm(20)});
    document->ngx().layoutAlign(NCWLayoutAlign::PrintLeft, objects);
    EXPECT_DOUBLE_EQ(objects[0]->position().x, aligned);
    // The segment acts as a button: after aligning, none of its parts stays selected.
    EXPECT_EQ(panel->positionHorizontalSegment->selectedSegment(), -1);

    panel->fixRatioCheck->setChecked(true);
    panel->fitSizePrintAreaButton->click();
    settle();
    const DRect r = objects[0]->objRect();
    // A 20 x 10 rectangle must keep its ratio of 2 when scaled; the tolerance leaves room for
    // rounding to whole units.
    EXPECT_NEAR(r.size.width / r.size.height, 2.0, 0.02);
    keepScreenshot(window->grab().toImage(), QStringLiteral("layout-panel"));
}

}  // namespace
