/*
 * Shows the selected pictures' file name and a grid of favourite images, and replaces the pictures
 * from a favourite or a file. The list favoriteImageNameList_ drives the grid, the mark, the hint
 * and the add button. reflectSelectedObjectsInfo() reads it anew and then updates all of these,
 * and the add and delete notifications lead back to it. Edits run inside objectEdit() and set a
 * picture's name first and its bitmap second. Names tie pictures to favourites, so deleting a
 * favourite also renames the label's pictures that used it.
 */
#include "LabelObjectSettings/TVImageSettingViewController.h"
#include "PictureFile.h"

#include "CommonOperateWrapper.h"
#include "FileDialogFolder.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"
#include "Object/NCWImage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "a/b/cat.png" gives "cat.png"; a name without a slash comes back whole.
QString lastPathComponent(const QString& name) {
    return name.section(u'/', -1);
}

// The name is joined on directly, so the folder path has to end in its own separator.
QUrl favoriteURL(const QString& name) {
    return QUrl::fromLocalFile(FavoriteImageDataManager::favoriteFinderPath() + name);
}

QString imageFileFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

}  // namespace

TVImageSettingViewController::TVImageSettingViewController(QWidget* parent)
    : TVSettingViewController(parent),
      favoriteImageNameList_(FavoriteImageDataManager::getImageNameListFromFavorite()) {}

void TVImageSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVImageSettingViewController>(QStringLiteral("ImageProperty"));
}

CollectionGridView::Metrics TVImageSettingViewController::gridMetrics() {
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {70, 70};
    metrics.columns = 3;
    // A 75 pitch leaves 5 between the 70 wide cells.
    metrics.rowPitch = 75;
    metrics.topMargin = 6;
    metrics.leftMargin = 6;
    metrics.columnPitch = 75;
    return metrics;
}

void TVImageSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileField = new QLabel(this);
    fileNameLabel = new QLabel(this);
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    fileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(fileField);
    fileRow->addWidget(fileNameLabel, 1);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    changeButton = new QPushButton(this);
    addToFavoriteButton = new QPushButton(this);
    buttons->addWidget(changeButton);
    buttons->addWidget(addToFavoriteButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The hint stands where the favourites would be while there are none.
    auto* gallery = new QGridLayout;
    favoriteCollectionView = new CollectionGridView(gridMetrics(), this);
    favoriteCollectionView->setObjectName(QStringLiteral("favoriteCollectionView"));
    favoriteCollectionView->setMinimumHeight(gridMetrics().rowPitch * 2);
    addToFavoriteLabel = new QLabel(this);
    addToFavoriteLabel->setWordWrap(true);
    addToFavoriteLabel->setAlignment(Qt::AlignCenter);
    // The label lies over the grid in the same layout cell, so without this it would take the
    // mouse events meant for the grid.
    addToFavoriteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    gallery->addWidget(favoriteCollectionView, 0, 0);
    gallery->addWidget(addToFavoriteLabel, 0, 0);
    layout->addLayout(gallery, 1);

    setLanguage();
    favoriteCollectionView->numberOfItems = [this] {
        // The list is optional; none and an empty one both give an empty grid.
        return favoriteImageNameList_ ? static_cast<int>(favoriteImageNameList_->size()) : 0;
    };
    favoriteCollectionView->makeItem = [](QWidget* parent) {
        return new FavoriteImageCollectionViewItem(parent);
    };
    favoriteCollectionView->configureItem = [this](CollectionViewItem& item, int index) {
        updateSettings(item, index);
    };
    favoriteCollectionView->didSelect = [this](const std::set<int>& indexes) { applyFavorite(indexes); };
    favoriteCollectionView->setAllowsMultipleSelection(false);
    // Hidden until updateUIState() knows whether there are favourites.
    addToFavoriteLabel->hide();
    QPalette grey = addToFavoriteLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(Qt::gray));
    addToFavoriteLabel->setPalette(grey);

    connect(changeButton, &QPushButton::clicked, this, [this] { changeImage(); });
    connect(addToFavoriteButton, &QPushButton::clicked, this, [this] { addImageToFavorite(); });
    // Both observers share one handler, and the guarded pointer makes it do nothing once the panel
    // is gone.
    QPointer<TVImageSettingViewController> self(this);
    auto reload = [self](const Notification&) {
        if (self) self->reloadFavoriteImageCollectionView();
    };
    addObserver_ = ScopedObserver(addImageToFavoriteNotification, nullptr, reload);
    deleteObserver_ = ScopedObserver(deleteImageFromFavoriteNotification, nullptr, reload);
}

