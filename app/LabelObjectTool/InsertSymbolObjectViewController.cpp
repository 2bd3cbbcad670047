/*
 * Fills the shared gallery with symbol glyphs, one font at a time. The popup's index becomes
 * currentSymbolFontName_, whose position selects a row of the symbol table through currentRow(),
 * and both the item count and the cells are taken from that row. A filled cell carries its font
 * name and glyph index, which a pick passes on to the delegate. Pictures are drawn by NCWSymbol
 * objects made in the document's sheet.
 */
#include "InsertSymbolObjectViewController.h"

#include "Document/NGXDocument.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWSymbol.h"
#include "Print/ImageTurns.h"

#include <QComboBox>
#include <QLabel>

// Cells of 50 at a pitch of 55 leave gaps of 5 both ways. The left margin is not set here and
// keeps the default of Metrics.
CollectionGridView::Metrics InsertSymbolObjectViewController::gridMetrics() {
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {50, 50};
    metrics.columns = 4;
    metrics.rowPitch = 55;
    metrics.topMargin = 12;
    metrics.columnPitch = 55;
    return metrics;
}

// Keep the order in step with the positions of symbolFontName and the rows of the symbol table:
// the popup's index goes through symbolFontName::init(), and the resulting position picks the row.
const std::vector<const char*>& InsertSymbolObjectViewController::fontTitleKeys() {
    static const std::vector<const char*> keys{"NX Dingbats 1", "NX Dingbats 2", "NX Dingbats 3", "NX Dingbats 4",
                                               "NX Symbol 1",   "NX Symbol 2",   "Symbol",        "Webdings",
                                               "Wingdings",     "Wingdings 2",   "Wingdings 3"};
    return keys;
}

QImage InsertSymbolObjectViewController::symbolPreview(NGXDocument* document, const SymbolData& entry,
                                                       const QSize& size, const QColor& background) {
    if (!document) return {};
    auto symbol =
        std::dynamic_pointer_cast<NCWSymbol>(document->ngx().sheet().objectManager().newObject(NCWObjectType::SYMBOL));
    if (!symbol) return {};
    // Font and index together name the glyph, so both are set before the object is asked for its
    // image.
    symbol->setFontName(entry.symbolFontName);
    symbol->setIndex(entry.symbolIndex);
    auto image = symbol->getImage(DSize{double(size.width()), double(size.height())},
                                  NCWPreviewColor{background.redF(), background.greenF(), background.blueF()});
    return image ? imageOfRaster(*image) : QImage();
}

InsertSymbolObjectViewController::InsertSymbolObjectViewController(NGXDocument* document, QWidget* parent)
    : InsertGalleryViewController(document, gridMetrics(), parent),
      symbolDataList_(ObjectContentsData::getSymbolDataList()) {
    categoryText->setText(localizedString("Category"));
    for (const char* key : fontTitleKeys()) categoryPopupBtn->addItem(localizedString(key));
    collectionView->numberOfItems = [this] {
        const std::vector<SymbolData>* row = currentRow();
        return row ? static_cast<int>(row->size()) : 0;
    };
    collectionView->makeItem = [](QWidget* parent) { return new SymbolCollectionViewItem(parent); };
    collectionView->configureItem = [this](CollectionViewItem& item, int index) {
        if (auto* cell = qobject_cast<SymbolCollectionViewItem*>(&item)) configureItem(*cell, index);
    };
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeSymbolCategory(); });
}

const std::vector<SymbolData>* InsertSymbolObjectViewController::currentRow() const {
    // A negative position would turn into a huge size_t here and fail the bounds test too, giving
    // nullptr rather than a bad row. The pointer returned refers into symbolDataList_, so it must
    // not outlive a change to that list.
    const size_t at = static_cast<size_t>(currentSymbolFontName_.position());
    return at < symbolDataList_.size() ? &symbolDataList_[at] : nullptr;
}

void InsertSymbolObjectViewController::changeSymbolCategory() {
    const std::optional<symbolFontName> font = symbolFontName::init(categoryPopupBtn->currentIndex());
    // An index without a font leaves the current font, the cells and the scroll position as they
    // were; there is no fallback font.
    if (!font) return;
    currentSymbolFontName_ = *font;
    collectionView->reloadData();
    collectionView->scrollToPoint({0, 0});
}

void InsertSymbolObjectViewController::configureItem(SymbolCollectionViewItem& item, int index) {
    const std::vector<SymbolData>* row = currentRow();
    if (!row || index < 0 || static_cast<size_t>(index) >= row->size()) return;
    const SymbolData& entry = (*row)[static_cast<size_t>(index)];
    // The cell takes its identity from the entry, independent of the picture, and didSelectItem()
    // reads it back from there.
    item.symbolFontName = entry.symbolFontName;
    item.symbolIndex = entry.symbolIndex;
    // The glyph is drawn at 90 by 90, larger than the 50 by 50 cell, and the item's size is passed
    // along with it.
    item.setImage(symbolPreview(document(), entry, imageSize), item.size());
}

void InsertSymbolObjectViewController::didSelectItem(CollectionViewItem& item) {
    auto* cell = qobject_cast<SymbolCollectionViewItem*>(&item);
    if (cell && delegate()) delegate()->insertSymbolObjectViewController(*this, cell->symbolFontName, cell->symbolIndex);
}
