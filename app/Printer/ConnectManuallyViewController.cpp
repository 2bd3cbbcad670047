/*
 * Takes an address through three stages: each edit is filtered and checked, the Connect button
 * starts a search on a pool thread, and the answer either readies the sheet for another try or
 * stores the printer and closes it. The search may outlast the sheet, so its callbacks hold a
 * guarded pointer to the sheet and a shared one to the menu. Showing the sheet disables the
 * printer menus; hiding it enables them again and announces the printer change, so accept and
 * reject share that cleanup.
 */
#include "Printer/ConnectManuallyViewController.h"

#include "AppPreferences.h"
#include "CrossThread.h"
#include "NotificationCenter.h"
#include "Printer/SDKFacade.h"
#include "Printer/SearchPrinterMenu.h"
#include "String+NSString.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {
QString getLocalizedString(const char* key) { return QCoreApplication::translate("Localizable", key); }
}  // namespace

ConnectManuallyViewController::ConnectManuallyViewController(QWidget* parent)
    : QDialog(parent),
      titleTextField_(new QLabel(this)),
      messageTextField_(new QLabel(this)),
      ipaddressTextField_(new QLineEdit(this)),
      progressIndicator_(new QProgressBar(this)),
      connectButton_(new QPushButton(this)),
      cancelButton_(new QPushButton(this)) {
    QString separator = QLocale().decimalPoint();
    // Kept for the sheet's life, so that the filter, the placeholder and the conversion to dots
    // agree on one separator; an empty one falls back to a dot.
    decimalSeparator_ = separator.isEmpty() ? QStringLiteral(".") : separator;

    auto* layout = new QVBoxLayout(this);
    QFont bold = titleTextField_->font();
    bold.setBold(true);
    titleTextField_->setFont(bold);
    layout->addWidget(titleTextField_);
    layout->addWidget(messageTextField_);
    ipaddressTextField_->setPlaceholderText(QStringLiteral("192.168.0.10"));
    layout->addWidget(ipaddressTextField_);
    progressIndicator_->setRange(0, 0);
    progressIndicator_->setTextVisible(false);
    layout->addWidget(progressIndicator_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(connectButton_);
    layout->addLayout(buttons);
    connectButton_->setDefault(true);

    progressIndicator_->setVisible(false);
    connectButton_->setEnabled(false);
    // textEdited fires for the user's typing but not for setText, so the handler can write the
    // filtered text back without calling itself again.
    connect(ipaddressTextField_, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    ipaddressTextField_->setPlaceholderText(
        ipaddressTextField_->placeholderText().replace(QLatin1Char('.'), decimalSeparator_));
    titleTextField_->setText(getLocalizedString("Connect Manually to Printer"));
    setWindowTitle(titleTextField_->text());
    WindowPlacement::fitTitle(*this);
    messageTextField_->setText(getLocalizedString("Enter Printer's IP Address"));
    connectButton_->setText(getLocalizedString("Connect"));
    cancelButton_->setText(getLocalizedString("Cancel"));
    connect(connectButton_, &QPushButton::clicked, this, &ConnectManuallyViewController::pushConnectButton);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// An accepted text replaces charactersInRange_, and a longer one gets that earlier text back. With
// a dot as separator, "12a.3" is kept as "12.3". The limit of 15 fits four three-digit groups and
// three separators. The length is measured before filtering, so characters about to be dropped
// count too.
QString ConnectManuallyViewController::displayValidCharactersInRange(const QString& text) {
    // Counted as the user sees characters: a letter with its accents, or an
    // emoji with its modifier, is one.
    if (characterCount(text) <= numberOfMaxDigits_) {
        QString kept;
        for (QChar c : text)
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || decimalSeparator_.contains(c)) kept += c;
        charactersInRange_ = kept;
    }
    return charactersInRange_;
}

std::optional<QString> ConnectManuallyViewController::searchAddress(const QString& text) const {
    // The sheet's separator is the locale's when it was made, which the
    // shared check's (read once) need not be.
    QString dotted = QString(text).replace(decimalSeparator_, QStringLiteral("."));
    if (!isValidIPAddress(dotted, QStringLiteral("."))) return std::nullopt;
    QStringList groups;
    // Reading each group as a decimal number and printing it again drops leading zeros, so a group
    // 010 that passes the check becomes 10.
    for (const QString& part : dotted.split(QLatin1Char('.'))) {
        bool ok = false;
        int n = part.toInt(&ok, 10);
        if (ok && !part.isEmpty()) groups << QString::number(n);
    }
    return groups.size() == 4 ? std::optional<QString>(groups.join(QLatin1Char('.'))) : std::nullopt;
}

void ConnectManuallyViewController::controlTextDidChange() {
    ipaddressTextField_->setText(displayValidCharactersInRange(ipaddressTextField_->text()));
    connectButton_->setEnabled(searchAddress(ipaddressTextField_->text()).has_value());
}

void ConnectManuallyViewController::pushConnectButton() {
    const QString typed = ipaddressTextField_->text();
    const std::optional<QString> address = searchAddress(typed);
    // pushConnectButton is public and can be called without the button, so the address is checked
    // here again instead of relying on the enabled state.
    if (!address) return;
    isConnecting_ = true;
    updateViewController(isConnecting_);
    // The search runs on another thread, and the sheet may be closed and deleted before the answer
    // comes, so self is tested before use. The shared pointer keeps the menu alive, and the
    // application object is the posting target because it outlives the sheet.
    QPointer<ConnectManuallyViewController> self(this);
    std::shared_ptr<SearchPrinterMenu> menu = searchPrinterMenu;
    QObject* gui = QCoreApplication::instance();
    CrossThread::start(*QThreadPool::globalInstance(), [self, menu, gui, typed, address = *address] {
        SDKFacade::searchPrinter(
            [self, menu, gui, typed](std::shared_ptr<Printer> printer) {
                if (!printer) {
                    CrossThread::post(gui, [self] {
                        if (!self) return;
                        self->isConnecting_ = false;
                        self->updateViewController(false);
                    });
                    return;
                }
                // This needs nothing of the sheet, so the printer found is stored even if the
                // sheet was closed in the meantime.
                updateAppPreferences(*printer, typed);
                // Connected once the printer has told the roll it holds, which
                // new labels then take.
                SearchPrinterMenu::rememberLoadedMedia([self, menu] {
                    if (menu) menu->refreshMenu();
                    // accept() hides the sheet, and hideEvent then posts the same two
                    // notifications, so this path returns before posting them itself.
                    if (self && self->isVisible()) return self->accept();
                    // Cancelled meanwhile: the sheet's going told the windows
                    // before this printer was stored, and they would keep
                    // laying labels out for the one chosen before.
                    auto& center = NotificationCenter::defaultCenter();
                    center.post(SearchPrinterMenu::printerChangedNotification);
                    center.post(SearchPrinterMenu::refreshOtherWindowMenuNotification);
                });
            },
            address);
    });
}

void ConnectManuallyViewController::updateViewController(bool connecting) {
    progressIndicator_->setVisible(connecting);
    startProgressIndicator(connecting);
    ipaddressTextField_->setReadOnly(connecting);
    connectButton_->setEnabled(!connecting);
    updateMessageTextField(connecting);
}

void ConnectManuallyViewController::startProgressIndicator(bool start) {
    // A busy bar animates while its range is empty.
    progressIndicator_->setRange(0, start ? 0 : 1);
}

void ConnectManuallyViewController::updateMessageTextField(bool connecting) {
    // Reached with false only after a failed search; the text the sheet opens with is set in the
    // constructor.
    messageTextField_->setText(getLocalizedString(connecting ? "Connecting\u2026" : "Printer Not Found"));
}

void ConnectManuallyViewController::updateAppPreferences(const Printer& printer, const QString& typed) {
    AppPreferences::Printer::setPrinter(NCWPrinter::init(printer.modelName().toStdString()));
    AppPreferences::Printer::setDriverName(printer.identifyName());
    // The display name keeps the text as typed, with the locale's separator, while the search used
    // the dotted form.
    const QString displayName = printer.modelName() + QStringLiteral("(") + typed + QStringLiteral(")");
    AppPreferences::Printer::setDisplayName(displayName);
    AppPreferences::Printer::setDoneFirstConnect(true);
    AppPreferences::Printer::addManuallyConnectedPrinter({printer.identifyName(), displayName, printer.modelName()});
}

ConnectManuallyViewController::~ConnectManuallyViewController() {
    // Gone while open (its window went under it): hidden while still whole,
    // so that its hiding gives the printer menus back, which the dialog's
    // own teardown would skip.
    if (isVisible()) hide();
}

void ConnectManuallyViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ pairs the two events: the menus are disabled once per showing, and hideEvent gives
    // back only what was taken.
    if (shown_) return;
    shown_ = true;
    NotificationCenter::defaultCenter().post(SearchPrinterMenu::disablePrinterMenuNotification);
}

void ConnectManuallyViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!shown_) return;
    shown_ = false;
    auto& center = NotificationCenter::defaultCenter();
    center.post(SearchPrinterMenu::enablePrinterMenuNotification);
    center.post(SearchPrinterMenu::printerChangedNotification);
    center.post(SearchPrinterMenu::refreshOtherWindowMenuNotification);
}
