/*
 * Checks the arranged-text panel by itself over a document, without a sidebar or window. The
 * fixture loads the panel, binds it to the document and shows it; tests then select objects, click
 * shape segments or open the text editor. Results are read from the controls, from the objects and
 * from the number of undo steps, which shows whether a change was written once, or not at all.
 */
#include "SidebarTestSupport.h"

#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"
#include "LabelObjectSettings/TVSegmentedControl.h"

#include "Object/NCWArrangeText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Cat = NCWArrangeCategory;

class ArrangeTextPanel : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel = std::make_unique<TVArrangeTextSettingViewController>();
        panel->loadViewIfNeeded();
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->show();
    }
    // The panel goes before the document it is bound to.
    void TearDown() override {
        panel.reset();
        DocumentTest::TearDown();
    }
    std::shared_ptr<NCWArrangeText> arranged(Cat category, const char* content = "abc") {
        return document->createArrangeTextObject(content, category);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    int segment() const { return panel->arrCategorySegmentedControl->selectedSegment(); }
    void click(int index) {
        panel->arrCategorySegmentedControl->segment(index)->click();
        drainEvents();
    }
    std::unique_ptr<TVArrangeTextSettingViewController> panel;
};

TEST_F(ArrangeTextPanel, ShowsTheSharedTextOrMultipleGreyed) {
    auto a = arranged(Cat::Line, "north"), b = arranged(Cat::Line, "south"), c = arranged(Cat::Line, "north");
    // The expected colours come from the panel's own palette, so the test does not depend on the
    // platform's theme.
    const QColor normal = panel->palette().color(QPalette::Active, QPalette::Text);
    const QColor greyed = panel->palette().color(QPalette::Disabled, QPalette::Text);
    select({a, b});
    EXPECT_EQ(panel->dataField->text(), QStringLiteral("Multiple"));
    EXPECT_EQ(panel->dataField->palette().color(QPalette::Text), greyed);
    // Two separate objects with equal text count as shared; the content is compared, not the
    // object.
    select({a, c});
    EXPECT_EQ(panel->dataField->text(), QStringLiteral("north"));
    EXPECT_EQ(panel->dataField->palette().color(QPalette::Text), normal);
    select({});
    EXPECT_EQ(panel->dataField->text(), QString());
    EXPECT_EQ(panel->editButton->text(), QStringLiteral("Edit"));
}

TEST_F(ArrangeTextPanel, SegmentsFollowTheSharedShape) {
    struct Case {
        std::vector<Cat> shapes;
        int segment;
    };
    // A segment of -1 means none is chosen. That is expected for a shape without a segment and for
    // a selection of mixed shapes.
    const Case cases[] = {
        {{Cat::Line}, 0}, {{Cat::PolyLine}, 1}, {{Cat::Circle, Cat::Circle}, 2}, {{Cat::Arcline}, 3},
        {{Cat::Sineline}, -1}, {{Cat::Rectangle}, -1}, {{Cat::Line, Cat::Circle}, -1},
    };
    for (const Case& c : cases) {
        NGXDocument::ObjectList selection;
        for (Cat shape : c.shapes) selection.push_back(arranged(shape));
        select(selection);
        EXPECT_EQ(segment(), c.segment) << c.shapes.size() << " " << c.shapes[0].rawValue();
    }
    // Nothing arranged: the segments stay as they were.
    select({text()});
    EXPECT_EQ(segment(), -1);
}

TEST_F(ArrangeTextPanel, AShapeChangesOnlyTheObjectsThatDifferInOneUndoStep) {
    auto line = arranged(Cat::Line), circle = arranged(Cat::Circle);
    // The engine keeps a circle's full turn as it stores it.
    auto reference = arranged(Cat::Circle);
    reference->setEndAngle(360);
    // Reading the value back gives what the engine stores for 360, so the test need not know that
    // number.
    const int64_t fullTurn = reference->endAngle();
    // Half a turn differs from the full one, so a needless rewrite of the object that is already a
    // circle would show in its end angle.
    circle->setEndAngle(180);
    const int64_t circleEnd = circle->endAngle();
    select({line, circle});
    const int before = steps();
    click(2);
    EXPECT_EQ(line->category().value(), Cat::Circle);
    EXPECT_EQ(line->endAngle(), fullTurn);
    EXPECT_EQ(circle->endAngle(), circleEnd);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(segment(), 2);
    // The shape they all have already: no step.
    click(2);
    EXPECT_EQ(steps(), before + 1);
    // Back to a line: the largest end angle of a line.
    click(0);
    EXPECT_EQ(line->category().value(), Cat::Line);
    EXPECT_EQ(circle->category().value(), Cat::Line);
    EXPECT_EQ(circle->endAngle(), 100);
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(ArrangeTextPanel, AnotherKindAmongTheTargetsBlocksTheChange) {
    auto line = arranged(Cat::Line);
    // The plain text is not an arranged text, and its presence alone must stop the change for the
    // line as well.
    select({line, text()});
    const int before = steps();
    click(2);
    EXPECT_EQ(line->category().value(), Cat::Line);
    EXPECT_EQ(steps(), before);
}

TEST_F(ArrangeTextPanel, TheEditorGetsOnlyTheArrangedTextsAndWritesThemInOneStep) {
    auto a = arranged(Cat::Line, "old"), b = arranged(Cat::Circle, "old");
    select({a, text("plain"), b});
    EditArrangeTextDataViewController* shown = nullptr;
    // The presenter is static and shared by the whole program. The replacement captures a local
    // variable by reference, so the old one is put back right after the click, before that
    // variable goes out of scope.
    auto saved = TVArrangeTextSettingViewController::presentEditor;
    TVArrangeTextSettingViewController::presentEditor = [&](EditArrangeTextDataViewController& e) { shown = &e; };
    panel->editButton->click();
    TVArrangeTextSettingViewController::presentEditor = saved;
    ASSERT_TRUE(shown);
    // Both arranged texts hold "old", so the field shows it; the "plain" of the third object plays
    // no part.
    EXPECT_EQ(shown->inputField->text(), QStringLiteral("old"));
    const int before = steps();
    shown->inputField->setText(QStringLiteral("new"));
    shown->didSelectDone();
    EXPECT_EQ(a->text(), "new");
    EXPECT_EQ(b->text(), "new");
    EXPECT_EQ(steps(), before + 1);
    drainEvents();
    // Selects the two without the plain text, to see the panel pick up the new shared content.
    select({a, b});
    EXPECT_EQ(panel->dataField->text(), QStringLiteral("new"));
}

}  // namespace
