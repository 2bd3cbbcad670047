/*
 * Fills a grid with clip-art thumbnails, all drawn by one engine object that is created with the
 * controller and set anew for each cell. The pop-up's index picks the category, the category's
 * highest picture index gives the number of cells, and configuring a cell stores its category and
 * index in it. A pick reads those two values back from the cell and passes them to the delegate.
 */
#include "InsertClipArtObjectViewController.h"

#include "Document/NGXDocument.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "ObjectContentsData.h"
#include "Object/NCWClipart.h"
#include "Print/ImageTurns.h"

#include <QComboBox>
#include <QLabel>

CollectionGridView::Metrics InsertClipArtObjectViewController::gridMetrics() {
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {70, 70};
    metrics.columns = 3;
    metrics.rowPitch = 75;
    metrics.topMargin = 12;
    metrics.columnPitch = 75;
    return metrics;
}

InsertClipArtObjectViewController::InsertClipArtObjectViewController(NGXDocument* document, QWidget* parent)
    : InsertGalleryViewController(document, gridMetrics(), parent) {
    // Stays null without a document or when the cast fails; the category list is then empty and
    // numberOfItems returns 0.
    if (document)
        clipArtObject_ = std::dynamic_pointer_cast<NCWClipart>(
            document->ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART));
    categoryText->setText(localizedString("Category"));
    categoryPopupBtn->clear();
    // Items are added in list order because currentCategory uses the pop-up's index directly as an
    // index into categoryList.
    for (const std::string& name : categoryList()) categoryPopupBtn->addItem(QString::fromStdString(name));
    collectionView->numberOfItems = [this] { return numberOfItems(); };
    collectionView->makeItem = [](QWidget* parent) { return new ClipArtCollectionViewItem(parent); };
    collectionView->configureItem = [this](CollectionViewItem& item, int index) {
        if (auto* cell = qobject_cast<ClipArtCollectionViewItem*>(&item)) configureItem(*cell, index);
    };
    // The activated signal comes from a user's choice, not from code that changes the current
    // index.
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeCategory(); });
}

InsertClipArtObjectViewController::~InsertClipArtObjectViewController() = default;

std::vector<std::string> InsertClipArtObjectViewController::categoryList() const {
    return clipArtObject_ ? clipArtObject_->categoryList() : std::vector<std::string>{};
}

std::string InsertClipArtObjectViewController::currentCategory() const {
    const std::vector<std::string> list = categoryList();
    const int at = categoryPopupBtn->currentIndex();
    // The index is -1 when nothing is chosen. It has to be tested before the cast, which would
    // turn it into a huge unsigned number.
    if (at < 0 || static_cast<size_t>(at) >= list.size())
        return clipartCategory(clipartCategory::ANIMALS).rawValue();
    return list[static_cast<size_t>(at)];
}

void InsertClipArtObjectViewController::changeCategory() {
    // The grid takes on the new category first and is then put at its top, wherever the previous
    // category had been scrolled to.
    collectionView->reloadData();
    collectionView->scrollToPoint({0, 0});
}

int InsertClipArtObjectViewController::numberOfItems() {
    // The fallback category only names what a shown cell draws; without a
    // category list or a chosen pop-up item the grid lists nothing.
    if (!clipArtObject_ || categoryList().empty() || categoryPopupBtn->currentIndex() < 0) return 0;
    const std::optional<int64_t> maxIndex = clipArtObject_->maxIndex(currentCategory());
    if (!maxIndex || *maxIndex < 0) return 0;
    // The highest index is itself a valid picture, so 11 means 12 cells. The cap of 1 << 20, or
    // 1,048,576, is applied before the narrowing and keeps the result within int.
    return static_cast<int>(std::min<int64_t>(*maxIndex + 1, 1 << 20));
}

void InsertClipArtObjectViewController::configureItem(ClipArtCollectionViewItem& item, int index) {
    const std::string category = currentCategory();
    item.category = category;
    item.index = index;
    if (clipArtObject_) item.setImage(clipArtPreview(*clipArtObject_, category, index, imageSize), item.size());
}

QImage InsertClipArtObjectViewController::clipArtPreview(NCWClipart& object, const std::string& category, int64_t index,
                                                         const QSize& size, const QColor& background) {
    // The object keeps this category and index after the call, so code sharing it must set both
    // again before drawing.
    object.setCategory(category);
    object.setIndex(index);
    auto image = object.getImage(DSize{double(size.width()), double(size.height())},
                                 NCWPreviewColor{background.redF(), background.greenF(), background.blueF()});
    return image ? imageOfRaster(*image) : QImage();
}

void InsertClipArtObjectViewController::didSelectItem(CollectionViewItem& item) {
    auto* cell = qobject_cast<ClipArtCollectionViewItem*>(&item);
    // The cell's own values are used rather than the pop-up's, so the delegate gets the picture
    // the cell was configured with.
    if (cell && delegate()) delegate()->insertClipArtObjectViewController(*this, cell->category, cell->index);
}
