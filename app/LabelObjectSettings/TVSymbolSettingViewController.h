/*
 * Keeps apart the category the selected symbols share and the one the combo box shows, which
 * differ while the user browses. The selection's values are worked out from the targets on every
 * call and not stored. The private helpers connect the combo box position, the symbol data and the
 * grid.
 */
#pragma once
// The sidebar panel of symbol objects: a font chooser over a grid of the
// font's glyphs with the selection's glyph marked, a click writing font and
// glyph to every selected symbol, and the symbols' colour.
#include "LabelObjectSettings/TVSettingViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"

#include <QColor>
#include <memory>
#include <vector>

class CollectionGridView;
class ColorSelectView;
class NCWSymbol;
class QComboBox;
class QLabel;
class SymbolCollectionViewItem;

class TVSymbolSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVSymbolSettingViewController(QWidget* parent = nullptr);

    static void registerLayout();

    // These five stay null until viewDidLoad has run, so a caller has to load the view before
    // using them.
    CollectionGridView* symbolCollectionView = nullptr;
    QComboBox* categoryPopupBtn = nullptr;
    QLabel* categoryTitleText = nullptr;
    ColorSelectView* colorSelectView = nullptr;
    QWidget* colorStackView = nullptr;

    // setScrollPoint works out rows from these three numbers, so they have to agree with the
    // grid's real layout or it scrolls to the wrong place.
    static constexpr int maxNumInRow = 4;
    static constexpr int itemHeight = 55;
    static constexpr int topMargin = 12;
    static inline const QSize imageSize{90, 90};
    static inline const QColor selectColor{127, 159, 245};

    std::vector<std::shared_ptr<NCWSymbol>> targetSymbolObjects() const;
    symbolFontName currentCategory() const;
    int64_t currentIndex() const;
    symbolFontName menuCategory() const;

    void changeCategory();
    void setScrollPoint(symbolFontName category);
    bool isShown(const NCWSymbol& symbol) const;
    static bool isShowSameObject(const std::vector<std::shared_ptr<NCWSymbol>>& objects);

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

protected:
    void viewDidLoad() override;

private:
    const std::vector<SymbolData>* shownRow() const;
    static int positionOf(const std::vector<SymbolData>& row, int64_t symbolIndex);
    void setLanguage();
    void reflectCategory();
    void reflectColor(const std::vector<std::shared_ptr<NCWSymbol>>& symbols);
    void reloadGrid();
    void applySymbol(int index);
    void applyMainColor(const QColor& color);

    // The outer index is the combo box position, the inner one the cell in the grid.
    std::vector<std::vector<SymbolData>> symbolDataList_;
};