void TVImageSettingViewController::setLanguage() {
    fileField->setText(sidebarString(QStringLiteral("File Name")));
    changeButton->setText(sidebarString(QStringLiteral("Change")));
    addToFavoriteButton->setText(sidebarString(QStringLiteral("Add To Favorite")));
    addToFavoriteLabel->setText(
        sidebarString(QStringLiteral("The image added to the favorite will be displayed here")));
}

void TVImageSettingViewController::viewWillAppear() {
    TVSettingViewController::viewWillAppear();
    reloadCollectionView();
}

std::vector<std::shared_ptr<NCWImage>> TVImageSettingViewController::editTargetObjects() const {
    // A selection that mixes pictures with other objects is never edited here.
    std::vector<std::shared_ptr<NCWImage>> images;
    // One object that isn't a picture empties the result, so the edits, the mark and the add
    // button then act as if nothing were selected.
    for (const auto& object : targetObjects()) {
        auto image = std::dynamic_pointer_cast<NCWImage>(object);
        if (!image) return {};
        images.push_back(image);
    }
    return images;
}

// Pictures count as the same by image name alone; their bitmaps are not compared.
bool TVImageSettingViewController::isShowSameObject(const std::vector<std::shared_ptr<NCWImage>>& objects) {
    return !CommonOperateWrapper::containMultiValue(
        objects, [](const auto& a, const auto& b) { return a->imageName() == b->imageName(); });
}

// The grid position of the selected pictures' favourite. -1 stands for no list, no pictures,
// differing names, or a name that is not in the list, which is what indexOf() returns for it.
int TVImageSettingViewController::selectedIndex() const {
    if (!favoriteImageNameList_) return -1;
    const auto images = editTargetObjects();
    if (images.empty() || !isShowSameObject(images)) return -1;
    return static_cast<int>(
        favoriteImageNameList_->indexOf(QString::fromStdString(images.back()->imageName())));
}

void TVImageSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    if (!isViewLoaded()) return;
    // Read before the reload and the button update below, since both look names up in this list.
    favoriteImageNameList_ = FavoriteImageDataManager::getImageNameListFromFavorite();
    reloadCollectionView();
    // A disabled label draws in the disabled text colour.
    fileNameLabel->setEnabled(true);
    std::vector<std::shared_ptr<NCWImage>> images;
    std::vector<std::optional<std::string>> names;
    for (const auto& object : objects)
        if (auto image = std::dynamic_pointer_cast<NCWImage>(object)) {
            images.push_back(image);
            names.emplace_back(image->imageName());
        }
    if (names.empty()) {
        fileNameLabel->clear();
    } else if (const std::optional<std::string> name = CommonOperateWrapper::extractUniqValue(names)) {
        // The folder part is cut first and the identifier second, so the label shows the plain
        // file name and not the stored one that ties the picture to its favourite.
        fileNameLabel->setText(FavoriteImageDataManager::removeIdentifierStrWithString(
            lastPathComponent(QString::fromStdString(*name))));
    } else {
        fileNameLabel->setText(QCoreApplication::translate("Localizable", "Multiple"));
        fileNameLabel->setEnabled(false);
    }
    // A picture that is no favourite has index -1, so isShown() is false and the grid goes back to
    // the top. A favourite already in full view causes no scroll.
    if (!images.empty() && (!isShowSameObject(images) || !isShown())) setScrollPoint();
    updateUIState();
}

