// The clip-art panel over a real document: the marked picture and the scroll
// to its row, one pick for all selected clip art in one step, mixed colours.
#include "SidebarTestSupport.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/TVClipArtSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "Object/NCWClipart.h"

#include <QComboBox>

namespace {

// Holds the panel by pointer so that SetUp, and not the constructor, decides when it is made. The
// category names are read once and shared, so the cases name a category by its place and not by a
// fixed string.
class ClipArtPanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Made once the engine runs: the panel reads its catalogue when made.
        panel = std::make_unique<TVClipArtSettingViewController>();
        panel->loadViewIfNeeded();
        // The scroll offsets the first case expects, 162 and 12, are checked against a grid of
        // this fixed height, so a change here has to be weighed against them.
        panel->clipArtCollectionView->setFixedHeight(120);
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->show();
        categories = panel->categoryList();
        // The cases use categories 0 and 1. A fatal failure in SetUp keeps the test body from
        // running, so neither index is read from a shorter list.
        ASSERT_GE(categories.size(), 2u);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    CollectionGridView& grid() { return *panel->clipArtCollectionView; }

    std::unique_ptr<TVClipArtSettingViewController> panel;
    std::vector<std::string> categories;
};

}  // namespace

TEST_F(ClipArtPanelTest, MarksThePictureAndScrollsToItsRow) {
    const std::string second = categories[1];
    select({document->createClipArtObject(second, 7)});
    EXPECT_EQ(panel->categoryPopupBtn->currentText().toStdString(), second);
    EXPECT_EQ(grid().contentOffsetY(), 162);
    ASSERT_TRUE(grid().itemAt(7));
    EXPECT_EQ(grid().itemAt(7)->displayedColor(), QColor(127, 159, 245));
    keepScreenshot(panel->grab().toImage(), QStringLiteral("clipart-panel-marked"));

    panel->categoryPopupBtn->setCurrentIndex(0);
    // The handler is called directly, because setting the index in code does not send the
    // activated signal that a user's choice sends.
    panel->changeCategory();
    EXPECT_EQ(grid().contentOffsetY(), 12);
    EXPECT_TRUE(grid().selectionIndexes().empty());
}

TEST_F(ClipArtPanelTest, APickWritesAllSelectedInOneStepAndColoursShowMixed) {
    auto a = document->createClipArtObject(categories[0], 0);
    auto b = document->createClipArtObject(categories[0], 1);
    auto c = document->createClipArtObject(categories[1], 0);
    // Only b's brush colour is changed, so the main colour is mixed while the back colour is still
    // shared by all three.
    b->setBrushColor(toNCWColor(QColor(0, 0, 200)));
    document->registerUndoPoint();
    select({a, b, c});
    EXPECT_EQ(panel->categoryPopupBtn->currentIndex(), 0) << "mixed: the first category";
    EXPECT_EQ(panel->colorSelectView->mainButtonColor(), toQColor(ColorSelectView::MultipleValueColor()));
    EXPECT_EQ(panel->colorSelectView->backgroundButtonColor(), toQColor(a->backColor())) << "shared sub colour";

    const int before = steps();
    grid().clickItem(2);
    for (const auto& o : {a, b, c}) {
        // The pick comes from the category on show, so c moves from the second category to the
        // first as well as to picture 2.
        EXPECT_EQ(o->category(), categories[0]);
        EXPECT_EQ(o->index(), 2);
    }
    EXPECT_EQ(steps(), before + 1);
    grid().clickItem(2);
    EXPECT_EQ(steps(), before + 1) << "the picture they already have";
}
