/*
 * Fills the shared gallery with the built-in frames. The category popup chooses a row of the frame
 * table, and the grid's callbacks count, create and fill cells from that row, with pictures drawn
 * by NCWFrame objects made in the document's sheet. Each filled cell keeps its own style and
 * category, and a pick passes those to the delegate. Loading on show and closing after the pick
 * are left to the base class.
 */
#include "InsertFrameObjectViewController.h"

#include "Document/NGXDocument.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWFrame.h"
#include "Print/ImageTurns.h"

#include <QComboBox>
#include <QLabel>

// Rows touch, since the pitch of 60 equals the cell height, while columns are 156 - 150 = 6 apart.
CollectionGridView::Metrics InsertFrameObjectViewController::gridMetrics() {
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {150, 60};
    metrics.columns = 2;
    metrics.rowPitch = 60;
    metrics.topMargin = 0;
    metrics.leftMargin = 4;
    metrics.columnPitch = 156;
    return metrics;
}

// The order is a contract: changeCategory() hands the popup's index to
// NCWFrameCategory::atPosition(), so a moved title would stand for another category's frames.
const std::vector<const char*>& InsertFrameObjectViewController::categoryTitleKeys() {
    static const std::vector<const char*> keys{"Simple", "Thin Frames", "Thick Frames", "Special", "Special2", "Special3"};
    return keys;
}

QImage InsertFrameObjectViewController::framePreview(NGXDocument* document, NCWFrameCategory category, int64_t style,
                                                     const QSize& size, const QColor& background) {
    if (!document) return {};
    auto frame =
        std::dynamic_pointer_cast<NCWFrame>(document->ngx().sheet().objectManager().newObject(NCWObjectType::FRAME));
    if (!frame) return {};
    frame->setStyle(style);
    frame->setCategory(category);
    auto image = frame->getImage(DSize{double(size.width()), double(size.height())},
                                 NCWPreviewColor{background.redF(), background.greenF(), background.blueF()});
    return image ? imageOfRaster(*image) : QImage();
}

InsertFrameObjectViewController::InsertFrameObjectViewController(NGXDocument* document, QWidget* parent)
    : InsertGalleryViewController(document, gridMetrics(), parent),
      frameCategoryDataList_(ObjectContentsData::getFrameCategoryDateList()) {
    categoryText->setText(localizedString("Category"));
    for (const char* key : categoryTitleKeys()) categoryPopupBtn->addItem(localizedString(key));
    // The category's hashValue() serves as its row in the frame table; a value past the end gives
    // an empty grid.
    collectionView->numberOfItems = [this] {
        const size_t at = currentCategory_.hashValue();
        return at < frameCategoryDataList_.size() ? static_cast<int>(frameCategoryDataList_[at].size()) : 0;
    };
    collectionView->makeItem = [](QWidget* parent) { return new FrameCollectionViewItem(parent); };
    collectionView->configureItem = [this](CollectionViewItem& item, int index) {
        if (auto* cell = qobject_cast<FrameCollectionViewItem*>(&item)) configureItem(*cell, index);
    };
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeCategory(); });
}

void InsertFrameObjectViewController::changeCategory() {
    // Must precede the reload, because the grid's callbacks read currentCategory_. An index that
    // has no category falls back to Basic.
    currentCategory_ = NCWFrameCategory::atPosition(categoryPopupBtn->currentIndex()).value_or(NCWFrameCategory::Basic);
    collectionView->reloadData();
    collectionView->scrollToPoint({0, 0});
}

void InsertFrameObjectViewController::configureItem(FrameCollectionViewItem& item, int index) {
    const size_t at = currentCategory_.hashValue();
    if (at >= frameCategoryDataList_.size() || index < 0 ||
        static_cast<size_t>(index) >= frameCategoryDataList_[at].size())
        return;
    // The style is the entry's own index field, which need not equal the cell's position in the
    // grid.
    const int64_t style = frameCategoryDataList_[at][static_cast<size_t>(index)].index;
    item.setBackgroundColor(Qt::white);
    item.setImage(framePreview(document(), currentCategory_, style, imageSize), item.size());
    item.frameStyle = style;
    item.frameCategory = currentCategory_;
}

void InsertFrameObjectViewController::didSelectItem(CollectionViewItem& item) {
    auto* cell = qobject_cast<FrameCollectionViewItem*>(&item);
    if (cell && delegate()) delegate()->insertFrameObjectViewController(*this, cell->frameCategory, cell->frameStyle);
}
