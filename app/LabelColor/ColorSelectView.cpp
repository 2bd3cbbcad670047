/*
 * Arranges swatches and pop-ups for three colour roles in four rows and shows the ones that fit
 * the current state. Two settings work together: selectMode_ decides between swatch and pop-up,
 * colorNumber_ decides which rows appear and which set of controls stands for a role. Reads,
 * writes and menu building go through swatch() and popUp(), which pick the control from
 * colorNumber_. User picks from either kind of control leave through the callback of their role,
 * and colours written by the owner do not.
 */
#include "ColorSelectView.h"

#include "ColorConversion.h"
#include "NCWNgx.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Without a matching translation Qt returns the key itself, so the keys double as the English
// labels.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// Adding the widgets to the layout makes them children of the row, so hiding the row hides them
// without changing their own visibility flags. The stretch at the end keeps them packed to the
// left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets) layout->addWidget(child);
    layout->addStretch();
    return w;
}

QToolButton* makeDisclosure(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setArrowType(Qt::RightArrow);
    QObject::connect(button, &QToolButton::toggled, button,
                     [button](bool on) { button->setArrowType(on ? Qt::DownArrow : Qt::RightArrow); });
    return button;
}

}  // namespace

// No value means that there is no colour to choose, and updateSelectMode() then hides the whole
// view.
std::optional<ColorSelectView::SelectMode> ColorSelectView::selectMode(NCWShowMode ngxShowMode) {
    switch (ngxShowMode.value()) {
    case NCWShowMode::FullColor:
        return SelectMode::Full;
    case NCWShowMode::PrintColor:
        return SelectMode::Menu;
    case NCWShowMode::UnKnown:
    case NCWShowMode::Mono:
        break;
    }
    return std::nullopt;
}

// Builds both kinds of control for each role. Nothing is hidden here: that is left to
// setSelectMode() and setColorNumber().
ColorSelectView::ColorSelectView(QWidget* parent)
    : QWidget(parent),
      tripleColorLabel(new QLabel(this)),
      outlineLabel(new QLabel(this)),
      backgroundLabel(new QLabel(this)),
      doubleColorLabel(new QLabel(this)),
      tripleColorDisclosure(makeDisclosure(this)),
      tripleColorMainButton(new ColorSelectButton(this)),
      tripleColorMainPopUp(new QComboBox(this)),
      tripleColorOutlineButton(new ColorSelectButton(this)),
      tripleColorOutlinePopUp(new QComboBox(this)),
      tripleColorBackgroundButton(new ColorSelectButton(this)),
      tripleColorBackgroundPopUp(new QComboBox(this)),
      doubleColorDisclosure(makeDisclosure(this)),
      doubleColorMainButton(new ColorSelectButton(this)),
      doubleColorSubButton(new ColorSelectButton(this)),
      doubleColorMainPopUp(new QComboBox(this)),
      doubleColorSubPopUp(new QComboBox(this)) {
    tripleColorStackView =
        row(this, {tripleColorLabel, tripleColorDisclosure, tripleColorMainButton, tripleColorMainPopUp});
    outlineColorStackView = row(this, {outlineLabel, tripleColorOutlineButton, tripleColorOutlinePopUp});
    backgroundColorStackView = row(this, {backgroundLabel, tripleColorBackgroundButton, tripleColorBackgroundPopUp});
    doubleColorStackView = row(this, {doubleColorLabel, doubleColorDisclosure, doubleColorMainButton,
                                      doubleColorSubButton, doubleColorMainPopUp, doubleColorSubPopUp});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {tripleColorStackView, outlineColorStackView, backgroundColorStackView, doubleColorStackView})
        layout->addWidget(w);
    for (QLabel* label : {tripleColorLabel, outlineLabel, backgroundLabel, doubleColorLabel})
        label->setMinimumWidth(72);
    setTripleColorItemWidth(tripleColorItemWidth_);
    setDoubleColorItemWidht(doubleColorItemWidht_);
    for (QComboBox* box : {tripleColorMainPopUp, tripleColorOutlinePopUp, tripleColorBackgroundPopUp,
                           doubleColorMainPopUp, doubleColorSubPopUp})
        box->setIconSize(colorMenuSwatchSize);

    // awakeFromNib
    tripleColorLabel->setText(localized("Color"));
    doubleColorLabel->setText(localized("Color"));
    outlineLabel->setText(localized("Outline"));
    backgroundLabel->setText(localized("Background"));
    auto wire = [this](ColorSelectButton* button, Role role) {
        // The callback is looked up at the time of the pick, so the owner can set or replace it
        // after construction, and an empty one is skipped.
        button->applyColorProc = [this, role](const QColor& color) {
            if (const ColorProc& proc = callback(role)) proc(color);
        };
    };
    wire(tripleColorMainButton, Role::Main);
    wire(doubleColorMainButton, Role::Main);
    wire(tripleColorOutlineButton, Role::Outline);
    wire(tripleColorBackgroundButton, Role::Background);
    wire(doubleColorSubButton, Role::Background);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so showing
    // a colour from setRoleColor() does not come back as a pick.
    connect(tripleColorMainPopUp, &QComboBox::activated, this, [this](int i) { colorPopupDidSelect(Role::Main, i); });
    connect(doubleColorMainPopUp, &QComboBox::activated, this, [this](int i) { colorPopupDidSelect(Role::Main, i); });
    connect(tripleColorOutlinePopUp, &QComboBox::activated, this,
            [this](int i) { colorPopupDidSelect(Role::Outline, i); });
    connect(tripleColorBackgroundPopUp, &QComboBox::activated, this,
            [this](int i) { colorPopupDidSelect(Role::Background, i); });
    connect(doubleColorSubPopUp, &QComboBox::activated, this,
            [this](int i) { colorPopupDidSelect(Role::Background, i); });
    // A checkable button changes its state before it sends clicked, so the handler already reads
    // the new state.
    connect(tripleColorDisclosure, &QToolButton::clicked, this, [this] { disclosureDidClick(tripleColorDisclosure); });
    connect(doubleColorDisclosure, &QToolButton::clicked, this, [this] { disclosureDidClick(doubleColorDisclosure); });
}

