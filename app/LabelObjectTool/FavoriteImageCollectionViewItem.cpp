/*
 * A picture cell that offers a delete button while the pointer is over it. Clicking it opens a
 * popup, and the popup's own button closes it and tells the delegate; the cell removes nothing
 * itself. showDeleteImageButton decides whether hovering reveals the button.
 */
#include "FavoriteImageCollectionViewItem.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

DeleteFavoriteImageViewController::DeleteFavoriteImageViewController(QWidget* parent) : QWidget(parent, Qt::Popup) {
    // A popup also closes on a click outside it. It frees itself then, so showDeletePopover()
    // makes a new one each time.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    deleteButton = new QPushButton(QCoreApplication::translate("Localizable", "Delete From Favorite"), this);
    layout->addWidget(deleteButton);
}

FavoriteImageCollectionViewItem::FavoriteImageCollectionViewItem(QWidget* parent) : CollectionViewItem(parent) {
    setBackgroundColor(Qt::white);
    deleteImageButton = new QToolButton(this);
    deleteImageButton->setText(QStringLiteral("\u00d7"));
    deleteImageButton->setAutoRaise(true);
    // Hidden explicitly, or it would appear together with the cell.
    deleteImageButton->hide();
    connect(deleteImageButton, &QToolButton::clicked, this, [this] { showDeletePopover(); });
}

void FavoriteImageCollectionViewItem::enterEvent(QEnterEvent* event) {
    CollectionViewItem::enterEvent(event);
    if (showDeleteImageButton) deleteImageButton->show();
}

void FavoriteImageCollectionViewItem::leaveEvent(QEvent* event) {
    CollectionViewItem::leaveEvent(event);
    deleteImageButton->hide();
}

void FavoriteImageCollectionViewItem::showEvent(QShowEvent* event) {
    CollectionViewItem::showEvent(event);
    // A reused cell may come from a grid that offered deletion.
    if (!showDeleteImageButton) deleteImageButton->hide();
}

void FavoriteImageCollectionViewItem::resizeEvent(QResizeEvent* event) {
    CollectionViewItem::resizeEvent(event);
    // No layout manages the button, so it is put in the top right corner by hand: a 20-wide button
    // in a 70-wide cell starts at x 50.
    const QSize button = deleteImageButton->sizeHint();
    deleteImageButton->setGeometry(width() - button.width(), 0, button.width(), button.height());
    deleteImageButton->raise();
}

void FavoriteImageCollectionViewItem::showDeletePopover() {
    auto* popover = new DeleteFavoriteImageViewController(this);
    popover_ = popover;
    connect(popover->deleteButton, &QPushButton::clicked, this, [this] { onClickDeleteButton(); });
    popover->adjustSize();
    // The popup is its own window and needs screen coordinates; it opens at the cell's bottom left
    // corner.
    popover->move(mapToGlobal(QPoint(0, height())));
    popover->show();
}

void FavoriteImageCollectionViewItem::onClickDeleteButton() {
    // Closed before the delegate acts. Qt defers the deletion to the event loop, so the button
    // whose click is being handled still exists here.
    if (popover_) popover_->close();
    if (delegate) delegate->favoriteImageCollectionViewItemDidDelete(*this);
}
