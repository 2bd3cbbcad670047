/*
 * Builds the popup header and the grid, and runs the steps around a pick: the subclass hook
 * didSelectItem() first, then dismiss(). Subclasses install the grid's item callbacks after this
 * constructor has run, so the cells are loaded in showEvent().
 */
#include "InsertGalleryViewController.h"

#include "Document/NGXDocument.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

InsertGalleryViewController::InsertGalleryViewController(NGXDocument* document,
                                                         const CollectionGridView::Metrics& metrics, QWidget* parent)
    : QWidget(parent), document_(document) {
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    categoryText = new QLabel(this);
    categoryPopupBtn = new QComboBox(this);
    header->addWidget(categoryText);
    header->addWidget(categoryPopupBtn, 1);
    layout->addLayout(header);
    collectionView = new CollectionGridView(metrics, this);
    // With the frame gallery's metrics this is 4 * 2 + (2 - 1) * 156 + 150 = 314, the scroll bar
    // and 2 more coming on top.
    const int columnsWidth = metrics.leftMargin * 2 + (metrics.columns - 1) * metrics.columnPitch + metrics.cellSize.width();
    collectionView->setFixedWidth(columnsWidth + collectionView->verticalScrollBar()->sizeHint().width() + 2);
    collectionView->setMinimumHeight(metrics.rowPitch * 4);
    layout->addWidget(collectionView, 1);
    collectionView->didSelect = [this](const std::set<int>& indexes) {
        if (indexes.empty()) return;
        if (CollectionViewItem* item = collectionView->itemAt(*indexes.begin())) {
            // The hook reaches the delegate, which may delete the gallery; the guard then skips
            // dismiss().
            QPointer<InsertGalleryViewController> self(this);
            didSelectItem(*item);
            if (self) dismiss();
        }
    };
}

QString InsertGalleryViewController::localizedString(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

void InsertGalleryViewController::dismiss() {
    QWidget* host = window();
    if (host != this) host->close();
    else close();
    emit dismissed();
}

void InsertGalleryViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restored window, and keep the cells
    // already loaded.
    if (!event->spontaneous()) collectionView->reloadData();
}
