/*
 * Builds the page's controls, fills them from AppPreferences and writes each click straight back
 * to it. The constructor creates and connects the controls first, then reads the store, then
 * starts listening for start-up setting changes, because both later steps set controls that must
 * exist. A click runs through connectAction to one push method, which stores the choice and, for
 * the unit and the object frame, also repaints the open document windows. Texts are set apart from
 * values, at construction and again at every show.
 */
#include "Preferences/PreferencesViewController.h"

#include "AppPreferences.h"
#include "LayoutTemplate/LayoutViewInformationController.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>

namespace {

// The keys are the English texts themselves, which translate returns when no translation is
// installed.
QString tr_(const char* key) {
    return QCoreApplication::translate("PreferencesViewController", key);
}

// Puts the controls side by side in a box without margins, so they line up with the form's other
// fields. The layout makes the box their parent, and the stretch at the end keeps them together on
// the left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> controls) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controls) layout->addWidget(c);
    layout->addStretch(1);
    return box;
}

}  // namespace

PreferencesViewController::PreferencesViewController(QWidget* parent) : QWidget(parent) {
    buildControls();
    initRadioStatus();
    // A start-up setting changed elsewhere reaches the radio buttons of an open page through this
    // observer.
    startupObserver_ = ScopedObserver(LayoutViewInformationController::startupSettingNotification(), nullptr,
                                      [this](const Notification& n) { updateStartupSetting(n); });
}

void PreferencesViewController::buildControls() {
    openLabel = new QLabel(this);
    displayNewRadio = new QRadioButton(this);
    createNewLayoutRadio = new QRadioButton(this);
    unitLabel = new QLabel(this);
    mmRadio = new QRadioButton(this);
    inchRadio = new QRadioButton(this);
    AlignToGuideChkBox = new QCheckBox(this);
    arrangeLabel = new QLabel(this);
    displayLabel = new QLabel(this);
    frameOfObjectChkBox = new QCheckBox(this);

    // The pairs are exclusive groups so the toolkit turns the other button off;
    // the actions store only the clicked choice.
    startupGroup_ = new QButtonGroup(this);
    // The groups are also what lets changeStartupSetting and initRadioStatus switch a pair by
    // checking one button.
    startupGroup_->addButton(displayNewRadio);
    startupGroup_->addButton(createNewLayoutRadio);
    unitGroup_ = new QButtonGroup(this);
    unitGroup_->addButton(mmRadio);
    unitGroup_->addButton(inchRadio);

    auto* form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(openLabel, row(this, {displayNewRadio, createNewLayoutRadio}));
    form->addRow(unitLabel, row(this, {mmRadio, inchRadio}));
    form->addRow(arrangeLabel, AlignToGuideChkBox);
    form->addRow(displayLabel, frameOfObjectChkBox);

    // Needs every control built above, as does setLanguage below.
    connectAction(displayNewRadio, &PreferencesViewController::pushDisplayNewBtn);
    connectAction(createNewLayoutRadio, &PreferencesViewController::pushCreateNewBtn);
    connectAction(mmRadio, &PreferencesViewController::pushMillimeterBtn);
    connectAction(inchRadio, &PreferencesViewController::pushInchBtn);
    connectAction(AlignToGuideChkBox, &PreferencesViewController::pushAlignToGuide);
    connectAction(frameOfObjectChkBox, &PreferencesViewController::pushFrameOfObject);

    setLanguage();
}

void PreferencesViewController::connectAction(QAbstractButton* button,
                                              void (PreferencesViewController::*action)(QAbstractButton*)) {
    // Uses clicked, not toggled: setChecked does not emit clicked, so filling the controls from
    // the store never writes back to it. With the page as context, the connection ends when the
    // page is destroyed.
    connect(button, &QAbstractButton::clicked, this, [this, button, action] { (this->*action)(button); });
}

void PreferencesViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setLanguage();
}

