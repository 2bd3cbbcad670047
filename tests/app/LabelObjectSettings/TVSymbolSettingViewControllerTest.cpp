// The symbol panel over a real document: the marked glyph and the scroll to
// its row, a click writing font and catalogue glyph in one undo step, colour.
#include "SidebarTestSupport.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/TVSymbolSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "Object/NCWSymbol.h"

#include <QComboBox>

namespace {

// Shows the real panel bound to the test's document. Tests change the selection through select(),
// then read the panel's controls.
class SymbolPanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel.loadViewIfNeeded();
        // The scroll offsets checked below depend on how much of the grid is visible, so its
        // height is fixed.
        panel.symbolCollectionView->setFixedHeight(120);
        panel.setRepresentedObject(QVariant::fromValue(document));
        panel.show();
    }
    std::shared_ptr<NCWSymbol> symbol(const std::string& font, int64_t index) {
        return document->createSymbolObject(font, index);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        // The panel refreshes from the event loop, so without this a test would read the state of
        // the previous selection.
        drainEvents();
    }
    CollectionGridView& grid() { return *panel.symbolCollectionView; }

    TVSymbolSettingViewController panel;
};

}  // namespace

TEST_F(SymbolPanelTest, MarksTheSharedGlyphAndScrollsToItsRow) {
    // Two separate symbols with the same font and glyph: the mark needs agreement, not a single
    // selection.
    select({symbol("NX Dingbats 2", 9), symbol("NX Dingbats 2", 9)});
    EXPECT_EQ(panel.categoryPopupBtn->currentText(), "NX Dingbats 2");
    EXPECT_EQ(grid().count(), 167);
    // The first row stands at offset 12 in the checks below, so 122 proves that the grid scrolled
    // down to glyph 9.
    EXPECT_EQ(grid().contentOffsetY(), 122);
    ASSERT_TRUE(grid().itemAt(9));
    EXPECT_EQ(grid().itemAt(9)->displayedColor(), QColor(127, 159, 245));
    keepScreenshot(panel.grab().toImage(), QStringLiteral("symbol-panel-marked"));

    panel.categoryPopupBtn->setCurrentIndex(6);
    // Setting the index from code is not a user's pick, so the test calls the handler itself.
    panel.changeCategory();
    EXPECT_EQ(grid().contentOffsetY(), 12) << "another font from its first row";
    EXPECT_TRUE(grid().selectionIndexes().empty());

    // Same font, different glyphs: the first font, nothing marked, first row.
    select({symbol("NX Dingbats 2", 9), symbol("NX Dingbats 2", 30)});
    EXPECT_EQ(panel.categoryPopupBtn->currentText(), "NX Dingbats 1");
    EXPECT_TRUE(grid().selectionIndexes().empty());
    EXPECT_EQ(grid().contentOffsetY(), 12);
}

TEST_F(SymbolPanelTest, AClickWritesTheCatalogueGlyphToEverySymbolInOneStep) {
    auto a = symbol("NX Dingbats 1", 0);
    auto b = symbol("Wingdings", 3);
    document->registerUndoPoint();
    select({a, b});
    // The popup and the catalogue list share their order: entry 4 here is row 4 of
    // getSymbolDataList() below, the font NX Symbol 1.
    panel.categoryPopupBtn->setCurrentIndex(4);
    panel.changeCategory();
    // Counted after the font change, so the one step expected below belongs to the click alone.
    const int before = steps();
    const auto row = ObjectContentsData::getSymbolDataList()[4];
    const int last = grid().count() - 1;
    // The last glyph lies far down the grid and is brought into view before it is clicked.
    grid().scrollToItemIfNeeded(last);
    grid().clickItem(last);
    for (const auto& s : {a, b}) {
        EXPECT_EQ(s->fontName(), "NX Symbol 1");
        // What is written is the catalogue's symbolIndex for that place, which need not equal the
        // place in the grid.
        EXPECT_EQ(s->index(), row[last].symbolIndex);
    }
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(grid().selectionIndexes(), std::set<int>{last});
    grid().clickItem(last);
    EXPECT_EQ(steps(), before + 1) << "the glyph they already have";
}

TEST_F(SymbolPanelTest, ColourShowsMixedAndChangesOnlyWhatDiffers) {
    auto a = symbol("NX Dingbats 1", 1);
    auto b = symbol("NX Dingbats 1", 2);
    // Only b gets the red; a keeps the colour it was made with, so the button has two values to
    // show.
    b->setBrushColor(toNCWColor(QColor(200, 0, 0)));
    select({a, b});
    EXPECT_EQ(panel.colorSelectView->mainButtonColor(), toQColor(ColorSelectView::MultipleValueColor()));
    const int before = steps();
    // b already has this colour, so the step comes from a alone. The same call below finds no
    // difference in either symbol and records nothing.
    panel.colorSelectView->applyMainColorProc(QColor(200, 0, 0));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(a->brushColor(), b->brushColor());
    panel.colorSelectView->applyMainColorProc(QColor(200, 0, 0));
    EXPECT_EQ(steps(), before + 1);
}
