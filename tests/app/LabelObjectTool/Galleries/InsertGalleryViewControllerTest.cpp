// The three insert galleries: what they list, what a click hands over, and
// that they close after it without touching the label themselves.
#include "GalleryTestSupport.h"

#include <algorithm>

#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"

#include "Object/NCWClipart.h"

#include <QComboBox>

namespace {

// Drives the clip-art, symbol and frame galleries through their pop-up and grid, and compares what
// reaches a recording delegate with what the grid showed. The recorder implements the three
// delegate interfaces at once: clip-art and symbol picks arrive as a name with an index and share
// one list, while frame picks carry an enumeration value and go to a list of their own. A test
// with a recorder sets it as delegate, shows the gallery, chooses a pop-up position, clicks a cell
// and then reads the recorder. Comparing the whole list also shows that one click made one call.
struct InsertGalleryViewControllerRecorder : InsertClipArtObjectDelegate, InsertSymbolObjectDelegate, InsertFrameObjectDelegate {
    std::vector<std::pair<std::string, int64_t>> calls;
    std::vector<std::pair<NCWFrameCategory, int64_t>> frames;
    void insertClipArtObjectViewController(InsertClipArtObjectViewController&, const std::string& category,
                                           int64_t index) override {
        calls.emplace_back(category, index);
    }
    void insertSymbolObjectViewController(InsertSymbolObjectViewController&, const std::string& font,
                                          int64_t index) override {
        calls.emplace_back(font, index);
    }
    void insertFrameObjectViewController(InsertFrameObjectViewController&, NCWFrameCategory category,
                                         int64_t style) override {
        frames.emplace_back(category, style);
    }
};

// The galleries name their change handlers differently (changeCategory, changeSymbolCategory), so
// the caller passes the one to run. It has to run after the index is set, because it works from
// the pop-up's new position. An index of -1 leaves the combo box with no chosen item.
void choose(InsertGalleryViewController& gallery, int at, const std::function<void()>& action) {
    gallery.categoryPopupBtn->setCurrentIndex(at);
    action();
}

// Scrolls the cell on screen and clicks it, as the user would.
void clickCell(InsertGalleryViewController& gallery, int index) {
    gallery.collectionView->scrollToItemIfNeeded(index);
    // A failed assertion here leaves this helper only: the click is skipped and the calling test
    // goes on to its own checks.
    ASSERT_TRUE(gallery.collectionView->itemAt(index));
    gallery.collectionView->clickItem(index);
}

}  // namespace

using InsertGalleryTest = GalleryTest;

TEST_F(InsertGalleryTest, ClipArtListsEveryPictureOfTheCategoryAndHandsOverThePick) {
    InsertClipArtObjectViewController gallery(document);
    InsertGalleryViewControllerRecorder recorder;
    gallery.setDelegate(&recorder);
    gallery.show();
    // A clip-art object made by the document's own object manager supplies the expected categories
    // and picture counts, so the test holds no fixed numbers for them.
    auto probe = std::dynamic_pointer_cast<NCWClipart>(
        document->ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART));
    const std::vector<std::string> categories = probe->categoryList();
    ASSERT_GE(categories.size(), 2u);
    EXPECT_EQ(gallery.categoryPopupBtn->count(), int(categories.size()));
    EXPECT_EQ(gallery.categoryPopupBtn->currentText().toStdString(), categories.front());
    // maxIndex gives the highest index and pictures count from 0, hence the 1 added: a highest
    // index of 9 means 10 cells.
    EXPECT_EQ(gallery.collectionView->count(), *probe->maxIndex(categories.front()) + 1);

    const std::string second = categories[1];
    // The grid is moved off the top first; otherwise the offset of 0 expected after the category
    // change would prove nothing.
    gallery.collectionView->scrollToPoint({0, 100});
    choose(gallery, 1, [&] { gallery.changeCategory(); });
    EXPECT_EQ(gallery.collectionView->count(), *probe->maxIndex(second) + 1);
    EXPECT_EQ(gallery.collectionView->contentOffsetY(), 0);
    auto* cell = qobject_cast<ClipArtCollectionViewItem*>(gallery.collectionView->itemAt(0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->hasImage());

    // For clip art the cell's position is itself the index reported, which does not hold for
    // symbols.
    const int last = gallery.collectionView->count() - 1;
    clickCell(gallery, last);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<std::string, int64_t>>{{second, last}}));
    EXPECT_FALSE(gallery.isVisible());
    EXPECT_TRUE(labelUntouched());

    // A cell that has not been filled carries -1, so it cannot be mistaken for picture 0.
    ClipArtCollectionViewItem fresh;
    EXPECT_EQ(fresh.category, "");
    EXPECT_EQ(fresh.index, -1);
}

// With no pop-up item chosen the grid lists nothing, while the gallery's
// category still falls back on the clip-art category "Animals", as the
// clip-art panel's does.
TEST_F(InsertGalleryTest, ClipArtWithoutAChosenItemListsNothingAndFallsBackOnAnimals) {
    InsertClipArtObjectViewController gallery(document);
    InsertGalleryViewControllerRecorder recorder;
    gallery.setDelegate(&recorder);
    gallery.show();
    auto probe = std::dynamic_pointer_cast<NCWClipart>(
        document->ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART));
    const std::vector<std::string> categories = probe->categoryList();
    ASSERT_NE(std::find(categories.begin(), categories.end(), "Animals"), categories.end());
    choose(gallery, -1, [&] { gallery.changeCategory(); });
    EXPECT_EQ(gallery.currentCategory(), "Animals");
    EXPECT_EQ(gallery.collectionView->count(), 0);
    EXPECT_TRUE(recorder.calls.empty());

    // This gallery has no document and is not even shown, so the fallback depends on neither.
    InsertClipArtObjectViewController empty(nullptr);
    EXPECT_EQ(empty.currentCategory(), "Animals");
}

