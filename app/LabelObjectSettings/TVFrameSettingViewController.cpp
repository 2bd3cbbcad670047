/*
 * Fills a sidebar panel with the frames of one category and writes the picked frame or colour to
 * the selected frames. The popup position decides which row of frameCategoryDataList_ the grid
 * shows, while the document's selection decides which cell is marked, so both are read afresh on
 * each reload. A selection change comes in through reflectSelectedObjectsInfo(), which moves the
 * popup, refills the grid and shows the colour. Picks go the other way, through applyFrame() and
 * applyMainColor(), into the document. viewDidLoad() has to run first, as the other methods use
 * the controls it creates.
 */
#include "LabelObjectSettings/TVFrameSettingViewController.h"

#include "CommonOperateWrapper.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVGalleryPanelControls.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/FrameCollectionViewItem.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "Object/NCWFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TVFrameSettingViewController::TVFrameSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

void TVFrameSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVFrameSettingViewController>(QStringLiteral("FrameCollection"));
}

void TVFrameSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    // The popup position indexes this list, so its rows have to stand in the same order as the
    // category titles and NCWFrameCategory positions.
    frameCategoryDataList_ = ObjectContentsData::getFrameCategoryDateList();
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {130, itemHeight};
    metrics.columns = maxNumInRow;
    metrics.rowPitch = itemHeight;
    metrics.topMargin = 0;
    metrics.leftMargin = 2;
    metrics.columnPitch = 132;
    const TVGalleryPanelControls controls = makeGalleryPanelControls(
        *this, metrics, ColorSelectView::ColorNumber::SingleColor,
        static_cast<int>(InsertFrameObjectViewController::categoryTitleKeys().size()));
    categoryTitleText = controls.categoryTitleText;
    categoryPopupBtn = controls.categoryPopupBtn;
    frameCollectionView = controls.grid;
    colorStackView = controls.colorStackView;
    colorSelectView = controls.colorSelectView;
    // The grid asks again through these callbacks on a reload, so a changed popup position is
    // enough to show another row; with no valid row the grid is empty.
    frameCollectionView->numberOfItems = [this] {
        const std::vector<FrameData>* row = shownRow();
        return row ? static_cast<int>(row->size()) : 0;
    };
    frameCollectionView->makeItem = [](QWidget* parent) { return new FrameCollectionViewItem(parent); };
    frameCollectionView->configureItem = [this](CollectionViewItem& item, int index) {
        auto* cell = qobject_cast<FrameCollectionViewItem*>(&item);
        const std::vector<FrameData>* row = shownRow();
        if (!cell || !row || static_cast<size_t>(index) >= row->size()) return;
        // Category and style must both match: the same style number in another category is a
        // different frame.
        const bool marked = currentCategory().position() == categoryPopupBtn->currentIndex() &&
                            (*row)[static_cast<size_t>(index)].index == currentStyle();
        updateSettings(*cell, index, marked);
    };
    frameCollectionView->didSelect = [this](const std::set<int>& indexes) {
        // The set is ordered, so rbegin() takes the highest index: a pick of {1, 4} applies 4. An
        // empty set, as after a deselection, edits nothing.
        if (!indexes.empty()) applyFrame(*indexes.rbegin());
    };
    // The guarded pointer turns a colour call that arrives after the panel is gone into a no-op.
    QPointer<TVFrameSettingViewController> self(this);
    colorSelectView->applyMainColorProc = [self](const QColor& color) {
        if (self) self->applyMainColor(color);
    };
    // activated is emitted for a user's choice and not for setCurrentIndex(), so reflectCategory()
    // can move the popup without running changeCategory().
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeCategory(); });
    setLanguage();
}

void TVFrameSettingViewController::viewWillAppear() {
    TVSettingViewController::viewWillAppear();
    setLanguage();
}

void TVFrameSettingViewController::setLanguage() {
    categoryTitleText->setText(sidebarString(QStringLiteral("Category")));
    const auto& keys = InsertFrameObjectViewController::categoryTitleKeys();
    // This renames existing items and adds none; viewDidLoad() creates one empty item per key for
    // it. The current position survives a change of language.
    for (size_t i = 0; i < keys.size(); ++i)
        categoryPopupBtn->setItemText(static_cast<int>(i), sidebarString(QString::fromLatin1(keys[i])));
}

