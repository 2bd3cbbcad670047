// The frame panel over a real document: the marked frame and the scroll to
// it, a click applying category and style in one undo step, the line colour.
#include "SidebarTestSupport.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/TVFrameSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "Object/NCWFrame.h"

#include <QComboBox>

namespace {

class FramePanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel.loadViewIfNeeded();
        // Two rows on screen: the fourth row is out of sight until scrolled to.
        panel.frameCollectionView->setFixedHeight(120);
        panel.setRepresentedObject(QVariant::fromValue(document));
        panel.show();
    }
    std::shared_ptr<NCWFrame> frame(NCWFrameCategory category, int64_t style) {
        return document->createFrameObject(category, style);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    CollectionGridView& grid() { return *panel.frameCollectionView; }

    TVFrameSettingViewController panel;
};

}  // namespace

TEST_F(FramePanelTest, MarksTheSelectedFrameAndScrollsToItsRow) {
    auto thick = frame(NCWFrameCategory::Thick, 7);
    select({thick});
    EXPECT_EQ(panel.categoryPopupBtn->currentText(), "Thick Frames");
    EXPECT_EQ(grid().count(), 10);
    EXPECT_EQ(grid().contentOffsetY(), 180);
    ASSERT_TRUE(grid().itemAt(7));
    EXPECT_EQ(grid().itemAt(7)->displayedColor(), QColor(127, 159, 245));
    EXPECT_EQ(grid().itemAt(6)->displayedColor(), QColor(Qt::white));
    keepScreenshot(panel.grab().toImage(), QStringLiteral("frame-panel-thick-7"));

    // Choosing another category shows it from the top; coming back returns to the row.
    panel.categoryPopupBtn->setCurrentIndex(3);
    panel.changeCategory();
    EXPECT_EQ(grid().count(), 45);
    EXPECT_EQ(grid().contentOffsetY(), 0);
    EXPECT_TRUE(grid().selectionIndexes().empty());
    panel.categoryPopupBtn->setCurrentIndex(2);
    panel.changeCategory();
    EXPECT_EQ(grid().contentOffsetY(), 180);

    // Frames that differ show the first category, nothing marked, from the top.
    select({thick, frame(NCWFrameCategory::Thick, 2)});
    EXPECT_EQ(panel.categoryPopupBtn->currentText(), "Simple");
    EXPECT_EQ(grid().count(), 21);
    EXPECT_TRUE(grid().selectionIndexes().empty());
    EXPECT_EQ(grid().contentOffsetY(), 0);
}

TEST_F(FramePanelTest, AClickAppliesCategoryAndStyleToEveryFrameInOneStep) {
    auto a = frame(NCWFrameCategory::Thin, 5);
    auto b = frame(NCWFrameCategory::Special, 1);
    document->registerUndoPoint();  // as the insert command leaves it
    select({a, b});
    const int before = steps();
    panel.categoryPopupBtn->setCurrentIndex(4);
    panel.changeCategory();
    grid().clickItem(3);
    drainEvents();
    for (const auto& f : {a, b}) {
        EXPECT_EQ(f->category(), NCWFrameCategory::Special2);
        EXPECT_EQ(f->style(), 3);
    }
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(grid().selectionIndexes(), std::set<int>{3}) << "the applied frame is marked";

    grid().clickItem(3);
    EXPECT_EQ(steps(), before + 1) << "the frame they already have";

    // Undo reloads the label: read the frames again.
    document->undoManager().undo();
    drainEvents();
    std::vector<std::pair<NCWFrameCategory, int64_t>> undone;
    for (const auto& object : document->allObjects(false))
        if (auto f = std::dynamic_pointer_cast<NCWFrame>(object)) undone.emplace_back(f->category(), f->style());
    EXPECT_EQ(undone, (std::vector<std::pair<NCWFrameCategory, int64_t>>{{NCWFrameCategory::Thin, 5},
                                                                         {NCWFrameCategory::Special, 1}}));
}

TEST_F(FramePanelTest, LineColourOfAllFramesAndMixedShown) {
    auto a = frame(NCWFrameCategory::Basic, 0);
    auto b = frame(NCWFrameCategory::Basic, 0);
    b->setPenColor(toNCWColor(QColor(10, 200, 30)));
    select({a, b});
    EXPECT_EQ(panel.colorSelectView->mainButtonColor(), toQColor(ColorSelectView::MultipleValueColor()));
    const int before = steps();
    panel.colorSelectView->applyMainColorProc(QColor(10, 200, 30));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(a->penColor(), b->penColor());
    drainEvents();
    EXPECT_EQ(panel.colorSelectView->mainButtonColor(), QColor(10, 200, 30));
    panel.colorSelectView->applyMainColorProc(QColor(10, 200, 30));
    EXPECT_EQ(steps(), before + 1) << "no frame changed";

    // A one-colour medium has no colours to choose.
    for (NCWShowMode mode : {NCWShowMode::FullColor, NCWShowMode::Mono}) {
        document->ngx().setShowMode(mode);
        document->notifyObjectsParameterModification();
        drainEvents();
        EXPECT_EQ(panel.colorStackView->isHidden(), mode == NCWShowMode::Mono);
    }
}
