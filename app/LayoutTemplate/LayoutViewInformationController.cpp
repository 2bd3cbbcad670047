/*
 * Runs the chooser's options panel, a list of media and three check boxes. Whenever it is shown,
 * the controls are filled again from the panel's own fields and the preferences, and their texts
 * are set. Changes by the user go the other way: the media list and two of the boxes report to the
 * delegate if there is one, while the startup box stores its preference and posts a notification.
 * Rows of the media list carry no data, so filling and reading it depend on the same order, with
 * row 0 standing for all media.
 */
#include "LayoutTemplate/LayoutViewInformationController.h"

#include "AppPreferences.h"
#include "LabelRuler/LabelViewParameter.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"
#include "NotificationCenter.h"

#include <QFormLayout>
#include <QPainter>
#include <QVBoxLayout>

// The labels and boxes get no text here; setLanguage supplies it when the panel is shown.
LayoutViewInformationController::LayoutViewInformationController(QWidget* parent) : QWidget(parent) {
    mediaSizeField_ = new QLabel(this);
    cmbMediaSize_ = new QComboBox(this);
    cmbMediaSize_->setMinimumWidth(180);
    chkUseCurrentMediaSize_ = new QCheckBox(this);
    chkDisplayOnlineContents_ = new QCheckBox(this);
    chkDisplayLayoutView_ = new QCheckBox(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    auto* row = new QHBoxLayout;
    row->addWidget(mediaSizeField_);
    row->addWidget(cmbMediaSize_, 1);
    column->addLayout(row);
    column->addWidget(chkUseCurrentMediaSize_);
    column->addWidget(chkDisplayOnlineContents_);
    column->addWidget(chkDisplayLayoutView_);

    // Only the user's own changes report: filling the controls stays silent.
    connect(cmbMediaSize_, &QComboBox::activated, this, [this] { cmbMediaSizeChanged(); });
    connect(chkUseCurrentMediaSize_, &QCheckBox::clicked, this, [this] { chkUseCurrentMediaSizeChanged(); });
    connect(chkDisplayOnlineContents_, &QCheckBox::clicked, this, [this] { chkDisplayOnlineContentsChanged(); });
    connect(chkDisplayLayoutView_, &QCheckBox::clicked, this, [this] { chkDisplayLayoutViewChanged(); });

    cmbMediaSize_->clear();
    // The online box starts hidden with its flag off, and updateCurrentParameter leaves both
    // alone.
    isDisplayOnlineContents = false;
    chkDisplayOnlineContents_->hide();
}

void LayoutViewInformationController::paintEvent(QPaintEvent*) {
    // A panel of its own in the window, set off from the gallery around it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().base());
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the widget: at a
    // width of 200 it runs from 0.5 to 199.5, so no edge is cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Qt can send this event many times in a widget's life, so everything called from here has to be
// repeatable.
void LayoutViewInformationController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewDidAppear();
}

void LayoutViewInformationController::viewDidAppear() {
    updateCurrentParameter();
    setLanguage();
}

void LayoutViewInformationController::updateCurrentParameter() {
    initializeMediaSize();
    chkUseCurrentMediaSize_->setCheckState(checkBoxState(isUseCurrentMediaSize));
    // The preference says whether the dialog opens at launch, the box whether to skip it, hence
    // the negation here and again in chkDisplayLayoutViewChanged.
    chkDisplayLayoutView_->setCheckState(checkBoxState(!AppPreferences::General::LaunchWithNGXOpenDialog()));
    chkUseCurrentMediaSize_->setEnabled(true);
}

// Both the filling of the list and the reading of a chosen row go through this filter. Using
// another list in either place would shift the rows against the media.
std::vector<NCWMedia> LayoutViewInformationController::targetMediaList(NCWPrinter printer) {
    std::vector<NCWMedia> media;
    for (const NCWMedia& m : printer.mediaList())
        if (!m.isDia()) media.push_back(m);
    return media;
}

void LayoutViewInformationController::initializeMediaSize() {
    cmbMediaSize_->clear();
    int selected = -1;
    cmbMediaSize_->addItem(CommonLayoutWrapper::layoutString(keySelectedAll));
    if (nowPrinter) {
        const bool inch = AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch;
        // Row 0 is taken by the "all" entry, so the media count from 1: the second medium that
        // passes the filter is row 2.
        int index = 1;
        for (const NCWMedia& m : targetMediaList(*nowPrinter)) {
            cmbMediaSize_->addItem(QString::fromStdString(m.mediaName(inch)));
            if (nowMedia && m == *nowMedia) selected = index;
            ++index;
        }
    }
    // A medium the printer does not list, or none at all, shows as "all". The delegate hears
    // nothing of that, because activated fires only for the user's choice.
    cmbMediaSize_->setCurrentIndex(selected < 0 ? 0 : selected);
    cmbMediaSize_->setEnabled(nowPrinter && nowPrinter->value() != NCWPrinter::XU_300W);
}

// Row i stands for entry i - 1, so row 3 reports media[2]. The list is built anew from nowPrinter,
// which may have changed since the rows were filled; the bounds test covers a list that is now
// shorter.
void LayoutViewInformationController::cmbMediaSizeChanged() {
    if (!nowPrinter || cmbMediaSize_->currentIndex() < 0) return;
    const int i = cmbMediaSize_->currentIndex();
    if (!delegate) return;
    if (i == 0) {
        delegate->layoutInformationViewControllerDidUpdateParameterMediaAll(this);
        return;
    }
    const std::vector<NCWMedia> media = targetMediaList(*nowPrinter);
    if (static_cast<size_t>(i - 1) < media.size())
        delegate->layoutInformationViewController(this, media[static_cast<size_t>(i - 1)]);
}

// The field and the preference are written before the delegate is called, so it finds the new
// value in both.
void LayoutViewInformationController::chkUseCurrentMediaSizeChanged() {
    isUseCurrentMediaSize = checkBoxBool(chkUseCurrentMediaSize_->checkState());
    AppPreferences::Layout::setUseCurrentMediaSize(isUseCurrentMediaSize);
    if (delegate) delegate->layoutInformationViewControllerDidUpdateParameterWithIsUseCurrentMediaSize(this, isUseCurrentMediaSize);
}

void LayoutViewInformationController::chkDisplayOnlineContentsChanged() {
    isDisplayOnlineContents = checkBoxBool(chkDisplayOnlineContents_->checkState());
    AppPreferences::Layout::setDisplayOnlineContents(isDisplayOnlineContents);
    if (delegate)
        delegate->layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(this, isDisplayOnlineContents);
}

void LayoutViewInformationController::chkDisplayLayoutViewChanged() {
    const bool skip = checkBoxBool(chkDisplayLayoutView_->checkState());
    AppPreferences::General::setLaunchWithNGXOpenDialog(!skip);
    // Posted after the preference is stored, so that an observer reading it back gets the new
    // setting.
    NotificationCenter::defaultCenter().post(startupSettingNotification());
}

void LayoutViewInformationController::setLanguage() {
    mediaSizeField_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Media Size")));
    chkUseCurrentMediaSize_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Use Current Media Size")));
    chkDisplayOnlineContents_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Display Online Contents")));
    chkDisplayLayoutView_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Skip this dialog at startup")));
}