const ColorSelectView::ColorProc& ColorSelectView::callback(Role role) const {
    switch (role) {
    case Role::Main:
        return applyMainColorProc;
    case Role::Outline:
        return applyOutLineColorProc;
    case Role::Background:
        break;
    }
    return applyBackgroundColorProc;
}

// The two-colour layout has its own controls for main and background. It has none for outline, so
// that role gives the three-colour control, whose row is hidden in that layout.
ColorSelectButton* ColorSelectView::swatch(Role role) const {
    const bool two = colorNumber_ == ColorNumber::DoubleColor;
    switch (role) {
    case Role::Main:
        return two ? doubleColorMainButton : tripleColorMainButton;
    case Role::Outline:
        return tripleColorOutlineButton;
    case Role::Background:
        break;
    }
    return two ? doubleColorSubButton : tripleColorBackgroundButton;
}

QComboBox* ColorSelectView::popUp(Role role) const {
    const bool two = colorNumber_ == ColorNumber::DoubleColor;
    switch (role) {
    case Role::Main:
        return two ? doubleColorMainPopUp : tripleColorMainPopUp;
    case Role::Outline:
        return tripleColorOutlinePopUp;
    case Role::Background:
        break;
    }
    return two ? doubleColorSubPopUp : tripleColorBackgroundPopUp;
}

QToolButton* ColorSelectView::disclosure() const {
    return colorNumber_ == ColorNumber::DoubleColor ? doubleColorDisclosure : tripleColorDisclosure;
}

// Sets the flag of each control, while updateViewVisibility() sets those of the rows. A control
// appears only when both allow it, so the two can be called in either order.
void ColorSelectView::setSelectMode(SelectMode mode) {
    selectMode_ = mode;
    for (ColorSelectButton* b : {tripleColorMainButton, tripleColorOutlineButton, tripleColorBackgroundButton,
                                 doubleColorMainButton, doubleColorSubButton})
        b->setVisible(enableButton(mode));
    for (QComboBox* p : {tripleColorMainPopUp, tripleColorOutlinePopUp, tripleColorBackgroundPopUp,
                         doubleColorMainPopUp, doubleColorSubPopUp})
        p->setVisible(enablePopUp(mode));
}

void ColorSelectView::setColorNumber(ColorNumber number) {
    colorNumber_ = number;
    // The disclosure buttons are set first because the state passed on below depends on them: a
    // hidden disclosure counts as closed, even if it is still checked.
    tripleColorDisclosure->setVisible(enableTripleDisclosure(number));
    doubleColorDisclosure->setVisible(enableDoubleDisclosure(number));
    QToolButton* d = disclosure();
    // isHidden() reads the button's own flag. isVisible() would also be false while a parent is
    // not yet shown, and an open disclosure would then be taken as closed.
    updateViewVisibility(number, d->isChecked() && !d->isHidden());
}

