#pragma once
// The sheet that inserts one of the user's favourite images: a grid of their
// thumbnails, "Insert" for the selected one, "Open From Folder" back to the
// image open panel, "Cancel". It inserts nothing itself: it closes and tells
// its delegate, which places the picture for the carried target.
#include "CollectionGridView.h"
#include "MainWindow/TagNumber.h"
#include "WeakDelegate.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class InsertFavoriteImageViewController;

class InsertFavoriteImageDelegate : public DelegateLifetime {
public:
    virtual ~InsertFavoriteImageDelegate() = default;
    // After the sheet closed, for a favourite whose file is still there.
    virtual void insertFavoriteImageViewController(InsertFavoriteImageViewController& controller,
                                                   const QUrl& imageURL) = 0;
    // After the sheet closed on "Open From Folder".
    virtual void insertFavoriteImageViewDidClose(InsertFavoriteImageViewController& controller) = 0;
};

class InsertFavoriteImageViewController : public QWidget {
    Q_OBJECT
public:
    // The favourites are read once, here; the sheet never reads them again.
    explicit InsertFavoriteImageViewController(QWidget* parent = nullptr);

    CollectionGridView* favoriteImageCollectionView = nullptr;
    QWidget* favoriteTitleBackgoundView = nullptr;
    QLabel* favoriteTitle = nullptr;
    QPushButton* openFolderButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* openButton = nullptr;

    InsertFavoriteImageDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertFavoriteImageDelegate* delegate) { delegate_ = delegate; }
    InsertTargetMode insertTargetMode = InsertTargetMode::Label;
    const QString collectionViewItemIdentifier = QStringLiteral("FavoriteImageCollectionViewItem");

    static CollectionGridView::Metrics gridMetrics();

    void insertImage();
    void cancel();
    void showOpenPanel();

    const QStringList& favoriteImagePathList() const { return favoriteImagePathList_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLanguage();
    void updateSettings(CollectionViewItem* item, int index);
    bool shouldSelectItems(const std::set<int>& proposed);
    void selectionDidChange();

    WeakDelegate<InsertFavoriteImageDelegate> delegate_;
    QStringList favoriteImagePathList_;
};
