/*
 * Shows the licence agreement, either as a pending question that must be answered or as a window
 * to read. The constructor decides the mode once by comparing the shipped revision with the stored
 * one, and the other methods follow that flag. While pending, the menu is disabled, closing is
 * refused and Agree waits for didScroll to see the end of the text. Accepting stores the revision
 * and then runs the application's callbacks; declining stores nothing and quits.
 */
#include "About/EULAViewController.h"

#include "AppInformation.h"
#include "AppPreferences.h"
#include "Log/TVLogController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QString L(const char* key) { return QCoreApplication::translate("Localizable", key); }
constexpr qint64 kMaxLicenseBytes = 16 * 1024 * 1024;
}  // namespace

QPointer<EULAViewController> EULAViewController::launchWindowController;
std::function<void(bool)> EULAViewController::enableMainMenu;
std::function<void()> EULAViewController::didAgree;

int64_t EULAViewController::currentEULAVersion() { return NUVEX_LICENCE_REVISION; }

// Shipped revision 3 with 2 accepted gives true; 3 with 3 gives false, and so does an older
// program that ships 2 after 3 was accepted.
bool EULAViewController::isNeedShow() {
    return currentEULAVersion() > AppPreferences::EULA::lastRevisedVersion();
}

QString EULAViewController::defaultPath() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/");
    // A locale named "de_DE" is cut at the underscore to "de" and looks for LICENSE.de.html.
    const QString own = folder + QStringLiteral("LICENSE.%1.html").arg(QLocale().name().section(QLatin1Char('_'), 0, 0));
    return QFileInfo::exists(own) ? own : folder + QStringLiteral("LICENSE.en.html");
}

EULAViewController::EULAViewController(const QString& path, QWidget* parent)
    : QDialog(parent), font(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setObjectName(QStringLiteral("EULA"));
    resize(600, 520);
    auto* layout = new QVBoxLayout(this);
    eulaTextView = new QTextBrowser(this);
    eulaTextView->setOpenLinks(false);
    layout->addWidget(eulaTextView);
    auto* row = new QHBoxLayout;
    enableUserTrackingButton = new QCheckBox(this);
    scrollDownButton = new QPushButton(QStringLiteral("▼"), this);
    disagreeButton = new QPushButton(this);
    okButton = new QPushButton(this);
    okButton->setDefault(true);
    row->addWidget(enableUserTrackingButton);
    row->addWidget(scrollDownButton);
    row->addStretch();
    row->addWidget(disagreeButton);
    row->addWidget(okButton);
    layout->addLayout(row);

    // Taken once and kept: OkButtonAction stores the new revision before it tests the mode, and a
    // fresh isNeedShow would then already say that nothing was pending.
    isFirstLaunching = isNeedShow();
    // The permission of the usage log does not come from this window.
    enableUserTrackingButton->hide();
    okButton->setEnabled(!isFirstLaunching);
    if (isFirstLaunching) {
        // Pending: the window can be neither closed, minimised nor zoomed.
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    }
    if (enableMainMenu) enableMainMenu(!isFirstLaunching);
    setLicenseText(path.isEmpty() ? defaultPath() : path);

    connect(okButton, &QPushButton::clicked, this, &EULAViewController::OkButtonAction);
    connect(disagreeButton, &QPushButton::clicked, this, &EULAViewController::disagreeButtonAction);
    connect(scrollDownButton, &QPushButton::clicked, this, &EULAViewController::scrollDown);
    QScrollBar* bar = eulaTextView->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &EULAViewController::didScroll);
    // Enlarging the window can bring the end into view by shrinking the range without moving the
    // value, so both signals are watched.
    connect(bar, &QScrollBar::rangeChanged, this, &EULAViewController::didScroll);
}

EULAViewController::~EULAViewController() = default;

void EULAViewController::setLicenseText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLicenseBytes) return;
    eulaTextView->setHtml(QString::fromUtf8(file.readAll()));
    eulaTextView->document()->setDocumentMargin(8.0);
    eulaTextView->document()->setDefaultFont(font);
    eulaTextView->setFont(font);
}

void EULAViewController::setLanguage() {
    setWindowTitle(L("End User License Agreement"));
    disagreeButton->setText(L("Disagree"));
    enableUserTrackingButton->setText(L("Send information"));
    okButton->setText(isFirstLaunching ? L("Agree") : L("OK"));
}

void EULAViewController::showEvent(QShowEvent* event) {
    if (!isFirstLaunching) {
        disagreeButton->hide();
        scrollDownButton->hide();
    }
    QDialog::showEvent(event);
    setLanguage();
    // A text that fits without scrolling moves no scroll bar, so the end test
    // also runs when the window shows; otherwise Agree could never be pressed.
    didScroll();
}

void EULAViewController::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    didScroll();
}

void EULAViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    TVLogManager::setupOveloLogger();
}

void EULAViewController::closeEvent(QCloseEvent* event) {
    if (isFirstLaunching && !okButton->property("agreed").toBool() && !declined_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the refusal is repeated. QDialog::closeEvent also
// calls reject on a visible dialog, which is why declined_ has to be let through in both places.
void EULAViewController::reject() {
    if (!isFirstLaunching || declined_) QDialog::reject();
}

void EULAViewController::didScroll() {
    // Before the window is visible the bar may still have an empty range, where value 0 equals
    // maximum 0 and would pass as read to the end. Once the end was reached the result stays, so
    // scrolling back up does not disable the button again.
    if (isScrollBottom || !isVisible()) return;
    const QScrollBar* bar = eulaTextView->verticalScrollBar();
    if (bar->value() < bar->maximum()) return;
    isScrollBottom = true;
    okButton->setEnabled(true);
}

void EULAViewController::scrollDown() {
    QScrollBar* bar = eulaTextView->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void EULAViewController::OkButtonAction() {
    AppPreferences::EULA::setLastRevisedVersion(currentEULAVersion());
    AppPreferences::synchronize();
    okButton->setProperty("agreed", true);
    hide();
    if (launchWindowController) {
        launchWindowController->hide();
        // The launch window may be this very object, whose members are still read below, so its
        // deletion waits for the event loop. The pointer is cleared at once, before didAgree runs,
        // instead of when the object dies.
        launchWindowController->deleteLater();
    }
    launchWindowController = nullptr;
    if (isFirstLaunching) {
        if (didAgree) didAgree();
        if (enableMainMenu) enableMainMenu(true);
    }
}

void EULAViewController::disagreeButtonAction() {
    // The quit closes every window first and stops at one that refuses: this
    // one, while pending, would otherwise keep the program running.
    declined_ = true;
    // The stored revision is unchanged here, so the agreement is pending again at the next start.
    QCoreApplication::quit();
}
