#include "LabelObjectSettings/TVClipArtSettingViewController.h"

#include "CommonOperateWrapper.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVGalleryPanelControls.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWClipart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TVClipArtSettingViewController::TVClipArtSettingViewController(QWidget* parent)
    : TVSettingViewController(parent) {}

NCWClipart* TVClipArtSettingViewController::clipArtObject() const {
    if (!catalogueDocument_) {
        catalogueDocument_ = std::make_unique<NCWNgx>();
        clipArtObject_ = std::dynamic_pointer_cast<NCWClipart>(
            catalogueDocument_->sheet().objectManager().newObject(NCWObjectType::CLIPART));
    }
    return clipArtObject_.get();
}

TVClipArtSettingViewController::~TVClipArtSettingViewController() = default;

void TVClipArtSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVClipArtSettingViewController>(QStringLiteral("ClipArt"), QStringLiteral("clipart"));
}

void TVClipArtSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    const TVGalleryPanelControls controls = makeGalleryPanelControls(
        *this, InsertClipArtObjectViewController::gridMetrics(), ColorSelectView::ColorNumber::DoubleColor, 0);
    categoryTitleText = controls.categoryTitleText;
    categoryPopupBtn = controls.categoryPopupBtn;
    clipArtCollectionView = controls.grid;
    colorSelectStackView = controls.colorStackView;
    colorSelectView = controls.colorSelectView;
    categoryTitleText->setText(sidebarString(QStringLiteral("Category")));
    for (const std::string& name : categoryList()) categoryPopupBtn->addItem(QString::fromStdString(name));
    clipArtCollectionView->numberOfItems = [this] {
        const std::vector<std::string> list = categoryList();
        const int at = categoryPopupBtn->currentIndex();
        NCWClipart* catalogue = clipArtObject();
        if (at < 0 || static_cast<size_t>(at) >= list.size() || !catalogue) return 0;
        const std::optional<int64_t> maxIndex = catalogue->maxIndex(list[static_cast<size_t>(at)]);
        return maxIndex && *maxIndex >= 0 ? static_cast<int>(std::min<int64_t>(*maxIndex + 1, 1 << 20)) : 0;
    };
    clipArtCollectionView->makeItem = [](QWidget* parent) { return new ClipArtCollectionViewItem(parent); };
    clipArtCollectionView->configureItem = [this](CollectionViewItem& item, int index) {
        auto* cell = qobject_cast<ClipArtCollectionViewItem*>(&item);
        if (!cell) return;
        const bool marked = menuCategory() == currentCategory() && index == currentIndex();
        cell->category = shownCategory();
        cell->index = index;
        cell->setSelectionColor(selectColor);
        cell->setBackgroundColor(Qt::white);
        cell->setSelected(marked);
        if (NGXDocument* doc = document())
            if (auto scratch = std::dynamic_pointer_cast<NCWClipart>(
                    doc->ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART)))
                cell->setImage(InsertClipArtObjectViewController::clipArtPreview(
                                   *scratch, cell->category, index, imageSize, marked ? selectColor : QColor(Qt::white)),
                               cell->size());
    };
    clipArtCollectionView->didSelect = [this](const std::set<int>& indexes) {
        if (!indexes.empty()) applyClipArt(*indexes.rbegin());
    };
    QPointer<TVClipArtSettingViewController> self(this);
    colorSelectView->applyMainColorProc = [self](const QColor& color) {
        if (self) self->applyMainColor(color);
    };
    colorSelectView->applyBackgroundColorProc = [self](const QColor& color) {
        if (self) self->applySubColor(color);
    };
    connect(categoryPopupBtn, &QComboBox::activated, this, [this] { changeCategory(); });
}

std::vector<std::shared_ptr<NCWClipart>> TVClipArtSettingViewController::targetClipArtObjects() const {
    std::vector<std::shared_ptr<NCWClipart>> objects;
    for (const auto& object : targetObjects())
        if (auto clipArt = std::dynamic_pointer_cast<NCWClipart>(object)) objects.push_back(clipArt);
    return objects;
}

std::vector<std::string> TVClipArtSettingViewController::categoryList() const {
    NCWClipart* catalogue = clipArtObject();
    return catalogue ? catalogue->categoryList() : std::vector<std::string>{};
}

std::string TVClipArtSettingViewController::defaultCategory() const {
    const std::vector<std::string> list = categoryList();
    return list.empty() ? clipartCategory::atPosition(0)->rawValue() : list.front();
}

bool TVClipArtSettingViewController::isShowSameObject(const std::vector<std::shared_ptr<NCWClipart>>& objects) {
    return !CommonOperateWrapper::containMultiValue(objects, [](const auto& a, const auto& b) {
        return a->category() == b->category() && a->index() == b->index();
    });
}

std::string TVClipArtSettingViewController::currentCategory() const {
    const auto objects = targetClipArtObjects();
    return isShowSameObject(objects) && !objects.empty() ? objects.front()->category() : defaultCategory();
}

