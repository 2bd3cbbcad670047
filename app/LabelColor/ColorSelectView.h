#pragma once
// The colour roles of a property panel: main, outline and background. In
// full-colour display each role is a swatch that opens the palette; on a
// medium that prints a few colours each role is a pop-up of those colours;
// without colour display the selector hides. It never touches the document:
// the panel writes the colours to show and gets every pick through a callback.
#include "ColorConversion.h"
#include "ColorSelectButton.h"
#include "NCWColor.h"
#include "NCWShowMode.h"
#include "ObjectColorMenuManager.h"

#include <QWidget>

#include <functional>
#include <optional>

class NCWNgx;
class QComboBox;
class QLabel;
class QToolButton;

class ColorSelectView : public QWidget {
    Q_OBJECT
public:
    enum class SelectMode { Full, Menu };
    static std::optional<SelectMode> selectMode(NCWShowMode ngxShowMode);
    static bool enableButton(SelectMode mode) { return mode == SelectMode::Full; }
    static bool enablePopUp(SelectMode mode) { return mode == SelectMode::Menu; }

    enum class ColorNumber { SingleColor, DoubleColor, TripleColor };
    static bool enableTripleView(ColorNumber n) { return n != ColorNumber::DoubleColor; }
    static bool enableDoubleView(ColorNumber n) { return !enableTripleView(n); }
    static bool enableOutline(ColorNumber n) { return n == ColorNumber::TripleColor; }
    static bool enableBackground(ColorNumber n) { return n == ColorNumber::TripleColor; }
    static bool enableTripleDisclosure(ColorNumber n) { return n == ColorNumber::TripleColor; }
    static bool enableDoubleDisclosure(ColorNumber) { return false; }

    // Shown for a role whose targets do not share one colour.
    static NCWColor MultipleValueColor() { return NCWColor::named(NCWColor::WHITE); }

    explicit ColorSelectView(QWidget* parent = nullptr);

    using ColorProc = std::function<void(const QColor&)>;
    ColorProc applyMainColorProc;
    ColorProc applyOutLineColorProc;
    ColorProc applyBackgroundColorProc;

    SelectMode currentSelectMode() const { return selectMode_; }
    // Every assignment, also of the current value, re-applies the visibility.
    void setSelectMode(SelectMode mode);
    ColorNumber colorNumber() const { return colorNumber_; }
    void setColorNumber(ColorNumber number);

    // Writing shows the colour and calls no callback.
    QColor mainButtonColor() const { return roleColor(Role::Main); }
    void setMainButtonColor(const QColor& color) { setRoleColor(Role::Main, color); }
    QColor outlineButtonColor() const { return roleColor(Role::Outline); }
    void setOutlineButtonColor(const QColor& color) { setRoleColor(Role::Outline, color); }
    QColor backgroundButtonColor() const { return roleColor(Role::Background); }
    void setBackgroundButtonColor(const QColor& color) { setRoleColor(Role::Background, color); }

    int tripleColorItemWidth() const { return tripleColorItemWidth_; }
    void setTripleColorItemWidth(int width);
    int doubleColorItemWidht() const { return doubleColorItemWidht_; }
    void setDoubleColorItemWidht(int width);

    bool enableOutlineButton() const;
    void setEnableOutlineButton(bool enabled);

    // Follows the document's show mode; the colour menus are built only on
    // the way from swatches to menus.
    void updateSelectMode(NCWNgx& ngx);
    const ObjectColorMenuManager& objectColorMenuManager() const { return objectColorMenuManager_; }

    // The controls, for the panels and for tests.
    QWidget* tripleColorStackView;
    QWidget* doubleColorStackView;
    QWidget* outlineColorStackView;
    QWidget* backgroundColorStackView;
    QLabel* tripleColorLabel;
    QLabel* outlineLabel;
    QLabel* backgroundLabel;
    QLabel* doubleColorLabel;
    QToolButton* tripleColorDisclosure;
    ColorSelectButton* tripleColorMainButton;
    QComboBox* tripleColorMainPopUp;
    ColorSelectButton* tripleColorOutlineButton;
    QComboBox* tripleColorOutlinePopUp;
    ColorSelectButton* tripleColorBackgroundButton;
    QComboBox* tripleColorBackgroundPopUp;
    QToolButton* doubleColorDisclosure;
    ColorSelectButton* doubleColorMainButton;
    ColorSelectButton* doubleColorSubButton;
    QComboBox* doubleColorMainPopUp;
    QComboBox* doubleColorSubPopUp;

    enum class Role { Main, Outline, Background };
    ColorSelectButton* swatch(Role role) const;
    QComboBox* popUp(Role role) const;

private:
    QColor roleColor(Role role) const;
    void setRoleColor(Role role, const QColor& color);
    void createColorMenu(NCWMedia media);
    void colorPopupDidSelect(Role role, int index);
    void disclosureDidClick(QToolButton* sender);
    QToolButton* disclosure() const;
    void updateViewVisibility(ColorNumber number, bool disclosureState);
    const ColorProc& callback(Role role) const;

    ObjectColorMenuManager objectColorMenuManager_;
    SelectMode selectMode_ = SelectMode::Full;
    ColorNumber colorNumber_ = ColorNumber::TripleColor;
    int tripleColorItemWidth_ = 50;
    int doubleColorItemWidht_ = 50;
};
