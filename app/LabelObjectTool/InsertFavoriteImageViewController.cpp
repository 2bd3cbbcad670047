/*
 * Shows the stored favourites as a single-choice grid and tells a delegate which file to insert,
 * or that the user wants the folder panel instead. The list of paths is read once, in the
 * constructor, and a cell's index is also the index into that list. Since the list is not
 * refreshed afterwards, insertImage checks that the file still exists before passing it on.
 * Selection changes only switch the Insert button on and off, and the sheet is closed before the
 * delegate is called.
 */
#include "InsertFavoriteImageViewController.h"

#include "AlertTitle.h"
#include "FavoriteImageCollectionViewItem.h"
#include "FavoriteImageDataManager.h"
#include "SheetClosing.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}
}  // namespace

CollectionGridView::Metrics InsertFavoriteImageViewController::gridMetrics() {
    CollectionGridView::Metrics metrics;
    metrics.cellSize = {96, 96};
    metrics.columns = 4;
    metrics.rowPitch = 104;
    metrics.topMargin = 8;
    metrics.leftMargin = 8;
    metrics.columnPitch = 104;
    return metrics;
}

InsertFavoriteImageViewController::InsertFavoriteImageViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InsertFavoriteImageViewController"));
    // An absent setting counts as an empty list and gives a grid without cells. Full paths are
    // kept, in the order of the stored names.
    for (const QString& name :
         FavoriteImageDataManager::getImageNameListFromFavorite().value_or(QStringList{}))
        favoriteImagePathList_ << FavoriteImageDataManager::favoriteFinderPath() + name;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    favoriteTitleBackgoundView = new QWidget(this);
    // A plain child widget does not paint its Window colour by itself; without this the white set
    // below would not show.
    favoriteTitleBackgoundView->setAutoFillBackground(true);
    QPalette band = favoriteTitleBackgoundView->palette();
    band.setColor(QPalette::Window, Qt::white);
    favoriteTitleBackgoundView->setPalette(band);
    auto* bandLayout = new QHBoxLayout(favoriteTitleBackgoundView);
    favoriteTitle = new QLabel(favoriteTitleBackgoundView);
    QFont bold = favoriteTitle->font();
    bold.setBold(true);
    favoriteTitle->setFont(bold);
    bandLayout->addWidget(favoriteTitle);
    layout->addWidget(favoriteTitleBackgoundView);

    const CollectionGridView::Metrics metrics = gridMetrics();
    favoriteImageCollectionView = new CollectionGridView(metrics, this);
    favoriteImageCollectionView->setObjectName(QStringLiteral("favoriteImageCollectionView"));
    // With the metrics above this is 8 * 2 + 3 * 104 + 96 = 424 pixels. The scroll bar's width is
    // added on top, so the bar does not take space from the fourth column.
    const int columnsWidth =
        metrics.leftMargin * 2 + (metrics.columns - 1) * metrics.columnPitch + metrics.cellSize.width();
    favoriteImageCollectionView->setMinimumWidth(
        columnsWidth + favoriteImageCollectionView->verticalScrollBar()->sizeHint().width() + 2);
    // Room for three rows, 3 * 104 = 312 pixels; further rows are reached by scrolling.
    favoriteImageCollectionView->setMinimumHeight(metrics.rowPitch * 3);
    auto* gridMargins = new QHBoxLayout;
    gridMargins->setContentsMargins(12, 0, 12, 0);
    gridMargins->addWidget(favoriteImageCollectionView);
    layout->addLayout(gridMargins, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    openFolderButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    openButton = new QPushButton(this);
    openButton->setDefault(true);
    buttons->addWidget(openFolderButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(openButton);
    layout->addLayout(buttons);

    // Needs the title and all three buttons to exist, since it sets their texts through the member
    // pointers.
    setLanguage();
    // Nothing is selected at first; selectionDidChange enables the button once there is a
    // selection.
    openButton->setEnabled(false);
    favoriteImageCollectionView->setAllowsMultipleSelection(false);
    favoriteImageCollectionView->setAllowsEmptySelection(true);
    favoriteImageCollectionView->numberOfItems = [this] {
        return static_cast<int>(favoriteImagePathList_.size());
    };
    favoriteImageCollectionView->makeItem = [](QWidget* parent) {
        return new FavoriteImageCollectionViewItem(parent);
    };
    favoriteImageCollectionView->configureItem = [this](CollectionViewItem& item, int index) {
        updateSettings(&item, index);
    };
    favoriteImageCollectionView->shouldSelect = [this](const std::set<int>& proposed) {
        return shouldSelectItems(proposed);
    };
    favoriteImageCollectionView->didSelect = [this](const std::set<int>&) { selectionDidChange(); };
    favoriteImageCollectionView->didDeselect = [this](const std::set<int>&) { selectionDidChange(); };
    connect(openButton, &QPushButton::clicked, this, [this] { insertImage(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(openFolderButton, &QPushButton::clicked, this, [this] { showOpenPanel(); });
}

void InsertFavoriteImageViewController::setLanguage() {
    favoriteTitle->setText(localized("Insert Favorite Image"));
    openFolderButton->setText(localized("Open From Folder"));
    cancelButton->setText(localized("Cancel"));
    openButton->setText(localized("Insert"));
}

void InsertFavoriteImageViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and need no reload. A reload configures cells from the same path list, so it does
    // not pick up new favourites.
    if (!event->spontaneous()) favoriteImageCollectionView->reloadData();
}

void InsertFavoriteImageViewController::updateSettings(CollectionViewItem* item, int index) {
    auto* cell = qobject_cast<FavoriteImageCollectionViewItem*>(item);
    // The index is checked against the path list before it is used to read from it.
    if (!cell || index < 0 || index >= favoriteImagePathList_.size()) return;
    // The picker only shows thumbnails: no deletion here.
    cell->showDeleteImageButton = false;
    cell->deleteImageButton->hide();
    // A file that is missing or cannot be decoded leaves an empty cell instead of being skipped,
    // so the indexes of the cells after it still match the path list.
    const QImage image = favoriteImageOf(QUrl::fromLocalFile(favoriteImagePathList_[index]));
    if (image.isNull())
        cell->clearImage();
    else
        cell->setImage(image, cell->size());
}

// Returning true lets the grid apply the proposal, as for a first pick or an empty proposal.
// Returning false means the selection has already been set here and the proposal is to be dropped.
bool InsertFavoriteImageViewController::shouldSelectItems(const std::set<int>& proposed) {
    CollectionGridView& grid = *favoriteImageCollectionView;
    if (grid.selectionIndexes().empty() || proposed.empty()) return true;
    // An extending click keeps only the clicked end of the range.
    const int current = *grid.selectionIndexes().rbegin();
    // Both sets are ordered and known to be non-empty here, so their ends are the lowest and
    // highest index. With 5 selected, a proposal of {6, 7, 8} leaves 8, and one of {2, 3, 4}
    // leaves 2, because 5 is above its highest index.
    const int high = *proposed.rbegin(), low = *proposed.begin();
    // Everything else is dropped, also what a grid that extends would keep.
    grid.setSelectionIndexes({current > high ? low : high});
    // Called directly, so the Insert button is brought up to date without relying on the grid to
    // report a selection made by code.
    selectionDidChange();
    return false;
}

void InsertFavoriteImageViewController::selectionDidChange() {
    openButton->setEnabled(!favoriteImageCollectionView->selectionIndexes().empty());
}

void InsertFavoriteImageViewController::insertImage() {
    const std::set<int>& selection = favoriteImageCollectionView->selectionIndexes();
    if (selection.empty()) return;
    const int index = *selection.begin();
    if (index >= favoriteImagePathList_.size()) return;
    // The path is copied before the sheet closes, because closing may destroy this controller
    // along with the list and the grid that owns the selection.
    const QString path = favoriteImagePathList_[index];
    QPointer<InsertFavoriteImageViewController> self(this);
    closeSheet(this);
    // This branch uses only local values and no parent widget, so the message can appear even when
    // the controller is gone. The delegate is not called for a missing file.
    if (!QFileInfo::exists(path)) {
        // Deleted since the sheet opened.
        QMessageBox box(QMessageBox::Information, alertTitle(nullptr), localized("Failed to open."));
        box.setObjectName(QStringLiteral("FavoriteImageFailedAlert"));
        box.addButton(localized("OK"), QMessageBox::AcceptRole);
        box.setWindowModality(Qt::ApplicationModal);
        WindowPlacement::fitTitle(box);
        box.exec();
        return;
    }
    // The delegate is a member and receives this controller by reference, so both are used only if
    // the controller survived the close.
    if (self)
        if (InsertFavoriteImageDelegate* d = delegate())
            d->insertFavoriteImageViewController(*this, QUrl::fromLocalFile(path));
}

// Closes the sheet without telling the delegate, so a cancelled picker inserts nothing.
void InsertFavoriteImageViewController::cancel() {
    closeSheet(this);
}

void InsertFavoriteImageViewController::showOpenPanel() {
    closeSheet(this);
    if (InsertFavoriteImageDelegate* d = delegate()) d->insertFavoriteImageViewDidClose(*this);
}