// Walks the document's current selection and skips objects that aren't frames, so a mixed
// selection still yields its frames. No document gives an empty list.
std::vector<std::shared_ptr<NCWFrame>> TVFrameSettingViewController::targetFrameObjects() const {
    std::vector<std::shared_ptr<NCWFrame>> frames;
    if (NGXDocument* doc = document())
        for (const auto& object : doc->selectedObjects())
            if (auto frame = std::dynamic_pointer_cast<NCWFrame>(object)) frames.push_back(frame);
    return frames;
}

// The empty check comes first because callers take front() of the list once this returns true.
bool TVFrameSettingViewController::isSameObject(const std::vector<std::shared_ptr<NCWFrame>>& objects) {
    if (objects.empty()) return false;
    return isShowSameObject(objects);
}

bool TVFrameSettingViewController::isShowSameObject(const std::vector<std::shared_ptr<NCWFrame>>& objects) {
    return !CommonOperateWrapper::containMultiValue(objects, [](const auto& a, const auto& b) {
        return a->category() == b->category() && a->style() == b->style();
    });
}

// An empty or mixed selection falls back to Basic, so the popup still has a category to show.
// currentStyle() returns -1 in that case, which keeps Basic from looking like the selection's own
// frame.
NCWFrameCategory TVFrameSettingViewController::currentCategory() const {
    const auto frames = targetFrameObjects();
    return isSameObject(frames) ? frames.front()->category() : NCWFrameCategory::Basic;
}

int64_t TVFrameSettingViewController::currentStyle() const {
    const auto frames = targetFrameObjects();
    return isSameObject(frames) ? frames.front()->style() : -1;
}

// The category being browsed, which differs from currentCategory() after the user turns the popup
// and before a frame is picked. A position without a category, such as -1, gives Basic.
NCWFrameCategory TVFrameSettingViewController::menuCategory() const {
    return NCWFrameCategory::atPosition(categoryPopupBtn->currentIndex()).value_or(NCWFrameCategory::Basic);
}

// Null before the popup exists and when its position has no row, so callers must check it. The
// pointer leads into frameCategoryDataList_ and is good until that list is changed.
const std::vector<FrameData>* TVFrameSettingViewController::shownRow() const {
    const int at = categoryPopupBtn ? categoryPopupBtn->currentIndex() : -1;
    if (at < 0 || static_cast<size_t>(at) >= frameCategoryDataList_.size()) return nullptr;
    return &frameCategoryDataList_[static_cast<size_t>(at)];
}

void TVFrameSettingViewController::reloadGrid() {
    // The marked cell is the grid's selection, so a click elsewhere is the only new pick.
    frameCollectionView->reloadData();
    std::set<int> marked;
    // While another category is browsed the set stays empty, and setting it clears a mark left
    // from the previous row.
    if (const std::vector<FrameData>* row = shownRow(); row && currentCategory().position() == categoryPopupBtn->currentIndex())
        for (size_t i = 0; i < row->size(); ++i)
            if ((*row)[i].index == currentStyle()) marked.insert(static_cast<int>(i));
    frameCollectionView->setSelectionIndexes(marked);
}

void TVFrameSettingViewController::updateSettings(FrameCollectionViewItem& item, int index, bool isSelected) {
    const std::vector<FrameData>* row = shownRow();
    if (!row || index < 0 || static_cast<size_t>(index) >= row->size()) return;
    const int64_t style = (*row)[static_cast<size_t>(index)].index;
    // The cell takes the browsed category, not the selection's, since it shows what a click would
    // apply.
    item.frameCategory = menuCategory();
    item.frameStyle = style;
    item.setSelectionColor(selectColor);
    item.setBackgroundColor(Qt::white);
    item.setSelected(isSelected);
    item.setImage(InsertFrameObjectViewController::framePreview(document(), menuCategory(), style, imageSize,
                                                                isSelected ? selectColor : QColor(Qt::white)),
                  imageSize);
}