// Runs the full refresh and not just the grid, because an added or deleted favourite also changes
// the hint and the add button.
void TVImageSettingViewController::reloadFavoriteImageCollectionView() {
    reflectSelectedObjectsInfo(targetObjects());
}

void TVImageSettingViewController::updateSettings(CollectionViewItem& item, int index) {
    auto* cell = qobject_cast<FavoriteImageCollectionViewItem*>(&item);
    if (!cell || !favoriteImageNameList_ || index < 0 || index >= favoriteImageNameList_->size()) return;
    const QString name = favoriteImageNameList_->at(index);
    const QImage image = favoriteImageOf(favoriteURL(name));
    // A favourite whose file gives no image clears the cell, so a reused cell can't keep the
    // picture of another favourite.
    if (image.isNull())
        cell->clearImage();
    else
        cell->setImage(image, cell->size());
    cell->imageName = name;
    // The cell's delete button reports to this panel, which then reads imageName to learn what to
    // delete; both have to be set for it to work.
    cell->delegate = this;
    cell->showDeleteImageButton = true;
}

void TVImageSettingViewController::reloadCollectionView() {
    // Can be reached before viewDidLoad() has made the grid.
    if (!favoriteCollectionView) return;
    favoriteCollectionView->reloadData();
    // Marked from code: not a pick.
    const int index = selectedIndex();
    if (index >= 0)
        favoriteCollectionView->setSelectionIndexes({index});
    else
        favoriteCollectionView->setSelectionIndexes({});
}

void TVImageSettingViewController::updateUIState() {
    addToFavoriteLabel->setVisible(!favoriteImageNameList_ || favoriteImageNameList_->isEmpty());
    // Starts true, so with no editable picture the add button is disabled. One picture outside the
    // favourites enables it.
    bool allFavorites = true;
    for (const auto& image : editTargetObjects())
        if (!favoriteImageNameList_ ||
            !favoriteImageNameList_->contains(QString::fromStdString(image->imageName())))
            allFavorites = false;
    addToFavoriteButton->setEnabled(!allFavorites);
}

bool TVImageSettingViewController::isShown() const {
    const int index = selectedIndex();
    if (index < 0) return false;
    const int top = favoriteCollectionView->originOfItem(index).y();
    const int visibleTop = favoriteCollectionView->contentOffsetY();
    // The whole cell must be in view: a 70 high cell at 81 ends at 151, so a viewport 150 high at
    // offset 0 does not show it.
    return top >= visibleTop && top + favoriteCollectionView->metrics().cellSize.height() <=
                                    visibleTop + favoriteCollectionView->viewport()->height();
}

void TVImageSettingViewController::setScrollPoint() {
    const int index = selectedIndex();
    // Without a single marked favourite the grid scrolls to the top.
    favoriteCollectionView->scrollToPoint(
        {0, index >= 0 ? favoriteCollectionView->originOfItem(index).y() : 0});
}

void TVImageSettingViewController::applyFavorite(const std::set<int>& indexes) {
    if (!favoriteImageNameList_ || indexes.empty()) return;
    const int index = *indexes.begin();
    CollectionViewItem* item = favoriteCollectionView->itemAt(index);
    // The grid may have no cell at this index, and the list may have become shorter than the
    // grid's last load.
    if (!item || index >= favoriteImageNameList_->size()) return;
    updateSettings(*item, index);
    // A copy, as a refresh during the edit would replace the list it comes from.
    const QString name = favoriteImageNameList_->at(index);
    const QUrl url = favoriteURL(name);
    objectEdit([this, &name, &url](const ObjectList&) {
        // Stays false when the selection holds no picture or mixes in other objects, so such a
        // pick reports no change.
        bool changed = false;
        for (const auto& image : editTargetObjects()) {
            image->setImageName(lastPathComponent(name).toStdString());
            image->setBitmapData(NGXDocument::tiffRepresentation(favoriteImageOf(url)));
            changed = true;
        }
        return changed;
    });
}

