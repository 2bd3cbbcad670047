/*
 * Declares a settings panel whose state is split between the popup, which tells the category being
 * browsed, and the document's selection, which tells the frame to mark. The current...() and
 * target...() queries read the selection, menuCategory() and shownRow() read the popup, and the
 * private reflect and apply methods carry values between the two.
 */
#pragma once
// The sidebar panel of frame objects: a category popup over a grid of the
// category's frames with the selection's frame marked, a click applying
// category and style together, and the frames' line colour.
#include "LabelObjectSettings/TVSettingViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"

#include <QColor>
#include <memory>
#include <vector>

class CollectionGridView;
class CollectionViewItem;
class ColorSelectView;
class FrameCollectionViewItem;
class NCWFrame;
class QComboBox;
class QLabel;

class TVFrameSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVFrameSettingViewController(QWidget* parent = nullptr);

    static void registerLayout();

    // These five stay null until viewDidLoad() creates them.
    CollectionGridView* frameCollectionView = nullptr;
    QComboBox* categoryPopupBtn = nullptr;
    QLabel* categoryTitleText = nullptr;
    ColorSelectView* colorSelectView = nullptr;
    QWidget* colorStackView = nullptr;

    static constexpr int maxNumInRow = 2;
    // Serves as cell height, row pitch and scroll step alike, so the three stay in agreement.
    static constexpr int itemHeight = 60;
    static inline const QSize imageSize{110, 40};
    static inline const QColor selectColor{127, 159, 245};

    std::vector<std::shared_ptr<NCWFrame>> targetFrameObjects() const;
    NCWFrameCategory currentCategory() const;
    // -1 when the selection is empty or its frames differ.
    int64_t currentStyle() const;
    NCWFrameCategory menuCategory() const;

    void setLanguage();
    void changeCategory();
    void setScrollPoint(NCWFrameCategory category);
    bool isShown(const NCWFrame& frame) const;
    static bool isSameObject(const std::vector<std::shared_ptr<NCWFrame>>& objects);
    static bool isShowSameObject(const std::vector<std::shared_ptr<NCWFrame>>& objects);

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    // Null when the popup has no matching row.
    const std::vector<FrameData>* shownRow() const;
    void reflectCategory(NCWFrameCategory category);
    void reflectColor(const std::vector<std::shared_ptr<NCWFrame>>& frames);
    void updateSettings(FrameCollectionViewItem& item, int index, bool isSelected);
    void reloadGrid();
    void applyFrame(int index);
    void applyMainColor(const QColor& color);

    // Outer index is the popup position, inner index the grid cell.
    std::vector<std::vector<FrameData>> frameCategoryDataList_;
};