TEST_F(InsertGalleryTest, ClipArtWithoutADocumentIsEmpty) {
    InsertClipArtObjectViewController gallery(nullptr);
    gallery.show();
    EXPECT_EQ(gallery.categoryPopupBtn->count(), 0);
    EXPECT_EQ(gallery.collectionView->count(), 0);
}

TEST_F(InsertGalleryTest, SymbolCellsHandOverCatalogueIndicesWithOrWithoutADocument) {
    const auto catalogue = ObjectContentsData::getSymbolDataList();
    // The cast gives both elements of the braced list the same type; with a bare nullptr the
    // loop's list type could not be deduced.
    for (NGXDocument* lender : {document, static_cast<NGXDocument*>(nullptr)}) {
        SCOPED_TRACE(lender ? "with a document" : "without a document");
        InsertSymbolObjectViewController gallery(lender);
        InsertGalleryViewControllerRecorder recorder;
        gallery.setDelegate(&recorder);
        gallery.show();
        EXPECT_EQ(gallery.categoryPopupBtn->count(), 11);
        EXPECT_EQ(gallery.categoryPopupBtn->currentText(), "NX Dingbats 1");
        EXPECT_EQ(gallery.collectionView->count(), 151);
        ASSERT_TRUE(gallery.collectionView->itemAt(0));
        // Without a document the cells are still listed and clickable, but they have no picture.
        EXPECT_EQ(gallery.collectionView->itemAt(0)->hasImage(), lender != nullptr);
        if (lender) keepScreenshot(gallery.grab().toImage(), QStringLiteral("insert-symbol-gallery"));

        choose(gallery, 4, [&] { gallery.changeSymbolCategory(); });
        const auto& row = catalogue[4];
        ASSERT_EQ(gallery.collectionView->count(), 203);
        const int last = 202;
        clickCell(gallery, last);
        EXPECT_EQ(recorder.calls, (std::vector<std::pair<std::string, int64_t>>{{"NX Symbol 1", row[last].symbolIndex}}));
        // Row 4 leaves out 18 of the values 0 to 220, which makes 203 cells, and its last
        // position, 202, holds index 220.
        EXPECT_GT(row[last].symbolIndex, last) << "the row has gaps, so the position is not the glyph";
        EXPECT_FALSE(gallery.isVisible());

        // An index outside the eleven fonts is ignored.
        gallery.categoryPopupBtn->setCurrentIndex(-1);
        gallery.changeSymbolCategory();
        // The symbol gallery keeps the font it had, unlike the clip-art and frame galleries, which
        // go back to a default category.
        EXPECT_EQ(gallery.currentSymbolFontName(), symbolFontName::NXSymbol1);
    }
    EXPECT_TRUE(labelUntouched());
}

TEST_F(InsertGalleryTest, FramesByCategoryOnWhiteCells) {
    InsertFrameObjectViewController gallery(document);
    InsertGalleryViewControllerRecorder recorder;
    gallery.setDelegate(&recorder);
    gallery.show();
    EXPECT_EQ(gallery.collectionView->count(), 21);
    ASSERT_TRUE(gallery.collectionView->itemAt(0));
    EXPECT_EQ(gallery.collectionView->itemAt(0)->displayedColor(), QColor(Qt::white));
    EXPECT_TRUE(gallery.collectionView->itemAt(0)->hasImage());

    choose(gallery, 3, [&] { gallery.changeCategory(); });
    EXPECT_EQ(gallery.collectionView->count(), 45);
    // With nothing chosen the category becomes Basic; the next step then moves to position 2,
    // Thick, with its ten frames.
    choose(gallery, -1, [&] { gallery.changeCategory(); });
    EXPECT_EQ(gallery.currentCategory(), NCWFrameCategory::Basic);
    choose(gallery, 2, [&] { gallery.changeCategory(); });
    EXPECT_EQ(gallery.collectionView->count(), 10);
    clickCell(gallery, 4);
    EXPECT_EQ(recorder.frames, (std::vector<std::pair<NCWFrameCategory, int64_t>>{{NCWFrameCategory::Thick, 4}}));
    EXPECT_FALSE(gallery.isVisible());
    EXPECT_TRUE(labelUntouched());
}

TEST_F(InsertGalleryTest, APickWithoutADelegateStillClosesThePopoverHost) {
    QWidget host(nullptr, Qt::Popup);
    // The host is the gallery's parent and deletes it at the end of the test, so the raw pointer
    // needs no delete.
    auto* gallery = new InsertFrameObjectViewController(nullptr, &host);
    host.show();
    ASSERT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->collectionView->count(), 21) << "the catalogue needs no document";
    EXPECT_FALSE(gallery->collectionView->itemAt(0)->hasImage());
    // No delegate is set, so the click has nobody to report to, yet it must still hide the
    // surrounding popup window.
    clickCell(*gallery, 0);
    EXPECT_FALSE(host.isVisible());
}