void TVImageSettingViewController::changeImage() {
    // The dialog needs a window to be modal to.
    if (!isInWindow()) return;
    auto* panel = new QFileDialog(window());
    panel->setObjectName(QStringLiteral("ImageChangePanel"));
    // The dialog frees itself, since open() returns at once and nobody here keeps the pointer.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(imageFileFilter());
    FileDialogFolder::follow(*panel);
    QPointer<TVImageSettingViewController> self(this);
    // Runs when the user accepts a file; cancelling emits nothing and leaves the pictures as they
    // are.
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString& file) {
        if (self && !file.isEmpty()) self->changeImage(file);
    });
    panel->open();
}

void TVImageSettingViewController::changeImage(const QString& path) {
    if (PictureFile::isCutShort(path)) return;
    QImageReader reader(path);
    // Has to be set before read(), so that a photo's stored orientation is applied to the pixels;
    // without it a picture taken sideways would come in sideways.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable file ends here, before objectEdit(), so no edit is recorded for it.
    if (image.isNull()) return;
    const QString name = QFileInfo(path).fileName();
    objectEdit([this, &image, &name](const ObjectList&) {
        for (const auto& picture : editTargetObjects()) {
            picture->setImageName(name.toStdString());
            picture->setBitmapData(NGXDocument::tiffRepresentation(image));
        }
        // Refreshes the file name, mark and buttons from the pictures just changed.
        reflectSelectedObjectsInfo(targetObjects());
        reloadCollectionView();
        // Recorded even when nothing was a picture.
        return true;
    });
}

void TVImageSettingViewController::addImageToFavorite() {
    for (const auto& picture : editTargetObjects()) {
        // The list is the one the last refresh read: an earlier add of this
        // loop has already refreshed it.
        if (favoriteImageNameList_ &&
            favoriteImageNameList_->contains(QString::fromStdString(picture->imageName())))
            continue;
        // Taken before the add and put back after it, so the picture ends with the bitmap it had,
        // whatever the add does to it.
        const auto data = picture->bitmapData();
        FavoriteImageDataManager::addImageToFavorite(*picture);
        picture->setBitmapData(data);
    }
}

void TVImageSettingViewController::favoriteImageCollectionViewItemDidDelete(
    FavoriteImageCollectionViewItem& item) {
    // A copy: the refresh the delete sets off fills the cells anew.
    const QString name = item.imageName;
    deleteFavoriteImage(name);
}

void TVImageSettingViewController::deleteFavoriteImage(const QString& deleteItemByImageName) {
    // The argument is a reference and may point into data that the refresh replaces, so the name
    // is copied before the delete.
    const QString name = deleteItemByImageName;
    // If the delete fails, the pictures keep their name, which still matches the favourite.
    if (!FavoriteImageDataManager::deleteImageFromFavorite(name)) return;
    NGXDocument* doc = document();
    if (!doc) return;
    const std::string deleted = name.toStdString();
    // The name without its identifier, so the pictures no longer refer to the deleted favourite
    // but still show the same file name in the panel.
    const std::string plain = FavoriteImageDataManager::removeIdentifierStrWithString(name).toStdString();
    // Only the label's own pictures fall back; group members keep the name.
    for (const auto& object : doc->allObjects(false))
        if (auto image = std::dynamic_pointer_cast<NCWImage>(object);
            image && image->imageName() == deleted) {
            // The bitmap is saved around the rename and written back last, so a picture keeps its
            // image although its favourite is gone.
            const auto data = image->bitmapData();
            image->setImageName(plain);
            image->setBitmapData(data);
        }
}
