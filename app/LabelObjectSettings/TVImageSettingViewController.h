#pragma once
// The sidebar panel of pictures: the file name, "Change" to another image
// file, "Add To Favorite", and the favourites, where a click gives every
// selected picture the favourite and a cell's confirmed delete removes it.
#include "LabelObjectSettings/TVSettingViewController.h"
#include "LabelObjectTool/FavoriteImageCollectionViewItem.h"
#include "NotificationCenter.h"

#include <QStringList>

#include <optional>

class CollectionGridView;
class NCWImage;
class QLabel;
class QPushButton;

class TVImageSettingViewController : public TVSettingViewController,
                                     public FavoriteImageCollectionViewItemDelegate {
    Q_OBJECT
public:
    explicit TVImageSettingViewController(QWidget* parent = nullptr);

    static void registerLayout();
    static CollectionGridView::Metrics gridMetrics();

    QLabel* fileField = nullptr;
    QLabel* fileNameLabel = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* addToFavoriteButton = nullptr;
    QLabel* addToFavoriteLabel = nullptr;
    CollectionGridView* favoriteCollectionView = nullptr;
    const QString collectionViewItemIdentifier = QStringLiteral("FavoriteImageCollectionViewItem");

    const std::optional<QStringList>& favoriteImageNameList() const { return favoriteImageNameList_; }
    // The favourite the selected pictures use, -1 for none or for mixed names.
    int selectedIndex() const;

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;
    void favoriteImageCollectionViewItemDidDelete(FavoriteImageCollectionViewItem& item) override;

    void changeImage();
    // The picture of the file chosen in the open panel, given to every selected picture.
    void changeImage(const QString& path);
    void addImageToFavorite();
    void deleteFavoriteImage(const QString& deleteItemByImageName);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    std::vector<std::shared_ptr<NCWImage>> editTargetObjects() const;
    static bool isShowSameObject(const std::vector<std::shared_ptr<NCWImage>>& objects);
    bool isShown() const;
    void setLanguage();
    void reloadCollectionView();
    void reloadFavoriteImageCollectionView();
    void updateUIState();
    void setScrollPoint();
    void updateSettings(CollectionViewItem& item, int index);
    void applyFavorite(const std::set<int>& indexes);

    std::optional<QStringList> favoriteImageNameList_;
    ScopedObserver addObserver_;
    ScopedObserver deleteObserver_;
};
