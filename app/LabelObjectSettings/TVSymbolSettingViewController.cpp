/*
 * Shows the symbols of one category in a grid, marks the one the selected symbol objects share,
 * and writes a picked symbol or colour back to them. The combo box position ties the parts
 * together: it is the index into symbolDataList_, which is filled once when the view loads. A
 * refresh first sets the combo box from the selection and then reloads the grid, because both the
 * row and the mark depend on that position. Picks and colours go through the base's document edit,
 * and the mark is worked out again from the objects afterwards.
 */
#include "LabelObjectSettings/TVSymbolSettingViewController.h"

#include "CommonOperateWrapper.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVGalleryPanelControls.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"
#include "Object/NCWSymbol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TVSymbolSettingViewController::TVSymbolSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

void TVSymbolSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVSymbolSettingViewController>(QStringLiteral("SymbolProperty"));
}

void TVSymbolSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    // Filled before the grid gets its callbacks, which read this list through shownRow.
    symbolDataList_ = ObjectContentsData::getSymbolDataList();
    const TVGalleryPanelControls controls = makeGalleryPanelControls(
        *this, InsertSymbolObjectViewController::gridMetrics(), ColorSelectView::ColorNumber::SingleColor,
        static_cast<int>(InsertSymbolObjectViewController::fontTitleKeys().size()));
    categoryTitleText = controls.categoryTitleText;
    categoryPopupBtn = controls.categoryPopupBtn;
    symbolCollectionView = controls.grid;
    colorStackView = controls.colorStackView;
    colorSelectView = controls.colorSelectView;
    symbolCollectionView->numberOfItems = [this] {
        const std::vector<SymbolData>* row = shownRow();
        return row ? static_cast<int>(row->size()) : 0;
    };
    symbolCollectionView->makeItem = [](QWidget* parent) { return new SymbolCollectionViewItem(parent); };
    symbolCollectionView->configureItem = [this](CollectionViewItem& item, int index) {
        auto* cell = qobject_cast<SymbolCollectionViewItem*>(&item);
        const std::vector<SymbolData>* row = shownRow();
        // The index comes from the grid, so it is checked against the row the combo box points to
        // now.
        if (!cell || !row || static_cast<size_t>(index) >= row->size()) return;
        const SymbolData& entry = (*row)[static_cast<size_t>(index)];
        // A symbol index says nothing about its font, so the category has to match as well.
        // Otherwise a selection with index 5 would also mark entry 5 while another font is being
        // browsed.
        const bool marked =
            currentCategory().position() == categoryPopupBtn->currentIndex() && entry.symbolIndex == currentIndex();
        cell->symbolFontName = entry.symbolFontName;
        cell->symbolIndex = entry.symbolIndex;
        cell->setSelectionColor(selectColor);
        cell->setBackgroundColor(Qt::white);
        cell->setSelected(marked);
        cell->setImage(InsertSymbolObjectViewController::symbolPreview(document(), entry, imageSize,
                                                                       marked ? selectColor : QColor(Qt::white)),
                       cell->size());
    };
    symbolCollectionView->didSelect = [this](const std::set<int>& indexes) {
        // An empty set applies nothing. Of several indexes the highest is taken, so 3 and 7 apply
        // 7.
        if (!indexes.empty()) applySymbol(*indexes.rbegin());
    };
    setLanguage();
    QPointer<TVSymbolSettingViewController> self(this);
    colorSelectView->applyMainColorProc = [self](const QColor& color) {
        if (self) self->applyMainColor(color);
    };
    // activated reports only the user's choices, so the setCurrentIndex call in reflectCategory
    // does not come back through changeCategory.
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeCategory(); });
}

// Titles are set by position. The popup was made with the size of this same key list, so each key
// has its entry.
void TVSymbolSettingViewController::setLanguage() {
    categoryTitleText->setText(sidebarString(QStringLiteral("Category")));
    const auto& keys = InsertSymbolObjectViewController::fontTitleKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        categoryPopupBtn->setItemText(static_cast<int>(i), sidebarString(QString::fromLatin1(keys[i])));
}

