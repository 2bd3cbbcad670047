#pragma once
// The cell of a favourite image. In the image panel it offers deletion on
// hover, behind a one-button confirmation popover; the picker shows the
// picture only. The cell deletes nothing: it tells its delegate.
#include "CollectionGridView.h"

#include <QPointer>

class QPushButton;
class QToolButton;
class FavoriteImageCollectionViewItem;

class FavoriteImageCollectionViewItemDelegate {
public:
    virtual ~FavoriteImageCollectionViewItemDelegate() = default;
    virtual void favoriteImageCollectionViewItemDidDelete(FavoriteImageCollectionViewItem& item) = 0;
};

// The confirmation popover's content.
class DeleteFavoriteImageViewController : public QWidget {
    Q_OBJECT
public:
    explicit DeleteFavoriteImageViewController(QWidget* parent = nullptr);
    QPushButton* deleteButton = nullptr;
};

class FavoriteImageCollectionViewItem : public CollectionViewItem {
    Q_OBJECT
public:
    explicit FavoriteImageCollectionViewItem(QWidget* parent = nullptr);

    QToolButton* deleteImageButton = nullptr;
    QString imageName;
    bool showDeleteImageButton = false;
    FavoriteImageCollectionViewItemDelegate* delegate = nullptr;

    void showDeletePopover();
    void onClickDeleteButton();
    // The open confirmation, none once it closed.
    DeleteFavoriteImageViewController* deletePopover() const { return popover_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<DeleteFavoriteImageViewController> popover_;
};