int64_t TVClipArtSettingViewController::currentIndex() const {
    const auto objects = targetClipArtObjects();
    return isShowSameObject(objects) && !objects.empty() ? objects.front()->index() : -1;
}

std::string TVClipArtSettingViewController::menuCategory() const {
    return categoryPopupBtn->currentIndex() < 0 ? clipartCategory::atPosition(0)->rawValue()
                                                : categoryPopupBtn->currentText().toStdString();
}

std::string TVClipArtSettingViewController::shownCategory() const {
    const std::vector<std::string> list = categoryList();
    const int at = categoryPopupBtn->currentIndex();
    if (at >= 0 && static_cast<size_t>(at) < list.size()) return list[static_cast<size_t>(at)];
    return clipartCategory::atPosition(0)->rawValue();
}

std::string TVClipArtSettingViewController::reflectedCategory() const {
    const std::string current = currentCategory();
    return categoryPopupBtn->findText(QString::fromStdString(current)) >= 0 ? current : defaultCategory();
}

void TVClipArtSettingViewController::reloadGrid() {
    // The marked cell is the grid's selection, so only a click elsewhere is a pick.
    clipArtCollectionView->reloadData();
    std::set<int> marked;
    if (menuCategory() == currentCategory() && currentIndex() >= 0) marked.insert(static_cast<int>(currentIndex()));
    clipArtCollectionView->setSelectionIndexes(marked);
}

void TVClipArtSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    reflectCategory();
    std::vector<std::shared_ptr<NCWClipart>> clipArts;
    for (const auto& object : objects)
        if (auto clipArt = std::dynamic_pointer_cast<NCWClipart>(object)) clipArts.push_back(clipArt);
    if (!clipArts.empty() && (!isShowSameObject(clipArts) || !isShown(*clipArts.front()))) {
        QPointer<TVClipArtSettingViewController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->setScrollPoint(self->reflectedCategory());
        });
    }
    reflectColor(targetClipArtObjects());
}

void TVClipArtSettingViewController::reflectColor(const std::vector<std::shared_ptr<NCWClipart>>& objects) {
    NGXDocument* doc = document();
    if (!doc) return;
    std::vector<std::optional<NCWColor>> brushes, backs;
    for (const auto& object : objects) {
        brushes.push_back(object->brushColor());
        backs.push_back(object->backColor());
    }
    showGalleryPanelColor({categoryTitleText, categoryPopupBtn, clipArtCollectionView, colorSelectStackView,
                           colorSelectView},
                          *doc, brushes);
    colorSelectView->setBackgroundButtonColor(toQColor(sharedColorOrMixed(backs)));
}

bool TVClipArtSettingViewController::isShown(const NCWClipart& object) const {
    const int top = clipArtCollectionView->originOfItem(static_cast<int>(std::max<int64_t>(0, object.index()))).y();
    const int visibleTop = clipArtCollectionView->contentOffsetY();
    return top >= visibleTop && top + clipArtCollectionView->metrics().cellSize.height() <=
                                    visibleTop + clipArtCollectionView->viewport()->height();
}

void TVClipArtSettingViewController::setScrollPoint(const std::string& category) {
    const int64_t index = category == currentCategory() ? currentIndex() : 0;
    clipArtCollectionView->scrollToPoint({0, static_cast<int>(index / maxNumInRow) * itemHeight + topMargin});
}

void TVClipArtSettingViewController::changeCategory() {
    reloadGrid();
    setScrollPoint(menuCategory());
}

void TVClipArtSettingViewController::applyClipArt(int index) {
    const std::string category = shownCategory();
    const auto objects = targetClipArtObjects();
    objectEdit([&](const ObjectList&) {
        bool changed = false;
        for (const auto& object : objects) {
            changed = changed || object->category() != category || object->index() != index;
            object->setCategory(category);
            object->setIndex(index);
        }
        return changed;
    });
    reloadGrid();
}

void TVClipArtSettingViewController::reflectCategory() { reflectCagetory(reflectedCategory()); }

void TVClipArtSettingViewController::reflectCagetory(const std::string& category) {
    categoryPopupBtn->setCurrentIndex(categoryPopupBtn->findText(QString::fromStdString(category)));
    reloadGrid();
}

void TVClipArtSettingViewController::applyMainColor(const QColor& color) { applyColor(color, false); }

void TVClipArtSettingViewController::applySubColor(const QColor& color) { applyColor(color, true); }

void TVClipArtSettingViewController::applyColor(const QColor& color, bool sub) {
    ObjectList objects;
    for (const auto& object : targetClipArtObjects()) objects.push_back(object);
    changeColorProcess(color, objects, [sub](const NCWColor& chosen, NCWObject& object) {
        if ((sub ? object.backColor() : object.brushColor()) == chosen) return false;
        if (sub) object.setBackColor(chosen);
        else object.setBrushColor(chosen);
        return true;
    });
}