void TVFrameSettingViewController::reflectCategory(NCWFrameCategory category) {
    categoryPopupBtn->setCurrentIndex(category.position());
    reloadGrid();
}

// Colours come from the frames handed in, whereas category and style are read from the document's
// selection.
void TVFrameSettingViewController::reflectColor(const std::vector<std::shared_ptr<NCWFrame>>& frames) {
    NGXDocument* doc = document();
    if (!doc) return;
    std::vector<std::optional<NCWColor>> colors;
    for (const auto& frame : frames) colors.push_back(frame->penColor());
    showGalleryPanelColor({categoryTitleText, categoryPopupBtn, frameCollectionView, colorStackView, colorSelectView},
                          *doc, colors);
}

void TVFrameSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    std::vector<std::shared_ptr<NCWFrame>> frames;
    for (const auto& object : objects)
        if (auto frame = std::dynamic_pointer_cast<NCWFrame>(object)) frames.push_back(frame);
    reflectCategory(currentCategory());
    reflectColor(frames);
    const auto targets = targetFrameObjects();
    // Scrolls when the frames differ or the first one's cell is not fully visible; a cell already
    // in view leaves the user's scroll position alone.
    if (!targets.empty() && (!isShowSameObject(targets) || !isShown(*targets.front()))) {
        QPointer<TVFrameSettingViewController> self(this);
        // The zero timer puts the scroll off until control is back in the event loop, after this
        // refresh is done. The category is read at that point, so a selection changed in between
        // is respected.
        QTimer::singleShot(0, this, [self] {
            if (self) self->setScrollPoint(self->currentCategory());
        });
    }
}

void TVFrameSettingViewController::setScrollPoint(NCWFrameCategory category) {
    // A category other than the selection's starts at the top. So does a style of -1, because -1 /
    // 2 truncates to 0.
    const int64_t index = category == currentCategory() ? currentStyle() : 0;
    frameCollectionView->scrollToPoint({0, static_cast<int>(index / maxNumInRow) * itemHeight});
}

bool TVFrameSettingViewController::isShown(const NCWFrame& frame) const {
    const std::vector<FrameData>* row = shownRow();
    if (!row) return false;
    for (size_t i = 0; i < row->size(); ++i) {
        if ((*row)[i].index != frame.style()) continue;
        const int top = frameCollectionView->originOfItem(static_cast<int>(i)).y();
        const int visibleTop = frameCollectionView->contentOffsetY();
        // The whole cell has to fit: with the view at 60 and a viewport 120 high, a 60 high cell
        // at 120 ends at 180 and counts as shown, while one at 130 does not.
        return !(visibleTop > top ||
                 top + frameCollectionView->metrics().cellSize.height() > visibleTop + frameCollectionView->viewport()->height());
    }
    return false;
}

void TVFrameSettingViewController::changeCategory() {
    reloadGrid();
    setScrollPoint(menuCategory());
}

void TVFrameSettingViewController::applyFrame(int index) {
    const std::vector<FrameData>* row = shownRow();
    if (!row || index < 0 || static_cast<size_t>(index) >= row->size()) return;
    const NCWFrameCategory category = menuCategory();
    const int64_t style = (*row)[static_cast<size_t>(index)].index;
    const auto frames = targetFrameObjects();
    objectEdit([&](const ObjectList&) {
        bool changed = false;
        for (const auto& frame : frames) {
            // Compared before the setters run, as afterwards the values would be equal. One
            // differing frame is enough to report a change; picking the frame already in use
            // reports none.
            changed = changed || !(frame->category() == category) || frame->style() != style;
            frame->setCategory(category);
            frame->setStyle(style);
        }
        return changed;
    });
    // Moves the mark to the new frame, which the selection now carries.
    reloadGrid();
}

void TVFrameSettingViewController::applyMainColor(const QColor& color) {
    ObjectList objects;
    for (const auto& frame : targetFrameObjects()) objects.push_back(frame);
    changeColorProcess(color, objects, [](const NCWColor& chosen, NCWObject& object) {
        // An object already in the chosen colour reports no change and is left untouched.
        if (object.penColor() == chosen) return false;
        object.setPenColor(chosen);
        return true;
    });
}