std::vector<std::shared_ptr<NCWSymbol>> TVSymbolSettingViewController::targetSymbolObjects() const {
    std::vector<std::shared_ptr<NCWSymbol>> symbols;
    for (const auto& object : targetObjects())
        if (auto symbol = std::dynamic_pointer_cast<NCWSymbol>(object)) symbols.push_back(symbol);
    return symbols;
}

// Font name and index must both agree. Callers that go on to use the first symbol test for an
// empty list themselves.
bool TVSymbolSettingViewController::isShowSameObject(const std::vector<std::shared_ptr<NCWSymbol>>& objects) {
    return !CommonOperateWrapper::containMultiValue(objects, [](const auto& a, const auto& b) {
        return a->fontName() == b->fontName() && a->index() == b->index();
    });
}

// Differing symbols and an empty selection both give NXDingbats1, so the combo box has something
// to show. The category alone therefore does not prove that a symbol is selected; currentIndex
// tells the cases apart.
symbolFontName TVSymbolSettingViewController::currentCategory() const {
    const auto symbols = targetSymbolObjects();
    if (!isShowSameObject(symbols)) return symbolFontName::NXDingbats1;
    return symbolFontName::init(symbols.empty() ? symbolFontName::NX_DINGBATS1() : symbols.front()->fontName());
}

// -1 means that there are no symbols or that they differ.
int64_t TVSymbolSettingViewController::currentIndex() const {
    const auto symbols = targetSymbolObjects();
    return isShowSameObject(symbols) && !symbols.empty() ? symbols.front()->index() : -1;
}

// The category the user has opened, which can differ from currentCategory, the one the selection
// has. A position that init does not accept falls back on NXDingbats1.
symbolFontName TVSymbolSettingViewController::menuCategory() const {
    return symbolFontName::init(categoryPopupBtn->currentIndex()).value_or(symbolFontName::NXDingbats1);
}

// Null before the combo box exists, while it has no current entry (-1), and for a position without
// data. The pointer leads into symbolDataList_, which stays unchanged after viewDidLoad.
const std::vector<SymbolData>* TVSymbolSettingViewController::shownRow() const {
    const int at = categoryPopupBtn ? categoryPopupBtn->currentIndex() : -1;
    if (at < 0 || static_cast<size_t>(at) >= symbolDataList_.size()) return nullptr;
    return &symbolDataList_[static_cast<size_t>(at)];
}

// Turns a symbol index into a place in the row, which is what the grid counts by; the two numbers
// need not be equal. The first match wins.
int TVSymbolSettingViewController::positionOf(const std::vector<SymbolData>& row, int64_t symbolIndex) {
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i].symbolIndex == symbolIndex) return static_cast<int>(i);
    return -1;
}

void TVSymbolSettingViewController::reloadGrid() {
    // The marked cell is the grid's selection, so only a click elsewhere is a pick.
    symbolCollectionView->reloadData();
    std::set<int> marked;
    if (const std::vector<SymbolData>* row = shownRow();
        row && currentCategory().position() == categoryPopupBtn->currentIndex())
        if (const int at = positionOf(*row, currentIndex()); at >= 0) marked.insert(at);
    symbolCollectionView->setSelectionIndexes(marked);
}

void TVSymbolSettingViewController::reflectCategory() {
    // Has to come before the reload, which takes its row from the combo box. It also leads the
    // user back to the selection's font after browsing another one.
    categoryPopupBtn->setCurrentIndex(currentCategory().position());
    reloadGrid();
}

void TVSymbolSettingViewController::reflectColor(const std::vector<std::shared_ptr<NCWSymbol>>& symbols) {
    NGXDocument* doc = document();
    if (!doc) return;
    std::vector<std::optional<NCWColor>> colors;
    for (const auto& symbol : symbols) colors.push_back(symbol->brushColor());
    showGalleryPanelColor({categoryTitleText, categoryPopupBtn, symbolCollectionView, colorStackView, colorSelectView},
                          *doc, colors);
}

void TVSymbolSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    // This reads the targets itself, while the colours below come from the list handed in.
    reflectCategory();
    std::vector<std::shared_ptr<NCWSymbol>> symbols;
    for (const auto& object : objects)
        if (auto symbol = std::dynamic_pointer_cast<NCWSymbol>(object)) symbols.push_back(symbol);
    reflectColor(symbols);
    // The grid moves only when the symbols differ or the marked cell is not fully in view, so a
    // pick among visible cells leaves the scroll position alone. The scroll waits a turn of the
    // event loop and asks for the category then, not now.
    if (!symbols.empty() && (!isShowSameObject(symbols) || !isShown(*symbols.front()))) {
        QPointer<TVSymbolSettingViewController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->setScrollPoint(self->currentCategory());
        });
    }
}

bool TVSymbolSettingViewController::isShown(const NCWSymbol& symbol) const {
    const std::vector<SymbolData>* row = shownRow();
    const int at = row ? positionOf(*row, symbol.index()) : -1;
    if (at < 0) return false;
    // The whole cell has to be in view. In a viewport 200 high scrolled to 100, a cell 50 high
    // counts as shown with its top anywhere from 100 to 250.
    const int top = symbolCollectionView->originOfItem(at).y();
    const int visibleTop = symbolCollectionView->contentOffsetY();
    return visibleTop <= top && top + symbolCollectionView->metrics().cellSize.height() <=
                                    visibleTop + symbolCollectionView->viewport()->height();
}

void TVSymbolSettingViewController::setScrollPoint(symbolFontName category) {
    int position = 0;
    // Only the selection's own category has an entry to look for. For another category, or an
    // entry that is not found (-1), the position is 0 and the grid goes to its first row.
    if (category == currentCategory() && static_cast<size_t>(category.position()) < symbolDataList_.size())
        position = std::max(0, positionOf(symbolDataList_[static_cast<size_t>(category.position())], currentIndex()));
    // The integer division gives the row: position 9 with four to a row lies in row 2, so the grid
    // scrolls to 2 * 55 + 12 = 122.
    symbolCollectionView->scrollToPoint({0, (position / maxNumInRow) * itemHeight + topMargin});
}

// Browsing only changes what the grid shows; the objects keep their font until a cell is picked.
void TVSymbolSettingViewController::changeCategory() {
    reloadGrid();
    setScrollPoint(menuCategory());
}

void TVSymbolSettingViewController::applySymbol(int index) {
    const std::vector<SymbolData>* row = shownRow();
    if (!row || index < 0 || static_cast<size_t>(index) >= row->size()) return;
    const SymbolData entry = (*row)[static_cast<size_t>(index)];
    // Gathered before the edit, so the process below leaves the targets it is handed unused.
    const auto symbols = targetSymbolObjects();
    objectEdit([&](const ObjectList&) {
        bool changed = false;
        for (const auto& symbol : symbols) {
            // Compared before the setters run, as afterwards nothing would differ. An earlier true
            // is kept while the setters still run for every symbol. Picking the symbol they all
            // have already returns false.
            changed = changed || symbol->fontName() != entry.symbolFontName || symbol->index() != entry.symbolIndex;
            symbol->setFontName(entry.symbolFontName);
            symbol->setIndex(entry.symbolIndex);
        }
        return changed;
    });
    // The mark is derived from the objects, so it moves to the picked cell only after the edit.
    reloadGrid();
}

void TVSymbolSettingViewController::applyMainColor(const QColor& color) {
    ObjectList objects;
    for (const auto& symbol : targetSymbolObjects()) objects.push_back(symbol);
    changeColorProcess(color, objects, [](const NCWColor& chosen, NCWObject& object) {
        // An object that already has the colour counts as unchanged, so choosing the present
        // colour again reports no change for the edit.
        if (object.brushColor() == chosen) return false;
        object.setBrushColor(chosen);
        return true;
    });
}