void ColorSelectView::disclosureDidClick(QToolButton* sender) {
    updateViewVisibility(colorNumber_, sender->isChecked() && !sender->isHidden());
}

// With TripleColor and an open disclosure the main, outline and background rows show; closed, only
// the main row. SingleColor shows just the main row and DoubleColor just the two-colour row,
// whatever the disclosure says.
void ColorSelectView::updateViewVisibility(ColorNumber number, bool disclosureState) {
    tripleColorStackView->setVisible(enableTripleView(number));
    doubleColorStackView->setVisible(enableDoubleView(number));
    outlineColorStackView->setVisible(enableOutline(number) && disclosureState);
    backgroundColorStackView->setVisible(enableBackground(number) && disclosureState);
}

QColor ColorSelectView::roleColor(Role role) const {
    // The row number is passed to the manager as its own index, which holds only while each menu
    // entry takes exactly one row.
    if (selectMode_ == SelectMode::Menu) return objectColorMenuManager_.getCGColor(popUp(role)->currentIndex());
    return swatch(role)->buttonColor();
}

void ColorSelectView::setRoleColor(Role role, const QColor& color) {
    if (selectMode_ == SelectMode::Menu) {
        const std::optional<int> row = objectColorMenuManager_.getObjectColorMenuItemIndex(toNCWColor(color));
        // A colour that the menu does not offer selects row 0, so reading the role afterwards
        // gives the colour of that row and not the one written.
        popUp(role)->setCurrentIndex(row.value_or(0));
        return;
    }
    swatch(role)->setButtonColor(color);
}

// The swatch and the pop-up get the same width, so the main control takes equal room in either
// mode.
void ColorSelectView::setTripleColorItemWidth(int width) {
    tripleColorItemWidth_ = width;
    for (QWidget* w : {static_cast<QWidget*>(tripleColorMainButton), static_cast<QWidget*>(tripleColorMainPopUp)})
        w->setFixedWidth(width);
}

void ColorSelectView::setDoubleColorItemWidht(int width) {
    doubleColorItemWidht_ = width;
    for (QWidget* w : {static_cast<QWidget*>(doubleColorMainButton), static_cast<QWidget*>(doubleColorMainPopUp)})
        w->setFixedWidth(width);
}

bool ColorSelectView::enableOutlineButton() const {
    return selectMode_ == SelectMode::Menu ? tripleColorOutlinePopUp->isEnabled()
                                           : tripleColorOutlineButton->isEnabled();
}

// Both controls are set, not just the visible one, so the state survives a change of mode and
// enableOutlineButton() can read either.
void ColorSelectView::setEnableOutlineButton(bool enabled) {
    tripleColorOutlineButton->setEnabled(enabled);
    tripleColorOutlinePopUp->setEnabled(enabled);
    // A disabled label takes the palette's disabled text colour.
    outlineLabel->setEnabled(enabled);
}

void ColorSelectView::updateSelectMode(NCWNgx& ngx) {
    const std::optional<SelectMode> mode = selectMode(ngx.showMode());
    if (!mode) {
        hide();
        return;
    }
    show();
    // This compares the old mode with the new one, so it has to run before setSelectMode()
    // overwrites selectMode_.
    if (selectMode_ == SelectMode::Full && *mode == SelectMode::Menu) createColorMenu(ngx.sheet().paper().media());
    setSelectMode(*mode);
}

void ColorSelectView::createColorMenu(NCWMedia media) {
    const Role roles[] = {Role::Main, Role::Outline, Role::Background};
    // Rows are appended, so the old ones must go first or a rebuild would double the list. Only
    // the pop-ups of the current colorNumber_ are filled, so the number of colours has to be set
    // before the menus are built.
    for (Role role : roles) popUp(role)->clear();
    objectColorMenuManager_.setTargetMedia(media);
    for (Role role : roles) appendColorMenuItems(*popUp(role), objectColorMenuManager_.makeObjectColorListItem());
}

void ColorSelectView::colorPopupDidSelect(Role role, int index) {
    popUp(role)->setCurrentIndex(index);
    const QColor color = objectColorMenuManager_.getCGColor(popUp(role)->currentIndex());
    // A row for which the manager has no valid colour calls no callback.
    if (!color.isValid()) return;
    if (const ColorProc& proc = callback(role)) proc(color);
}
