#pragma once
// The sidebar panel of clip-art objects: a category popup over a grid of the
// category's pictures with the selection's picture marked, a click writing
// category and picture to every selected clip art, main and sub colour.
#include "LabelObjectSettings/TVSettingViewController.h"

#include <QColor>
#include <memory>
#include <string>
#include <vector>

class CollectionGridView;
class ColorSelectView;
class NCWClipart;
class NCWNgx;
class QComboBox;
class QLabel;

class TVClipArtSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVClipArtSettingViewController(QWidget* parent = nullptr);
    ~TVClipArtSettingViewController() override;

    static void registerLayout();

    CollectionGridView* clipArtCollectionView = nullptr;
    QComboBox* categoryPopupBtn = nullptr;
    QLabel* categoryTitleText = nullptr;
    ColorSelectView* colorSelectView = nullptr;
    QWidget* colorSelectStackView = nullptr;

    static constexpr int itemHeight = 75;
    static constexpr int maxNumInRow = 3;
    static constexpr int topMargin = 12;
    static inline const QSize imageSize{110, 110};
    static inline const QColor selectColor{127, 159, 245};

    std::vector<std::shared_ptr<NCWClipart>> targetClipArtObjects() const;
    std::vector<std::string> categoryList() const;
    std::string defaultCategory() const;
    std::string currentCategory() const;
    int64_t currentIndex() const;
    std::string menuCategory() const;

    void changeCategory();
    void setScrollPoint(const std::string& category);
    bool isShown(const NCWClipart& object) const;
    static bool isShowSameObject(const std::vector<std::shared_ptr<NCWClipart>>& objects);

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

protected:
    void viewDidLoad() override;

private:
    std::string shownCategory() const;
    std::string reflectedCategory() const;
    void reflectCategory();
    void reflectCagetory(const std::string& category);
    void reflectColor(const std::vector<std::shared_ptr<NCWClipart>>& objects);
    void reloadGrid();
    void applyClipArt(int index);
    void applyMainColor(const QColor& color);
    void applySubColor(const QColor& color);
    void applyColor(const QColor& color, bool sub);

    // The catalogue: an object of a document of its own, never on a label,
    // made when the panel first needs the categories; null when the engine
    // makes no clip art.
    NCWClipart* clipArtObject() const;
    mutable std::unique_ptr<NCWNgx> catalogueDocument_;
    mutable std::shared_ptr<NCWClipart> clipArtObject_;
};