void PreferencesViewController::initRadioStatus() {
    changeStartupSetting();
    const LabelDisplayUnit unit = AppPreferences::Label::labelUnit();
    // Exactly the button equal to the stored unit is checked, and its group clears the other.
    mmRadio->setChecked(unit == LabelDisplayUnit::millimeter);
    inchRadio->setChecked(unit == LabelDisplayUnit::inch);
    AlignToGuideChkBox->setChecked(AppPreferences::Label::isAllowShowGuideLine());
    frameOfObjectChkBox->setChecked(AppPreferences::Label::showObjectFrame());
}

void PreferencesViewController::changeStartupSetting() {
    const bool chooser = AppPreferences::General::LaunchWithNGXOpenDialog();
    // Both calls are needed: the checked button of an exclusive group ignores setChecked(false).
    // When chooser turns from true to false, the first call changes nothing and the second checks
    // createNewLayoutRadio, which makes the group uncheck displayNewRadio.
    displayNewRadio->setChecked(chooser);
    createNewLayoutRadio->setChecked(!chooser);
}

// The notification's content is ignored; the value is read again from the store.
void PreferencesViewController::updateStartupSetting(const Notification&) {
    changeStartupSetting();
}

void PreferencesViewController::setLanguage() {
    // The title belongs to the enclosing window, so a page shown without a parent, being its own
    // window, gets none.
    if (QWidget* w = window(); w != this) w->setWindowTitle(tr_("Preferences"));
    const std::pair<QLabel*, const char*> labels[] = {{openLabel, "Startup Settings"},
                                                      {unitLabel, "Measurement Unit"},
                                                      {arrangeLabel, "Layout"},
                                                      {displayLabel, "View"}};
    for (const auto& [label, key] : labels)
        if (label) label->setText(tr_(key));
    displayNewRadio->setText(tr_("Show Layout Chooser"));
    createNewLayoutRadio->setText(tr_("Create a New Layout"));
    mmRadio->setText(tr_("mm"));
    inchRadio->setText(tr_("inches"));
    AlignToGuideChkBox->setText(tr_("Align to Guides"));
    frameOfObjectChkBox->setText(tr_("Object Area Border"));
}

void PreferencesViewController::refreshMainView() {
    // Matched by class name, so this page needs nothing of the document window
    // but its being a main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // inherits also matches classes derived from that name; other top-level windows, such as
        // the preferences dialog, are passed over.
        if (!w->inherits("MainWindowController")) continue;
        auto* main = qobject_cast<QMainWindow*>(w);
        if (!main || !main->centralWidget()) continue;
        // The rulers and the canvas paint opaquely: a redraw of the content
        // alone would leave their old pictures.
        main->centralWidget()->update();
        // findChildren searches at every depth, so nested widgets are marked too. update only
        // queues a paint, so the repaint comes after the calling action has returned.
        for (QWidget* child : main->centralWidget()->findChildren<QWidget*>()) child->update();
    }
}

void PreferencesViewController::pushDisplayNewBtn(QAbstractButton*) {
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
}

void PreferencesViewController::pushCreateNewBtn(QAbstractButton*) {
    AppPreferences::General::setLaunchWithNGXOpenDialog(false);
}

void PreferencesViewController::pushMillimeterBtn(QAbstractButton*) {
    // Stored before the refresh, so whatever is painted next can read the new unit.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    refreshMainView();
}

void PreferencesViewController::pushInchBtn(QAbstractButton*) {
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    refreshMainView();
}

void PreferencesViewController::pushAlignToGuide(QAbstractButton* sender) {
    // A check box has changed state by the time clicked is emitted, so isChecked is the new
    // choice. Unlike the frame setting below, this one is stored without a repaint.
    AppPreferences::Label::setIsAllowShowGuideLine(sender->isChecked());
}

void PreferencesViewController::pushFrameOfObject(QAbstractButton* sender) {
    AppPreferences::Label::setShowObjectFrame(sender->isChecked());
    refreshMainView();
}
